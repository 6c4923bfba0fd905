// Quotient only. With a divisor much longer than the quotient (dn > qn + 6)
// only the top qn + 2 divisor limbs and the top 2·qn + 3 dividend limbs
// take part: their approximate quotient carries one guard limb below the
// qn + 1 wanted limbs and is never below the true quotient times B (the
// window of the dividend is taken before the shift, and the truncated
// divisor is not above the true one). Its excess is a few units of the
// guard limb, so a guard limb above 4 leaves the limbs above it exact; a
// smaller one is settled by one product with the whole divisor.
// Otherwise the whole normalised operands are divided exactly.
#include <cstdint>

#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/div_1.hpp"
#include "kernel/div_entry.hpp"

using namespace oxk;

namespace {

// Truncated operands: the qn + 1 quotient limbs from the top of N and D.
void div_q_skewed(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                  xk_limb_t *scratch) {
  TmpMarker marker;
  const xk_size_t qn = nn - dn;
  const xk_size_t d2n = qn + 2;  // divisor limbs used
  xk_size_t n2n = 2 * qn + 3;    // dividend limbs used
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, qn + 2);
  xk_limb_t *n2p = scratch == np ? OXK_TMP_LIMBS(marker, n2n + 1) : scratch;

  const unsigned s = static_cast<unsigned>(count_leading_zeros(dp[dn - 1]));
  const xk_limb_t *d2p = dp + dn - d2n;
  xk_limb_t gained = 0;
  if (s != 0) {
    xk_limb_t *t = OXK_TMP_LIMBS(marker, d2n);
    __oxkn_lshift(t, dp + dn - d2n, d2n, s);
    t[0] |= dp[dn - d2n - 1] >> (LIMB_BITS - s);
    d2p = t;
    gained = __oxkn_lshift(n2p, np + nn - n2n, n2n, s);
    if (gained != 0) n2p[n2n++] = gained;
  } else {
    __oxkn_copyi(n2p, np + nn - n2n, n2n);
  }

  xk_limb_t qh;
  if (d2n == 2) {
    qh = __oxkn_divrem_2(tp, 0, n2p, n2n, d2p);
  } else {
    xk_pi1_rec dinv;
    dinv._xk_inv = invert_pi1(d2p[d2n - 1], d2p[d2n - 2]);
    if (d2n < DC_DIV_Q_CUTOFF) {
      qh = __oxkn_sbpi1_divappr_q(tp, n2p, n2n, d2p, d2n, dinv._xk_inv);
    } else if (d2n < MU_DIV_Q_CUTOFF) {
      qh = __oxkn_dcpi1_divappr_q(tp, n2p, n2n, d2p, d2n, &dinv);
    } else {
      xk_limb_t *sp = OXK_TMP_LIMBS(marker, __oxkn_mu_divappr_q_itch(n2n, d2n, 0));
      qh = __oxkn_mu_divappr_q(tp, n2p, n2n, d2p, d2n, sp);
    }
  }
  if (gained == 0) {
    tp[qn + 1] = qh;
  } else if (qh != 0) {  // the approximation overflowed: stay above the quotient
    for (xk_size_t i = 0; i < qn + 2; ++i) tp[i] = LIMB_MAX;
  }
  __oxkn_copyi(qp, tp + 1, qn + 1);

  if (tp[0] <= 4) {
    // D·Q against N: D·Q has nn + 1 limbs; Q is at most one too large.
    xk_limb_t *pp = scratch == np ? OXK_TMP_LIMBS(marker, nn + 1) : scratch;
    __oxkn_mul(pp, dp, dn, qp, qn + 1);
    if (pp[nn] != 0 || __oxkn_cmp(pp, np, nn) > 0) __oxkn_sub_1(qp, qp, qn + 1, 1);
  }
}

// The whole normalised operands, in scratch (nn + 1 limbs).
void div_q_balanced(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                    xk_limb_t *scratch) {
  TmpMarker marker;
  const xk_size_t qn = nn - dn;
  const unsigned s = static_cast<unsigned>(count_leading_zeros(dp[dn - 1]));
  const xk_limb_t *d2p = dp;
  const xk_limb_t *n2p = np;  // the dividend as divided
  xk_size_t n2n = nn;
  xk_limb_t gained = 0;
  if (s != 0) {
    xk_limb_t *t = OXK_TMP_LIMBS(marker, dn);
    __oxkn_lshift(t, dp, dn, s);
    d2p = t;
    gained = __oxkn_lshift(scratch, np, nn, s);
    if (gained != 0) scratch[n2n++] = gained;
    n2p = scratch;
  }
  const bool use_mu = dn > 2 && dn >= DC_DIV_Q_CUTOFF && n2n - dn >= DC_DIV_Q_CUTOFF && div_entry::mu_div_q_pays(nn, dn);
  // Every kernel but the block-wise one overwrites its dividend; the
  // block-wise one reads np itself when no shift was needed.
  if (s == 0 && !use_mu) {
    if (scratch != np) __oxkn_copyi(scratch, np, nn);
    n2p = scratch;
  }

  xk_limb_t qh;
  if (dn == 2) {
    qh = __oxkn_divrem_2(qp, 0, scratch, n2n, d2p);
  } else {
    xk_pi1_rec dinv;
    dinv._xk_inv = invert_pi1(d2p[dn - 1], d2p[dn - 2]);
    if (dn < DC_DIV_Q_CUTOFF || n2n - dn < DC_DIV_Q_CUTOFF) {
      qh = __oxkn_sbpi1_div_q(qp, scratch, n2n, d2p, dn, dinv._xk_inv);
    } else if (!use_mu) {
      qh = __oxkn_dcpi1_div_q(qp, scratch, n2n, d2p, dn, &dinv);
    } else {
      xk_limb_t *sp = OXK_TMP_LIMBS(marker, __oxkn_mu_div_q_itch(n2n, dn, 0));
      qh = __oxkn_mu_div_q(qp, n2p, n2n, d2p, dn, sp);
    }
  }
  if (gained == 0) {
    qp[qn] = qh;
  } else if (qh != 0) {
    for (xk_size_t i = 0; i <= qn; ++i) qp[i] = LIMB_MAX;
  }
}

}  // namespace

extern "C" void __oxkn_div_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                             xk_limb_t *scratch) {
  if (dn == 1) {
    __oxkn_divrem_1(qp, 0, np, nn, dp[0]);
    return;
  }
  const xk_size_t qn = nn - dn;
  if (dn > qn + DIV_Q_SKEW_CUTOFF)
    div_q_skewed(qp, np, nn, dp, dn, scratch);
  else
    div_q_balanced(qp, np, nn, dp, dn, scratch);
}
