// Borrow-propagating subtraction of two n-limb vectors, limb 0 upward; in
// place with either or both sources. One pass, O(n).
#include "core/limb.hpp"
#include "kernel/carry_chain.hpp"
#include "kernel/linear.hpp"

namespace oxk::portable {

xk_limb_t sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bw) {
  // Invariant: rp[0..i) - bw * B^i = up[0..i) - vp[0..i) - bw_in.
  for (xk_size_t i = 0; i < n; ++i) rp[i] = sub_b(up[i], vp[i], bw, bw);
  return bw;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bw) {
  if (n < 4) return portable::sub_n(rp, up, vp, n, bw);
  return carry_chain<true>(rp, up, vp, n, bw);
}

}  // namespace oxk::wide
#endif

extern "C" {

xk_limb_t __oxkn_sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return oxk::active::sub_n(rp, up, vp, n, 0);
}

xk_limb_t __oxkn_sub_nc(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bin) {
  return oxk::active::sub_n(rp, up, vp, n, bin & 1);
}

}  // extern "C"
