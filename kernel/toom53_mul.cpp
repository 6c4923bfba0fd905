// Toom-5x3 product: the first operand in five pieces of n limbs, the second
// in three, seven pointwise products of n + 1 limbs at 0, +-1, +-2, 1/2 and
// infinity, recombined by the 7-point interpolation.
//
// The ten evaluation values live in a block of this call's own frame (stack
// below the scratch limit); scratch holds the four products at -2, -1, 2 and
// 1/2, chained 2n + 1 limbs apart, and the interpolation's buffer.
#include "core/scratch.hpp"
#include "kernel/toom_mid.hpp"

using namespace oxk::toom_mid;

extern "C" void __oxkn_toom53_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = toom53_piece(an, bn);
  const xk_size_t s = an - 4 * n;
  const xk_size_t t = bn - 2 * n;

  oxk::TmpMarker marker;
  xk_limb_t *const ev = OXK_TMP_LIMBS(marker, 11 * (n + 1));
  xk_limb_t *const ap1 = ev, *const am1 = ev + (n + 1), *const ap2 = ev + 2 * (n + 1);
  xk_limb_t *const am2 = ev + 3 * (n + 1), *const aph = ev + 4 * (n + 1), *const bp1 = ev + 5 * (n + 1);
  xk_limb_t *const bm1 = ev + 6 * (n + 1), *const bp2 = ev + 7 * (n + 1), *const bm2 = ev + 8 * (n + 1);
  xk_limb_t *const bph = ev + 9 * (n + 1), *const tp = ev + 10 * (n + 1);

  // A(2) and 16 A(1/2) stay below 31 B^n, B(2) and 4 B(1/2) = 4b0 + 2b1 + b2
  // below 7 B^n: every product is below B^(2n+1).
  int neg1 = __oxkn_toom_eval_pm1(ap1, am1, 4, ap, n, s, tp);
  int neg2 = __oxkn_toom_eval_pm2(ap2, am2, 4, ap, n, s, tp);
  horner_half(aph, ap, 4, n, s);
  neg1 ^= eval3_pm1(bp1, bm1, bp, n, t);
  neg2 ^= eval3_pm2(bp2, bm2, bp, n, t, tp);
  horner_half(bph, bp, 2, n, t);

  xk_limb_t *const vm2 = scratch;
  xk_limb_t *const vm1 = scratch + 2 * n + 1;
  xk_limb_t *const v2 = scratch + 4 * n + 2;
  xk_limb_t *const vh = scratch + 6 * n + 3;
  __oxkn_mul_n(vm2, am2, bm2, n + 1);
  __oxkn_mul_n(vm1, am1, bm1, n + 1);
  __oxkn_mul_n(v2, ap2, bp2, n + 1);
  __oxkn_mul_n(vh, aph, bph, n + 1);
  __oxkn_mul_n(pp + 2 * n, ap1, bp1, n + 1);  // zero top limb at 4n + 1, below c6 at 6n

  mul_tops(pp + 6 * n, ap + 4 * n, s, bp + 2 * n, t);
  __oxkn_mul_n(pp, ap, bp, n);

  __oxkn_toom_interpolate_7pts(pp, n, (neg2 ? 1 : 0) | (neg1 ? 2 : 0), vm2, vm1, v2, vh, s + t,
                               scratch + 8 * n + 5);
}
