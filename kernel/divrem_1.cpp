// Quotient and remainder of a limb vector (with optional fraction limbs) by
// any non-zero limb. Short quotients use hardware division, one per limb;
// longer ones the reciprocal of the normalised divisor (preinv_divrem_1.cpp).
#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"

namespace {

// Divides r·B^un + {up,un}, r < d, writing un integer limbs above qxn fraction
// limbs; returns the remainder.
xk_limb_t divrem_1_from(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t d,
                        xk_limb_t r) {
  if (un + qxn < oxk::DIVREM_1_INVERSE_CUTOFF) {
    xk_limb_t *qi = qp + qxn;
    for (xk_size_t i = un - 1; i >= 0; --i) qi[i] = oxk::udiv_qrnnd_hw(r, r, up[i], d);
    for (xk_size_t i = qxn - 1; i >= 0; --i) qp[i] = oxk::udiv_qrnnd_hw(r, r, 0, d);
    return r;
  }
  int s = oxk::count_leading_zeros(d);
  xk_limb_t dn = d << s;
  return oxk::active::divrem_1_preinv(qp, qxn, up, un, dn, __oxkn_invert_limb(dn), s, r);
}

}  // namespace

extern "C" {

xk_limb_t __oxkn_divrem_1(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t d) {
  xk_limb_t r = 0;
  if (un > 0 && up[un - 1] < d) {
    // The top quotient limb is 0 and the top limb the incoming remainder.
    r = up[un - 1];
    qp[qxn + un - 1] = 0;
    --un;
  }
  return divrem_1_from(qp, qxn, up, un, d, r);
}

xk_limb_t __oxkn_divrem_1c(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t d,
                           xk_limb_t c) {
  return divrem_1_from(qp, qxn, up, un, d, c);
}

xk_limb_t __oxkn_divmod_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t d) {
  return __oxkn_divrem_1(qp, 0, up, un, d);
}

}  // extern "C"
