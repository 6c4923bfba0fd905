// Divide-and-conquer division with the 3/2 inverse. A 2n-by-n division is two
// n-by-n/2 divisions, each by the top half of the divisor, followed by the
// product of its quotient with the low half subtracted from the remainder:
// O(M(n) log n). The top-half quotient is never too small and, since the
// low half of the divisor is below B^lo, at most two too large; each excess
// shows as a borrow of the subtraction and costs one add-back.
#include "core/scratch.hpp"
#include "kernel/div_impl.hpp"

namespace oxk::div {

xk_limb_t dc_div_qr_blocks(xk_limb_t *qp, xk_limb_t *np, xk_size_t qn, const xk_limb_t *dp, xk_size_t dn,
                           const xk_pi1_rec *dinv, xk_limb_t *tp) {
  const xk_limb_t inv = dinv->_xk_inv;
  const xk_size_t q0 = (qn - 1) % dn + 1;
  xk_size_t at = qn - q0;  // lowest quotient position of the block
  xk_limb_t qh;
  if (q0 == 1) {
    qh = subtract_if_at_least(np + qn, dp, dn);
    xk_limb_t n1 = np[qn + dn - 1];
    qp[at] = sb_step(np + at, dp, dn, n1, inv);
    np[at + dn - 1] = n1;
  } else {
    xk_limb_t *wp = np + at + dn - q0;  // the top 2·q0 limbs
    if (q0 == 2)
      qh = __oxkn_divrem_2(qp + at, 0, wp, 4, dp + dn - 2);
    else if (q0 < DC_DIV_QR_CUTOFF)
      qh = __oxkn_sbpi1_div_qr(qp + at, wp, 2 * q0, dp + dn - q0, q0, inv);
    else
      qh = __oxkn_dcpi1_div_qr_n(qp + at, wp, dp + dn - q0, q0, dinv, tp);
    if (q0 < dn) qh = correct_low_limbs(qp + at, q0, qh, np + at, dp, dn, tp);
  }
  // Invariant: {np + at, dn} is the remainder of the limbs above position at.
  for (at -= dn; at >= 0; at -= dn) div_qr_block(qp + at, np + at, dp, dn, dinv, tp);
  return qh;
}

}  // namespace oxk::div

extern "C" {

xk_limb_t __oxkn_dcpi1_div_qr_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n,
                                const xk_pi1_rec *dinv, xk_limb_t *tp) {
  using namespace oxk;
  const xk_size_t lo = n >> 1, hi = n - lo;

  // Top half: {np + 2lo, 2hi} by the top hi divisor limbs, corrected by the
  // low lo ones.
  const xk_limb_t qh = div::dc_top_half(qp, np, dp, n, dinv, tp);
  // Low half: {np + hi, 2lo} by the top lo divisor limbs, corrected by the
  // low hi ones; its high limb is 0 once corrected (the remainder of the top
  // half is below the divisor).
  div::correct_low_limbs(qp, lo, div::div_qr_block(qp, np + hi, dp + hi, lo, dinv, tp), np, dp, n, tp);
  return qh;
}

xk_limb_t __oxkn_dcpi1_div_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                              const xk_pi1_rec *dinv) {
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, dn);
  return oxk::div::dc_div_qr_blocks(qp, np, nn - dn, dp, dn, dinv, tp);
}

}  // extern "C"
