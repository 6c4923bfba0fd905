// Schoolbook Hensel quotient: N·D^-1 mod B^nn from the low end, O(nn·dn).
// Adding q·D with q = dinv·np[i] = -np[i]/d0 mod B clears limb i; the sum S
// of the added multiples satisfies N + S·D ≡ 0, so the quotient is -S. The
// limbs of S are stored complemented and one is added at the end: -S =
// NOT S + 1, with a carry out exactly when S, and so the quotient, is 0.
#include "kernel/div_impl.hpp"

extern "C" xk_limb_t __oxkn_sbpi1_bdiv_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                         xk_size_t dn, xk_limb_t dinv) {
  using namespace oxk;
  xk_size_t i = 0;
  // Invariant: np[0..i) is zero and {np + i, nn - i} holds (N + S·D)/B^i mod B^(nn-i).
  for (; i < nn - dn; ++i) {
    const xk_limb_t q = dinv * np[i];
    qp[i] = ~q;
    const xk_limb_t cy = active::addmul_1(np + i, dp, dn, q, 0);
    __oxkn_add_1(np + i + dn, np + i + dn, nn - i - dn, cy);
  }
  // The last dn limbs: only the divisor limbs that still land below B^nn.
  for (; i < nn - 1; ++i) {
    const xk_limb_t q = dinv * np[i];
    qp[i] = ~q;
    active::addmul_1(np + i, dp, nn - i, q, 0);
  }
  qp[nn - 1] = ~(dinv * np[nn - 1]);
  return __oxkn_add_1(qp, qp, nn, 1);
}
