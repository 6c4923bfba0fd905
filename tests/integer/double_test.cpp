// Integers and doubles: truncation toward zero both ways, subnormals and the
// ends of the double range, the fraction-and-exponent form, comparisons
// against the C runtime's own double arithmetic, the invalid-operation
// signal for NaN and infinities, and truncation of rationals.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::from_word;
using itest::make_signed;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;

const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// 2^k as a magnitude.
Limbs power_of_two(unsigned k) {
  Limbs v(k / 32 + 1, 0);
  v.back() = xk_limb_t{1} << (k % 32);
  return v;
}

// The integer part of a finite double, built from its 53-bit significand by
// shifting: the oracle for set_d.
Signed trunc_value(double d) {
  const double t = std::trunc(std::fabs(d));
  if (t == 0) return Signed{};
  int e;
  const double f = std::frexp(t, &e);  // t = f * 2^e, 0.5 <= f < 1
  auto m = static_cast<uint64_t>(std::ldexp(f, 53));
  Limbs v = ref::from_u64(m);
  // t = m * 2^(e - 53); e - 53 < 0 only when t < 2^53, where m's low bits are zero.
  if (e >= 53) {
    const unsigned shift = static_cast<unsigned>(e - 53);
    Limbs shifted(shift / 32, 0);
    shifted.insert(shifted.end(), v.begin(), v.end());
    shifted.push_back(0);
    if (shift % 32 != 0)
      ref::lshift(shifted.data() + shift / 32, shifted.data() + shift / 32,
                  static_cast<xk_size_t>(shifted.size() - shift / 32), shift % 32);
    v = shifted;
  } else {
    v = ref::from_u64(m >> (53 - e));
  }
  return make_signed(v, d < 0);
}

// The value truncated to its top 53 bits, as a double (infinity beyond the
// range): the oracle for get_d, built with ldexp, which is exact here.
double truncated_double(const Signed &v) {
  if (v.mag.empty()) return 0.0;
  const size_t n = v.mag.size();
  const int bits = static_cast<int>(32 * n) - __builtin_clz(v.mag.back());
  // Gather the top 53 bits one at a time: simple and obviously right.
  uint64_t m = 0;
  const int take = bits < 53 ? bits : 53;
  for (int j = 0; j < take; ++j) {
    const int bit = bits - 1 - j;
    m = (m << 1) | ((v.mag[static_cast<size_t>(bit / 32)] >> (bit % 32)) & 1);
  }
  const double d = std::ldexp(static_cast<double>(m), bits - take);
  return v.negative ? -d : d;
}

// Sign of the exact difference v - d, for any v and finite d: the integer
// part of d against v, then d's fraction.
int oracle_cmp(const Signed &v, double d) {
  const Signed t = trunc_value(d);
  const int c = itest::compare(v, t);
  if (c != 0) return c;
  const double frac = d - std::trunc(d);
  return frac > 0 ? -1 : frac < 0 ? 1 : 0;
}

int sign(int x) { return (x > 0) - (x < 0); }

// Doubles across the range: small integers, halves, powers of 2 and their
// neighbours, the ends of the normal and subnormal ranges, random bits.
std::vector<double> sample_doubles(ref::Operands &gen) {
  std::vector<double> out{0.0,     -0.0,    0.5,       0.9,       1.0,      1.5,     2.5,     -2.5,
                          3.0,     5.0,     5.5,       4294967295.0,        4294967296.0,     4294967296.5,
                          9007199254740992.0, 9007199254740993.0,           1e15 + 0.5,       1e300,
                          DBL_MAX, DBL_MIN, DBL_TRUE_MIN, DBL_MIN / 3,      DBL_EPSILON,      0x1p63,
                          0x1p64,  0x1p96,  0x1.fffffffffffffp95,           0x1p1023,         0x1.8p64};
  for (int k = -1080; k <= 1023; k += 7) {
    const double p = std::ldexp(1.0, k);
    out.push_back(p);
    out.push_back(std::nextafter(p, 0.0));
    out.push_back(std::nextafter(p, INF));
  }
  for (int i = 0; i < 400; ++i) {
    uint64_t bits = gen.limb() | (uint64_t{gen.limb()} << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) out.push_back(d);
  }
  const size_t n = out.size();
  for (size_t i = 0; i < n; ++i) out.push_back(-out[i]);
  return out;
}

