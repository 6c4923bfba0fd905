// Floats and doubles, integers and rationals: set_d exact, get_d truncated
// (subnormal, overflowing and underflowing results, limb exponents beyond
// 32-bit bit counts), get_d_2exp, cmp_d, set_z and set_q against exact
// references.
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>

#include "conversion_support.hpp"

namespace ftest {
namespace {

using ref::Limbs;

// Checks conversions from doubles, integers and rationals to floats, and from floats back to
// doubles, along with comparison against a double. Doubles must enter exactly and leave truncated
// toward zero, which truncated_double models from the limbs without calling the library. The
// expected value for a rational comes from quotient_reference, which uses the library's integer
// shift and division instead of its float code. NaN and infinite inputs are run in child
// processes, because they are expected to end in SIGFPE.
const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

class FloatDouble : public ref::CountedTest {};

// floor(|v| / 2^s), one bit at a time (the caller keeps it within 64 bits).
uint64_t bits_above(const RF &v, int64_t s) {
  // The bits are gathered from the top down, doubling r for each one at or above weight 2^s.
  uint64_t r = 0;
  for (size_t i = v.mag.size(); i-- > 0;) {
    const int64_t pos = 32 * (v.low + static_cast<int64_t>(i));  // weight of the limb's bit 0
    for (int b = 31; b >= 0; --b)
      if (pos + b >= s) r = 2 * r + ((v.mag[i] >> b) & 1);
  }
  // When the lowest limb starts above 2^s, the positions in between hold no stored bits and are
  // filled with zeros. For v = 1 and s = -52, r is 1 and becomes 2^52.
  return 32 * v.low > s ? r << (32 * v.low - s) : r;
}

// v truncated toward zero to a double, ±infinity above the range.
double truncated_double(const RF &v) {
  // Zero returns first because the next step reads the top limb.
  if (v.zero()) return 0.0;
  const int64_t t = 32 * v.exp() - std::countl_zero(v.mag.back());  // v in [2^(t-1), 2^t)
  double d;
  if (t > 1024) {
    d = INF;
  } else {
    // 2^s is the weight of the last of 53 mantissa bits, but never less than 2^-1074, the smallest
    // subnormal. At most 53 bits remain, so the cast and ldexp are both exact. For v = 1, t is 1
    // and s is -52. Values below 2^-1074 leave no bits and give 0.
    const int64_t s = std::max<int64_t>(t - 53, -1074);
    d = std::ldexp(static_cast<double>(bits_above(v, s)), static_cast<int>(s));
  }
  return v.negative ? -d : d;
}

const double edge_doubles[] = {1.0,
                               -1.5,
                               0.1,
                               DBL_MAX,
                               -DBL_MAX,
                               DBL_MIN,
                               std::numeric_limits<double>::denorm_min(),
                               -3 * std::numeric_limits<double>::denorm_min(),
                               DBL_MIN - std::numeric_limits<double>::denorm_min(),
                               1e300,
                               -1e-300,
                               4503599627370497.0,
                               8388530679.057421,
                               5.511438849288666e-280,
                               std::ldexp(1.0, 32),
                               std::ldexp(1.0, -32),
                               std::ldexp(1.0, 31)};

TEST_F(FloatDouble, SetDIsExact) {
  for (double d : edge_doubles) {
    SCOPED_TRACE(d);
    F f(3);
    __oxkf_set_d(f.get(), d);
    EXPECT_TRUE(holds(f.rec(), rf_of_double(d)));
    // Truncation loses nothing here: 53 bits span at most three limbs and the record holds four,
    // so the same double must come back.
    EXPECT_EQ(__oxkf_get_d(f.get()), d);
    xkf_rec g;
    __oxkf_init_set_d(&g, d);
    EXPECT_TRUE(holds(g, rf_of_double(d)));
    // g is not wrapped in F, so its block has to be released by hand.
    __oxkf_clear(&g);
  }
  // The record starts at 5, so a leftover size or exponent would show. Both zeros must give the
  // same record, size 0 and exponent 0, which has no sign.
  for (double zero : {0.0, -0.0}) {
    F f(3, word(5));
    __oxkf_set_d(f.get(), zero);
    EXPECT_TRUE(holds(f.rec(), RF{}));
    EXPECT_EQ(__oxkf_get_d(f.get()), 0.0);
  }
}

// Random mantissas at limb exponents around both ends of the double range:
// normal, subnormal, overflowing and underflowing results, all truncated.
TEST_F(FloatDouble, GetDTruncatesTowardZero) {
  ref::Operands ops(0xD0B1E);
  SCOPED_TRACE(ops.trace());
  for (int i = 0; i < 4000; ++i) {
    const int p = 3 + static_cast<int>(ops.below(4));
    const size_t n = 1 + ops.below(static_cast<uint64_t>(p) + 1);
    // A limb exponent of 33 means at least 2^1024, and one of -33 puts the value between 2^-1088
    // and 2^-1056, around the smallest subnormal. The spread of 4 either way covers both sides of
    // each limit.
    const int64_t centre = i % 3 == 0 ? 0 : i % 3 == 1 ? 33 : -33;
    const RF v = random_rf(ops, n, centre + static_cast<int64_t>(ops.below(9)) - 4, ops.below(2) == 1);
    F f(p, v);
    ASSERT_EQ(__oxkf_get_d(f.get()), truncated_double(v)) << show(v);
  }
}

// Limb exponents whose bit counts pass 32 bits: 2^(2^31 + 32) once gave 0.0
// and 2^-4294967295 gave 2.0.
TEST_F(FloatDouble, GetDClampsFarExponents) {
  // With a single limb of 1 the value is 2^(32 * (exp - 1)). Exponent 32 gives 2^992, still
  // finite, while 33 gives 2^1024 and overflows. The first entry is 2^(2^31), whose bit exponent
  // no longer fits a signed 32-bit integer.
  const struct {
    int64_t exp;
    double want;
  } cases[] = {{(int64_t{1} << 26) + 1, INF},  {int64_t{1} << 27, INF},  {INT32_MAX, INF},
               {-(int64_t{1} << 27) + 1, 0.0}, {-(int64_t{1} << 26), 0.0}, {INT32_MIN + 1, 0.0},
               {33, INF},                      {32, std::ldexp(1.0, 992)}, {-33, 0.0}};
  for (const auto &c : cases) {
    for (bool negative : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.exp << (negative ? " negative" : ""));
      F f(3);
      f.get()->_xk_d[0] = 1;
      f.get()->_xk_size = negative ? -1 : 1;
      f.get()->_xk_exp = static_cast<xk_exponent_t>(c.exp);
      const double d = __oxkf_get_d(f.get());
      EXPECT_EQ(d, negative ? -c.want : c.want);
      // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of an underflowed result needs its own
      // check.
      EXPECT_EQ(std::signbit(d), negative);
    }
  }
}

TEST_F(FloatDouble, GetD2ExpGivesTheMantissaAndTheBitExponent) {
  // The mantissa is expected without the sign, so -3 gives 0.75 and 2. The 96 one bits must
  // truncate to 1 - 2^-53; rounding would reach 1.0, outside the mantissa range.
  const struct {
    RF value;
    double mant;
    int64_t exp;
  } cases[] = {
      {word(3, true), 0.75, 2},
      {RF{}, 0.0, 0},
      {word(1), 0.5, 1},
      {make_rf({0x80000000u}, -1), 0.5, 0},
      {make_rf({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0), 1.0 - std::ldexp(1.0, -53), 96},
      {make_rf({1}, (int64_t{1} << 30) - 1), 0.5, INT32_MAX},   // 2^(2^35 - 31): saturates
      {make_rf({1}, -(int64_t{1} << 30)), 0.5, INT32_MIN},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.value));
    F f(3, c.value);
    // The starting value makes a missing write visible, including for a zero float, where 0 is
    // expected.
    xk_slong_t e = 12345;
    EXPECT_EQ(__oxkf_get_d_2exp(&e, f.get()), c.mant);
    EXPECT_EQ(e, c.exp);
  }
  // Within the double range, mant · 2^exp is |get_d|.
  ref::Operands ops(0x2E);
  for (int i = 0; i < 500; ++i) {
    const RF v = random_rf(ops, 1 + ops.below(4), static_cast<int64_t>(ops.below(40)) - 20, ops.below(2) == 1);
    F f(3, v);
    xk_slong_t e;
    const double m = __oxkf_get_d_2exp(&e, f.get());
    ASSERT_TRUE(m >= 0.5 && m < 1.0) << m;
    // These exponents stay clear of the subnormal range, so both functions cut at the same 53 bits
    // and the results must match exactly.
    ASSERT_EQ(std::ldexp(m, e), std::fabs(__oxkf_get_d(f.get()))) << show(v);
  }
}

