// Divide-and-conquer Hensel quotient N·D^-1 mod B^nn. The n-limb kernel
// takes the low half of the quotient by a Hensel division with remainder,
// then only the low half of that quotient's product with the divisor (a
// low-half product), and continues with the high half: O(M(n) log n).
#include "core/scratch.hpp"
#include "kernel/div_impl.hpp"

extern "C" {

// Scratch of the kernel: the remainder kernel on lo limbs needs lo, the
// low-half product lo; n covers both.
xk_size_t __oxkn_dcpi1_bdiv_q_n_itch(xk_size_t n) { return n; }

void __oxkn_dcpi1_bdiv_q_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n, xk_limb_t dinv,
                           xk_limb_t *tp) {
  using namespace oxk;
  // Invariant: {qp, done} is found and {np, n} holds the rest of the dividend
  // with that quotient's contribution removed, modulo B^n.
  while (n >= DC_BDIV_Q_CUTOFF) {
    const xk_size_t lo = n >> 1, hi = n - lo;
    xk_limb_t cy = __oxkn_dcpi1_bdiv_qr_n(qp, np, dp, lo, dinv, tp);
    __oxkn_mullo_n(tp, qp, dp + hi, lo);
    active::sub_n(np + hi, np + hi, tp, lo, 0);
    if (lo < hi) {
      cy += active::submul_1(np + lo, qp, lo, dp[lo], 0);
      np[n - 1] -= cy;
    }
    qp += lo;
    np += lo;
    n = hi;
  }
  __oxkn_sbpi1_bdiv_q(qp, np, n, dp, n, dinv);
}

xk_limb_t __oxkn_dcpi1_bdiv_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                              xk_limb_t dinv) {
  using namespace oxk;
  TmpMarker marker;
  if (nn <= dn) {
    if (nn < DC_BDIV_Q_CUTOFF) return __oxkn_sbpi1_bdiv_q(qp, np, nn, dp, nn, dinv);
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, nn);
    __oxkn_dcpi1_bdiv_q_n(qp, np, dp, nn, dinv, tp);
  } else {
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, dn);
    xk_limb_t *const q_start = qp;
    const xk_size_t total = nn;
    xk_size_t qn = nn;

    const xk_size_t q0 = (qn - 1) % dn + 1;
    xk_limb_t cy = oxk::div::bdiv_qr_block(qp, np, dp, q0, dinv, tp);
    if (q0 < dn) {
      oxk::div::bdiv_subtract_block_rest(qp, q0, cy, np, nn, dp, dn, tp);
      cy = 0;
    }
    qp += q0;
    np += q0;
    qn -= q0;

    // Blocks of dn limbs but the last. Invariant: cy is the pending borrow at np + dn.
    for (; qn > dn; qn -= dn) {
      __oxkn_sub_1(np + dn, np + dn, qn - dn, cy);
      cy = oxk::div::bdiv_qr_block(qp, np, dp, dn, dinv, tp);
      qp += dn;
      np += dn;
    }
    // The last block: the pending borrow lies above B^nn.
    __oxkn_dcpi1_bdiv_q_n(qp, np, dp, dn, dinv, tp);
    qp = q_start;
    nn = total;
  }
  // As for sbpi1_bdiv_q: 1 exactly when the quotient is 0.
  for (xk_size_t i = 0; i < nn; ++i)
    if (qp[i] != 0) return 0;
  return 1;
}

}  // extern "C"
