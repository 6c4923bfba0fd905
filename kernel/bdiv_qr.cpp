// Hensel quotient and remainder for an odd D: qp gets Q = N·D^-1 mod B^qn,
// rp the dn-limb R, and the returned r in 0..1 completes
// N = Q·D + B^qn·(R - r·B^dn).
#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"
#include "oxken.h"

extern "C" xk_size_t __oxkn_bdiv_qr_itch(xk_size_t nn, xk_size_t dn) {
  return dn >= oxk::MU_BDIV_QR_CUTOFF ? __oxkn_mu_bdiv_qr_itch(nn, dn) : nn;
}

extern "C" xk_limb_t __oxkn_bdiv_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn,
                                    const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch) {
  using namespace oxk;
  const xk_size_t qn = nn - dn;
  if (dn >= MU_BDIV_QR_CUTOFF && qn >= DC_BDIV_QR_CUTOFF) return __oxkn_mu_bdiv_qr(qp, rp, np, nn, dp, dn, scratch);
  __oxkn_copyi(scratch, np, nn);
  const xk_limb_t dinv = -binvert_limb(dp[0]);
  xk_limb_t rh;
  if (dn < DC_BDIV_QR_CUTOFF || qn < DC_BDIV_QR_CUTOFF)
    rh = __oxkn_sbpi1_bdiv_qr(qp, scratch, nn, dp, dn, dinv);
  else
    rh = __oxkn_dcpi1_bdiv_qr(qp, scratch, nn, dp, dn, dinv);
  __oxkn_copyi(rp, scratch + qn, dn);
  return rh;
}
