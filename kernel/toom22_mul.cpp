// Toom-2 (Karatsuba) product pp[0..an+bn) = a * b: three half-size products
// at the points 0, -1 and infinity, O(n^1.585).
//
// With a = a0 + a1 X, b = b0 + b1 X (X = B^n, pieces a1 of s and b1 of t limbs):
//   a b = a0 b0 (1 + X) + a1 b1 (X + X^2) - (a0 - a1)(b0 - b1) X.
// The product at -1 is formed from the magnitudes |a0 - a1|, |b0 - b1| and the
// exclusive or of their signs. The interpolation adds the high half of a0 b0
// and the low half of a1 b1 once and reuses the sum for both middle positions,
// so each limb of the result is touched by a few linear passes only.
// The top pieces' product a1 b1 with t < s goes to Toom-2 or Toom-3x2 by their
// ratio; shapes too unbalanced for Toom-3x2 (s >= 3t, which the dispatch never
// hands to Toom-2) go to the general product.
// Requires an >= bn, 0 < t <= s (an >= 2); pp overlaps neither operand.
// Scratch: toom22_mul_itch(an, bn) limbs.
#include "kernel/toom_impl.hpp"

extern "C" void __oxkn_toom22_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t s = an / 2, n = an - s, t = bn - n;
  const xk_limb_t *a0 = ap, *a1 = ap + n, *b0 = bp, *b1 = bp + n;
  xk_limb_t *const vm1 = scratch, *const ws = scratch + 2 * n;

  // |a0 - a1| into pp[0..n), |b0 - b1| into pp[n..2n); the sign of their product.
  bool vm1_neg = oxk::toom::abs_sub(pp, a0, n, a1, s);
  vm1_neg ^= oxk::toom::abs_sub(pp + n, b0, n, b1, t);

  // vm1 = |a0 - a1| |b0 - b1|, 2n limbs.
  if (n >= oxk::MUL_TOOM22_CUTOFF)
    __oxkn_toom22_mul(vm1, pp, n, pp + n, n, ws);
  else
    __oxkn_mul_basecase(vm1, pp, n, pp + n, n);

  // pp[0..2n) = a0 b0.
  if (n >= oxk::MUL_TOOM22_CUTOFF)
    __oxkn_toom22_mul(pp, a0, n, b0, n, ws);
  else
    __oxkn_mul_basecase(pp, a0, n, b0, n);

  // pp[2n..2n+s+t) = a1 b1.
  xk_limb_t *const vinf = pp + 2 * n;
  if (t < s) {
    if (t < oxk::MUL_TOOM22_CUTOFF)
      __oxkn_mul_basecase(vinf, a1, s, b1, t);
    else if (4 * s < 5 * t)
      __oxkn_toom22_mul(vinf, a1, s, b1, t, ws);
    else if (oxk::toom::toom32_fits(s, t))
      __oxkn_toom32_mul(vinf, a1, s, b1, t, ws);
    else
      __oxkn_mul(vinf, a1, s, b1, t);  // s >= 3t: only from a direct call, never from the dispatch
  } else if (s >= oxk::MUL_TOOM22_CUTOFF) {
    __oxkn_toom22_mul(vinf, a1, s, b1, s, ws);
  } else {
    __oxkn_mul_basecase(vinf, a1, s, b1, s);
  }

  oxk::toom::toom2_interpolate(pp, n, s + t, vm1, vm1_neg);
}
