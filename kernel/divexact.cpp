// Exact division by Hensel division: the quotient of an exact division is
// N·D^-1 modulo B^q (q = nn - dn + 1 limbs), so only the low q limbs of N
// and the low min(dn, q) limbs of the odd part of D take part.
#include <algorithm>

#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "oxken.h"

extern "C" void __oxkn_divexact(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                xk_size_t dn) {
  using namespace oxk;
  // Zero low divisor limbs: the matching dividend limbs are zero too.
  while (dp[0] == 0) {
    ++dp;
    --dn;
    ++np;
    --nn;
  }
  if (dn == 1) {
    __oxkn_divexact_1(qp, np, nn, dp[0]);
    return;
  }
  TmpMarker marker;
  const xk_size_t qn = nn - dn + 1;
  const unsigned t = static_cast<unsigned>(count_trailing_zeros(dp[0]));
  const xk_limb_t *n2p = np;
  if (t != 0) {
    // Shift out the common factor 2^t; one limb more of each supplies the
    // bits that fall into the top limb used.
    const xk_size_t d2n = std::min(dn, qn + 1);
    xk_limb_t *d2p = OXK_TMP_LIMBS(marker, d2n);
    __oxkn_rshift(d2p, dp, d2n, t);
    dp = d2p;
    xk_limb_t *t2p = OXK_TMP_LIMBS(marker, qn + 1);
    __oxkn_rshift(t2p, np, qn + 1, t);
    n2p = t2p;
  }
  dn = std::min(dn, qn);
  xk_limb_t *scratch = OXK_TMP_LIMBS(marker, __oxkn_bdiv_q_itch(qn, dn));
  __oxkn_bdiv_q(qp, n2p, qn, dp, dn, scratch);
}
