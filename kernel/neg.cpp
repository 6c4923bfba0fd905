// Two's complement negation B^n - up mod B^n, limb 0 upward; in place.
// Zero limbs stay zero up to the lowest non-zero one, which is negated; every
// limb above it is complemented. Returns 1 unless up is zero. O(n).
#include "kernel/linear.hpp"

extern "C" xk_limb_t __oxkn_neg(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  xk_size_t i = 0;
  for (; i < n && up[i] == 0; ++i) rp[i] = 0;
  if (i == n) return 0;
  rp[i] = -up[i];
  if (++i < n) oxk::active::com(rp + i, up + i, n - i);
  return 1;
}
