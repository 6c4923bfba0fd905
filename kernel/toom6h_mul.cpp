// Toom-6 product ("Toom-6.5"): the operands cut into 6 to 9 and 4 to 6
// pieces by their ratio, evaluated at 0, inf, ±1, ±2, ±4, ±1/2 and ±1/4,
// eleven or twelve pointwise products of about a sixth of the size, the ±
// pairs folded and the 12-point interpolation. O(n^1.39) for balanced
// operands.
//
// When the two piece counts add up to an odd number the product polynomial
// has an even number of coefficients (degree 11) and its top coefficient, the
// product of the top pieces, is computed directly (has_top). Otherwise the
// degree is 10 and that coefficient comes out of the interpolation. The
// reciprocal points enter as 2^(s·deg)·A(2^-s); the fold shifts make every
// pair value carry the same weights on its odd and its even half.
//
// Layout, with pieces of n limbs. The pair values (3n+1 limbs each) of ±1/2,
// ±1 and ±4 lie at scratch, scratch + 3n + 1 and scratch + 6n + 2, those of
// ±1/4 and ±2 in the product area at pp + 3n and pp + 7n. The (n+1)-limb
// values of A lie at pp + 9n + 2 (plus) and pp + 7n (minus), those of B at
// scratch + 9n + 3 (plus) and pp + 8n + 1 (minus); the product at the minus
// point goes to pp[0, 2n + 2) and the one at the plus point to its pair slot.
// The last pair, ±2, reuses the value area once the minus product is done.
// The recursive products get scratch + 10n + 4.
//
// Domain: an >= bn with at least 4 pieces of the second operand after the
// cut (for bn >= 40: an < 2.8·bn); the dispatch calls it for an < 4bn/3.
#include "kernel/toom_high.hpp"
#include "kernel/toom_mid.hpp"
#include "oxken.h"

using namespace oxk::toom_high;
using oxk::toom_mid::mul_tops;

extern "C" void __oxkn_toom6h_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const Split sp = toom6h_split(an, bn);
  const xk_size_t n = sp.n, s = sp.s, t = sp.t;
  const unsigned p = sp.deg_a, q = sp.deg_b;
  const int half = sp.has_top;

  xk_limb_t *const pair_h = scratch;               // ±1/2
  xk_limb_t *const pair_1 = scratch + 3 * n + 1;   // ±1
  xk_limb_t *const pair_4 = scratch + 6 * n + 2;   // ±4
  xk_limb_t *const pair_q = pp + 3 * n;            // ±1/4
  xk_limb_t *const pair_2 = pp + 7 * n;            // ±2
  xk_limb_t *const a_plus = pp + 9 * n + 2;
  xk_limb_t *const a_minus = pp + 7 * n;
  xk_limb_t *const b_plus = scratch + 9 * n + 3;
  xk_limb_t *const b_minus = pp + 8 * n + 1;
  xk_limb_t *const ws = scratch + 10 * n + 4;
  const xk_size_t m = n + 1;

  // The products at the minus point (into pp) and the plus point (into the
  // pair slot) of the values just evaluated, folded with the pair's shifts.
  auto fold = [&](xk_limb_t *pair, xk_size_t len, int neg, int odd_shift, int even_shift) {
    toom6h_mul_rec(pp, a_minus, b_minus, m, ws);
    toom6h_mul_rec(pair, a_plus, b_plus, m, ws);
    __oxkn_toom_couple_handling(pair, len, pp, neg, n, odd_shift, even_shift);
  };

  // ±1/2, scaled by 2^deg.
  int neg = __oxkn_toom_eval_pm2rexp(a_plus, a_minus, p, ap, n, s, 1, pp) ^
            __oxkn_toom_eval_pm2rexp(b_plus, b_minus, q, bp, n, t, 1, pp);
  fold(pair_h, 2 * n + 1, neg, 1 + half, half);

  // ±1.
  neg = __oxkn_toom_eval_pm1(a_plus, a_minus, p, ap, n, s, pp);
  if (q == 3)
    neg ^= __oxkn_toom_eval_dgr3_pm1(b_plus, b_minus, bp, n, t, pp);
  else
    neg ^= __oxkn_toom_eval_pm1(b_plus, b_minus, q, bp, n, t, pp);
  fold(pair_1, 2 * n + 1, neg, 0, 0);

  // ±4.
  neg = __oxkn_toom_eval_pm2exp(a_plus, a_minus, p, ap, n, s, 2, pp) ^
        __oxkn_toom_eval_pm2exp(b_plus, b_minus, q, bp, n, t, 2, pp);
  fold(pair_4, 2 * n + 1, neg, 2, 4);

  // ±1/4, scaled by 4^deg.
  neg = __oxkn_toom_eval_pm2rexp(a_plus, a_minus, p, ap, n, s, 2, pp) ^
        __oxkn_toom_eval_pm2rexp(b_plus, b_minus, q, bp, n, t, 2, pp);
  fold(pair_q, 2 * n + 1, neg, 2 * (1 + half), 2 * half);

  // ±2: the plus product overwrites the minus values, already consumed.
  neg = __oxkn_toom_eval_pm2(a_plus, a_minus, p, ap, n, s, pp) ^
        __oxkn_toom_eval_pm2(b_plus, b_minus, q, bp, n, t, pp);
  fold(pair_2, 2 * n + 1, neg, 1, 2);

  // The product at 0, and with has_top the one at inf.
  toom6h_mul_rec(pp, ap, bp, n, b_plus);
  if (half)
    mul_tops(pp + 11 * n, ap + p * n, s, bp + q * n, t);

  __oxkn_toom_interpolate_12pts(pp, pair_4, pair_1, pair_h, n, s + t, half, scratch + 9 * n + 3);
}
