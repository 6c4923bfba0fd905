// Exact divide-and-conquer quotient from the approximate one: divide N·B, so
// that the approximate quotient carries one guard limb. A non-zero guard limb
// shows that its error of at most one leaves the limbs above it exact;
// otherwise one product with the divisor settles whether to subtract one.
#include "core/scratch.hpp"
#include "kernel/div_impl.hpp"

extern "C" xk_limb_t __oxkn_dcpi1_div_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                        xk_size_t dn, const xk_pi1_rec *dinv) {
  using namespace oxk;
  const xk_size_t qn = nn - dn;
  TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, nn + 1);
  xk_limb_t *wp = OXK_TMP_LIMBS(marker, qn + 1);
  tp[0] = 0;
  active::copyi(tp + 1, np, nn);
  xk_limb_t qh = __oxkn_dcpi1_divappr_q(wp, tp, nn + 1, dp, dn, dinv);
  if (wp[0] != 0 || (qn == 0 && qh == 0)) {
    active::copyi(qp, wp + 1, qn);
    return qh;
  }
  // Q·D, plus D·B^qn when qh is set, against N.
  xk_limb_t cy = 0;
  if (qn == 0) {
    active::copyi(tp, dp, dn);
  } else {
    if (qn >= dn)
      __oxkn_mul(tp, wp + 1, qn, dp, dn);
    else
      __oxkn_mul(tp, dp, dn, wp + 1, qn);
    if (qh) cy = active::add_n(tp + qn, tp + qn, dp, dn, 0);
  }
  if (cy || __oxkn_cmp(tp, np, nn) > 0) {
    if (qn > 0) qh -= __oxkn_sub_1(qp, wp + 1, qn, 1);
    else qh = 0;
  } else {
    active::copyi(qp, wp + 1, qn);
  }
  return qh;
}
