// Conditional subtraction: rp = ap - (bp AND mask), mask all ones when cnd is
// non-zero and zero otherwise, limb 0 upward with the borrow; returns the
// borrow. Every limb is read and written whatever cnd is, and neither the
// branches nor the addresses depend on cnd or on the limbs. O(n); rp may be
// ap or bp.
#include "core/limb.hpp"

extern "C" xk_limb_t __oxkn_subcnd_n(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n,
                                     xk_limb_t cnd) {
  const xk_limb_t mask = 0 - static_cast<xk_limb_t>(cnd != 0);
  xk_limb_t bw = 0;
  for (xk_size_t i = 0; i < n; ++i) rp[i] = oxk::sub_b(ap[i], bp[i] & mask, bw, bw);
  return bw;
}
