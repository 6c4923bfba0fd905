// Divisibility test: D | A exactly when 2^t | A for the t trailing zero bits
// of D and the odd part of D divides A. A divisor that is one limb after its
// trailing zeros goes to the one-limb remainder; otherwise a Hensel division
// of A (with a zero limb on top when needed, so that the Hensel quotient
// can hold A/D) leaves a zero remainder exactly when D divides A.
#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/div_1.hpp"
#include "oxken.h"

extern "C" int __oxkn_divisible_p(const xk_limb_t *ap, xk_size_t an, const xk_limb_t *dp, xk_size_t dn) {
  using namespace oxk;
  if (an < dn) return an == 0;

  // Zero low divisor limbs need zero dividend limbs.
  while (dp[0] == 0) {
    if (ap[0] != 0) return 0;
    ++ap;
    --an;
    ++dp;
    --dn;
  }
  const xk_limb_t d0 = dp[0];
  const xk_limb_t mask = (d0 & (0 - d0)) - 1;  // the trailing zero bits of d0
  if ((ap[0] & mask) != 0) return 0;

  const unsigned t = static_cast<unsigned>(count_trailing_zeros(d0));
  if (dn == 1 || (dn == 2 && dp[1] <= mask)) {
    // D is 2^t times the odd limb d (with dn = 2, t > 0: dp[1] <= mask).
    const xk_limb_t d = dn == 1 ? d0 >> t : (d0 >> t) | (dp[1] << (LIMB_BITS - t));
    if (an < DIVISIBLE_MOD_1_CUTOFF) return __oxkn_modexact_1_odd(ap, an, d) == 0;
    return __oxkn_mod_1(ap, an, dn == 1 ? d0 : d) == 0;
  }

  TmpMarker marker;
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, an + 1);
  if (t != 0) {
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, dn);
    __oxkn_rshift(tp, dp, dn, t);
    dn -= tp[dn - 1] == 0;
    dp = tp;
    __oxkn_rshift(rp, ap, an, t);
    an -= rp[an - 1] == 0;
    if (an < dn) return 0;  // 0 < A < D
  } else {
    __oxkn_copyi(rp, ap, an);
  }
  if (rp[an - 1] >= dp[dn - 1]) {
    rp[an++] = 0;
  } else if (an == dn) {
    return 0;  // 0 < A < D
  }

  const xk_size_t qn = an - dn;
  xk_limb_t *qp = OXK_TMP_LIMBS(marker, qn);
  const xk_limb_t *r2p;  // the dn remainder limbs
  if (dn >= MU_BDIV_QR_CUTOFF && qn >= DC_BDIV_QR_CUTOFF) {
    xk_limb_t *r3p = OXK_TMP_LIMBS(marker, dn);
    xk_limb_t *scratch = OXK_TMP_LIMBS(marker, __oxkn_mu_bdiv_qr_itch(an, dn));
    __oxkn_mu_bdiv_qr(qp, r3p, rp, an, dp, dn, scratch);
    r2p = r3p;
  } else {
    const xk_limb_t dinv = -binvert_limb(dp[0]);
    if (dn < DC_BDIV_QR_CUTOFF || qn < DC_BDIV_QR_CUTOFF)
      __oxkn_sbpi1_bdiv_qr(qp, rp, an, dp, dn, dinv);
    else
      __oxkn_dcpi1_bdiv_qr(qp, rp, an, dp, dn, dinv);
    r2p = rp + qn;
  }
  for (xk_size_t i = 0; i < dn; ++i)
    if (r2p[i] != 0) return 0;
  return 1;
}
