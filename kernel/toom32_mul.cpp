// Toom-3x2 product pp[0..an+bn) = a * b, a in three pieces and b in two, at
// the points 0, 1, -1 and infinity: four products of a third of a, O(n^1.585)
// for operands in the ratio 3:2.
//
// With a = a0 + a1 X + a2 X^2 and b = b0 + b1 X (a2 of s, b1 of t limbs), the
// product is r = c0 + c1 X + c2 X^2 + c3 X^3 with c0 = a0 b0 and c3 = a2 b1.
// From P(1) = r(1) and P(-1) = r(-1):
//   O = (P(1) - P(-1)) / 2 = c1 + c3,   E = P(1) - O = c0 + c2.
// The values at +-1 have a few top bits each; their products are one n-limb
// product plus the top limbs' contributions, never an (n+1)-limb product.
// Requires 0 < s <= n and 0 < t <= n for the piece size below; pp overlaps
// neither operand. Scratch: toom32_mul_itch(an, bn) limbs.
#include "kernel/toom_impl.hpp"

extern "C" void __oxkn_toom32_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = oxk::toom::toom32_piece(an, bn), s = an - 2 * n, t = bn - n;
  const xk_limb_t *a0 = ap, *a1 = ap + n, *a2 = ap + 2 * n, *b0 = bp, *b1 = bp + n;

  // Layout: A(1) in pp above P(-1), the other values in scratch above P(1).
  xk_limb_t *const as1 = pp + 2 * n + 1;  // n + 1 limbs, within 3n + s + t
  xk_limb_t *const p1 = scratch;          // 2n + 1 limbs
  xk_limb_t *const bs1 = scratch + 2 * n + 1;
  xk_limb_t *const asm1 = scratch + 3 * n + 2;
  xk_limb_t *const bsm1 = scratch + 4 * n + 3;  // n limbs: |b0 - b1| < X
  xk_limb_t *const pm1 = pp;                    // 2n + 1 limbs

  // A(1) = a0 + a1 + a2 (top limb 0..2), |A(-1)| = |a0 + a2 - a1| (top 0..1).
  xk_limb_t hi = __oxkn_add(as1, a0, n, a2, s);
  bool neg;
  if (hi == 0 && __oxkn_cmp(as1, a1, n) < 0) {
    __oxkn_sub_n(asm1, a1, as1, n);
    asm1[n] = 0;
    neg = true;
  } else {
    asm1[n] = hi - __oxkn_sub_n(asm1, as1, a1, n);
    neg = false;
  }
  as1[n] = hi + __oxkn_add_n(as1, as1, a1, n);

  // B(1) = b0 + b1 (top 0..1), |B(-1)| = |b0 - b1|.
  bs1[n] = __oxkn_add(bs1, b0, n, b1, t);
  neg ^= oxk::toom::abs_sub(bsm1, b0, n, b1, t);

  // P(-1) = |A(-1)| |B(-1)| into pp.
  __oxkn_mul_n(pm1, asm1, bsm1, n);
  pm1[2 * n] = asm1[n] != 0 ? __oxkn_add_n(pm1 + n, pm1 + n, bsm1, n) : 0;

  // P(1) = A(1) B(1) into scratch.
  __oxkn_mul_n(p1, as1, bs1, n);
  xk_limb_t cy = 0;
  if (as1[n] == 1)
    cy = __oxkn_add_n(p1 + n, p1 + n, bs1, n);
  else if (as1[n] == 2)
    cy = __oxkn_addmul_1(p1 + n, bs1, n, 2);
  if (bs1[n] != 0) cy += as1[n] + __oxkn_add_n(p1 + n, p1 + n, as1, n);
  p1[2 * n] = cy;

  // O = (P(1) - P(-1)) / 2 over the dead values in scratch, E = P(1) - O in place.
  xk_limb_t *const odd = scratch + 2 * n + 1, *const even = scratch;
  if (neg)
    __oxkn_add_n(odd, p1, pm1, 2 * n + 1);
  else
    __oxkn_sub_n(odd, p1, pm1, 2 * n + 1);
  __oxkn_rshift(odd, odd, 2 * n + 1, 1);
  __oxkn_sub_n(even, p1, odd, 2 * n + 1);

  // c0 and c3 at their final places, the gap between them cleared.
  __oxkn_mul_n(pp, a0, b0, n);
  __oxkn_zero(pp + 2 * n, n);
  if (s >= t)
    __oxkn_mul(pp + 3 * n, a2, s, b1, t);
  else
    __oxkn_mul(pp + 3 * n, b1, t, a2, s);

  // c2 = E - c0, c1 = O - c3; add c1 at limb n and c2 at limb 2n. c2 X^2 is
  // below B^(an+bn), so its limbs above n + s + t are zero.
  __oxkn_sub(even, even, 2 * n + 1, pp, 2 * n);
  __oxkn_sub(odd, odd, 2 * n + 1, pp + 3 * n, s + t);
  __oxkn_add(pp + n, pp + n, 2 * n + s + t, odd, 2 * n + 1);
  const xk_size_t top = n + s + t;
  __oxkn_add(pp + 2 * n, pp + 2 * n, top, even, top < 2 * n + 1 ? top : 2 * n + 1);
}
