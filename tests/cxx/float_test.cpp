// oxk::Float against exact rationals: the precision rules of results,
// assignment and rvalue reuse, exact construction from built-ins and
// doubles, truncation from wider values, arithmetic with every operand kind,
// exact comparisons, text in and out, streams, the fmt specs with precision
// and fixed/scientific forms, and moves.
#include <gtest/gtest.h>

#include <cfloat>
#include <iomanip>
#include <limits>
#include <sstream>

#include "cxx_support.hpp"
#include "oxken_fmt.hpp"

namespace {

using oxk::Float;
using oxk::Integer;
using oxk::Rational;
using ref::CountedTest;

// CountedTest supplies heap_calls(), the request count that the move test compares before and
// after.
class CxxFloat : public CountedTest {};

// A finite binary float is an integer times a power of two, so as a Rational it loses nothing, and
// the checks can compare true values without rounding.
Rational exact(const Float &f) { return static_cast<Rational>(f); }

TEST_F(CxxFloat, ResultsTakeTheLargestOperandPrecision) {
  const Float low(1, 64), high(1, 256);
  EXPECT_EQ(high.precision(), 256u);
  // Only a lower bound, since a precision that does not fill whole limbs may be rounded up.
  EXPECT_GE(Float(1, 200).precision(), 200u);
  EXPECT_EQ((low + high).precision(), 256u);
  // A built-in operand brings no precision of its own, so the result stays at 64.
  EXPECT_EQ((low * 3).precision(), 64u);
  Float moved = low;
  // Reusing the storage of a 64-bit rvalue must not hold the quotient to 64 bits.
  EXPECT_EQ((std::move(moved) / high).precision(), 256u);
  Float target = low;
  // A target that has a precision keeps it under compound and plain assignment alike; only the
  // default-constructed one below takes it from its source.
  target += high;
  EXPECT_EQ(target.precision(), 64u);
  target = high;
  EXPECT_EQ(target.precision(), 64u);
  Float fresh;
  fresh = high;
  EXPECT_EQ(fresh.precision(), 256u);
  target.set_precision(512);
  EXPECT_EQ(target.precision(), 512u);
  EXPECT_EQ(target, 1);
}

TEST_F(CxxFloat, BuiltinsAndDoublesConvertExactly) {
  for (int64_t v : cxxtest::edge_s64()) EXPECT_EQ(exact(Float(v)), Rational(v)) << v;
  for (uint64_t v : cxxtest::edge_u64()) EXPECT_EQ(exact(Float(v)), Rational(v)) << v;
#ifdef __SIZEOF_INT128__
  // The cast wraps 2^127 to the lowest int128, -2^127, whose magnitude has no positive int128.
  const auto big = static_cast<oxk::detail::int128>(oxk::detail::uint128{1} << 127);
  EXPECT_EQ(exact(Float(big)), Rational(big));
#endif
  for (double d : {0.0, 0.1, -1e300, 5e-324, DBL_MAX, -DBL_MIN, 0.75}) {
    EXPECT_EQ(exact(Float(d)), Rational(d)) << d;
    EXPECT_EQ(static_cast<double>(Float(d)), d) << d;
  }
  // NaN and infinity have no rational value, so construction throws instead of storing something.
  EXPECT_THROW((void)Float(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
  EXPECT_THROW((void)Float(std::numeric_limits<double>::infinity()), std::domain_error);
}

TEST_F(CxxFloat, WiderValuesAreTruncatedTowardZero) {
  // 2^300 + 1 needs 301 bits. At 64 bits the final 1 is dropped for both signs, which tells
  // truncation toward zero from rounding down: the latter would push -z below -2^300. At 400 bits
  // nothing is lost.
  const Integer z = (Integer(1) << 300) + 1;
  EXPECT_EQ(exact(Float(z, 64)), Rational(Integer(1) << 300));
  EXPECT_EQ(exact(Float(-z, 64)), Rational(-(Integer(1) << 300)));
  EXPECT_EQ(exact(Float(z, 400)), Rational(z));
  const Rational third(1, 3);
  // The conversion and the division must both land at or below 1/3, and within 2^-120 of it, which
  // leaves some slack under the 128 bits asked for.
  for (Float f : {Float(third, 128), Float(1, 128) / 3}) {
    EXPECT_LE(exact(f), third);
    EXPECT_LT(third - exact(f), Rational(Integer(1), Integer(1) << 120));
  }
  EXPECT_EQ(static_cast<Integer>(Float(-2.75)), -2);
  EXPECT_EQ(floor(Float(-2.5)), -3);
  EXPECT_EQ(ceil(Float(-2.5)), -2);
  EXPECT_EQ(trunc(Float(-2.5)), -2);
  EXPECT_TRUE(Float(3).is_integer());
}

TEST_F(CxxFloat, ArithmeticWithEveryOperandKindIsExactWhenThePrecisionHoldsIt) {
  const Float a(0.75, 128), b(-2.5, 128);
  const Rational qa = exact(a), qb = exact(b);
  EXPECT_EQ(exact(a + b), qa + qb);
  EXPECT_EQ(exact(a - b), qa - qb);
  EXPECT_EQ(exact(a * b), qa * qb);
  EXPECT_EQ(exact(b / Float(0.5) * 3), -15);
  EXPECT_EQ(exact(a + 5), qa + 5);
  EXPECT_EQ(exact(-7 - a), -7 - qa);
  EXPECT_EQ(exact(a * Integer(UINT64_MAX)), qa * UINT64_MAX);
  EXPECT_EQ(exact(Rational(3, 8) / a), Rational(1, 2));
  Float c = a;
  // INT64_MIN cannot be negated in 64 bits, so the operand must go through its unsigned magnitude:
  // c becomes 0.75 + 2^63, and doubling then halving the divisor multiplies that by 4.
  c -= INT64_MIN;
  c *= 2;
  c /= Float(0.5);
  EXPECT_EQ(exact(c), (qa - INT64_MIN) * 4);
  EXPECT_EQ(exact(-a), -qa);
  EXPECT_EQ(exact(abs(b)), -qb);
  EXPECT_EQ(exact(pow(b, 3)), qb * qb * qb);
  EXPECT_EQ(exact(ldexp(a, -10)), qa / 1024);
  EXPECT_EQ(exact(ldexp(a, 100)), qa * Rational(Integer(1) << 100));
  EXPECT_EQ(sqrt(Float(2.25)), 1.5);
  EXPECT_THROW(a / 0, std::domain_error);
  EXPECT_THROW(a / Float(), std::domain_error);
  EXPECT_THROW(c /= Integer(), std::domain_error);
  EXPECT_THROW(sqrt(b), std::domain_error);
}

TEST_F(CxxFloat, ComparisonsAreExactAcrossKinds) {
  // Truncation leaves this strictly below 1/3, so an exact comparison must never report equality.
  const Float third = Float(1, 64) / 3;
  EXPECT_LT(third, Rational(1, 3));
  EXPECT_GT(Rational(1, 3), third);
  EXPECT_EQ(Float(0.5), Rational(1, 2));
  EXPECT_EQ(Float(6), Integer(6));
  EXPECT_GT(Float(-1), INT64_MIN);
  // 1e19 lies between 2^63 and 2^64, beyond int64_t but within uint64_t.
  EXPECT_GT(Float(1e19), UINT64_MAX / 2);
  EXPECT_LT(Float(1e19), UINT64_MAX);
  EXPECT_EQ(Float(0.1), 0.1);
  // More precision does not repair the double: 0.1 keeps its binary error at 256 bits and so
  // differs from 1/10.
  EXPECT_NE(Float(0.1, 256) / 1, Rational(1, 10));
  EXPECT_LT(Float(DBL_MAX) * 2, std::numeric_limits<double>::infinity());
  EXPECT_EQ(Float(1) <=> std::numeric_limits<double>::quiet_NaN(), std::partial_ordering::unordered);
  EXPECT_EQ(Float(2, 64) <=> Float(2, 512), std::strong_ordering::equal);
}

TEST_F(CxxFloat, TextInAndOut) {
  // The digits past the sixteenth are those of the double nearest 0.1, not noise from the
  // conversion.
  EXPECT_EQ(Float(0.1).to_string(), "0.100000000000000005551");
  EXPECT_EQ(Float(1e30).to_string(), "1.00000000000000001988e+30");
  EXPECT_EQ(Float(-0.001).to_string(), "-0.00100000000000000002082");
  EXPECT_EQ(Float().to_string(), "0");
  EXPECT_EQ(Float(325).to_string(), "325");
  struct Case {
    std::string_view text;
    int base;
    double value;
    size_t consumed;  // 0: invalid
  };
  // An exponent mark without digits is left unread, so "1e" and "1e+x" consume one character. In
  // base 16 "e" is a digit, so "@" marks the exponent, which counts powers of the base: 1@-1 is
  // 1/16.
  const Case cases[] = {
      {"3.25e2", 10, 325, 6}, {"-.5", 10, -0.5, 3}, {"12.", 10, 12, 3},     {"1e", 10, 1, 1},
      {"1e+x", 10, 1, 1},     {"ff.8", 16, 255.5, 4}, {"1@-1", 16, 0.0625, 4}, {"1.5E-1", 10, 0.15, 6},
      {".", 10, 0, 0},        {"-", 10, 0, 0},       {"e5", 10, 0, 0},      {"1", 1, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Float f(7);
    auto [ptr, ec] = from_chars(c.text.data(), c.text.data() + c.text.size(), f, c.base);
    if (c.consumed == 0) {
      EXPECT_EQ(ec, std::errc::invalid_argument);
      EXPECT_EQ(f, 7);
      continue;
    }
    EXPECT_EQ(static_cast<size_t>(ptr - c.text.data()), c.consumed);
    // 0.15 has no finite binary form, and the parsed value need not equal the double's, so only
    // the truncated side is checked.
    if (c.value == 0.15) {
      EXPECT_LE(exact(f), Rational(15, 100));
    } else {
      EXPECT_EQ(f, c.value);
    }
  }
  EXPECT_THROW(Float("1.5x"), std::invalid_argument);
  EXPECT_FALSE(oxk::parse_float("1 5").has_value());
  EXPECT_EQ(oxk::parse_float("2.5e-1", 10, 128)->precision(), 128u);
}

TEST_F(CxxFloat, StreamsAndFormatSpecs) {
  const Float third = Float(1, 128) / 3, neg(-2.5);
  std::ostringstream os;
  // 12345 at three decimals is an exact tie, 1.2345, and goes away from zero to 1.235.
  os << third << ' ' << std::setprecision(3) << std::fixed << neg << ' ' << std::scientific << std::uppercase
     << Float(12345) << ' ' << std::defaultfloat << std::showpos << std::setw(8) << Float(1.5) << '|';
  EXPECT_EQ(os.str(), "0.333333 -2.500 1.235E+04     +1.5|");
  struct Case {
    const char *spec;
    Float value;
    const char *want;
  };
  // Ties go away from zero here too: 2.5 gives 3 and -2.0625 gives -2.063, where ties to even
  // would give 2 and -2.062.
  const Case cases[] = {
      {"{}", 1.5, "1.5"},           {"{:.3f}", -2.0625, "-2.063"},  {"{:.0f}", 2.5, "3"},
      {"{:#.0f}", 2.5, "3."},       {"{:f}", 0.1, "0.100000"},      {"{:.2e}", 12345, "1.23e+04"},
      {"{:E}", 0.0, "0.000000E+00"}, {"{:g}", 1e-5, "1e-05"},        {"{:.3g}", 1234.5, "1.23e+03"},
      {"{:>10.2f}", 3.14159, "      3.14"}, {"{:*<+8.1f}", 1.25, "+1.3****"}, {"{:010.3f}", -1.5, "-00001.500"},
      {"{:.20f}", third, "0.33333333333333333333"},
  };
  for (const Case &c : cases) EXPECT_EQ(fmt::format(fmt::runtime(c.spec), c.value), c.want) << c.spec;
  EXPECT_THROW((void)fmt::format(fmt::runtime("{:x}"), neg), fmt::format_error);
  EXPECT_THROW((void)fmt::format(fmt::runtime("{:.3d}"), neg), fmt::format_error);

  std::istringstream is(" -12.5e-1 3 .x");
  Float a, b, c;
  is >> a >> b;
  EXPECT_EQ(a, -1.25);
  EXPECT_EQ(b, 3);
  is >> c;
  EXPECT_TRUE(is.fail());
}

TEST_F(CxxFloat, MovesAndRandomValues) {
  Float a(1.5, 300);
  const size_t before = heap_calls();
  Float empty;
  Float b = std::move(a);
  a = std::move(b);
  EXPECT_EQ(heap_calls(), before);
  // A moved-from Float is a usable zero at the default precision, as the addition below confirms.
  EXPECT_EQ(b, 0);
  EXPECT_EQ(b.precision(), Float::default_precision());
  EXPECT_EQ(empty, 0);
  b += 2;
  EXPECT_EQ(b, 2);
  EXPECT_EQ(a.precision(), Float(1, 300).precision());
  std::hash<Float> hf;
  // The two compare equal despite their precisions, so their hashes must agree.
  EXPECT_EQ(hf(Float(0.5, 64)), hf(Float(0.5, 512)));

  oxk::Random r(11);
  for (int i = 0; i < 10; ++i) {
    Float u = r.uniform(100, 128);
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
    // A draw of 100 random bits is a multiple of 2^-100, so scaling by 2^100 must leave an
    // integer.
    EXPECT_EQ(exact(ldexp(u, 100)).den(), 1);
  }
}

}  // namespace
