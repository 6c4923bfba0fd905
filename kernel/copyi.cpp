// Limb copy in ascending order, so that the destination may start below the
// source (rp <= up) and overlap it. O(n), n >= 0.
#include <cstring>

#include "kernel/linear.hpp"

namespace oxk::portable {
void copyi(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  // Invariant: rp[0..i) holds the original up[0..i); up[i..n) is unread and
  // not yet overwritten, since every write lands at or below its source.
  for (xk_size_t i = 0; i < n; ++i) rp[i] = up[i];
}
}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
// The C library's block move: for every overlap the ascending copy allows it
// leaves the same limbs, at a fraction of a cycle per limb.
void copyi(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  if (n > 0) std::memmove(rp, up, static_cast<size_t>(n) * sizeof *rp);
}
}  // namespace oxk::wide
#endif

extern "C" void __oxkn_copyi(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) { oxk::active::copyi(rp, up, n); }