using DoubleConversion = CountedTest;

TEST_F(DoubleConversion, SetTruncatesTowardZero) {
  struct Case {
    double d;
    Signed expected;
  };
  const Case cases[] = {
      {-2.5, from_word(2, true)},
      {0.9, from_word(0)},
      {-0.9, from_word(0)},
      {-0.0, from_word(0)},
      {DBL_TRUE_MIN, from_word(0)},
      {0x1p96, make_signed(Limbs{0, 0, 0, 1}, false)},
      {0x1p32, make_signed(Limbs{0, 1}, false)},
      {-0x1.fffffffffffffp95, make_signed(Limbs{0, 0xFFFFF800u, 0xFFFFFFFFu}, true)},
      {4294967295.75, from_word(0xFFFFFFFFu)},
      {0x1p1023, make_signed(power_of_two(1023), false)},
  };
  for (const Case &c : cases) {
    Z z(from_word(99));
    __oxkz_set_d(z.get(), c.d);
    EXPECT_EQ(z.value(), c.expected) << c.d;
    EXPECT_TRUE(sound(z.rec()));
  }
  ref::Operands gen(31);
  SCOPED_TRACE(gen.trace());
  for (double d : sample_doubles(gen)) {
    Z z(from_word(7, true));
    __oxkz_set_d(z.get(), d);
    ASSERT_EQ(z.value(), trunc_value(d)) << d;
    ASSERT_TRUE(sound(z.rec()));
    xkz_rec w;
    __oxkz_init_set_d(&w, d);
    ASSERT_EQ(itest::value_of(w), trunc_value(d)) << d;
    __oxkz_clear(&w);
  }
}

TEST_F(DoubleConversion, GetTruncatesToTheTopFiftyThreeBits) {
  struct Case {
    Signed v;
    double d;
  };
  const Case cases[] = {
      {from_word(0), 0.0},
      {from_word(1), 1.0},
      {from_word(1, true), -1.0},
      {make_signed(Limbs{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, false), 0x1p96 - 0x1p43},
      {make_signed(Limbs{1, 0, 0x200000u}, false), 0x1p85},
      {make_signed(power_of_two(1023), true), -0x1p1023},
      {make_signed(ref::sub(power_of_two(1024), Limbs{1}), false), DBL_MAX},
      {make_signed(power_of_two(1024), false), INF},
      {make_signed(power_of_two(1024), true), -INF},
      {make_signed(power_of_two(100000), false), INF},
  };
  for (const Case &c : cases) {
    Z z(c.v);
    EXPECT_EQ(__oxkz_get_d(z.get()), c.d) << itest::show(c.v);
  }
  // Below 2^64 the C runtime's conversion of the exact value, truncated
  // toward zero (the default rounding mode would round), is the answer.
  ref::Operands gen(32);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {1, 2, 3, 4, 5, 17, 31, 32, 33, 40}) {
    for (int i = 0; i < 60; ++i) {
      const Signed v = make_signed(gen.any(n), i % 2 == 1);
      Z z(v);
      const double d = __oxkz_get_d(z.get());
      ASSERT_EQ(d, truncated_double(v)) << itest::show(v);
      if (v.mag.size() <= 2) {
        uint64_t u = v.mag.empty() ? 0 : v.mag[0];
        if (v.mag.size() == 2) u |= uint64_t{v.mag[1]} << 32;
        double rt = static_cast<double>(u);
        // Rounded up past u: step back. Compared as integers, since long double
        // is no wider than double under some emulators (valgrind).
        if (rt >= 0x1p64 || static_cast<uint64_t>(rt) > u) rt = std::nextafter(rt, 0.0);
        ASSERT_EQ(std::fabs(d), rt) << u;
      }
      // Truncation: never above the value, and the next double up is above it.
      if (std::isfinite(d) && d != 0) {
        Z back;
        __oxkz_set_d(back.get(), d);
        ASSERT_LE(__oxkz_cmpabs(back.get(), z.get()), 0);
        const double up = std::nextafter(std::fabs(d), INF);
        if (std::isfinite(up)) {
          ASSERT_LT(__oxkz_cmpabs_d(z.get(), up), 0);
        }
      }
    }
  }
}

