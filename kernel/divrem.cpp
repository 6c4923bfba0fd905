// Division with fraction limbs: {np, nn}·B^qxn by a normalised D; the low
// nn - dn + qxn quotient limbs go to qp, the top one is returned and the
// remainder is left in np[0..dn-1].
#include "core/scratch.hpp"
#include "oxken.h"

extern "C" xk_limb_t __oxkn_divrem(xk_limb_t *qp, xk_size_t qxn, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                   xk_size_t dn) {
  using namespace oxk;
  TmpMarker marker;
  if (dn == 1) {
    const xk_size_t qn = nn + qxn;
    xk_limb_t *q2p = OXK_TMP_LIMBS(marker, qn);
    np[0] = __oxkn_divrem_1(q2p, qxn, np, nn, dp[0]);
    __oxkn_copyi(qp, q2p, qn - 1);
    return q2p[qn - 1];
  }
  if (dn == 2) return __oxkn_divrem_2(qp, qxn, np, nn, dp);

  const xk_size_t qn = nn - dn + qxn;  // low quotient limbs
  const xk_limb_t *n2p = np;
  if (qxn != 0) {
    xk_limb_t *t = OXK_TMP_LIMBS(marker, nn + qxn);
    __oxkn_zero(t, qxn);
    __oxkn_copyi(t + qxn, np, nn);
    n2p = t;
  }
  xk_limb_t *q2p = OXK_TMP_LIMBS(marker, qn + 1);
  xk_limb_t *r2p = OXK_TMP_LIMBS(marker, dn);
  __oxkn_tdiv_qr(q2p, r2p, 0, n2p, nn + qxn, dp, dn);
  __oxkn_copyi(np, r2p, dn);
  __oxkn_copyi(qp, q2p, qn);
  return q2p[qn];
}
