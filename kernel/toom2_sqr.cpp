// Toom-2 (Karatsuba) squaring pp[0..2an) = a^2: three half-size squares at
// the points 0, -1 and infinity, O(n^1.585).
//
// With a = a0 + a1 X (X = B^n, a1 of s = floor(an/2) limbs):
//   a^2 = a0^2 (1 + X) + a1^2 (X + X^2) - (a0 - a1)^2 X,
// the square at -1 is never negative, so it is always subtracted. The
// interpolation is that of the Toom-2 product.
// Requires an >= 2; pp does not overlap a. Scratch: toom2_sqr_itch(an) limbs.
#include "kernel/toom_impl.hpp"

namespace {

// The squares of the recursion: Toom-2 from SQR_TOOM2_CUTOFF limbs, schoolbook below.
inline void square(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t *ws) {
  if (n >= oxk::SQR_TOOM2_CUTOFF)
    __oxkn_toom2_sqr(rp, up, n, ws);
  else
    __oxkn_sqr_basecase(rp, up, n);
}

}  // namespace

extern "C" void __oxkn_toom2_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch) {
  const xk_size_t s = an / 2, n = an - s;
  const xk_limb_t *a0 = ap, *a1 = ap + n;
  xk_limb_t *const vm1 = scratch, *const ws = scratch + 2 * n;

  oxk::toom::abs_sub(pp, a0, n, a1, s);
  square(vm1, pp, n, ws);         // (a0 - a1)^2
  square(pp + 2 * n, a1, s, ws);  // a1^2
  square(pp, a0, n, ws);          // a0^2

  oxk::toom::toom2_interpolate(pp, n, 2 * s, vm1, false);
}
