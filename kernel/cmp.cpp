// Unsigned comparison of two n-limb vectors from the top limb down, stopping
// at the first difference: 1, -1 or 0 (also for n = 0). O(n) worst case.
#include "oxken.h"

extern "C" int __oxkn_cmp(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = n; i-- > 0;)
    if (up[i] != vp[i]) return up[i] > vp[i] ? 1 : -1;
  return 0;
}
