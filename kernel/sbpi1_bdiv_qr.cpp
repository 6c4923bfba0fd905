// Schoolbook Hensel quotient and remainder: qn = nn - dn quotient limbs of
// N·D^-1 mod B^qn and the dn-limb remainder R above them, with
// N = Q·D + B^qn·(R - r·B^dn), r in {0, 1} returned. O(qn·dn).
//
// As in sbpi1_bdiv_q, adding q·D with q = dinv·np[i] clears limb i and the
// quotient is -S = NOT S + 1 for the sum S of the multiples. Here the carry
// limb of each addition is parked in the limb it cleared and the carries of
// dn steps are added above in one pass; the increment of NOT S travels block
// by block. With R' the limbs left above and s the carries out of the top,
// N + S·D = B^qn·(R' + s·B^dn) gives N = Q·D + B^qn·(R' - D + s·B^dn) when
// S ≠ 0: R = R' - D, and r is that subtraction's borrow less s.
#include "kernel/div_impl.hpp"

namespace {

// Clears the n limbs at np, storing NOT q in qp and each addition's carry
// limb in the limb it cleared.
inline void clear_block(xk_limb_t *qp, xk_limb_t *np, xk_size_t n, const xk_limb_t *dp, xk_size_t dn,
                        xk_limb_t dinv) {
  for (xk_size_t i = 0; i < n; ++i) {
    const xk_limb_t q = dinv * np[i];
    qp[i] = ~q;
    np[i] = oxk::active::addmul_1(np + i, dp, dn, q, 0);
  }
}

}  // namespace

extern "C" xk_limb_t __oxkn_sbpi1_bdiv_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                          xk_size_t dn, xk_limb_t dinv) {
  using namespace oxk;
  xk_size_t qn = nn - dn;
  xk_limb_t b = 1;  // the pending increment of NOT S
  xk_limb_t s = 0;  // carries out of the top
  for (; qn > dn; qn -= dn) {
    clear_block(qp, np, dn, dp, dn, dinv);
    s += __oxkn_add(np + dn, np + dn, qn, np, dn);
    b = __oxkn_add_1(qp, qp, dn, b);
    qp += dn;
    np += dn;
  }
  if (qn > 0) {
    clear_block(qp, np, qn, dp, dn, dinv);
    s += active::add_n(np + dn, np + dn, np, qn, 0);
    b = __oxkn_add_1(qp, qp, qn, b);
  }
  if (b) return 0;  // S = 0: the quotient is 0 and R' the remainder
  return active::sub_n(np + qn, np + qn, dp, dn, 0) - s;
}
