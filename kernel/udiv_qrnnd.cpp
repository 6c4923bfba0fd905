// Two-limb by one-limb division: (n1 * B + n0) / d with n1 < d, so that the
// quotient fits a limb; the remainder through rem, the quotient returned.
#include <cstdint>

#include "oxken.h"

extern "C" xk_limb_t __oxkn_udiv_qrnnd(xk_limb_t *rem, xk_limb_t n1, xk_limb_t n0, xk_limb_t d) {
  uint64_t n = (static_cast<uint64_t>(n1) << 32) | n0;
  *rem = static_cast<xk_limb_t>(n % d);
  return static_cast<xk_limb_t>(n / d);
}
