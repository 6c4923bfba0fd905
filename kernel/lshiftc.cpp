// Left shift by 1..31 bits with every written limb complemented, top limb
// first (upward overlap allowed); returns the bits shifted out of the top,
// not complemented. O(n).
#include "kernel/linear.hpp"
#include "kernel/shift.hpp"

namespace oxk::portable {
xk_limb_t lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  return lshift_limbs<true>(rp, up, n, cnt);
}
}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
xk_limb_t lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  return lshift_words<true>(rp, up, n, cnt);
}
}  // namespace oxk::wide
#endif

extern "C" xk_limb_t __oxkn_lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt) {
  return oxk::active::lshiftc(rp, up, n, cnt);
}
