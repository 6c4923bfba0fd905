// Approximate schoolbook quotient: exact or one too large, at about half the
// cost of the exact one for the last dn - 1 limbs, whose multiply-subtracts
// shrink by one limb each.
//
// Why it stays within one. When qn + 1 < dn the division runs on N' and D',
// N and D without their low s = dn - qn - 1 limbs; N'/D' exceeds N/D by less
// than N'/D'^2 < 2^-30, as D' >= 2^31·B^qn and N'/D' < 2·B^qn. Call the
// divisor as used D, of dt limbs. The first qn - dt + 1 quotient limbs are
// exact schoolbook steps. The limb at position i < dt - 1 is found against
// the top i + 2 limbs of D: it ignores q_i·L_i·B^i, with L_i the dt - 2 - i
// dropped divisor limbs, each such product below B^(dt-1) and all of them
// together below (dt - 2)·B^(dt-1), a vanishing fraction of D >= 2^31·B^(dt-1).
// The partial remainder thus runs ahead of the true N - Q·D by less than D: a
// quotient limb chosen to keep it non-negative is never below the true one,
// and the excess of the whole quotient is below one.
//
// Because the partial remainder runs ahead it may reach or pass the shortened
// divisor: a top limb n1 >= d1 no longer fits the 3/2 step. The quotient limb
// is then taken as B - 1 and the remainder checked by its borrow c from the
// top limb: c = n1 is the normal case; c > n1 means B - 1 was one too many
// (B - 2, one add-back); c < n1 means the partial remainder exceeds B times
// the divisor part, so every later quotient limb is B - 1 as well, which the
// mask f = 0 makes permanent.
#include "core/assert.hpp"
#include "kernel/div_impl.hpp"

extern "C" xk_limb_t __oxkn_sbpi1_divappr_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                            xk_size_t dn, xk_limb_t dinv) {
  const oxk::div::ApproxState st = oxk::div::divappr_loop(qp, np, nn, dp, dn, dinv);
  np = st.wp;
  const xk_limb_t n1 = st.n1;
  OXK_ASSERT_ALWAYS(np[1] == n1);
  return st.qh;
}