TEST_F(FloatDouble, CmpDHasTheSignOfTheDifference) {
  ref::Operands ops(0xC3D);
  SCOPED_TRACE(ops.trace());
  for (double d : edge_doubles) {
    const RF exact = rf_of_double(d);
    // The neighbours differ from d by one unit in the limb just below its lowest non-zero limb, so
    // a comparison that stops at d's own limbs would call them equal.
    for (const RF &v : {exact, sum(exact, make_rf({1}, exact.low - 1)), difference(exact, make_rf({1}, exact.low - 1)),
                        negated(exact), RF{}, random_rf(ops, 4, exact.exp(), d < 0)}) {
      SCOPED_TRACE(testing::Message() << show(v) << " against " << d);
      F f(6, v);
      const int c = __oxkf_cmp_d(f.get(), d);
      // Only the sign is compared, because the magnitude of the result may be larger than 1.
      EXPECT_EQ((c > 0) - (c < 0), compare(v, exact));
    }
  }
  F neg(3, make_rf({5, 7}, 0, true));
  // Against 0.0 the exact result is pinned: -2, the signed size of this two-limb negative record.
  EXPECT_EQ(__oxkf_cmp_d(neg.get(), 0.0), -2);
  // Infinities are ordered like very large values here, without the signal that NaN raises below.
  EXPECT_LT(__oxkf_cmp_d(neg.get(), INF), 0);
  EXPECT_GT(__oxkf_cmp_d(neg.get(), -INF), 0);
}

