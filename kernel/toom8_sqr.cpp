// Toom-8 squaring: the operand cut into 8 pieces, evaluated at 0, ±1, ±2,
// ±4, ±8, ±1/2, ±1/4 and ±1/8, fifteen pointwise squares of about an eighth
// of the size, the ± pairs folded and the 16-point interpolation (degree 14,
// no separate top coefficient). O(n^1.33).
//
// The layout is that of the Toom-8 product without the second operand: pair
// values of ±1/8, ±1/4, ±2 and ±8 at scratch, scratch + 3n + 1,
// scratch + 6n + 2 and scratch + 9n + 3 (±1/8 and ±8 folded over 2n + 2
// limbs; their top limbs are not needed after the fold), of ±1/2, ±1 and ±4
// at pp + 3n, pp + 7n and pp + 11n; the values at the plus and minus points
// at pp + 13n + 2 and pp + 11n. The recursive squares get scratch + 12n + 4,
// just above the pair values but for the top limb of the ±8 pair. Squares
// are never negative, so every fold adds.
#include "kernel/toom_high.hpp"
#include "oxken.h"

using namespace oxk::toom_high;

extern "C" void __oxkn_toom8_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch) {
  const xk_size_t n = (an - 1) / 8 + 1;
  const xk_size_t s = an - 7 * n;
  const xk_size_t m = n + 1;

  xk_limb_t *const pair_e = scratch;               // ±1/8
  xk_limb_t *const pair_q = scratch + 3 * n + 1;   // ±1/4
  xk_limb_t *const pair_2 = scratch + 6 * n + 2;   // ±2
  xk_limb_t *const pair_8 = scratch + 9 * n + 3;   // ±8
  xk_limb_t *const pair_h = pp + 3 * n;            // ±1/2
  xk_limb_t *const pair_1 = pp + 7 * n;            // ±1
  xk_limb_t *const pair_4 = pp + 11 * n;           // ±4
  xk_limb_t *const a_plus = pp + 13 * n + 2;
  xk_limb_t *const a_minus = pp + 11 * n;
  xk_limb_t *const ws = scratch + 12 * n + 4;

  // The squares at the minus point (into pp) and the plus point (into the
  // pair slot) of the value just evaluated, folded with the pair's shifts.
  auto fold = [&](xk_limb_t *pair, xk_size_t len, int odd_shift, int even_shift) {
    toom8_sqr_rec(pp, a_minus, m, ws);
    toom8_sqr_rec(pair, a_plus, m, ws);
    __oxkn_toom_couple_handling(pair, len, pp, 0, n, odd_shift, even_shift);
  };

  // ±1/8, scaled by 8^7.
  __oxkn_toom_eval_pm2rexp(a_plus, a_minus, 7, ap, n, s, 3, pp);
  fold(pair_e, 2 * n + 2, 3, 0);

  // ±1/4, scaled by 4^7.
  __oxkn_toom_eval_pm2rexp(a_plus, a_minus, 7, ap, n, s, 2, pp);
  fold(pair_q, 2 * n + 1, 2, 0);

  // ±2.
  __oxkn_toom_eval_pm2(a_plus, a_minus, 7, ap, n, s, pp);
  fold(pair_2, 2 * n + 1, 1, 2);

  // ±8.
  __oxkn_toom_eval_pm2exp(a_plus, a_minus, 7, ap, n, s, 3, pp);
  fold(pair_8, 2 * n + 2, 3, 6);

  // ±1/2, scaled by 2^7.
  __oxkn_toom_eval_pm2rexp(a_plus, a_minus, 7, ap, n, s, 1, pp);
  fold(pair_h, 2 * n + 1, 1, 0);

  // ±1.
  __oxkn_toom_eval_pm1(a_plus, a_minus, 7, ap, n, s, pp);
  fold(pair_1, 2 * n + 1, 0, 0);

  // ±4: the plus square overwrites the minus value, already consumed.
  __oxkn_toom_eval_pm2exp(a_plus, a_minus, 7, ap, n, s, 2, pp);
  fold(pair_4, 2 * n + 1, 2, 4);

  // The square at 0.
  toom8_sqr_rec(pp, ap, n, ws);

  __oxkn_toom_interpolate_16pts(pp, pair_8, pair_2, pair_q, pair_e, n, 2 * s, 0, scratch + 12 * n + 4);
}
