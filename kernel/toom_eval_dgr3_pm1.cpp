// Toom evaluation of a degree-3 split operand at +1 and -1: the even and odd
// piece sums, then their sum and the magnitude of their difference. O(n).
#include "kernel/toom_eval.hpp"
#include "oxken.h"

// xp = A(1) and xm = |A(-1)| (n+1 limbs each) for the pieces a0, a1, a2 of n
// limbs and a3 of x3n limbs (1 <= x3n <= n); tp holds n+1 limbs of scratch.
// Returns -1 when A(-1) < 0, else 0.
extern "C" int __oxkn_toom_eval_dgr3_pm1(xk_limb_t *xp, xk_limb_t *xm, const xk_limb_t *ap, xk_size_t n,
                                         xk_size_t x3n, xk_limb_t *tp) {
  xp[n] = __oxkn_add_n(xp, ap, ap + 2 * n, n);              // a0 + a2
  tp[n] = __oxkn_add(tp, ap + n, n, ap + 3 * n, x3n);       // a1 + a3

  return oxk::toom::combine_classes(xp, xm, tp, n + 1);
}
