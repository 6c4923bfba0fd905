// Shared pieces of the float conversion tests: exact reference floats of
// doubles, the reference text of a float (its exact digits, rounded once),
// and the library's text of a record, freed with its exact size.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "float_support.hpp"
#include "support/radix.hpp"

namespace ftest {

// The exact value of a finite double: its 53-bit integer mantissa shifted to
// a limb boundary.
inline RF rf_of_double(double d) {
  if (d == 0) return RF{};
  int e2;
  const double m = std::frexp(std::fabs(d), &e2);
  uint64_t mant = static_cast<uint64_t>(std::ldexp(m, 53));
  int64_t shift = static_cast<int64_t>(e2) - 53;  // |d| = mant · 2^shift
  // Split the shift into whole limbs and a left shift of 0..31 bits.
  const int64_t low = shift >= 0 ? shift / 32 : -((-shift + 31) / 32);
  const auto bits = static_cast<unsigned>(shift - 32 * low);
  Limbs mag{static_cast<xk_limb_t>(mant << bits), static_cast<xk_limb_t>((mant << bits) >> 32),
            static_cast<xk_limb_t>(bits == 0 ? 0 : mant >> (64 - bits))};
  return make_rf(mag, low, d < 0);
}

// The text get_str promises for v: the first n digits of |v| in the base
// (n >= 1), rounded once, and the exponent.
inline std::pair<std::string, int64_t> reference_text(const RF &v, int base, size_t n) {
  if (v.zero()) return {"", 0};
  const int b = base == 0 ? 10 : base < 0 ? -base : base;
  Limbs num = v.low >= 0 ? scaled(v, 0) : v.mag;
  Limbs den(v.low >= 0 ? 1 : static_cast<size_t>(-v.low) + 1, 0);
  den.back() = 1;
  int64_t x;
  auto digits = ref::fraction_digits(ref::normalised(num), den, b, n + 1, x);
  digits = ref::rounded_digits(std::move(digits), n, b, x);
  return {(v.negative ? "-" : "") + ref::digit_text(digits, base == 0 ? 10 : base), x};
}

// The text of an exponent in a base (2..62): a "-" for a negative e, then
// its digits.
inline std::string exponent_text(int64_t e, int base) {
  std::vector<unsigned char> d;
  const auto b = static_cast<uint64_t>(base);
  for (uint64_t a = static_cast<uint64_t>(e < 0 ? -e : e); a != 0; a /= b) d.insert(d.begin(), static_cast<unsigned char>(a % b));
  if (d.empty()) d.push_back(0);
  return (e < 0 ? "-" : "") + ref::digit_text(d, base);
}

// The library's text of f with n digits and its exponent, through a string
// it allocates (freed with strlen + 1 bytes).
inline std::pair<std::string, int64_t> text_of(const xkf_rec *f, int base, size_t n) {
  xk_exponent_t x = 12345;
  char *s = __oxkf_get_str(nullptr, &x, base, n, f);
  std::string out = s;
  __oxk_free_str(s);
  return {out, x};
}

}  // namespace ftest
