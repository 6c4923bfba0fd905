// Toom-3 squaring pp[0..2an) = a^2, a in three pieces, at the points 0, 1,
// -1, 2 and infinity with the 5-point interpolation: five squares of a third
// of the size, each by Toom-2 squaring, O(n^1.465).
//
// The values are those of the Toom-3 product for one operand; the square at
// -1 is never negative. A(1) and A(-1) live in scratch, A(2) in pp; the
// squares at -1 and 2 in scratch, the square at infinity at pp + 4n with its
// low limb handed to the interpolation.
// Requires an = 3 or an >= 5 (so that a2 has s = an - 2n >= 1 limbs for
// n = ceil(an / 3));
// pp does not overlap a. Scratch: toom3_sqr_itch(an) limbs.
#include "kernel/toom_impl.hpp"

namespace {

inline void toom2(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t *ws) {
  if (n >= 2)
    __oxkn_toom2_sqr(rp, up, n, ws);
  else
    __oxkn_sqr_basecase(rp, up, n);
}

}  // namespace

extern "C" void __oxkn_toom3_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch) {
  const xk_size_t n = (an - 1) / 3 + 1, s = an - 2 * n;
  const xk_limb_t *a0 = ap, *a1 = ap + n, *a2 = ap + 2 * n;

  xk_limb_t *const as1 = scratch + 4 * n + 4, *const asm1 = scratch + 2 * n + 2, *const as2 = pp;
  xk_limb_t *const ws = scratch + 5 * n + 5;

  // T = a0 + a2 in scratch[0..n); A(1) = T + a1, |A(-1)| = |T - a1|,
  // A(2) = 2 (a2 + A(1)) - a0.
  const xk_limb_t h = oxk::toom::add_nm(scratch, a0, n, a2, s);
  if (h == 0 && oxk::toom::less_n(scratch, a1, n)) {
    oxk::toom::sub_n(asm1, a1, scratch, n);
    asm1[n] = 0;
  } else {
    asm1[n] = h - oxk::toom::sub_n(asm1, scratch, a1, n);
  }
  as1[n] = h + oxk::toom::add_n(as1, scratch, a1, n);
  xk_limb_t top = as1[n] + oxk::toom::add_nm(as2, as1, n, a2, s);
  top = 2 * top + oxk::toom::add_n(as2, as2, as2, n);  // the doubling
  top -= oxk::toom::sub_n(as2, as2, a0, n);
  as2[n] = top;

  xk_limb_t *const vm1 = scratch, *const v2 = scratch + 2 * n + 1;
  toom2(vm1, asm1, n + 1, ws);
  toom2(v2, as2, n + 1, ws);

  xk_limb_t *const vinf = pp + 4 * n;
  toom2(vinf, a2, s, ws);
  const xk_limb_t inf_low = vinf[0], inf_next = vinf[1];

  toom2(pp + 2 * n, as1, n + 1, ws);
  vinf[1] = inf_next;

  toom2(pp, a0, n, ws);

  __oxkn_toom_interpolate_5pts(pp, v2, vm1, n, 2 * s, 0, inf_low);
}
