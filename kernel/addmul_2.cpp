// Two rows of a schoolbook product at once: {rp, n + 1} += {up, n} (v0 + v1 B),
// the carry limb above them returned for rp[n + 1]. O(n).
#include "oxken.h"

extern "C" xk_limb_t __oxkn_addmul_2(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, const xk_limb_t *vp) {
  rp[n] = __oxkn_addmul_1(rp, up, n, vp[0]);
  return __oxkn_addmul_1(rp + 1, up, n, vp[1]);
}
