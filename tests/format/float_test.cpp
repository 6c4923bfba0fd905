// The float directives: %Ff, %Fe, %FE, %Fg and %FG against the C runtime's
// directives on values a double holds exactly, with every flag set and
// widths and precisions around the value's length; rounding once at the
// last place shown on random decimals below 1 and on values of more than a
// double's precision; the forms in which the library differs from C.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "format_support.hpp"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"

namespace {

using ftest::c_printed;
using ftest::Printed;
using ftest::printed;
using ref::CountedTest;

// A float record that clears itself, set exactly from a double.
class F {
 public:
  explicit F(double v, xk_bitcount_t bits = 1024) {
    __oxkf_init2(&f_, bits);
    int k;
    const double m = std::frexp(std::fabs(v), &k);
    const auto mant = static_cast<uint64_t>(std::ldexp(m, 53));  // |v| = mant * 2^(k - 53)
    __oxkf_set_ui(&f_, static_cast<xk_ulong_t>(mant >> 32));
    __oxkf_mul_2exp(&f_, &f_, 32);
    __oxkf_add_ui(&f_, &f_, static_cast<xk_ulong_t>(mant));
    if (k >= 53) __oxkf_mul_2exp(&f_, &f_, static_cast<xk_bitcount_t>(k - 53));
    else __oxkf_div_2exp(&f_, &f_, static_cast<xk_bitcount_t>(53 - k));
    if (v < 0) __oxkf_neg(&f_, &f_);
  }
  ~F() { __oxkf_clear(&f_); }
  F(const F &) = delete;
  F &operator=(const F &) = delete;
  xkf_rec *get() { return &f_; }

