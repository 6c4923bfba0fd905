// Montgomery reduction two limbs per step, with the two-limb inverse
// mip = -m^-1 mod B^2: each step forms the two-limb quotient q = mip U mod B^2
// and adds q m with addmul_2, clearing two limbs, whose slots then keep the
// two carry limbs (an odd n takes one limb step first). O(n^2).
#include "core/limb.hpp"

extern "C" xk_limb_t __oxkn_redc_2(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n,
                                   const xk_limb_t *mip) {
  xk_limb_t *u = up;
  if (n & 1) {
    u[0] = __oxkn_addmul_1(u, mp, n, u[0] * mip[0]);
    ++u;
  }
  // Invariant: up[0..u - up) hold the carries of the steps so far.
  for (; u < up + n; u += 2) {
    xk_limb_t q[2];
    const xk_limb_t hi = oxk::umul_ppmm(q[0], mip[0], u[0]);
    q[1] = mip[0] * u[1] + mip[1] * u[0] + hi;
    const xk_limb_t saved = u[n];
    u[1] = __oxkn_addmul_2(u, mp, n, q);
    u[0] = u[n];
    u[n] = saved;
  }
  if (__oxkn_add_n(rp, up + n, up, n) == 0) return 0;
  return __oxkn_sub_n(rp, rp, mp, n);
}