TEST_F(DoubleConversion, FractionAndExponentForm) {
  xk_slong_t e = 99;
  Z three(from_word(3));
  EXPECT_EQ(__oxkz_get_d_2exp(&e, three.get()), 0.75);
  EXPECT_EQ(e, 2);
  Z zero;
  EXPECT_EQ(__oxkz_get_d_2exp(&e, zero.get()), 0.0);
  EXPECT_EQ(e, 0);
  Z minus_one(from_word(1, true));
  EXPECT_EQ(__oxkz_get_d_2exp(&e, minus_one.get()), -0.5);
  EXPECT_EQ(e, 1);
  // Far beyond the double range the fraction is still exact to 53 bits.
  Z huge(make_signed(ref::sub(power_of_two(70000), Limbs{1}), true));
  EXPECT_EQ(__oxkz_get_d_2exp(&e, huge.get()), -(1 - 0x1p-53));
  EXPECT_EQ(e, 70000);

  ref::Operands gen(33);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {1, 2, 3, 4, 9, 31, 32, 33, 300}) {
    for (int i = 0; i < 40; ++i) {
      const Signed v = make_signed(gen.any(n), i % 2 == 1);
      if (v.mag.empty()) continue;
      Z z(v);
      const double d = __oxkz_get_d_2exp(&e, z.get());
      ASSERT_GE(std::fabs(d), 0.5);
      ASSERT_LT(std::fabs(d), 1.0);
      ASSERT_EQ(e, static_cast<xk_slong_t>(32 * v.mag.size()) - __builtin_clz(v.mag.back()));
      ASSERT_EQ(std::signbit(d), v.negative);
      // Scaled back within the range, it is get_d's answer.
      if (e <= 1024) {
        ASSERT_EQ(std::ldexp(d, e), __oxkz_get_d(z.get())) << itest::show(v);
      }
      ASSERT_EQ(std::ldexp(d, 53), std::trunc(std::ldexp(d, 53)));
    }
  }
}

using DoubleComparison = CountedTest;

TEST_F(DoubleComparison, Examples) {
  Z five(from_word(5)), minus_five(from_word(5, true)), zero;
  EXPECT_EQ(__oxkz_cmp_d(five.get(), 5.0), 0);
  EXPECT_EQ(__oxkz_cmp_d(five.get(), 5.5), -1);
  EXPECT_EQ(__oxkz_cmp_d(five.get(), 4.5), 1);
  EXPECT_EQ(__oxkz_cmp_d(minus_five.get(), -5.5), 1);
  EXPECT_EQ(__oxkz_cmp_d(minus_five.get(), -4.5), -1);
  EXPECT_EQ(__oxkz_cmp_d(five.get(), INF), -1);
  EXPECT_EQ(__oxkz_cmp_d(five.get(), -INF), 1);
  EXPECT_EQ(__oxkz_cmp_d(zero.get(), 0.5), -1);
  EXPECT_EQ(__oxkz_cmp_d(zero.get(), -0.5), 1);
  EXPECT_EQ(__oxkz_cmp_d(zero.get(), -0.0), 0);
  EXPECT_EQ(__oxkz_cmpabs_d(minus_five.get(), 4.0), 1);
  EXPECT_EQ(__oxkz_cmpabs_d(minus_five.get(), -5.0), 0);
  EXPECT_EQ(__oxkz_cmpabs_d(minus_five.get(), 5.25), -1);
  EXPECT_EQ(__oxkz_cmpabs_d(five.get(), INF), -1);
  EXPECT_EQ(__oxkz_cmpabs_d(five.get(), -INF), -1);
  EXPECT_EQ(__oxkz_cmpabs_d(zero.get(), 0.0), 0);
  EXPECT_EQ(__oxkz_cmpabs_d(zero.get(), -0.25), -1);
  EXPECT_EQ(__oxkz_cmpabs_d(five.get(), 0.0), 1);
  EXPECT_EQ(__oxkz_cmpabs_d(five.get(), -0.75), 1);
}