 private:
  xkf_rec f_;
};

// The exact decimal expansion of |v|: digits d0 d1 ... with |v| =
// d0.d1d2... × 10^exp, from the C runtime's %e with enough digits.
struct Exact {
  std::string digits;
  long exp = 0;
  explicit Exact(double v) {
    const std::string sci = c_printed("%.1100e", std::fabs(v));
    const size_t e = sci.find('e');
    digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    exp = v == 0 ? 0 : std::stol(sci.substr(e + 1));
  }
  // True when rounding to `kept` significant digits meets an exact tie,
  // which C breaks to even and the library away from zero.
  bool tie(long kept) const {
    if (kept < 0 || kept >= static_cast<long>(digits.size()) || digits[kept] != '5') return false;
    return digits.find_first_not_of('0', kept + 1) == std::string::npos;
  }
};

bool has(const std::string &flags, char c) { return flags.find(c) != std::string::npos; }

using FloatDirectives = CountedTest;

TEST_F(FloatDirectives, MatchTheCRuntimeOnValuesADoubleHolds) {
  const double values[] = {0,      1,     -1,   7,      -123,  0.5,     1.5,        0.1496, 12.3499999999999,
                           0.745, -0.745, 1e-5, 123456.789, 100000, 1000000, 0.005, 1234, 9.9999, 0.00001234,
                           5e-300, 1e300};
  const char flags_order[] = "-0 +#";
  int failures = 0, cases = 0;
  for (double v : values) {
    F f(v);
    const Exact exact(v);
    for (const char conv : std::string("feEgG")) {
      const std::string plain = c_printed((std::string("%") + conv).c_str(), v);
      const int len = static_cast<int>(plain.size());
      for (unsigned mask = 0; mask < 32; ++mask) {
        std::string flags;
        for (unsigned i = 0; i < 5; ++i)
          if (mask & (1u << i)) flags += flags_order[i];
        for (int width : {-1, len - 1, len, len + 1, 24}) {
          for (int precision : {-1, 0, 1, 2, 3, 6, 17}) {
            const int shown = precision < 0 ? 6 : precision;
            const long kept = conv == 'f' ? exact.exp + 1 + shown
                              : conv == 'e' || conv == 'E' ? shown + 1 : (shown > 0 ? shown : 1);
            if (v != 0 && exact.tie(kept)) continue;
            std::string body = flags;
            if (width >= 0) body += std::to_string(width);
            if (precision >= 0) body += "." + std::to_string(precision);
            const std::string expected = c_printed(("%" + body + conv).c_str(), v);
            const std::string fmt = "%" + body + "F" + conv;
            const Printed got = printed(fmt.c_str(), f.get());
            ++cases;
            if (got.text != expected || got.count != static_cast<int>(expected.size())) {
              if (++failures <= 20)
                ADD_FAILURE() << fmt << " of " << v << ": expected \"" << expected << "\", got \"" << got.text << '"';
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << cases << " cases";
}

// Fixed-point output rounds once, at the last place shown: random decimals
// below 1 with one to eight places against the C runtime, which rounds the
// exact value of the double.
TEST_F(FloatDirectives, FixedPointRoundsOnceOnRandomDecimals) {
  std::mt19937_64 rng(20270102);
  int failures = 0;
  for (int i = 0; i < 4000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 7);
    const double v = std::stod("0." + std::to_string(rng() % static_cast<uint64_t>(std::pow(10, digits))));
    F f(v);
    const Exact exact(v);
    for (int places = 1; places <= 8; ++places) {
      if (v != 0 && exact.tie(exact.exp + 1 + places)) continue;
      const std::string expected = c_printed("%.*f", places, v);
      const Printed got = printed("%.*Ff", places, f.get());
      if (got.text != expected && ++failures <= 20)
        ADD_FAILURE() << "%." << places << "Ff of " << c_printed("%.17g", v) << ": expected " << expected
                      << ", got " << got.text;
    }
  }
  EXPECT_EQ(failures, 0) << "seed 20270102";
}

// Values finer than a double: M / 2^160 with M of 160 random bits (five
// limbs), rounded at one to forty places, against the exact integer
// floor(M·10^places / 2^160 + 1/2).
TEST_F(FloatDirectives, FixedPointIsExactBeyondADoublesPrecision) {
  ref::Operands ops(77);
  itest::Z m, n, half;
  for (int i = 0; i < 300; ++i) {
    const ref::Limbs limbs = ops.any(5);
    m.assign(itest::make_signed(limbs, false));
    xkf_rec f;
    __oxkf_init2(&f, 256);
    // f = M / 2^160, exactly: M has at most 160 bits.
    __oxkf_set_ui(&f, 0);
    for (size_t j = limbs.size(); j-- > 0;) {
      __oxkf_mul_2exp(&f, &f, 32);
      __oxkf_add_ui(&f, &f, limbs[j]);
    }
    __oxkf_div_2exp(&f, &f, 160);
    for (int places : {1, 7, 20, 40}) {
      __oxkz_ui_pow_ui(n.get(), 10, static_cast<xk_ulong_t>(places));
      __oxkz_mul(n.get(), n.get(), m.get());
      __oxkz_set_ui(half.get(), 1);
      __oxkz_mul_2exp(half.get(), half.get(), 159);
      __oxkz_add(n.get(), n.get(), half.get());
      __oxkz_fdiv_q_2exp(n.get(), n.get(), 160);
      std::string digits = itest::text(n.get(), 10);
      if (digits.size() <= static_cast<size_t>(places))
        digits = std::string(static_cast<size_t>(places) + 1 - digits.size(), '0') + digits;
      const std::string expected = digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
      EXPECT_EQ(printed("%.*Ff", places, &f).text, expected) << ops.trace() << " case " << i << " places " << places;
    }
    __oxkf_clear(&f);
  }
}

TEST_F(FloatDirectives, DepartFromCWhereTheLibraryRulesSaySo) {
  struct Case {
    const char *fmt;
    double v;
    const char *text;
  };
  const Case cases[] = {
      // Ties round away from zero (C: to even).
      {"%.2Ff", 0.125, "0.13"}, {"%.0Ff", 0.5, "1"},   {"%.0Ff", 2.5, "3"},    {"%.0Ff", -2.5, "-3"},
      {"%.0Fe", 2.5, "3e+00"},  {"%.1Fg", 0.25, "0.3"},
      // Hexadecimal forms keep the value's first digit; "#" changes nothing.
      {"%Fa", 1, "0x1p+0"},     {"%Fa", 3, "0x3p+0"},  {"%Fa", 0.5, "0x8p-4"}, {"%FA", 255.5, "0XF.F8P+4"},
      {"%.2Fa", 1, "0x1.00p+0"}, {"%#Fa", 1, "0x1p+0"}, {"%Fa", 0, "0x0p+0"},  {"%-+10Fa|", -3, "-0x3p+0   |"},
      {"%010Fa", 3, "0x00003p+0"},
      // "." alone is no precision: every digit the float has.
      {"%.Ff", 0.375, "0.375"}, {"%.Fe", 1234, "1.234e+03"},
  };
  for (const Case &c : cases) {
    F f(c.v);
    EXPECT_EQ(printed(c.fmt, f.get()).text, c.text) << c.fmt << " of " << c.v;
  }
}

// The faults of a layout that rounds twice or counts leading zeros as
// significant, and padding that would change the number.
TEST_F(FloatDirectives, RoundOnceAndPadOnlyWhereItKeepsTheValue) {
  F a(0.1496), b(0.745), c(0.05), d(15), e(1), g(0.99996);
  EXPECT_EQ(printed("%.1Ff", a.get()).text, "0.1");
  EXPECT_EQ(printed("%.2Ff", b.get()).text, "0.74");
  EXPECT_EQ(printed("%#Fg", c.get()).text, "0.0500000");
  EXPECT_EQ(printed("%-010.2Fe|", d.get()).text, "1.50e+01  |");
  EXPECT_EQ(printed("%0-10.2Fe|", d.get()).text, "1.50e+01  |");
  EXPECT_EQ(printed("%#.3Fg", e.get()).text, "1.00");
  EXPECT_EQ(printed("%.3Ff %.3Fe", g.get(), g.get()).text, "1.000 1.000e+00");
}

// A float of the default precision carries about twenty digits; %Ff shows
// its exact value to any count of places, the other forms its digits.
TEST_F(FloatDirectives, DefaultPrecisionFloats) {
  F tenth(0.1, 64);
  EXPECT_EQ(printed("%.30Ff", tenth.get()).text, c_printed("%.30f", 0.1));
  EXPECT_EQ(printed("%Fg|%FG", tenth.get(), tenth.get()).text, "0.1|0.1");
  const Printed all = printed("%.Fe", tenth.get());
  EXPECT_EQ(all.text.substr(0, 12), "1.0000000000");
  EXPECT_EQ(all.text.substr(all.text.size() - 4), "e-01");
}

TEST_F(FloatDirectives, CountsGoIntoAFloatAndArgumentsStayInStep) {
  F f(2.5), counted(0);
  EXPECT_EQ(printed("%d %.1Ff %s%Fn|%d", 7, f.get(), "x", counted.get(), 9).text, "7 2.5 x|9");
  EXPECT_EQ(__oxkf_get_si(counted.get()), 7);
  EXPECT_EQ(printed("%*.*Fe|%.2f", -12, 2, f.get(), 0.5).text, "2.50e+00    |0.50");
}

}  // namespace
