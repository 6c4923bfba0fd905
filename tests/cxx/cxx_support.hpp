// Shared pieces of the C++ layer's tests: conversions between oxk::Integer
// and the reference signed values, a two's-complement reference for the bit
// operators, and the edge values of the built-in operand types.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "integer/div_oracle.hpp"
#include "oxken.hpp"

namespace cxxtest {

using itest::make_signed;
using itest::Signed;
using ref::Limbs;

inline Signed of(const oxk::Integer &z) { return itest::value_of(*z.c_rec()); }

// The Integer of a reference value, built through the C layer's limb
// import rather than any constructor under test.
inline oxk::Integer integer(const Signed &s) {
  oxk::Integer z;
  __oxkz_import(z.c_rec(), s.mag.size(), -1, sizeof(xk_limb_t), 0, 0, s.mag.data());
  if (s.negative) __oxkz_neg(z.c_rec(), z.c_rec());
  return z;
}

template <class T>
Signed signed_of(T v) {
  auto m = oxk::detail::magnitude(v);
  Limbs limbs;
  for (size_t i = 0; i < (sizeof(m) + 3) / 4; ++i) {
    limbs.push_back(static_cast<xk_limb_t>(m));
    if constexpr (sizeof(m) > 4) m >>= 32;
  }
  return make_signed(limbs, oxk::detail::is_negative(v));
}

// Two's-complement bit operation ('&', '|', '^') on reference values, over
// enough limbs to hold both operands and a sign limb.
inline Signed bitwise(const Signed &a, const Signed &b, char op) {
  size_t n = std::max(a.mag.size(), b.mag.size()) + 1;
  auto twos = [n](const Signed &s) {
    Limbs t = ref::resized(s.mag, n);
    if (s.negative) ref::neg(t.data(), t.data(), static_cast<xk_size_t>(n));
    return t;
  };
  Limbs x = twos(a), y = twos(b), r(n);
  for (size_t i = 0; i < n; ++i) r[i] = op == '&' ? (x[i] & y[i]) : op == '|' ? (x[i] | y[i]) : (x[i] ^ y[i]);
  bool negative = (r[n - 1] >> 31) != 0;
  if (negative) ref::neg(r.data(), r.data(), static_cast<xk_size_t>(n));
  return make_signed(r, negative);
}

// Values at the ends of the 32- and 64-bit ranges, and around them.
inline const std::vector<int64_t> &edge_s64() {
  static const std::vector<int64_t> v = {0,
                                         1,
                                         -1,
                                         7,
                                         -7,
                                         std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min(),
                                         int64_t{std::numeric_limits<int32_t>::min()} - 1,
                                         int64_t{0xFFFFFFFF},
                                         -int64_t{0xFFFFFFFF},
                                         int64_t{1} << 32,
                                         -(int64_t{1} << 32),
                                         std::numeric_limits<int64_t>::max(),
                                         std::numeric_limits<int64_t>::min(),
                                         -std::numeric_limits<int64_t>::max()};
  return v;
}
inline const std::vector<uint64_t> &edge_u64() {
  static const std::vector<uint64_t> v = {0, 1, 0xFFFFFFFFu, uint64_t{1} << 32, uint64_t{1} << 63,
                                          std::numeric_limits<uint64_t>::max()};
  return v;
}

// Integers of several limbs around the word sizes, both signs.
inline std::vector<Signed> edge_integers() {
  std::vector<Signed> v;
  for (const Limbs &m : {Limbs{}, Limbs{1}, Limbs{0xFFFFFFFF}, Limbs{0, 1}, Limbs{0xFFFFFFFF, 0xFFFFFFFF},
                         Limbs{0, 0, 1}, Limbs{0, 0x80000000}, Limbs{0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x1}})
    for (bool neg : {false, true}) v.push_back(make_signed(m, neg));
  return v;
}

}  // namespace cxxtest
