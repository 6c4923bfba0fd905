// Toom-6x2 product: the first operand in six pieces of n limbs, the second in
// two, seven pointwise products of n + 1 limbs at 0, +-1, +-2, 1/2 and
// infinity, recombined by the 7-point interpolation.
//
// The ten evaluation values live in a block of this call's own frame (stack
// below the scratch limit); scratch holds the four products at -2, -1, 2 and
// 1/2, chained 2n + 1 limbs apart, and the interpolation's buffer. The
// product at 1 is taken on n limbs with the top limbs of A(1) (0 to 5) and
// B(1) (0 or 1) added as corrections, straight into pp + 2n.
#include "core/scratch.hpp"
#include "kernel/toom_mid.hpp"

using namespace oxk::toom_mid;

extern "C" void __oxkn_toom62_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = toom62_piece(an, bn);
  const xk_size_t s = an - 5 * n;
  const xk_size_t t = bn - n;
  const xk_limb_t *const b1 = bp + n;

  oxk::TmpMarker marker;
  xk_limb_t *const ev = OXK_TMP_LIMBS(marker, 11 * (n + 1));
  xk_limb_t *const ap1 = ev, *const am1 = ev + (n + 1), *const ap2 = ev + 2 * (n + 1);
  xk_limb_t *const am2 = ev + 3 * (n + 1), *const aph = ev + 4 * (n + 1), *const bp1 = ev + 5 * (n + 1);
  xk_limb_t *const bm1 = ev + 6 * (n + 1), *const bp2 = ev + 7 * (n + 1), *const bm2 = ev + 8 * (n + 1);
  xk_limb_t *const bph = ev + 9 * (n + 1), *const tp = ev + 10 * (n + 1);

  // A(+-1), A(+-2) and 32 A(1/2) < 63 B^n; B(+-1), B(+-2) and 2 B(1/2) = 2b0 + b1.
  int neg1 = __oxkn_toom_eval_pm1(ap1, am1, 5, ap, n, s, tp);
  int neg2 = __oxkn_toom_eval_pm2(ap2, am2, 5, ap, n, s, tp);
  horner_half(aph, ap, 5, n, s);
  const int bneg1 = eval2_pm1(bp1, bm1, bp, n, t);
  bm1[n] = 0;
  neg2 ^= eval2_pm2(bp2, bm2, bp1, bm1, bneg1, b1, n, t);
  neg1 ^= bneg1;
  horner_half(bph, bp, 1, n, t);

  xk_limb_t *const vm2 = scratch;
  xk_limb_t *const vm1 = scratch + 2 * n + 1;
  xk_limb_t *const v2 = scratch + 4 * n + 2;
  xk_limb_t *const vh = scratch + 6 * n + 3;
  __oxkn_mul_n(vm2, am2, bm2, n + 1);
  __oxkn_mul_n(vm1, am1, bm1, n + 1);
  __oxkn_mul_n(v2, ap2, bp2, n + 1);
  __oxkn_mul_n(vh, aph, bph, n + 1);

  // The product at 1, below 12 B^(2n): the low pieces' product, then the top
  // limbs' contributions at limb n and their product at limb 2n.
  {
    xk_limb_t *const w = pp + 2 * n;
    __oxkn_mul_n(w, ap1, bp1, n);
    xk_limb_t top = ap1[n] * bp1[n];
    if (ap1[n] != 0) top += __oxkn_addmul_1(w + n, bp1, n, ap1[n]);
    if (bp1[n] != 0) top += __oxkn_add_n(w + n, w + n, ap1, n);
    w[2 * n] = top;
  }

  mul_tops(pp + 6 * n, ap + 5 * n, s, b1, t);
  __oxkn_mul_n(pp, ap, bp, n);

  __oxkn_toom_interpolate_7pts(pp, n, (neg2 ? 1 : 0) | (neg1 ? 2 : 0), vm2, vm1, v2, vh, s + t,
                               scratch + 8 * n + 5);
}
