// Toom evaluation of a split operand of degree q >= 2 at the reciprocal
// points ±2^-s (q·s <= 31), scaled by 2^(s·q) to stay integral: the values
// Σ ai·2^(s·(q-i)) and |Σ (-1)^i·ai·2^(s·(q-i))|. Piece ai is shifted by
// s·(q-i) bits, so a0 carries the largest weight and the top piece weight 1.
// O(q·n).
#include "kernel/toom_eval.hpp"
#include "oxken.h"

namespace {

// rp += up·2^s over n limbs (1 <= s <= 31), with up shifted through the
// n-limb buffer wp; returns the bits shifted out plus the carry, which is
// what the caller adds at rp + n.
xk_limb_t addlsh_n(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned s, xk_limb_t *wp) {
  xk_limb_t hi = __oxkn_lshift(wp, up, n, s);
  return hi + __oxkn_add_n(rp, rp, wp, n);
}

}  // namespace

// xp and xm (n+1 limbs each) receive the plus and minus values of the pieces
// a0 .. a(q-1) of n limbs and aq of hn limbs (1 <= hn <= n); tp holds n+1
// limbs of scratch and xm is the shift buffer until the end. Returns -1 when
// the value at -2^-s is negative, else 0.
extern "C" int __oxkn_toom_eval_pm2rexp(xk_limb_t *xp, xk_limb_t *xm, unsigned int q, const xk_limb_t *ap,
                                        xk_size_t n, xk_size_t hn, int s, xk_limb_t *tp) {
  const unsigned us = static_cast<unsigned>(s);

  // Even-index pieces into xp, odd-index ones into tp, the two largest
  // weights first.
  xp[n] = __oxkn_lshift(xp, ap, n, us * q);
  tp[n] = __oxkn_lshift(tp, ap + n, n, us * (q - 1));
  if (q & 1) {
    __oxkn_add(tp, tp, n + 1, ap + q * n, hn);
    xp[n] += addlsh_n(xp, ap + (q - 1) * n, n, us, xm);
  } else {
    __oxkn_add(xp, xp, n + 1, ap + q * n, hn);
  }
  for (unsigned i = 2; i < q - 1; i += 2) {
    xp[n] += addlsh_n(xp, ap + i * n, n, us * (q - i), xm);
    tp[n] += addlsh_n(tp, ap + (i + 1) * n, n, us * (q - i - 1), xm);
  }

  return oxk::toom::combine_classes(xp, xm, tp, n + 1);
}
