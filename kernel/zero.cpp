// Clears n >= 0 limbs.
#include "oxken.h"

extern "C" void __oxkn_zero(xk_limb_t *rp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = 0;
}
