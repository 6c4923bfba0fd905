// Shared pieces of the GCD kernels: scratch sizes, shared by the kernels and
// their tests, and the leading limbs that the Lehmer loops reduce by.
#pragma once

#include <algorithm>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "kernel/hgcd.hpp"
#include "oxken.h"

namespace oxk {

// __oxkn_gcd on (usize, n) limbs: the quotient of the first reduction and the
// n limbs of the Lehmer loop; from the half-GCD cut-off also a matrix for the
// largest half-GCD (on n - 2n/3 limbs) ahead of that half-GCD's scratch or the
// two products of at most n limbs of the matrix adjustment.
constexpr xk_size_t gcd_itch(xk_size_t usize, xk_size_t n) {
  const xk_size_t base = std::max(n, usize - n + 1);
  if (n < GCD_HGCD_CUTOFF) return base;
  const xk_size_t hn = n - 2 * n / 3;
  return std::max(base, hgcd_matrix_limbs(hn) + std::max(hgcd_itch(hn), 2 * n));
}

// The top 64 bits of two n-limb operands (n >= 2, not both top limbs zero),
// shifted alike so that the larger has its top bit set; below two limbs the
// shift brings in zeros.
struct LeadingLimbs {
  xk_limb_t ah, al, bh, bl;
};

inline LeadingLimbs leading_limbs(const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n) {
  const xk_limb_t mask = ap[n - 1] | bp[n - 1];
  if (mask & LIMB_HIGHBIT) return {ap[n - 1], ap[n - 2], bp[n - 1], bp[n - 2]};
  const int c = count_leading_zeros(mask);
  auto high = [&](const xk_limb_t *p) { return (p[n - 1] << c) | (p[n - 2] >> (32 - c)); };
  auto low = [&](const xk_limb_t *p) { return (p[n - 2] << c) | (n >= 3 ? p[n - 3] >> (32 - c) : 0); };
  return {high(ap), low(ap), high(bp), low(bp)};
}

}  // namespace oxk
