// Shared pieces of the division entry points: the tests that choose
// block-wise division, and the parts of tdiv_qr by divisor shape.
#pragma once

#include "core/cutoffs.hpp"
#include "oxken.h"

namespace oxk::div_entry {

// Block-wise division pays only when both operands are large: the divisor
// from MU_DIV_MIN_DIVISOR_CUTOFF limbs, the dividend from twice the
// block-wise cut-off, and dn·n at least c1·dn + MU_DIV_MIN_DIVISOR_CUTOFF·n
// with c1 = 2·(cut-off - MU_DIV_MIN_DIVISOR_CUTOFF). The product test runs in
// double precision: dn·n overflows 32 bits long before memory runs out.
inline bool mu_pays(xk_size_t n, xk_size_t dn, int cutoff) {
  if (dn < MU_DIV_MIN_DIVISOR_CUTOFF || n < 2 * cutoff) return false;
  const double c1 = 2.0 * (cutoff - MU_DIV_MIN_DIVISOR_CUTOFF);
  return !(static_cast<double>(dn) * static_cast<double>(n) <
           c1 * static_cast<double>(dn) + MU_DIV_MIN_DIVISOR_CUTOFF * static_cast<double>(n));
}

// Quotient and remainder: n = nn + adjust dividend limbs (c1 = 2492).
inline bool mu_div_qr_pays(xk_size_t n, xk_size_t dn) { return mu_pays(n, dn, MU_DIV_QR_CUTOFF); }
// Quotient only: n = nn, the unshifted dividend size (c1 = 1872).
inline bool mu_div_q_pays(xk_size_t nn, xk_size_t dn) { return mu_pays(nn, dn, MU_DIV_Q_CUTOFF); }

// The parts of __oxkn_tdiv_qr (unit tdiv_qr): a two-limb divisor, a quotient
// at least as long as the divisor, and a short quotient of nn - dn + adjust
// limbs below dn.
void tdiv_qr_2(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp);
void tdiv_qr_balanced(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                      xk_size_t dn, xk_size_t adjust);
void tdiv_qr_short(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                   xk_size_t dn, xk_size_t adjust);

}  // namespace oxk::div_entry
