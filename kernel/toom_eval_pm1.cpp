// Toom evaluation of a split operand of any degree k >= 4 at +1 and -1: the
// even-index and odd-index piece sums, then their sum and the magnitude of
// their difference. O(k·n).
#include "kernel/toom_eval.hpp"
#include "oxken.h"

// xp = A(1) and xm = |A(-1)| (n+1 limbs each) for the pieces a0 .. a(k-1) of
// n limbs and ak of hn limbs (1 <= hn <= n); tp holds n+1 limbs of scratch.
// Returns -1 when A(-1) < 0, else 0.
extern "C" int __oxkn_toom_eval_pm1(xk_limb_t *xp, xk_limb_t *xm, unsigned int k, const xk_limb_t *ap,
                                    xk_size_t n, xk_size_t hn, xk_limb_t *tp) {
  // Even-index pieces below the top into xp, odd-index ones into tp.
  xp[n] = __oxkn_add_n(xp, ap, ap + 2 * n, n);
  for (unsigned i = 4; i < k; i += 2) __oxkn_add(xp, xp, n + 1, ap + i * n, n);

  tp[n] = __oxkn_add_n(tp, ap + n, ap + 3 * n, n);
  for (unsigned i = 5; i < k; i += 2) __oxkn_add(tp, tp, n + 1, ap + i * n, n);

  // The top piece joins the class of its index.
  xk_limb_t *top_class = (k & 1) ? tp : xp;
  __oxkn_add(top_class, top_class, n + 1, ap + k * n, hn);

  return oxk::toom::combine_classes(xp, xm, tp, n + 1);
}
