// Division of a limb vector by a normalised two-limb divisor: one 3/2 step
// per quotient limb with the 3/2 inverse, from the top down; the two-limb
// remainder replaces the low dividend limbs.
#include "kernel/div_1.hpp"

extern "C" {

xk_limb_t __oxkn_divrem_2(xk_limb_t *qp, xk_size_t qxn, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp) {
  const xk_limb_t d1 = dp[1], d0 = dp[0];
  xk_limb_t r1 = np[nn - 1], r0 = np[nn - 2];
  xk_limb_t most = 0;
  if (r1 > d1 || (r1 == d1 && r0 >= d0)) {
    r1 = r1 - d1 - (r0 < d0);
    r0 -= d0;
    most = 1;
  }
  if (nn - 2 + qxn > 0) {
    const xk_limb_t v = oxk::invert_pi1_by_division(d1, d0);
    // Invariant: (r1, r0) < (d1, d0) is the remainder of the limbs above position i.
    for (xk_size_t i = nn - 3 + qxn; i >= 0; --i) {
      xk_limb_t u0 = i >= qxn ? np[i - qxn] : 0;
      qp[i] = oxk::udiv_qr_3by2(r1, r0, r1, r0, u0, d1, d0, v);
    }
  }
  np[1] = r1;
  np[0] = r0;
  return most;
}

}  // extern "C"
