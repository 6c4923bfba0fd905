// Limb copy in descending order, so that the destination may start above the
// source (rp >= up) and overlap it. O(n), n >= 0.
#include <cstring>

#include "kernel/linear.hpp"

namespace oxk::portable {
void copyd(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  // Invariant: rp[i..n) holds the original up[i..n); up[0..i) is untouched,
  // since every write lands at or above its source.
  for (xk_size_t i = n; i-- > 0;) rp[i] = up[i];
}
}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
// The C library's block move: for every overlap the descending copy allows
// it leaves the same limbs, at a fraction of a cycle per limb.
void copyd(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  if (n > 0) std::memmove(rp, up, static_cast<size_t>(n) * sizeof *rp);
}
}  // namespace oxk::wide
#endif

extern "C" void __oxkn_copyd(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) { oxk::active::copyd(rp, up, n); }
