// Plain long division by one and two limbs: one limb at a time with the
// hardware 64-by-32 division, or one bit at a time for two-limb divisors.
// Slow and obviously right; every division kernel is compared with it.
#pragma once

#include <cstdint>

#include "support/reference.hpp"

namespace ref {

// Divides (c·B^n + {u,n})·B^qxn by d, c < d: q gets the n + qxn quotient
// limbs (fraction limbs first); returns the remainder.
xk_limb_t divrem_1(Limbs &q, const Limbs &u, xk_limb_t d, size_t qxn = 0, xk_limb_t c = 0);
// (c·B^n + {u,n}) mod d, c < d.
xk_limb_t mod_1(const Limbs &u, xk_limb_t d, xk_limb_t c = 0);

// Divides {u,n}·B^qxn by the two-limb d (d >= 2^32), one bit at a time: q gets
// all n + qxn quotient limbs, rem the remainder.
void divrem_2(Limbs &q, uint64_t &rem, const Limbs &u, uint64_t d, size_t qxn = 0);

// floor((B² - 1)/d) - B for a normalised limb d.
xk_limb_t reciprocal(xk_limb_t d);
// floor((B³ - 1)/(d1·B + d0)) - B for a normalised d1.
xk_limb_t reciprocal_3by2(xk_limb_t d1, xk_limb_t d0);
// B^k mod d.
xk_limb_t pow_b_mod(unsigned k, xk_limb_t d);

}  // namespace ref
