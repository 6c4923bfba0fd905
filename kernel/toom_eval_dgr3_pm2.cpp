// Toom evaluation of a degree-3 split operand at +2 and -2: the even sum
// a0 + 4a2 and the odd sum 2(a1 + 4a3), then their sum and the magnitude of
// their difference. Both sums stay below 10·B^n, so n+1 limbs hold every
// intermediate. O(n).
#include "kernel/toom_eval.hpp"
#include "oxken.h"

// xp = A(2) and xm = |A(-2)| (n+1 limbs each) for the pieces a0, a1, a2 of n
// limbs and a3 of x3n limbs (1 <= x3n <= n); tp holds n+1 limbs of scratch.
// Returns -1 when A(-2) < 0, else 0.
extern "C" int __oxkn_toom_eval_dgr3_pm2(xk_limb_t *xp, xk_limb_t *xm, const xk_limb_t *ap, xk_size_t n,
                                         xk_size_t x3n, xk_limb_t *tp) {
  const xk_limb_t *a0 = ap, *a1 = ap + n, *a2 = ap + 2 * n, *a3 = ap + 3 * n;

  // xp = a0 + 4·a2.
  xk_limb_t cy = __oxkn_lshift(tp, a2, n, 2);
  xp[n] = cy + __oxkn_add_n(xp, a0, tp, n);

  // tp = 2·(a1 + 4·a3).
  tp[x3n] = __oxkn_lshift(tp, a3, x3n, 2);
  if (x3n < n)
    tp[n] = __oxkn_add(tp, a1, n, tp, x3n + 1);
  else
    tp[n] += __oxkn_add_n(tp, a1, tp, n);
  __oxkn_lshift(tp, tp, n + 1, 1);

  return oxk::toom::combine_classes(xp, xm, tp, n + 1);
}