using FloatDoubleDeathTest = FloatDouble;

TEST_F(FloatDoubleDeathTest, NaNAndInfinitiesRaiseTheInvalidOperationSignal) {
  F f(3, word(5));
  for (double d : {NaN, -NaN, INF, -INF}) {
    // The statement runs in a child process, so f in the parent is unchanged for the next value.
    EXPECT_EXIT(__oxkf_set_d(f.get(), d), ::testing::KilledBySignal(SIGFPE), "") << d;
    EXPECT_EXIT(
        {
          xkf_rec g;
          __oxkf_init_set_d(&g, d);
        },
        ::testing::KilledBySignal(SIGFPE), "")
        << d;
  }
  EXPECT_EXIT(__oxkf_cmp_d(f.get(), NaN), ::testing::KilledBySignal(SIGFPE), "");
  // The handler turns the error variable into an exit code, 3 if it is still 0 and 4 otherwise.
  // Code 3 therefore shows that the signal arrives with no error recorded.
  EXPECT_EXIT(
      {
        __oxk_errno = 0;
        std::signal(SIGFPE, [](int) { std::_Exit(__oxk_errno == 0 ? 3 : 4); });
        __oxkf_set_d(f.get(), NaN);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(FloatDouble, SetZKeepsTheTopLimbs) {
  ref::Operands ops(0x5E72);
  // The sizes fall below, at and above the p + 1 limbs a float keeps, which are 4, 5 and 9 for the
  // precisions below.
  for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{5}, size_t{9}, size_t{40}}) {
    for (int p : {3, 4, 8}) {
      for (bool negative : {false, true}) {
        SCOPED_TRACE(testing::Message() << n << " limbs at p " << p);
        Limbs mag = ops.any(n);
        if (n > 0 && mag.back() == 0) mag.back() = 1;
        xkz_rec z;
        __oxkz_init(&z);
        // The extra limb keeps the request above zero when n is 0.
        __oxkz_realloc(&z, static_cast<xk_size_t>(n + 1));
        std::copy(mag.begin(), mag.end(), z._xk_d);
        z._xk_size = negative ? -static_cast<int>(n) : static_cast<int>(n);
        F f(p, word(3));
        __oxkf_set_z(f.get(), &z);
        EXPECT_TRUE(holds(f.rec(), top_limbs(make_rf(mag, 0, negative), p + 1)));
        __oxkz_clear(&z);
      }
    }
  }
}

// floor(|num| · B^s / den) with s = dn + p - nn: the p + 1 quotient limbs
// (the top one perhaps zero) that set_q promises.
RF quotient_reference(const xkq_rec &q, int p) {
  const xkz_rec &num = q._xk_num, &den = q._xk_den;
  const int nn = std::abs(num._xk_size);
  // Shifting by s limbs brings the numerator to dn + p limbs, so the quotient has p or p + 1. For
  // 1/3 at precision 3, s is 3 and floor(B^3 / 3) is three limbs of 0x55555555 under a zero top
  // limb. A negative s drops low numerator limbs first, which does not change the floor.
  const int64_t s = static_cast<int64_t>(den._xk_size) + p - nn;
  xkz_rec a, r;
  __oxkz_init(&a);
  __oxkz_init(&r);
  // Dividing the magnitude makes the result truncate toward zero; the sign is put back when v is
  // built.
  __oxkz_abs(&a, &num);
  if (s >= 0)
    __oxkz_mul_2exp(&a, &a, static_cast<xk_bitcount_t>(32 * s));
  else
    __oxkz_tdiv_q_2exp(&a, &a, static_cast<xk_bitcount_t>(-32 * s));
  __oxkz_tdiv_q(&r, &a, &den);
  const RF v = make_rf(Limbs(r._xk_d, r._xk_d + r._xk_size), -s, num._xk_size < 0);
  __oxkz_clear(&a);
  __oxkz_clear(&r);
  return v;
}

TEST_F(FloatDouble, SetQIsTheTruncatedQuotient) {
  xkq_rec q;
  __oxkq_init(&q);
  // 1/3 at precision 3: four quotient limbs, the top one zero.
  __oxkq_set_ui(&q, 1, 3);
  F third(3);
  __oxkf_set_q(third.get(), &q);
  EXPECT_TRUE(holds(third.rec(), make_rf(Limbs(3, 0x55555555u), -3)));

  ref::Operands ops(0x5E70);
  SCOPED_TRACE(ops.trace());
  for (int i = 0; i < 400; ++i) {
    const size_t nn = ops.below(9), dn = 1 + ops.below(6);
    Limbs num = ops.any(nn), den = ops.any(dn);
    if (nn > 0 && num.back() == 0) num.back() = 1;
    if (den.back() == 0) den.back() = 1;
    __oxkz_realloc(&q._xk_num, static_cast<xk_size_t>(nn + 1));
    __oxkz_realloc(&q._xk_den, static_cast<xk_size_t>(dn + 1));
    std::copy(num.begin(), num.end(), q._xk_num._xk_d);
    std::copy(den.begin(), den.end(), q._xk_den._xk_d);
    q._xk_num._xk_size = ops.below(2) == 1 ? -static_cast<int>(nn) : static_cast<int>(nn);
    q._xk_den._xk_size = static_cast<int>(dn);
    // Canonicalizing can shorten both parts, and their sizes decide where the quotient is cut, so
    // the reference must be computed from q after this step.
    __oxkq_canonicalize(&q);
    const int p = 3 + static_cast<int>(ops.below(6));
    F f(p, word(9));
    __oxkf_set_q(f.get(), &q);
    ASSERT_TRUE(holds(f.rec(), q._xk_num._xk_size == 0 ? RF{} : quotient_reference(q, p)));
  }
  // Exact whenever the value fits: 3/4 and -7.
  __oxkq_set_si(&q, -7, 1);
  F f(3);
  __oxkf_set_q(f.get(), &q);
  EXPECT_TRUE(holds(f.rec(), word(7, true)));
  __oxkq_set_ui(&q, 3, 4);
  __oxkf_set_q(f.get(), &q);
  // 3/4 is 0xC0000000 / B, a single limb just below the units.
  EXPECT_TRUE(holds(f.rec(), make_rf({0xC0000000u}, -1)));
  __oxkq_clear(&q);
}

}  // namespace
}  // namespace ftest
