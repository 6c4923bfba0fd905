// Schoolbook division with the 3/2 inverse: one quotient limb per step from
// the top down, each a 3/2 step and a multiply-subtract of dn - 2 limbs,
// O(qn·dn). The remainder replaces the low dn dividend limbs.
#include "kernel/div_impl.hpp"

extern "C" xk_limb_t __oxkn_sbpi1_div_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                         xk_size_t dn, xk_limb_t dinv) {
  const xk_size_t qn = nn - dn;
  const xk_limb_t qh = oxk::div::subtract_if_at_least(np + qn, dp, dn);
  // Invariant: n1·B^(dn-1) + {np + i + 1, dn - 1} is the remainder of the limbs above i, below D.
  xk_limb_t n1 = np[nn - 1];
  for (xk_size_t i = qn - 1; i >= 0; --i) qp[i] = oxk::div::sb_step(np + i, dp, dn, n1, dinv);
  np[dn - 1] = n1;
  return qh;
}
