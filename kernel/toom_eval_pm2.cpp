// Toom evaluation of a split operand of any degree k >= 3 at +2 and -2. Each
// parity class of pieces is summed by Horner's rule in powers of 4 from its
// top piece down, the class of odd index is doubled, and the two class sums
// give A(2) and |A(-2)|. O(k·n).
//
// With the classes ordered by the parity of k, the comparison that picks the
// sign puts equal sums on the negative side when k is odd: the flag is -1
// for a zero A(-2) of odd degree and 0 for one of even degree.
#include "kernel/toom_eval.hpp"
#include "oxken.h"

// xp = A(2) and xm = |A(-2)| (n+1 limbs each) for the pieces a0 .. a(k-1) of
// n limbs and ak of hn limbs (1 <= hn <= n); tp holds n+1 limbs of scratch.
// Returns -1 when A(-2) < 0 (also when it is 0 and k is odd), else 0.
extern "C" int __oxkn_toom_eval_pm2(xk_limb_t *xp, xk_limb_t *xm, unsigned int k, const xk_limb_t *ap,
                                    xk_size_t n, xk_size_t hn, xk_limb_t *tp) {
  // xp: the class of k, from 4·ak + a(k-2) down to a0 or a1. The pending top
  // limb cy grows by a factor of 4 per step; it stays below 2^(k+1).
  xk_limb_t cy = __oxkn_lshift(xp, ap + k * n, hn, 2);
  cy += __oxkn_add_n(xp, xp, ap + (k - 2) * n, hn);
  if (hn < n) cy = __oxkn_add_1(xp + hn, ap + (k - 2) * n + hn, n - hn, cy);
  for (int i = static_cast<int>(k) - 4; i >= 0; i -= 2) {
    cy = 4 * cy + __oxkn_lshift(xp, xp, n, 2);
    cy += __oxkn_add_n(xp, xp, ap + i * n, n);
  }
  xp[n] = cy;

  // tp: the other class, from 4·a(k-1) + a(k-3) down.
  cy = __oxkn_lshift(tp, ap + (k - 1) * n, n, 2);
  cy += __oxkn_add_n(tp, tp, ap + (k - 3) * n, n);
  for (int i = static_cast<int>(k) - 5; i >= 0; i -= 2) {
    cy = 4 * cy + __oxkn_lshift(tp, tp, n, 2);
    cy += __oxkn_add_n(tp, tp, ap + i * n, n);
  }
  tp[n] = cy;

  // Double the odd class: Σ ai·2^i over each parity.
  if (k & 1)
    __oxkn_lshift(xp, xp, n + 1, 1);
  else
    __oxkn_lshift(tp, tp, n + 1, 1);

  int neg = oxk::toom::combine_classes(xp, xm, tp, n + 1);

  // xp holds the even class when k is even, the odd class when k is odd.
  return (k & 1) ? ~neg : neg;
}
