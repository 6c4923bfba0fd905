// Inline single-limb primitives: double-width products, carries, bit counts.
#pragma once

#include <bit>
#include <cstdint>

#include "core/word.hpp"
#include "oxken.h"

namespace oxk {

constexpr int LIMB_BITS = 32;
constexpr xk_limb_t LIMB_MAX = 0xFFFFFFFFu;
constexpr xk_limb_t LIMB_HIGHBIT = 0x80000000u;

// Two-limb product u * v as (high, low).
inline xk_limb_t umul_ppmm(xk_limb_t &lo, xk_limb_t u, xk_limb_t v) {
  uint64_t p = static_cast<uint64_t>(u) * v;
  lo = static_cast<xk_limb_t>(p);
  return static_cast<xk_limb_t>(p >> 32);
}

// Sum with carry out: returns a + b + cin mod B and sets cout (cin in {0,1}).
inline xk_limb_t add_c(xk_limb_t a, xk_limb_t b, xk_limb_t cin, xk_limb_t &cout) {
  uint64_t s = static_cast<uint64_t>(a) + b + cin;
  cout = static_cast<xk_limb_t>(s >> 32);
  return static_cast<xk_limb_t>(s);
}

// Difference with borrow out: returns a - b - bin mod B and sets bout.
inline xk_limb_t sub_b(xk_limb_t a, xk_limb_t b, xk_limb_t bin, xk_limb_t &bout) {
  uint64_t d = static_cast<uint64_t>(a) - b - bin;
  bout = static_cast<xk_limb_t>(d >> 63);
  return static_cast<xk_limb_t>(d);
}

// Leading and trailing zero bits of a limb (32 for zero).
inline int count_leading_zeros(xk_limb_t x) { return std::countl_zero(x); }
inline int count_trailing_zeros(xk_limb_t x) { return std::countr_zero(x); }
inline int popcount(xk_limb_t x) { return std::popcount(x); }

// Number of significant limbs of {p, n}: n with high zero limbs stripped.
inline xk_size_t normalised_size(const xk_limb_t *p, xk_size_t n) {
  while (n > 0 && p[n - 1] == 0) --n;
  return n;
}

}  // namespace oxk
