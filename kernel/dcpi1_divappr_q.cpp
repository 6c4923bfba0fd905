// Approximate divide-and-conquer quotient, exact or one too large: the top
// half of each 2n-by-n block exactly as in dcpi1_div_qr, the low half
// approximately and without its product with the divisor, so about half the
// products of the exact division are saved. The driver develops one guard
// limb below the quotient, which absorbs the approximation's error, and
// drops it.
#include "core/scratch.hpp"
#include "kernel/div_impl.hpp"

extern "C" {

xk_limb_t __oxkn_dcpi1_divappr_q_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n,
                                   const xk_pi1_rec *dinv, xk_limb_t *tp) {
  using namespace oxk;
  const xk_size_t lo = n >> 1, hi = n - lo;

  // Exact top half, as in dcpi1_div_qr_n.
  xk_limb_t qh = div::dc_top_half(qp, np, dp, n, dinv, tp);

  // Approximate low half; a top limb of 1 means the low quotient reached
  // B^lo, which the exact one cannot: saturate it.
  xk_limb_t ql;
  if (lo < DC_DIVAPPR_Q_CUTOFF)
    ql = __oxkn_sbpi1_divappr_q(qp, np + hi, 2 * lo, dp + hi, lo, dinv->_xk_inv);
  else
    ql = __oxkn_dcpi1_divappr_q_n(qp, np + hi, dp + hi, lo, dinv, tp);
  if (ql) {
    for (xk_size_t i = 0; i < lo; ++i) qp[i] = LIMB_MAX;
  }
  return qh;
}

xk_limb_t __oxkn_dcpi1_divappr_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                                 const xk_pi1_rec *dinv) {
  using namespace oxk;
  const xk_size_t qn = nn - dn;
  TmpMarker marker;
  if (qn >= dn) {
    // The quotient of N·B has qn + 1 limbs, the lowest a guard. All but its
    // low dn limbs are exact blocks; the low dn come from one approximate
    // block whose window starts one limb below the dividend, at a limb that
    // is never read.
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, dn);
    const xk_limb_t qh = div::dc_div_qr_blocks(qp + dn - 1, np + dn - 1, qn + 1 - dn, dp, dn, dinv, tp);
    const xk_limb_t saved = qp[dn - 1];
    if (dn < DC_DIVAPPR_Q_CUTOFF)
      __oxkn_sbpi1_divappr_q(qp, np - 1, 2 * dn, dp, dn, dinv->_xk_inv);
    else
      __oxkn_dcpi1_divappr_q_n(qp, np - 1, dp, dn, dinv, tp);
    active::copyi(qp, qp + 1, dn - 1);
    qp[dn - 1] = saved;
    return qh;
  }

  // qn < dn: the top qn + 1 divisor limbs divide the top 2qn + 2 limbs of
  // N·B, which start one limb below the dividend when qn = dn - 1.
  xk_limb_t *q2 = OXK_TMP_LIMBS(marker, qn + 1);
  xk_limb_t *wp = np + (dn - qn - 2);
  const xk_limb_t *du = dp + (dn - qn - 1);
  xk_limb_t qh;
  if (qn == 1) {
    // A two-limb divisor: the exact quotient of the truncated operands.
    qh = __oxkn_divrem_2(q2, 0, wp, 4, du);
  } else if (qn < DC_DIVAPPR_Q_CUTOFF) {
    qh = __oxkn_sbpi1_divappr_q(q2, wp, 2 * (qn + 1), du, qn + 1, dinv->_xk_inv);
  } else {
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, qn + 1);
    qh = __oxkn_dcpi1_divappr_q_n(q2, wp, du, qn + 1, dinv, tp);
  }
  active::copyi(qp, q2 + 1, qn);
  return qh;
}

}  // extern "C"
