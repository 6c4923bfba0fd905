// Bit scans upward from a bit index for the first 1 (scan1) or 0 (scan0).
// No length: the caller guarantees the bit exists. O(distance / 32).
#include "core/limb.hpp"
#include "oxken.h"

namespace {

// Flip is 0 for scan1 and all ones for scan0, which seeks a 1 in ~up.
xk_bitcount_t scan(const xk_limb_t *up, xk_bitcount_t bit, xk_limb_t flip) {
  xk_bitcount_t i = bit / 32;
  // Bits below the start are cleared in the flipped limb: treated as 0 for
  // scan1 and as 1 for scan0.
  xk_limb_t x = (up[i] ^ flip) & (~xk_limb_t{0} << (bit % 32));
  while (x == 0) x = up[++i] ^ flip;
  return 32 * i + static_cast<xk_bitcount_t>(oxk::count_trailing_zeros(x));
}

}  // namespace

extern "C" {

xk_bitcount_t __oxkn_scan1(const xk_limb_t *up, xk_bitcount_t bit) { return scan(up, bit, 0); }
xk_bitcount_t __oxkn_scan0(const xk_limb_t *up, xk_bitcount_t bit) { return scan(up, bit, ~xk_limb_t{0}); }

}  // extern "C"
