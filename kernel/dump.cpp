// Debugging dump of a limb vector in upper-case hexadecimal on the standard
// output: high zero limbs dropped, the top limb unpadded, the rest 8 digits.
#include <cstdio>

#include "core/limb.hpp"
#include "oxken.h"

extern "C" void __oxkn_dump(const xk_limb_t *up, xk_size_t n) {
  n = oxk::normalised_size(up, n);
  if (n == 0) {
    std::puts("0");
    return;
  }
  std::printf("%lX", static_cast<unsigned long>(up[n - 1]));
  for (xk_size_t i = n - 1; i-- > 0;) std::printf("%0*lX", 8, static_cast<unsigned long>(up[i]));
  std::printf("\n");
}
