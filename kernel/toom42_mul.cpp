// Toom-4x2 product pp[0..an+bn) = a * b, a in four pieces and b in two, at
// the points 0, 1, -1, 2 and infinity with the 5-point interpolation: five
// products of a quarter of a, for operands in the ratio 2:1.
//
// A(+-1) come from the degree-3 evaluation, A(2) = ((2 a3 + a2) 2 + a1) 2 + a0
// by Horner's rule; B(1) = b0 + b1, B(-1) = b0 - b1, B(2) = B(1) + b1. The
// products at +-1 are n-limb products plus the top limbs' contributions, the
// product at 2 is an (n+1)-limb product. The evaluation values live in this
// frame; the products at -1 and 2 in the caller's scratch.
// Requires 0 < s <= n and 0 < t <= n for the piece size below; pp overlaps
// neither operand. Scratch: toom42_mul_itch(an, bn) limbs.
#include "core/scratch.hpp"
#include "kernel/toom_impl.hpp"

extern "C" void __oxkn_toom42_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = oxk::toom::toom42_piece(an, bn), s = an - 3 * n, t = bn - n;
  const xk_limb_t *a0 = ap, *a1 = ap + n, *a2 = ap + 2 * n, *a3 = ap + 3 * n, *b0 = bp, *b1 = bp + n;

  oxk::TmpMarker marker;
  xk_limb_t *const as1 = OXK_TMP_LIMBS(marker, 6 * n + 5);
  xk_limb_t *const asm1 = as1 + n + 1, *const as2 = asm1 + n + 1, *const bs1 = as2 + n + 1;
  xk_limb_t *const bs2 = bs1 + n + 1, *const bsm1 = bs2 + n + 1;  // bsm1: n limbs

  // A(1) (top 0..3), |A(-1)| (top 0..1) and its sign.
  bool neg = __oxkn_toom_eval_dgr3_pm1(as1, asm1, ap, n, s, as2) != 0;

  // A(2) = ((2 a3 + a2) 2 + a1) 2 + a0, top limb at most 14.
  xk_limb_t cy = __oxkn_lshift(as2, a3, s, 1);
  cy += __oxkn_add_n(as2, as2, a2, s);
  if (s < n) cy = __oxkn_add_1(as2 + s, a2 + s, n - s, cy);
  cy = 2 * cy + __oxkn_lshift(as2, as2, n, 1);
  cy += __oxkn_add_n(as2, as2, a1, n);
  cy = 2 * cy + __oxkn_lshift(as2, as2, n, 1);
  cy += __oxkn_add_n(as2, as2, a0, n);
  as2[n] = cy;

  // B(1) = b0 + b1 (top 0..1), |B(-1)| = |b0 - b1|, B(2) = B(1) + b1 (top 0..2).
  bs1[n] = __oxkn_add(bs1, b0, n, b1, t);
  neg ^= oxk::toom::abs_sub(bsm1, b0, n, b1, t);
  bs2[n] = bs1[n] + __oxkn_add(bs2, bs1, n, b1, t);

  xk_limb_t *const vm1 = scratch, *const v2 = scratch + 2 * n + 1;

  // vm1 = |A(-1)| |B(-1)|, 2n + 1 limbs.
  __oxkn_mul_n(vm1, asm1, bsm1, n);
  vm1[2 * n] = asm1[n] != 0 ? __oxkn_add_n(vm1 + n, vm1 + n, bsm1, n) : 0;

  // v2 = A(2) B(2) on n + 1 limbs; its top limb (zero) lies past 2n + 1.
  __oxkn_mul_n(v2, as2, bs2, n + 1);

  // vinf = a3 b1 at pp + 4n; its low limb is handed over separately, since the
  // top limb of v1 takes its place.
  xk_limb_t *const vinf = pp + 4 * n;
  if (s >= t)
    __oxkn_mul(vinf, a3, s, b1, t);
  else
    __oxkn_mul(vinf, b1, t, a3, s);
  const xk_limb_t inf_low = vinf[0];

  // v1 = A(1) B(1) at pp + 2n, 2n + 1 limbs.
  xk_limb_t *const v1 = pp + 2 * n;
  __oxkn_mul_n(v1, as1, bs1, n);
  cy = 0;
  if (as1[n] == 1)
    cy = __oxkn_add_n(v1 + n, v1 + n, bs1, n);
  else if (as1[n] > 1)
    cy = __oxkn_addmul_1(v1 + n, bs1, n, as1[n]);
  if (bs1[n] != 0) cy += as1[n] + __oxkn_add_n(v1 + n, v1 + n, as1, n);
  v1[2 * n] = cy;

  // v0 = a0 b0.
  __oxkn_mul_n(pp, a0, b0, n);

  __oxkn_toom_interpolate_5pts(pp, v2, vm1, n, s + t, neg, inf_low);
}