// Against zero the answer is the record's own size, whose sign is the sign.
TEST_F(DoubleComparison, AgainstZeroReturnsTheSize) {
  for (int n : {0, 1, -1, 3, -7}) {
    Z z(make_signed(Limbs(static_cast<size_t>(std::abs(n)), 1), n < 0));
    EXPECT_EQ(__oxkz_cmp_d(z.get(), 0.0), n);
    EXPECT_EQ(__oxkz_cmp_d(z.get(), -0.0), n);
  }
}

// Small integers and doubles: the sign of z - d as the C runtime computes it
// in double arithmetic (exact in sign: a rounded difference is 0 only when
// the operands are equal). Larger ones: against the exact oracle, on values
// made from the double itself and its neighbours so that the limbs meet.
TEST_F(DoubleComparison, SignOfTheDifference) {
  ref::Operands gen(34);
  SCOPED_TRACE(gen.trace());
  const std::vector<double> doubles = sample_doubles(gen);
  for (double d : doubles) {
    for (int64_t k : {0ll, 1ll, -1ll, 2ll, -3ll, 5ll, 4294967295ll, -4294967296ll, (1ll << 53), -(1ll << 52) - 1}) {
      const auto mag = static_cast<uint64_t>(k < 0 ? -k : k);
      const Signed v = make_signed(ref::from_u64(mag), k < 0);
      Z z(v);
      const double diff = static_cast<double>(k) - d;
      const int expected = diff > 0 ? 1 : diff < 0 ? -1 : 0;
      ASSERT_EQ(sign(__oxkz_cmp_d(z.get(), d)), expected) << k << " vs " << d;
      const double adiff = std::fabs(static_cast<double>(k)) - std::fabs(d);
      ASSERT_EQ(sign(__oxkz_cmpabs_d(z.get(), d)), adiff > 0 ? 1 : adiff < 0 ? -1 : 0) << k << " vs " << d;
    }
    // The integer part of d, and one above and below it, in both signs.
    const Signed t = trunc_value(d);
    for (const Signed &base : {t, itest::negated(t)}) {
      for (const Signed &v : {base, itest::sum(base, from_word(1)), itest::difference(base, from_word(1)),
                              itest::sum(base, make_signed(Limbs{0, 0, 1}, false))}) {
        Z z(v);
        ASSERT_EQ(sign(__oxkz_cmp_d(z.get(), d)), oracle_cmp(v, d)) << itest::show(v) << " vs " << d;
        Signed av = v;
        av.negative = false;
        ASSERT_EQ(sign(__oxkz_cmpabs_d(z.get(), d)), oracle_cmp(av, std::fabs(d)))
            << itest::show(v) << " vs " << d;
      }
    }
  }
}

