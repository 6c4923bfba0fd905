// Limb vectors to doubles and doubles to limbs. get_d is checked against the
// C runtime's own conversion of the exact value written as hexadecimal text,
// read with rounding toward zero; extract_double against the exact double
// arithmetic of ldexp.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "oxken.h"
#include "support/operands.hpp"

namespace {

using ref::Limbs;

const double inf = std::numeric_limits<double>::infinity();

// {u} · 2^exp, negated for a negative sign, truncated toward zero by the C
// runtime's own reading of its exact hexadecimal form. Past the largest
// finite double the conversion gives infinity.
double runtime_truncated(const Limbs &u, bool negative, int32_t exp) {
  std::string text = negative ? "-0x" : "0x";
  for (size_t i = u.size(); i-- > 0;) {
    char limb[9];
    std::snprintf(limb, sizeof limb, "%08x", u[i]);
    text += limb;
  }
  text += "p" + std::to_string(exp);
  const int mode = std::fegetround();
  std::fesetround(FE_TOWARDZERO);
  double d = std::strtod(text.c_str(), nullptr);
  std::fesetround(mode);
  if (std::fabs(d) == DBL_MAX) {
    // Rounding toward zero stops at DBL_MAX: tell a value above 2^1024 apart.
    const int top_bit = 32 * static_cast<int>(u.size()) - std::countl_zero(u.back()) - 1 + exp;
    if (top_bit > 1023) d = negative ? -inf : inf;
  }
  return d;
}

double get_d(const Limbs &u, xk_size_t sign, int32_t exp) {
  return __oxkn_get_d(u.data(), static_cast<xk_size_t>(u.size()), sign, exp);
}

TEST(GetD, NamedValues) {
  EXPECT_EQ(get_d({1}, 1, 0), 1.0);
  EXPECT_EQ(get_d({1}, -1, 0), -1.0);
  EXPECT_EQ(get_d({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 1, 0), std::ldexp(1.0, 96) - std::ldexp(1.0, 43));
  EXPECT_EQ(get_d({}, -1, 100), 0.0);
  EXPECT_FALSE(std::signbit(get_d({}, -1, 100)));
  EXPECT_EQ(get_d({1}, 1, 1023), std::ldexp(1.0, 1023));
  EXPECT_EQ(get_d({1}, 1, 1024), inf);
  EXPECT_EQ(get_d({1}, -5, 1024), -inf);
  EXPECT_EQ(get_d({0, 1}, 1, 992), inf);
  EXPECT_EQ(get_d({1}, 1, -1074), std::ldexp(1.0, -1074));  // smallest subnormal
  EXPECT_EQ(get_d({1}, -1, -1074), -std::ldexp(1.0, -1074));
  EXPECT_EQ(get_d({3}, 1, -1075), std::ldexp(1.0, -1074));  // 1.5 · 2^-1074 truncates
  EXPECT_EQ(get_d({1}, -1, -1075), 0.0);
  EXPECT_FALSE(std::signbit(get_d({1}, -1, -1075)));  // E = -1075 gives +0.0
  EXPECT_EQ(get_d({1}, 1, -1022), DBL_MIN);
  EXPECT_EQ(get_d({1}, 1, -1023), DBL_MIN / 2);
  // Only the sign of the sign argument counts.
  EXPECT_EQ(get_d({7}, INT32_MIN, 0), -7.0);
  EXPECT_EQ(get_d({7}, INT32_MAX, 0), 7.0);
}

// 32n + exp computed in 32 bits would wrap for negative exponents and for
// exponents near the ends of the range; the exponent is computed in 64 bits.
TEST(GetD, NegativeExponentsDoNotOverflowToInfinity) {
  EXPECT_EQ(get_d({3}, 1, -2), 0.75);
  EXPECT_EQ(get_d({1, 1}, 1, -32), 1.0 + std::ldexp(1.0, -32));
  EXPECT_EQ(get_d({1}, 1, INT32_MIN), 0.0);
  EXPECT_EQ(get_d({0xFFFFFFFF, 0xFFFFFFFF}, 1, INT32_MIN), 0.0);
  EXPECT_EQ(get_d({1}, 1, INT32_MAX), inf);
  EXPECT_EQ(get_d({0xFFFFFFFF, 0xFFFFFFFF, 5}, -1, INT32_MAX - 40), -inf);
  EXPECT_EQ(get_d({1}, 1, INT32_MAX - 31), inf);
}

TEST(GetD, TruncatesLikeTheRuntimeAcrossTheWholeExponentRange) {
  ref::Operands gen(0x6E7D);
  SCOPED_TRACE(gen.trace());
  for (int round = 0; round < 20000; ++round) {
    const size_t n = 1 + gen.below(5);
    Limbs u = gen.any(n);
    if (u.back() == 0) u.back() = 1 + gen.below(3);
    const bool negative = gen.below(2) != 0;
    // Exponents from well below the subnormals to past the largest double,
    // and the edges of both.
    int32_t exp;
    switch (gen.below(4)) {
      case 0: exp = static_cast<int32_t>(gen.below(2300)) - 1200 - 32 * static_cast<int32_t>(n); break;
      case 1: exp = -1074 - static_cast<int32_t>(gen.below(64)) - 32 * static_cast<int32_t>(n) + 64; break;
      case 2: exp = 1024 - static_cast<int32_t>(gen.below(64)) - 32 * static_cast<int32_t>(n) + 32; break;
      default: exp = static_cast<int32_t>(gen.below(200)) - 100; break;
    }
    const double want = runtime_truncated(u, negative, exp);
    const double got = get_d(u, negative ? -static_cast<xk_size_t>(n) : static_cast<xk_size_t>(n), exp);
    ASSERT_EQ(got, want) << ref::hex(u) << " p" << exp << (negative ? " negative" : "");
    if (got != 0) {
      ASSERT_EQ(std::signbit(got), negative);
    }
  }
}

// ---- extract_double ----

struct Extracted {
  xk_limb_t r[3];
  int e;
};

Extracted extract(double d) {
  Extracted x{{0xDEAD, 0xBEEF, 0xF00D}, 0};
  x.e = __oxk_extract_double(x.r, d);
  return x;
}

TEST(ExtractDouble, NamedValues) {
  struct Case {
    double d;
    xk_limb_t r0, r1, r2;
    int e;
  };
  const Case cases[] = {
      {0.0, 0, 0, 0, 0},
      {1.0, 0, 0, 1, 1},
      {std::ldexp(1.0, 32), 0, 0, 1, 2},
      {0.5, 0, 0, 0x80000000u, 0},
      {std::ldexp(1.0, 31), 0, 0, 0x80000000u, 1},
      {3.0, 0, 0, 3, 1},
      {std::ldexp(1.0, -32), 0, 0, 1, 0},
      {std::ldexp(1.0, 64) - std::ldexp(1.0, 11), 0, 0xFFFFF800u, 0xFFFFFFFFu, 2},
      {1.0 + std::ldexp(1.0, -52), 0x00001000u, 0, 1, 1},
      {std::ldexp(1.0, -1074), 0, 0, 1 << 14, -33},
      {DBL_MAX, 0, 0xFFFFF800u, 0xFFFFFFFFu, 32},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.d);
    const Extracted x = extract(c.d);
    EXPECT_EQ(x.r[0], c.r0);
    EXPECT_EQ(x.r[1], c.r1);
    EXPECT_EQ(x.r[2], c.r2);
    EXPECT_EQ(x.e, c.e);
  }
}

// The fraction 0.r2 r1 r0 times B^e is d exactly, with r2 non-zero (which
// makes e unique), for normal and subnormal doubles over the whole range.
TEST(ExtractDouble, LimbsAndExponentGiveBackTheDouble) {
  ref::Operands gen(0xD0B1E);
  SCOPED_TRACE(gen.trace());
  for (int round = 0; round < 50000; ++round) {
    uint64_t bits = (static_cast<uint64_t>(gen.limb()) << 32 | gen.limb()) & ~(uint64_t{1} << 63);
    if (round % 4 == 0) bits &= (uint64_t{1} << 52) - 1;  // subnormal
    if ((bits >> 52) == 0x7FF) continue;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (d == 0) continue;
    const Extracted x = extract(d);
    ASSERT_NE(x.r[2], 0u) << d;
    // At most 53 significant bits across the three limbs: the sum is exact.
    const double frac = std::ldexp(static_cast<double>(x.r[2]), 64) + std::ldexp(static_cast<double>(x.r[1]), 32) +
                        static_cast<double>(x.r[0]);
    ASSERT_EQ(std::ldexp(frac, 32 * (x.e - 3)), d) << std::hexfloat << d;
  }
}

// get_d of the extracted limbs at the limb exponent reads the double back.
TEST(ExtractDouble, RoundTripsThroughGetD) {
  ref::Operands gen(0x2D);
  for (int round = 0; round < 20000; ++round) {
    const double d = std::ldexp(static_cast<double>(gen.limb() | 1) * static_cast<double>(gen.limb() | 1),
                                static_cast<int>(gen.below(2000)) - 1000);
    if (!std::isfinite(d) || d == 0) continue;
    const Extracted x = extract(d);
    const Limbs u(x.r, x.r + 3);
    ASSERT_EQ(get_d(u, 1, 32 * (x.e - 3)), d);
  }
}

}  // namespace
