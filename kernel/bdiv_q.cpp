// Hensel quotient N·D^-1 mod B^nn for an odd D: schoolbook, divide and
// conquer or block-wise by the divisor size. Returns 1 exactly when the
// quotient is 0 (the carry of the schoolbook's final increment).
#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"
#include "oxken.h"

extern "C" xk_size_t __oxkn_bdiv_q_itch(xk_size_t nn, xk_size_t dn) {
  return dn >= oxk::MU_BDIV_Q_CUTOFF ? __oxkn_mu_bdiv_q_itch(nn, dn) : nn;
}

extern "C" xk_limb_t __oxkn_bdiv_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                   xk_size_t dn, xk_limb_t *scratch) {
  using namespace oxk;
  if (dn < MU_BDIV_Q_CUTOFF) {
    __oxkn_copyi(scratch, np, nn);
    const xk_limb_t dinv = -binvert_limb(dp[0]);
    if (dn < DC_BDIV_Q_CUTOFF) return __oxkn_sbpi1_bdiv_q(qp, scratch, nn, dp, dn, dinv);
    return __oxkn_dcpi1_bdiv_q(qp, scratch, nn, dp, dn, dinv);
  }
  __oxkn_mu_bdiv_q(qp, np, nn, dp, dn, scratch);
  for (xk_size_t i = 0; i < nn; ++i)
    if (qp[i] != 0) return 0;
  return 1;
}
