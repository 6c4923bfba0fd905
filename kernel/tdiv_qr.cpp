// Quotient and remainder of any limb vectors: one or two divisor limbs go to
// the small kernels; otherwise the operands are normalised and, when the
// quotient is at least as long as the divisor, divided whole by schoolbook,
// divide-and-conquer or block-wise division by their sizes. A short quotient
// (nn + a < 2·dn, a = 1 when N's top limb reaches D's) is found from the top
// 2q dividend limbs and the top q divisor limbs alone, then repaired with one
// product, so that its cost follows q rather than dn.
//
// Why the short quotient is never too small and at most two too large: let
// W = floor(N·2^s / B^i) and D' = floor(D·2^s / B^i) (i = dn - q low divisor
// limbs left out). Then Q' = floor(W / D') >= floor(N / D), and since D'
// leaves out less than one unit of the window, Q' - floor(N/D) <= 2 for a
// normalised D'. The quick check multiplies the next divisor limb by the top
// quotient limb: a product above the top remainder limb shows Q' too large,
// and it catches every case of two too large. After that one subtraction
// from the repaired remainder shows the last excess of one.
//
// Repair: the window remainder r = W - Q'·D' is brought down one partial
// limb when s > 0 (the low 32 - s bits of the limbs below the window), then
// the product Q'·{dp, i} is taken off. When the quick check added D' back
// and the sum carried (rn = q + 1 with s = 0), that extra limb joins the
// borrow propagation and ends as zero unless Q' is still too large; it never
// reaches rp, which holds exactly dn limbs.
#include <cstdint>

#include "core/assert.hpp"
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/div_entry.hpp"
#include "kernel/div_1.hpp"

using namespace oxk;

extern "C" void __oxkn_tdiv_qr(xk_limb_t *qp, xk_limb_t *rp, xk_size_t qxn, const xk_limb_t *np,
                               xk_size_t nn, const xk_limb_t *dp, xk_size_t dn) {
  OXK_ASSERT_ALWAYS(qxn == 0);

  switch (dn) {
    case 0:
      __oxk_divide_by_zero();
    case 1:
      rp[0] = __oxkn_divrem_1(qp, 0, np, nn, dp[0]);
      return;
    case 2:
      div_entry::tdiv_qr_2(qp, rp, np, nn, dp);
      return;
    default:
      break;
  }

  const xk_size_t adjust = np[nn - 1] >= dp[dn - 1];
  if (nn + adjust >= 2 * dn)
    div_entry::tdiv_qr_balanced(qp, rp, np, nn, dp, dn, adjust);
  else
    div_entry::tdiv_qr_short(qp, rp, np, nn, dp, dn, adjust);
}

