// Toom-8 product ("Toom-8.5"): the operands cut into 8 to 11 and 5 to 8
// pieces by their ratio, evaluated at 0, inf, ±1, ±2, ±4, ±8, ±1/2, ±1/4 and
// ±1/8, fifteen or sixteen pointwise products of about an eighth of the
// size, the ± pairs folded and the 16-point interpolation. O(n^1.33) for
// balanced operands.
//
// With an odd total of pieces the product has an even number of
// coefficients (degree 15) and its top coefficient, the product of the top
// pieces, is computed directly (has_top); otherwise the degree is 14. The
// reciprocal points enter as 2^(s·deg)·A(2^-s), and the fold shifts give
// each pair value equal weights on its odd and even halves.
//
// Layout, with pieces of n limbs. Pair values: ±1/8, ±1/4, ±2 and ±8 at
// scratch, scratch + 3n + 1, scratch + 6n + 2 and scratch + 9n + 3, those of
// ±1/8 and ±8 folded over 2n + 2 limbs (3n + 2 limbs; the top limb of each is
// overwritten by the next slot or by the values and is not needed again);
// ±1/2, ±1 and ±4 in the product area at pp + 3n, pp + 7n and pp + 11n. The
// (n+1)-limb values of A lie at pp + 13n + 2 (plus) and pp + 11n (minus),
// those of B at scratch + 12n + 4 (plus) and pp + 12n + 1 (minus); the
// product at the minus point goes to pp[0, 2n + 2), the one at the plus point
// to its pair slot. The recursive products get scratch + 13n + 5.
//
// Domain: an >= bn with at least 4 pieces of the second operand after the
// cut (for bn >= 79: an < 2.1·bn); the dispatch calls it for an < 4bn/3.
#include "kernel/toom_high.hpp"
#include "kernel/toom_mid.hpp"
#include "oxken.h"

using namespace oxk::toom_high;
using oxk::toom_mid::mul_tops;

extern "C" void __oxkn_toom8h_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const Split sp = toom8h_split(an, bn);
  const xk_size_t n = sp.n, s = sp.s, t = sp.t;
  const unsigned p = sp.deg_a, q = sp.deg_b;
  const int half = sp.has_top;

  xk_limb_t *const pair_e = scratch;               // ±1/8
  xk_limb_t *const pair_q = scratch + 3 * n + 1;   // ±1/4
  xk_limb_t *const pair_2 = scratch + 6 * n + 2;   // ±2
  xk_limb_t *const pair_8 = scratch + 9 * n + 3;   // ±8
  xk_limb_t *const pair_h = pp + 3 * n;            // ±1/2
  xk_limb_t *const pair_1 = pp + 7 * n;            // ±1
  xk_limb_t *const pair_4 = pp + 11 * n;           // ±4
  xk_limb_t *const a_plus = pp + 13 * n + 2;
  xk_limb_t *const a_minus = pp + 11 * n;
  xk_limb_t *const b_plus = scratch + 12 * n + 4;
  xk_limb_t *const b_minus = pp + 12 * n + 1;
  xk_limb_t *const ws = scratch + 13 * n + 5;
  const xk_size_t m = n + 1;

  // The products at the minus point (into pp) and the plus point (into the
  // pair slot) of the values just evaluated, folded with the pair's shifts.
  auto fold = [&](xk_limb_t *pair, xk_size_t len, int neg, int odd_shift, int even_shift) {
    toom8h_mul_rec(pp, a_minus, b_minus, m, ws);
    toom8h_mul_rec(pair, a_plus, b_plus, m, ws);
    __oxkn_toom_couple_handling(pair, len, pp, neg, n, odd_shift, even_shift);
  };

  // ±1/8, scaled by 8^deg.
  int neg = __oxkn_toom_eval_pm2rexp(a_plus, a_minus, p, ap, n, s, 3, pp) ^
            __oxkn_toom_eval_pm2rexp(b_plus, b_minus, q, bp, n, t, 3, pp);
  fold(pair_e, 2 * n + 2, neg, 3 * (1 + half), 3 * half);

  // ±1/4, scaled by 4^deg.
  neg = __oxkn_toom_eval_pm2rexp(a_plus, a_minus, p, ap, n, s, 2, pp) ^
        __oxkn_toom_eval_pm2rexp(b_plus, b_minus, q, bp, n, t, 2, pp);
  fold(pair_q, 2 * n + 1, neg, 2 * (1 + half), 2 * half);

  // ±2.
  neg = __oxkn_toom_eval_pm2(a_plus, a_minus, p, ap, n, s, pp) ^
        __oxkn_toom_eval_pm2(b_plus, b_minus, q, bp, n, t, pp);
  fold(pair_2, 2 * n + 1, neg, 1, 2);

  // ±8.
  neg = __oxkn_toom_eval_pm2exp(a_plus, a_minus, p, ap, n, s, 3, pp) ^
        __oxkn_toom_eval_pm2exp(b_plus, b_minus, q, bp, n, t, 3, pp);
  fold(pair_8, 2 * n + 2, neg, 3, 6);

  // ±1/2, scaled by 2^deg.
  neg = __oxkn_toom_eval_pm2rexp(a_plus, a_minus, p, ap, n, s, 1, pp) ^
        __oxkn_toom_eval_pm2rexp(b_plus, b_minus, q, bp, n, t, 1, pp);
  fold(pair_h, 2 * n + 1, neg, 1 + half, half);

  // ±1.
  neg = __oxkn_toom_eval_pm1(a_plus, a_minus, p, ap, n, s, pp);
  if (q == 3)
    neg ^= __oxkn_toom_eval_dgr3_pm1(b_plus, b_minus, bp, n, t, pp);
  else
    neg ^= __oxkn_toom_eval_pm1(b_plus, b_minus, q, bp, n, t, pp);
  fold(pair_1, 2 * n + 1, neg, 0, 0);

  // ±4: the plus product overwrites the minus values, already consumed.
  neg = __oxkn_toom_eval_pm2exp(a_plus, a_minus, p, ap, n, s, 2, pp) ^
        __oxkn_toom_eval_pm2exp(b_plus, b_minus, q, bp, n, t, 2, pp);
  fold(pair_4, 2 * n + 1, neg, 2, 4);

  // The product at 0, and with has_top the one at inf.
  toom8h_mul_rec(pp, ap, bp, n, ws);
  if (half)
    mul_tops(pp + 15 * n, ap + p * n, s, bp + q * n, t);

  __oxkn_toom_interpolate_16pts(pp, pair_8, pair_2, pair_q, pair_e, n, s + t, half, scratch + 12 * n + 4);
}
