// Left shift of an n-limb vector by 1..31 bits, top limb first (upward
// overlap rp >= up allowed); returns the bits shifted out of the top. O(n).
#include "kernel/linear.hpp"
#include "kernel/shift.hpp"

namespace oxk::portable {
xk_limb_t lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  return lshift_limbs<false>(rp, up, n, cnt);
}
}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
xk_limb_t lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  return lshift_words<false>(rp, up, n, cnt);
}
}  // namespace oxk::wide
#endif

extern "C" xk_limb_t __oxkn_lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt) {
  return oxk::active::lshift(rp, up, n, cnt);
}
