// Toom evaluation of a split operand of degree k >= 3 at +2^s and -2^s with
// k·s <= 31: each piece is shifted by its own i·s bits (never past one limb)
// and added to the sum of its parity class. O(k·n).
#include "kernel/toom_eval.hpp"
#include "oxken.h"

// xp = A(2^s) and xm = |A(-2^s)| (n+1 limbs each) for the pieces a0 ..
// a(k-1) of n limbs and ak of hn limbs (1 <= hn <= n); tp holds n+1 limbs of
// scratch, and xm serves as a shift buffer until the end. Returns -1 when
// A(-2^s) < 0, else 0.
extern "C" int __oxkn_toom_eval_pm2exp(xk_limb_t *xp, xk_limb_t *xm, unsigned int k, const xk_limb_t *ap,
                                       xk_size_t n, xk_size_t hn, int s, xk_limb_t *tp) {
  const unsigned us = static_cast<unsigned>(s);

  // Even-index pieces below the top into xp, shifted through tp.
  xp[n] = __oxkn_lshift(tp, ap + 2 * n, n, 2 * us);
  xp[n] += __oxkn_add_n(xp, ap, tp, n);
  for (unsigned i = 4; i < k; i += 2) {
    xp[n] += __oxkn_lshift(tp, ap + i * n, n, i * us);
    xp[n] += __oxkn_add_n(xp, xp, tp, n);
  }

  // Odd-index pieces below the top into tp, shifted through xm.
  tp[n] = __oxkn_lshift(tp, ap + n, n, us);
  for (unsigned i = 3; i < k; i += 2) {
    tp[n] += __oxkn_lshift(xm, ap + i * n, n, i * us);
    tp[n] += __oxkn_add_n(tp, tp, xm, n);
  }

  // The top piece, shifted into hn+1 limbs, joins the class of its index.
  xm[hn] = __oxkn_lshift(xm, ap + k * n, hn, k * us);
  xk_limb_t *top_class = (k & 1) ? tp : xp;
  __oxkn_add(top_class, top_class, n + 1, xm, hn + 1);

  return oxk::toom::combine_classes(xp, xm, tp, n + 1);
}