// Integers longer than the double's three limbs: equal top limbs, and a
// difference only in the limbs below them.
TEST_F(DoubleComparison, LimbsBelowTheDoublesDecide) {
  const double d = 0x1.123456789abcdp200;
  const Signed t = trunc_value(d);
  Z exact(t);
  EXPECT_EQ(__oxkz_cmp_d(exact.get(), d), 0);
  EXPECT_EQ(__oxkz_cmpabs_d(exact.get(), -d), 0);
  Signed above = t;
  above.mag[0] = 1;
  Z z(above);
  EXPECT_EQ(__oxkz_cmp_d(z.get(), d), 1);
  EXPECT_EQ(__oxkz_cmp_d(z.get(), -d), 1);
  EXPECT_EQ(__oxkz_cmpabs_d(z.get(), -d), 1);
  Z neg(itest::negated(above));
  EXPECT_EQ(__oxkz_cmp_d(neg.get(), -d), -1);
}

using DoubleInvalidDeathTest = CountedTest;

TEST_F(DoubleInvalidDeathTest, NaNAndInfinitiesRaiseTheInvalidOperationSignal) {
  Z z(from_word(5));
  for (double d : {NaN, -NaN, INF, -INF}) {
    EXPECT_EXIT(__oxkz_set_d(z.get(), d), ::testing::KilledBySignal(SIGFPE), "") << d;
    EXPECT_EXIT(
        {
          xkz_rec w;
          __oxkz_init_set_d(&w, d);
        },
        ::testing::KilledBySignal(SIGFPE), "")
        << d;
  }
  EXPECT_EXIT(__oxkz_cmp_d(z.get(), NaN), ::testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxkz_cmpabs_d(z.get(), NaN), ::testing::KilledBySignal(SIGFPE), "");
  // The error word is left alone.
  EXPECT_EXIT(
      {
        __oxk_errno = 0;
        std::signal(SIGFPE, [](int) { std::_Exit(__oxk_errno == 0 ? 3 : 4); });
        __oxkz_set_d(z.get(), NaN);
      },
      ::testing::ExitedWithCode(3), "");
}

// ---- Rationals.

using RationalTruncation = CountedTest;

TEST_F(RationalTruncation, QuotientRoundsTowardZero) {
  struct Case {
    Signed num, den, expected;
  };
  const Signed big = make_signed(Limbs{0x89ABCDEFu, 0x01234567u, 0xFEDCBA98u, 0x76543210u}, false);
  const Case cases[] = {
      {from_word(7), from_word(2), from_word(3)},
      {from_word(7, true), from_word(2), from_word(3, true)},
      {from_word(1), from_word(3), from_word(0)},
      {from_word(1, true), from_word(3), from_word(0)},
      {from_word(0), from_word(1), from_word(0)},
      {from_word(6, true), from_word(3), from_word(2, true)},
      {big, from_word(1), big},
      {big, make_signed(Limbs{0, 1}, false), make_signed(Limbs{0x01234567u, 0xFEDCBA98u, 0x76543210u}, false)},
      {itest::negated(big), big, from_word(1, true)},
  };
  for (const Case &c : cases) {
    xkq_rec q;
    __oxkz_init(&q._xk_num);
    __oxkz_init(&q._xk_den);
    __oxkz_realloc(&q._xk_num, 8);
    __oxkz_realloc(&q._xk_den, 8);
    auto put = [](xkz_rec *r, const Signed &s) {
      for (size_t i = 0; i < s.mag.size(); ++i) r->_xk_d[i] = s.mag[i];
      r->_xk_size = static_cast<int>(s.mag.size()) * (s.negative ? -1 : 1);
    };
    put(&q._xk_num, c.num);
    put(&q._xk_den, c.den);
    Z z(from_word(12345, true));
    __oxkz_set_q(z.get(), &q);
    EXPECT_EQ(z.value(), c.expected) << itest::show(c.num) << " / " << itest::show(c.den);
    EXPECT_TRUE(sound(z.rec()));
    __oxkz_clear(&q._xk_num);
    __oxkz_clear(&q._xk_den);
  }
}

}  // namespace
