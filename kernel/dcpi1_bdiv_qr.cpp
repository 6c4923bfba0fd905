// Divide-and-conquer Hensel division: a 2n-by-n division is a Hensel division
// of the low 2·lo limbs by the low lo divisor limbs, the product of that
// quotient with the high divisor limbs subtracted, and the same again for the
// next hi limbs: O(M(n) log n). Each half returns its borrow r, which enters
// the next product at its top, so the borrows never accumulate beyond one.
#include "core/scratch.hpp"
#include "kernel/div_impl.hpp"

extern "C" {

// Scratch of the kernel: its products of hi by lo limbs fill n limbs, and the
// halves reuse the same area after them.
xk_size_t __oxkn_dcpi1_bdiv_qr_n_itch(xk_size_t n) { return n; }

xk_limb_t __oxkn_dcpi1_bdiv_qr_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n, xk_limb_t dinv,
                                 xk_limb_t *tp) {
  using namespace oxk;
  const xk_size_t lo = n >> 1, hi = n - lo;

  xk_limb_t cy = oxk::div::bdiv_qr_block(qp, np, dp, lo, dinv, tp);
  __oxkn_mul(tp, dp + lo, hi, qp, lo);
  __oxkn_add_1(tp + lo, tp + lo, hi, cy);
  xk_limb_t rh = __oxkn_sub(np + lo, np + lo, n + hi, tp, n);

  cy = oxk::div::bdiv_qr_block(qp + lo, np + lo, dp, hi, dinv, tp);
  __oxkn_mul(tp, qp + lo, hi, dp + hi, lo);
  __oxkn_add_1(tp + hi, tp + hi, lo, cy);
  rh += active::sub_n(np + n, np + n, tp, n, 0);
  return rh;
}

xk_limb_t __oxkn_dcpi1_bdiv_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                               xk_limb_t dinv) {
  using namespace oxk;
  xk_size_t qn = nn - dn;
  TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, dn);

  // First block: q0 = qn reduced into 1..dn limbs, by the low q0 divisor
  // limbs, then the product with the remaining dn - q0 limbs taken off all
  // the dividend limbs above.
  const xk_size_t q0 = (qn - 1) % dn + 1;
  xk_limb_t cy = oxk::div::bdiv_qr_block(qp, np, dp, q0, dinv, tp);
  xk_limb_t s = 0;
  if (q0 < dn) {
    s = oxk::div::bdiv_subtract_block_rest(qp, q0, cy, np, nn, dp, dn, tp);
    cy = 0;
  }
  qp += q0;
  np += q0;
  qn -= q0;

  // Blocks of dn limbs. Invariant: cy is the pending borrow at np + dn.
  for (; qn > 0; qn -= dn) {
    s += __oxkn_sub_1(np + dn, np + dn, qn, cy);
    cy = oxk::div::bdiv_qr_block(qp, np, dp, dn, dinv, tp);
    qp += dn;
    np += dn;
  }
  return cy + s;
}

}  // extern "C"