namespace oxk::div_entry {

// Two-limb divisor: divrem_2 on a normalised copy.
void tdiv_qr_2(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp) {
  TmpMarker marker;
  xk_limb_t *n2p = OXK_TMP_LIMBS(marker, nn + 1);
  if (dp[1] & LIMB_HIGHBIT) {
    __oxkn_copyi(n2p, np, nn);
    qp[nn - 2] = __oxkn_divrem_2(qp, 0, n2p, nn, dp);
    rp[0] = n2p[0];
    rp[1] = n2p[1];
    return;
  }
  const unsigned s = static_cast<unsigned>(count_leading_zeros(dp[1]));
  xk_limb_t d2p[2];
  d2p[1] = (dp[1] << s) | (dp[0] >> (LIMB_BITS - s));
  d2p[0] = dp[0] << s;
  const xk_limb_t cy = __oxkn_lshift(n2p, np, nn, s);
  n2p[nn] = cy;
  // With shifted-out bits the extra top limb is below d2p[1], so divrem_2
  // returns 0 and writes all nn - 1 quotient limbs itself.
  const xk_limb_t qhl = __oxkn_divrem_2(qp, 0, n2p, nn + (cy != 0), d2p);
  if (cy == 0) qp[nn - 2] = qhl;
  rp[0] = (n2p[0] >> s) | (n2p[1] << (LIMB_BITS - s));
  rp[1] = n2p[1] >> s;
}

// The quotient has at least as many limbs as the divisor: divide the whole
// normalised dividend, nn + adjust limbs, so that the top quotient limb that
// the kernels return is 0.
void tdiv_qr_balanced(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                      xk_size_t dn, xk_size_t adjust) {
  TmpMarker marker;
  qp[nn - dn] = 0;
  const unsigned s = static_cast<unsigned>(count_leading_zeros(dp[dn - 1]));
  xk_limb_t *n2p = OXK_TMP_LIMBS(marker, nn + 1);
  const xk_limb_t *d2p = dp;
  if (s != 0) {
    xk_limb_t *t = OXK_TMP_LIMBS(marker, dn);
    __oxkn_lshift(t, dp, dn, s);
    d2p = t;
    n2p[nn] = __oxkn_lshift(n2p, np, nn, s);
  } else {
    __oxkn_copyi(n2p, np, nn);
    n2p[nn] = 0;
  }
  const xk_size_t n2 = nn + adjust;
  xk_pi1_rec dinv;
  dinv._xk_inv = invert_pi1(d2p[dn - 1], d2p[dn - 2]);

  if (dn < DC_DIV_QR_CUTOFF) {
    __oxkn_sbpi1_div_qr(qp, n2p, n2, d2p, dn, dinv._xk_inv);
  } else if (!mu_div_qr_pays(n2, dn)) {
    __oxkn_dcpi1_div_qr(qp, n2p, n2, d2p, dn, &dinv);
  } else {
    // The block-wise division leaves the remainder straight in rp (np is
    // read from the copy, so rp may be np).
    xk_limb_t *scratch = OXK_TMP_LIMBS(marker, __oxkn_mu_div_qr_itch(n2, dn, 0));
    __oxkn_mu_div_qr(qp, rp, n2p, n2, d2p, dn, scratch);
    if (s != 0) __oxkn_rshift(rp, rp, dn, s);
    return;
  }
  if (s != 0)
    __oxkn_rshift(rp, n2p, dn, s);
  else
    __oxkn_copyi(rp, n2p, dn);
}

// The quotient has q = nn - dn + adjust < dn limbs (see the top of the unit).
void tdiv_qr_short(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                   xk_size_t dn, xk_size_t adjust) {
  TmpMarker marker;
  qp[nn - dn] = 0;
  const xk_size_t qn = nn - dn + adjust;
  if (qn == 0) {  // nn = dn and N < D
    if (rp != np) __oxkn_copyi(rp, np, dn);
    return;
  }
  xk_size_t in = dn - qn;  // low divisor limbs left out, at least 1
  const unsigned s = static_cast<unsigned>(count_leading_zeros(dp[dn - 1]));

  // The window: W = floor(N·2^s / B^in) in 2·qn limbs (its top limb zero
  // when adjust = 1 and s = 0), D' = floor(D·2^s / B^in) in qn limbs.
  xk_limb_t *n2p = OXK_TMP_LIMBS(marker, 2 * qn + 1);
  const xk_limb_t *d2p = dp + in;
  if (s != 0) {
    xk_limb_t *t = OXK_TMP_LIMBS(marker, qn);
    __oxkn_lshift(t, dp + in, qn, s);
    t[0] |= dp[in - 1] >> (LIMB_BITS - s);
    d2p = t;
    const xk_limb_t cy = __oxkn_lshift(n2p, np + nn - 2 * qn, 2 * qn, s);
    if (adjust) {
      n2p[2 * qn] = cy;
      ++n2p;
    } else {
      n2p[0] |= np[nn - 2 * qn - 1] >> (LIMB_BITS - s);
    }
  } else {
    __oxkn_copyi(n2p, np + nn - 2 * qn, 2 * qn);
    if (adjust) {
      n2p[2 * qn] = 0;
      ++n2p;
    }
  }

  // Q' = floor(W / D'), remainder in n2p[0..qn-1]. The top window limb is
  // below D's top limb, so every kernel returns a top quotient limb of 0.
  if (qn == 1) {
    xk_limb_t r0;
    qp[0] = udiv_qrnnd_hw(r0, n2p[1], n2p[0], d2p[0]);
    n2p[0] = r0;
  } else if (qn == 2) {
    __oxkn_divrem_2(qp, 0, n2p, 4, d2p);
  } else {
    xk_pi1_rec dinv;
    dinv._xk_inv = invert_pi1(d2p[qn - 1], d2p[qn - 2]);
    if (qn < DC_DIV_QR_CUTOFF) {
      __oxkn_sbpi1_div_qr(qp, n2p, 2 * qn, d2p, qn, dinv._xk_inv);
    } else if (qn < MU_DIV_QR_CUTOFF) {
      __oxkn_dcpi1_div_qr(qp, n2p, 2 * qn, d2p, qn, &dinv);
    } else {
      // With rp = np the remainder goes to the top qn limbs of the
      // dividend, which now live in the window; the limbs below stay.
      xk_limb_t *scratch = OXK_TMP_LIMBS(marker, __oxkn_mu_div_qr_itch(2 * qn, qn, 0));
      xk_limb_t *r2p = rp == np ? rp + nn - qn : rp;
      __oxkn_mu_div_qr(qp, r2p, n2p, 2 * qn, d2p, qn, scratch);
      __oxkn_copyi(n2p, r2p, qn);
    }
  }

  xk_size_t rn = qn;
  // Quick check with the shifted divisor limb below the window.
  {
    const xk_limb_t dl = in >= 2 ? dp[in - 2] : 0;
    const xk_limb_t x = s != 0 ? (dp[in - 1] << s) | (dl >> (LIMB_BITS - s)) : dp[in - 1];
    xk_limb_t lo;
    const xk_limb_t h = umul_ppmm(lo, x, qp[qn - 1]);
    if (n2p[qn - 1] < h) {
      __oxkn_sub_1(qp, qp, qn, 1);
      const xk_limb_t cy = __oxkn_add_n(n2p, n2p, d2p, qn);
      if (cy != 0) {  // the remainder is safely large
        n2p[qn] = cy;
        ++rn;
      }
    }
  }

  xk_limb_t quotient_too_large = 0;
  if (s != 0) {
    // Bring the remainder down to B^(in-1) units of the unshifted operands:
    // r·2^(32-s) plus the low bits of np[in-1], minus Q' times the low bits
    // of dp[in-1].
    const xk_limb_t mask = LIMB_MAX >> s;
    const xk_limb_t cy1 = __oxkn_lshift(n2p, n2p, rn, LIMB_BITS - s);
    n2p[0] |= np[in - 1] & mask;
    const xk_limb_t cy2 = __oxkn_submul_1(n2p, qp, qn, dp[in - 1] & mask);
    if (qn != rn) {
      OXK_ASSERT_ALWAYS(n2p[qn] >= cy2);
      n2p[qn] -= cy2;
    } else {
      n2p[qn] = cy1 - cy2;
      quotient_too_large = cy1 < cy2;
      ++rn;
    }
    --in;
  }

  if (in == 0) {
    __oxkn_copyi(rp, n2p, rn);
    OXK_ASSERT_ALWAYS(rn == dn);
  } else {
    // Take Q'·{dp, in} off: its high qn limbs from the window remainder, its
    // low in limbs from the dividend limbs below the window.
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, dn);
    if (in < qn)
      __oxkn_mul(tp, qp, qn, dp, in);
    else
      __oxkn_mul(tp, dp, in, qp, qn);
    quotient_too_large |= __oxkn_sub(n2p, n2p, rn, tp + in, qn);
    const xk_size_t top = dn - in;  // remainder limbs above the low in
    __oxkn_copyi(rp + in, n2p, top);
    xk_limb_t cy = __oxkn_sub_n(rp, np, tp, in);
    cy = __oxkn_sub_1(rp + in, rp + in, top, cy);
    if (rn > top) cy = n2p[top] < cy;  // the carried limb absorbs the borrow
    quotient_too_large |= cy;
  }

  if (quotient_too_large) {
    __oxkn_sub_1(qp, qp, qn, 1);
    __oxkn_add_n(rp, rp, dp, dn);
  }
}

}  // namespace oxk::div_entry
