// Toom-6 squaring: the operand cut into 6 pieces, evaluated at 0, ±1, ±2,
// ±4, ±1/2 and ±1/4, eleven pointwise squares of about a sixth of the size,
// the ± pairs folded and the 12-point interpolation (degree 10, no separate
// top coefficient). O(n^1.39).
//
// The layout is that of the Toom-6 product without the second operand: pair
// values of ±1/2, ±1 and ±4 at scratch, scratch + 3n + 1 and scratch + 6n + 2,
// of ±1/4 and ±2 at pp + 3n and pp + 7n; the values at the plus and minus
// points at pp + 9n + 2 and pp + 7n; the recursive squares get
// scratch + 9n + 3. Squares are never negative, so every fold adds.
#include "oxken.h"

extern "C" void __oxkn_toom6_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch) {
  const xk_size_t n = (an - 1) / 6 + 1;
  const xk_size_t s = an - 5 * n;
  const xk_size_t m = n + 1;

  xk_limb_t *const pair_h = scratch;               // ±1/2
  xk_limb_t *const pair_1 = scratch + 3 * n + 1;   // ±1
  xk_limb_t *const pair_4 = scratch + 6 * n + 2;   // ±4
  xk_limb_t *const pair_q = pp + 3 * n;            // ±1/4
  xk_limb_t *const pair_2 = pp + 7 * n;            // ±2
  xk_limb_t *const a_plus = pp + 9 * n + 2;
  xk_limb_t *const a_minus = pp + 7 * n;
  xk_limb_t *const ws = scratch + 9 * n + 3;

  // The squares at the minus point (into pp) and the plus point (into the
  // pair slot) of the value just evaluated, folded with the pair's shifts.
  auto fold = [&](xk_limb_t *pair, xk_size_t len, int odd_shift, int even_shift) {
    __oxkn_toom2_sqr(pp, a_minus, m, ws);
    __oxkn_toom2_sqr(pair, a_plus, m, ws);
    __oxkn_toom_couple_handling(pair, len, pp, 0, n, odd_shift, even_shift);
  };

  // ±1/2, scaled by 2^5.
  __oxkn_toom_eval_pm2rexp(a_plus, a_minus, 5, ap, n, s, 1, pp);
  fold(pair_h, 2 * n + 1, 1, 0);

  // ±1.
  __oxkn_toom_eval_pm1(a_plus, a_minus, 5, ap, n, s, pp);
  fold(pair_1, 2 * n + 1, 0, 0);

  // ±4.
  __oxkn_toom_eval_pm2exp(a_plus, a_minus, 5, ap, n, s, 2, pp);
  fold(pair_4, 2 * n + 1, 2, 4);

  // ±1/4, scaled by 4^5.
  __oxkn_toom_eval_pm2rexp(a_plus, a_minus, 5, ap, n, s, 2, pp);
  fold(pair_q, 2 * n + 1, 2, 0);

  // ±2: the plus square overwrites the minus value, already consumed.
  __oxkn_toom_eval_pm2(a_plus, a_minus, 5, ap, n, s, pp);
  fold(pair_2, 2 * n + 1, 1, 2);

  // The square at 0.
  __oxkn_toom2_sqr(pp, ap, n, ws);

  __oxkn_toom_interpolate_12pts(pp, pair_4, pair_1, pair_h, n, 2 * s, 0, scratch + 9 * n + 3);
}
