// Addition of a single limb to an n-limb vector, limb 0 upward, stopping as
// soon as the carry dies; in place. O(1) expected, O(n) worst case.
#include "kernel/linear.hpp"

extern "C" xk_limb_t __oxkn_add_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  xk_limb_t s = up[0] + v;
  rp[0] = s;
  return oxk::continue_from_1<false>(rp, up, n, s < v);
}
