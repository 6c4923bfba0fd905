// Shared pieces of the extended GCD kernels: scratch sizes and the choice
// of cofactor when the two final operands are equal.
#pragma once

#include <algorithm>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "kernel/hgcd.hpp"
#include "oxken.h"

namespace oxk {

// __oxkn_gcdext_lehmer_n on n limbs: u0, u1 and u2 of n + 1 limbs each and a
// buffer of n limbs for the reduced a.
constexpr xk_size_t gcdext_lehmer_itch(xk_size_t n) { return 4 * n + 3; }

// One product of a cofactor of at most n + 1 limbs with a matrix entry of a
// half-GCD on at most n limbs (below (n + 1)/2 + 1 limbs), with a carry limb.
constexpr xk_size_t cofactor_product_limbs(xk_size_t n) { return n + 1 + (n + 1) / 2 + 2; }

// The last stage of the half-GCD path on fewer than GCDEXT_HGCD_CUTOFF limbs
// (m of them) with cofactors of an n-limb start: copies of a and b, the
// Lehmer loop's scratch, its cofactor u (m + 1 limbs), t = a·|u| +- g and
// |v| = t/b, and the two products |u|·u1 and |v|·u0.
constexpr xk_size_t gcdext_finish_itch(xk_size_t n) {
  const xk_size_t m = std::min(n, static_cast<xk_size_t>(GCDEXT_HGCD_CUTOFF - 1));
  return 2 * m + gcdext_lehmer_itch(m) + (m + 1) + (2 * m + 2) + (m + 2) + 2 * (n + m + 3);
}

// __oxkn_gcdext on (an, n) limbs: the quotient of the first reduction, or
// the Lehmer loop; from the half-GCD cut-off the cofactors u0 and u1 (n + 1
// limbs each) and the largest of: a matrix for the largest half-GCD (on
// n - n/3 limbs) ahead of that half-GCD's scratch, the matrix adjustment's
// two products of at most n limbs or three cofactor products; the
// subdivision step's quotient and product; the last stage.
constexpr xk_size_t gcdext_itch(xk_size_t an, xk_size_t n) {
  const xk_size_t base = std::max(gcdext_lehmer_itch(n), an - n + 1);
  if (n < GCDEXT_HGCD_CUTOFF) return base;
  const xk_size_t hn = n - n / 3;
  const xk_size_t reduce =
      hgcd_matrix_limbs(hn) + std::max({hgcd_itch(hn), 2 * n, 3 * cofactor_product_limbs(n)});
  const xk_size_t subdiv = n + (n + 2);
  return std::max(base, 2 * (n + 1) + std::max({reduce, subdiv, gcdext_finish_itch(n)}));
}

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
