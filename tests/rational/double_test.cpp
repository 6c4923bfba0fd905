// Rationals and doubles: get_d truncates toward zero (checked by bracketing
// the exact value between the result and the next double away from zero),
// including subnormal and overflowing quotients; set_d is exact for every
// finite double against the value frexp gives; NaN and infinities raise the
// invalid-operation signal.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "rational_support.hpp"

namespace {

using qtest::from_words;
using qtest::holds;
using qtest::Q;
using qtest::random_rq;
using qtest::reduced;
using qtest::RQ;
using qtest::show;
using ref::CountedTest;
using ref::Limbs;

const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The exact value of a finite double: an integer mantissa of 53 bits times a
// power of two, from the C runtime's frexp and ldexp.
RQ exact(double d) {
  if (d == 0) return RQ{};
  int e;
  const double f = std::frexp(std::fabs(d), &e);
  const auto m = static_cast<uint64_t>(std::ldexp(f, 53));
  const int shift = e - 53;
  const itest::Signed mant = itest::make_signed(ref::from_u64(m), d < 0);
  if (shift >= 0) return reduced(qtest::times(mant, qtest::power_of_two(shift)), Limbs{1});
  return reduced(mant, qtest::power_of_two(-shift));
}

RQ magnitude(RQ a) {
  a.num.negative = false;
  return a;
}

// d is a truncated toward zero: same sign, |d| <= |a| < the next double up
// (or 2^1024 for the largest, and an infinite d needs |a| >= 2^1024).
::testing::AssertionResult truncates(const RQ &a, double d) {
  const RQ m = magnitude(a);
  const RQ limit = reduced(itest::make_signed(qtest::power_of_two(1024), false), Limbs{1});
  auto fail = [&] { return ::testing::AssertionFailure() << show(a) << " gave " << d; };
  if (d != 0 && (d < 0) != a.num.negative) return fail() << " (sign)";
  const double ad = std::fabs(d);
  if (std::isinf(ad)) return qtest::compare(m, limit) >= 0 ? ::testing::AssertionSuccess() : fail();
  if (qtest::compare(exact(ad), m) > 0) return fail() << " (above)";
  const double up = std::nextafter(ad, INF);
  const RQ next = std::isinf(up) ? limit : exact(up);
  if (qtest::compare(m, next) >= 0) return fail() << " (a whole step below)";
  return ::testing::AssertionSuccess();
}

using RationalDouble = CountedTest;

TEST_F(RationalDouble, GetExamples) {
  // 1/3, 2/3 and 1/(2^32 - 1) lie above their nearest doubles, so rounding
  // and truncation agree; 1/10 and 1/5 lie below theirs, and truncation
  // gives the double below.
  struct Case {
    RQ a;
    double want;
  };
  const Case cases[] = {
      {from_words(0, 1), 0.0},
      {from_words(1, 3), 1.0 / 3.0},
      {from_words(-1, 3), -1.0 / 3.0},
      {from_words(1, 0xFFFFFFFFu), 1.0 / 4294967295.0},
      {from_words(2, 3), 2.0 / 3.0},
      {from_words(1, 5), std::nextafter(0.2, 0.0)},
      {from_words(-1, 10), -std::nextafter(0.1, 0.0)},
      {from_words(3, 4), 0.75},
      {from_words(-7, 1), -7.0},
  };
  for (const Case &c : cases) {
    Q q(c.a);
    const double d = __oxkq_get_d(q.get());
    EXPECT_EQ(d, c.want) << show(c.a);
    EXPECT_TRUE(truncates(c.a, d));
  }
}

TEST_F(RationalDouble, GetTruncatesOnEveryShape) {
  ref::Operands gen(2121);
  SCOPED_TRACE(gen.trace());
  for (const qtest::Shape &s : qtest::shapes()) {
    for (int round = 0; round < 8; ++round) {
      const RQ a = random_rq(gen, s.num, s.den, round & 1);
      Q q(a);
      ASSERT_TRUE(truncates(a, __oxkq_get_d(q.get())));
    }
  }
}

// Quotients near the ends of the double range: subnormal, below the
// smallest subnormal (0), near the largest finite and beyond it (infinite).
TEST_F(RationalDouble, GetAtTheEndsOfTheRange) {
  ref::Operands gen(2122);
  SCOPED_TRACE(gen.trace());
  for (int bits : {1021, 1022, 1023, 1030, 1060, 1073, 1074, 1075, 1076, 1200, 2000}) {
    for (int round = 0; round < 4; ++round) {
      const Limbs n = ref::normalised(gen.any(1 + gen.below(3)));
      if (n.empty()) continue;
      const Limbs d = ref::mul(qtest::power_of_two(bits), Limbs{static_cast<xk_limb_t>(1 + 2 * gen.below(1000))});
      const RQ small = reduced(itest::make_signed(n, round & 1), d);
      const RQ large = reduced(itest::make_signed(d, round & 1), n);
      Q qs(small), ql(large);
      ASSERT_TRUE(truncates(small, __oxkq_get_d(qs.get())));
      ASSERT_TRUE(truncates(large, __oxkq_get_d(ql.get())));
    }
  }
  Q tiny(reduced(itest::from_word(1), qtest::power_of_two(1074)));
  EXPECT_EQ(__oxkq_get_d(tiny.get()), std::ldexp(1.0, -1074));
  Q below(reduced(itest::from_word(1), qtest::power_of_two(1075)));
  EXPECT_EQ(__oxkq_get_d(below.get()), 0.0);
}

TEST_F(RationalDouble, SetExamples) {
  Q q;
  __oxkq_set_d(q.get(), 0.75);
  EXPECT_TRUE(holds(q, from_words(3, 4)));
  __oxkq_set_d(q.get(), std::ldexp(1.0, 70));
  EXPECT_TRUE(holds(q, reduced(itest::make_signed(qtest::power_of_two(70), false), Limbs{1})));
  __oxkq_set_d(q.get(), -0.0);
  EXPECT_TRUE(holds(q, RQ{}));
  __oxkq_set_d(q.get(), -0.5);
  EXPECT_TRUE(holds(q, from_words(-1, 2)));
  __oxkq_set_d(q.get(), 4294967296.5);
  EXPECT_TRUE(holds(q, reduced(itest::make_signed(Limbs{1, 2}, false), Limbs{2})));
  __oxkq_set_d(q.get(), std::ldexp(1.0, -1074));
  EXPECT_TRUE(holds(q, reduced(itest::from_word(1), qtest::power_of_two(1074))));
}

// Every class of double: random bit patterns, subnormals, powers of two at
// and around the limb boundaries, integers of one to three limbs, the
// extremes. set_d is exact and get_d gives the double back.
TEST_F(RationalDouble, SetIsExactForEveryDouble) {
  std::mt19937_64 rng(2123);
  std::vector<double> values = {DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 1.0, -1.0, 0.1, 1e300, 1e-300};
  for (int e = -1080; e <= 1030; e += 1) values.push_back(std::ldexp(1.0, e));
  for (int e = -70; e <= 100; e += 1) values.push_back(std::ldexp(1.0, e) * 3);
  for (int i = 0; i < 3000; ++i) {
    uint64_t bits = rng();
    if (i % 4 == 0) bits &= ~(uint64_t{0x7FF} << 52);  // subnormal
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    values.push_back(d);
  }
  Q q;
  for (double d : values) {
    if (d == 0 || !std::isfinite(d)) continue;
    __oxkq_set_d(q.get(), d);
    ASSERT_TRUE(holds(q, exact(d))) << d;
    ASSERT_EQ(__oxkq_get_d(q.get()), d);
  }
}

using RationalDoubleInvalidDeathTest = CountedTest;

TEST_F(RationalDoubleInvalidDeathTest, NaNAndInfinitiesRaiseTheInvalidOperationSignal) {
  Q q(from_words(5, 3));
  for (double d : {NaN, -NaN, INF, -INF})
    EXPECT_EXIT(__oxkq_set_d(q.get(), d), ::testing::KilledBySignal(SIGFPE), "") << d;
  // The error word is left alone.
  EXPECT_EXIT(
      {
        __oxk_errno = 0;
        std::signal(SIGFPE, [](int) { std::_Exit(__oxk_errno == 0 ? 3 : 4); });
        __oxkq_set_d(q.get(), INF);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
