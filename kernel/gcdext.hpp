// Shared pieces of the extended GCD kernels: scratch sizes and the choice
// of cofactor when the two final operands are equal.
#pragma once

#include <algorithm>

#include "core/limb.hpp"
#include "oxken.h"

namespace oxk {

// __oxkn_gcdext_lehmer_n on n limbs: u0, u1 and u2 of n + 1 limbs each and a
// buffer of n limbs for the reduced a.
constexpr xk_size_t gcdext_lehmer_itch(xk_size_t n) { return 4 * n + 3; }

// __oxkn_gcdext on (an, n) limbs: the quotient of the first reduction, or
// the Lehmer loop.
constexpr xk_size_t gcdext_itch(xk_size_t an, xk_size_t n) { return std::max(gcdext_lehmer_itch(n), an - n + 1); }

// A cofactor of A as a magnitude and a sign.
struct Cofactor {
  const xk_limb_t *p;
  bool negative;
};

// When the operands meet (a = b = g), g = u1·A - (...)·B = -u0·A + (...)·B:
// take the cofactor of smaller magnitude, +u1 on a tie.
inline Cofactor smaller_cofactor(const xk_limb_t *u0, const xk_limb_t *u1, xk_size_t un) {
  return __oxkn_cmp(u0, u1, un) < 0 ? Cofactor{u0, true} : Cofactor{u1, false};
}

// Copies the cofactor {c, cn}, negated when `negative`, to up; returns its
// signed size.
inline xk_size_t store_cofactor(xk_limb_t *up, const xk_limb_t *c, xk_size_t cn, bool negative) {
  cn = normalised_size(c, cn);
  __oxkn_copyi(up, c, cn);
  return negative ? -cn : cn;
}

}  // namespace oxk
