// Carry-propagating addition of two n-limb vectors, limb 0 upward; in place
// with either or both sources. One pass, O(n).
#include "core/limb.hpp"
#include "kernel/carry_chain.hpp"
#include "kernel/linear.hpp"

namespace oxk::portable {

xk_limb_t add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cy) {
  // Invariant: rp[0..i) + cy * B^i = up[0..i) + vp[0..i) + cy_in.
  for (xk_size_t i = 0; i < n; ++i) rp[i] = add_c(up[i], vp[i], cy, cy);
  return cy;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cy) {
  if (n < 4) return portable::add_n(rp, up, vp, n, cy);
  return carry_chain<false>(rp, up, vp, n, cy);
}

}  // namespace oxk::wide
#endif

extern "C" {

xk_limb_t __oxkn_add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return oxk::active::add_n(rp, up, vp, n, 0);
}

xk_limb_t __oxkn_add_nc(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cin) {
  return oxk::active::add_n(rp, up, vp, n, cin & 1);
}

}  // extern "C"
