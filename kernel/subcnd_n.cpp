// Conditional subtraction: rp = ap - (bp AND mask), mask all ones when cnd is
// non-zero and zero otherwise, limb 0 upward with the borrow; returns the
// borrow. Every limb is read and written whatever cnd is, and neither the
// branches nor the addresses depend on cnd or on the limbs. O(n); rp may be
// ap or bp. The wide body takes two limbs per step as a 64-bit word, with
// the processor's borrow.
#include "kernel/mul_row.hpp"
#include "kernel/powm_kernels.hpp"

namespace oxk::portable {

xk_limb_t subcnd_n(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n, xk_limb_t cnd) {
  const xk_limb_t mask = 0 - static_cast<xk_limb_t>(cnd != 0);
  xk_limb_t bw = 0;
  for (xk_size_t i = 0; i < n; ++i) rp[i] = sub_b(ap[i], bp[i] & mask, bw, bw);
  return bw;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t subcnd_n(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n, xk_limb_t cnd) {
  const uint64_t mask = 0 - static_cast<uint64_t>(cnd != 0);
  uint64_t bw = 0;
  xk_size_t i = 0;
  for (; i + 2 <= n; i += 2) store_word(rp + i, sub_borrow(load_word(ap + i), load_word(bp + i) & mask, bw));
  xk_limb_t b = static_cast<xk_limb_t>(bw);
  if (i < n) rp[i] = sub_b(ap[i], bp[i] & static_cast<xk_limb_t>(mask), b, b);
  return b;
}

}  // namespace oxk::wide
#endif

extern "C" xk_limb_t __oxkn_subcnd_n(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n,
                                     xk_limb_t cnd) {
  return oxk::active::subcnd_n(rp, ap, bp, n, cnd);
}
