// Subtraction of a single limb from an n-limb vector, limb 0 upward,
// stopping as soon as the borrow dies; in place. O(1) expected, O(n) worst.
#include "kernel/linear.hpp"

extern "C" xk_limb_t __oxkn_sub_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  xk_limb_t u = up[0];
  rp[0] = u - v;
  return oxk::continue_from_1<true>(rp, up, n, u < v);
}
