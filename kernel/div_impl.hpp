// Shared pieces of the schoolbook and divide-and-conquer divisions: the
// schoolbook step with the 3/2 inverse, the loop of approximate quotient
// limbs, and the product corrections of the divide-and-conquer kernels.
#pragma once

#include <cstdint>  // before paths.hpp: the build configuration tests UINTPTR_MAX

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "kernel/div_1.hpp"
#include "kernel/linear.hpp"
#include "kernel/mul_kernels.hpp"

namespace oxk::div {

// The 3/2 step at the window wp[0..m+2) with n1 above it, against the divisor
// part dp[0..m+2) whose top limbs are (d1, d0): the quotient of the top three
// limbs by (d1, d0), which is never too small and at most one too large; the
// multiply-subtract of the m low divisor limbs shows which, and one add-back
// repairs the rare excess. Leaves the remainder in wp[0..m] and n1; returns
// the quotient limb. Requires (n1, wp[m+1]) < (d1, d0).
inline xk_limb_t step_3by2(xk_limb_t *wp, const xk_limb_t *dp, xk_size_t m, xk_limb_t &n1, xk_limb_t d1,
                           xk_limb_t d0, xk_limb_t dinv) {
  xk_limb_t r1, r0;
  xk_limb_t q = udiv_qr_3by2(r1, r0, n1, wp[m + 1], wp[m], d1, d0, dinv);
  xk_limb_t cy = m > 0 ? active::submul_1(wp, dp, m, q, 0) : 0;
  xk_limb_t bw = r0 < cy;
  r0 -= cy;
  xk_limb_t bw1 = r1 < bw;
  r1 -= bw;
  wp[m] = r0;
  if (bw1) [[unlikely]] {
    r1 += d1 + active::add_n(wp, wp, dp, m + 1, 0);
    --q;
  }
  n1 = r1;
  return q;
}

// One schoolbook step. The dn + 1 limbs n1·B^dn + {wp, dn} are below B times
// the normalised {dp, dn} (dn >= 3), so the quotient limb q fits; the step
// replaces them by the remainder, dn limbs: its low dn - 1 limbs in
// wp[0..dn-2] and its top limb in n1 (in the B - 1 case also in wp[dn-1]).
//
// When the top limbs equal (d1, d0) the quotient is B - 1 exactly: the
// remainder after subtracting (B - 1)·D is D + {wp} - B·D, positive because
// {wp} - B·D > -B^(dn-1) and D > B^(dn-1). Otherwise the 3/2 step.
inline xk_limb_t sb_step(xk_limb_t *wp, const xk_limb_t *dp, xk_size_t dn, xk_limb_t &n1, xk_limb_t dinv) {
  const xk_limb_t d1 = dp[dn - 1], d0 = dp[dn - 2];
  if (n1 == d1 && wp[dn - 1] == d0) [[unlikely]] {
    active::submul_1(wp, dp, dn, LIMB_MAX, 0);
    n1 = wp[dn - 1];
    return LIMB_MAX;
  }
  return step_3by2(wp, dp, dn - 2, n1, d1, d0, dinv);
}

// Subtracts {dp, dn} from the top dn limbs {top, dn} of a dividend when they
// are at least the divisor; returns the quotient's high limb, 1 or 0.
inline xk_limb_t subtract_if_at_least(xk_limb_t *top, const xk_limb_t *dp, xk_size_t dn) {
  const xk_limb_t qh = __oxkn_cmp(top, dp, dn) >= 0;
  if (qh) active::sub_n(top, top, dp, dn, 0);
  return qh;
}

// The state an approximate quotient loop leaves behind.
struct ApproxState {
  xk_limb_t qh;         // top quotient limb
  xk_limb_t n1;         // top limb of the partial remainder, also at wp[1]
  xk_limb_t flag;       // all ones, or 0 once the partial remainder outgrew the divisor
  xk_limb_t *np;        // the dividend as used: its top qn + dn limbs
  const xk_limb_t *dp;  // the divisor as used: its top dn limbs
  xk_size_t dn;         // size of the divisor as used
  xk_limb_t *wp;        // the last two limbs of the partial remainder
};

// The quotient loop of sbpi1_divappr_q and sbpi1_div_q: qn = nn - dn
// quotient limbs of {np, nn} by {dp, dn} (dn >= 3), exact or one too large.
// With qn + 1 < dn only the top qn + 1 divisor limbs (and the dividend limbs
// above the dropped ones) are used. The first qn - dn + 1 limbs come from
// schoolbook steps with the whole divisor; each of the last dn - 1 drops the
// lowest divisor limb before the next, so that the window of the partial
// remainder keeps its start and loses its top limb each time (see the unit
// sbpi1_divappr_q for why the result stays within one).
inline ApproxState divappr_loop(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                                xk_limb_t dinv) {
  const xk_size_t qn = nn - dn;
  if (qn + 1 < dn) {
    const xk_size_t drop = dn - (qn + 1);
    dp += drop;
    np += drop;
    dn = qn + 1;
  }
  ApproxState st{0, 0, LIMB_MAX, np, dp, dn, np + dn - 2};
  st.qh = subtract_if_at_least(np + qn, dp, dn);
  xk_limb_t n1 = np[qn + dn - 1];
  st.n1 = n1;
  if (dn < 2) return st;  // no quotient limbs below qh

  // Phase one: positions qn - 1 down to dn - 1 with the whole divisor.
  for (xk_size_t i = qn - 1; i >= dn - 1; --i) qp[i] = sb_step(np + i, dp, dn, n1, dinv);

  // Phase two: position i uses the top i + 2 divisor limbs on the window
  // wp[0..i+1], n1 above it; the last position, i = 0, only (d1, d0).
  const xk_limb_t d1 = dp[dn - 1], d0 = dp[dn - 2];
  xk_limb_t flag = LIMB_MAX;
  xk_limb_t *wp = np + dn - 2;
  for (xk_size_t i = dn - 2; i >= 0; --i) {
    const xk_limb_t *dpart = dp + (dn - 2 - i);
    xk_limb_t q;
    if (n1 < (d1 & flag)) {
      q = step_3by2(wp, dpart, i, n1, d1, d0, dinv);
    } else {
      q = LIMB_MAX;
      xk_limb_t c = active::submul_1(wp, dpart, i + 2, LIMB_MAX, 0);
      if (c != n1) [[unlikely]] {
        if (n1 < (c & flag)) {
          q = LIMB_MAX - 1;
          active::add_n(wp, wp, dpart, i + 2, 0);
        } else {
          flag = 0;
        }
      }
      n1 = wp[i + 1];
    }
    qp[i] = q;
  }
  wp[1] = n1;
  st.n1 = n1;
  st.flag = flag;
  return st;
}

// After a block of qn quotient limbs {qp, qn} (top limb qh) was found from a
// divisor's top limbs only, subtracts its product with the low dn - qn
// divisor limbs from the dn remainder limbs at np, and adds the divisor back
// while that borrows, lowering the quotient each time (at most twice).
// Returns the corrected qh. tp holds dn limbs. 0 < qn < dn.
inline xk_limb_t correct_low_limbs(xk_limb_t *qp, xk_size_t qn, xk_limb_t qh, xk_limb_t *np, const xk_limb_t *dp,
                                   xk_size_t dn, xk_limb_t *tp) {
  const xk_size_t ln = dn - qn;
  mul_longer_first(tp, qp, qn, dp, ln);
  xk_limb_t cy = active::sub_n(np, np, tp, dn, 0);
  if (qh) cy += active::sub_n(np + qn, np + qn, dp, ln, 0);
  while (cy) {
    qh -= __oxkn_sub_1(qp, qp, qn, 1);
    cy -= active::add_n(np, np, dp, dn, 0);
  }
  return qh;
}

// The exact block divisions of dcpi1_div_qr: the qn quotient limbs of
// {np, qn + dn} by {dp, dn} (dn >= 3, qn >= 1), remainder in np[0..dn-1];
// returns qh. The top q0 limbs (qn reduced into 1..dn) come first, from the
// top q0 divisor limbs and a correction by the low ones; then blocks of dn
// limbs, each a 2dn-by-dn division. tp holds dn limbs.
xk_limb_t dc_div_qr_blocks(xk_limb_t *qp, xk_limb_t *np, xk_size_t qn, const xk_limb_t *dp, xk_size_t dn,
                           const xk_pi1_rec *dinv, xk_limb_t *tp);

// A 2n-by-n exact block: the divide-and-conquer kernel from the cut-off,
// the schoolbook division below it.
inline xk_limb_t div_qr_block(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n,
                              const xk_pi1_rec *dinv, xk_limb_t *tp) {
  if (n < DC_DIV_QR_CUTOFF) return __oxkn_sbpi1_div_qr(qp, np, 2 * n, dp, n, dinv->_xk_inv);
  return __oxkn_dcpi1_div_qr_n(qp, np, dp, n, dinv, tp);
}

// After the first Hensel block {qp, q0} of a division of {np, nn} by
// {dp, dn} (q0 < dn, found from the low q0 divisor limbs, with carry cy),
// takes the block's product with the other dn - q0 divisor limbs, plus cy at
// limb q0, off the nn - q0 dividend limbs above it; returns the borrow. tp
// holds dn limbs.
inline xk_limb_t bdiv_subtract_block_rest(const xk_limb_t *qp, xk_size_t q0, xk_limb_t cy, xk_limb_t *np,
                                          xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *tp) {
  mul_longer_first(tp, qp, q0, dp + q0, dn - q0);
  __oxkn_add_1(tp + q0, tp + q0, dn - q0, cy);
  return __oxkn_sub(np + q0, np + q0, nn - q0, tp, dn);
}

// A 2n-by-n Hensel block: the divide-and-conquer kernel from the cut-off, the
// schoolbook division below it.
inline xk_limb_t bdiv_qr_block(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n, xk_limb_t dinv,
                               xk_limb_t *tp) {
  if (n < DC_BDIV_QR_CUTOFF) return __oxkn_sbpi1_bdiv_qr(qp, np, 2 * n, dp, n, dinv);
  return __oxkn_dcpi1_bdiv_qr_n(qp, np, dp, n, dinv, tp);
}

// The top half of a 2n-by-n divide-and-conquer step, lo = floor(n/2) and
// hi = n - lo: {np + 2lo, 2hi} divided by the top hi divisor limbs into
// {qp + lo, hi}, then that quotient times the low lo divisor limbs taken off
// {np + lo, n}, adding the divisor back while it borrows. Leaves the partial
// remainder in {np + lo, n}; returns the quotient's high limb.
inline xk_limb_t dc_top_half(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n,
                             const xk_pi1_rec *dinv, xk_limb_t *tp) {
  const xk_size_t lo = n >> 1, hi = n - lo;
  const xk_limb_t qh = div_qr_block(qp + lo, np + 2 * lo, dp + lo, hi, dinv, tp);
  return correct_low_limbs(qp + lo, hi, qh, np + lo, dp, n, tp);
}

}  // namespace oxk::div
