// Float from text: accepted and rejected texts, the exact value truncated to
// p + 1 limbs (against integer arithmetic), long mantissas, exponents far
// from 0, and round trips through get_str in every base.
#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "conversion_support.hpp"
#include "float/conversion.hpp"

namespace ftest {
namespace {

using ref::Limbs;

class FloatSetStr : public ref::CountedTest {};

// The value of the digit text `mant` (base b, no point) times b^e, truncated
// toward zero to p + 1 limbs, from the library's integer functions.
RF exact_value(const std::string &mant, int b, int64_t e, int p, bool negative) {
  xkz_rec m, pw, q;
  __oxkz_init(&m);
  __oxkz_init(&pw);
  __oxkz_init(&q);
  EXPECT_EQ(__oxkz_set_str(&m, mant.c_str(), b), 0) << mant;
  __oxkz_ui_pow_ui(&pw, static_cast<xk_ulong_t>(b), static_cast<xk_ulong_t>(e < 0 ? -e : e));
  int64_t low = 0;
  if (e >= 0) {
    __oxkz_mul(&q, &m, &pw);
  } else {
    // floor(M·B^s / b^-e) with p + 2 limbs or more.
    const int64_t s = std::max<int64_t>(0, pw._xk_size - m._xk_size + p + 2);
    low = -s;
    __oxkz_mul_2exp(&m, &m, static_cast<xk_bitcount_t>(32 * s));
    __oxkz_tdiv_q(&q, &m, &pw);
  }
  const RF v = top_limbs(make_rf(Limbs(q._xk_d, q._xk_d + q._xk_size), low, negative), p + 1);
  __oxkz_clear(&m);
  __oxkz_clear(&pw);
  __oxkz_clear(&q);
  return v;
}

TEST_F(FloatSetStr, AcceptsTheTextForms) {
  const struct {
    const char *text;
    int base;
    const char *mant;  // the digits of M in the base
    int64_t e;         // and the power of the base
    bool negative;
  } cases[] = {
      {"  -12.5e-1", 10, "125", -2, true},
      {".5", 10, "5", -1, false},
      {"1 2 3.4 5", 10, "12345", -2, false},
      {"1.5@2", 16, "15", 1, false},
      {"ff", 16, "ff", 0, false},
      {"1e5", 16, "1e5", 0, false},
      {"1e5", 10, "1", 5, false},
      {"1E5", 0, "1", 5, false},
      {"1@10", -16, "1", 10, false},
      {"1e5@1", -16, "1e5", 1, false},       // |base| > 10: "e" is a digit
      {"0.0001", 16, "1", -4, false},
      {"12e3e4", 10, "12", 3, false},       // the leftmost marker ends the mantissa
      {"1e5xyz", 10, "1", 5, false},        // the exponent ends at its last digit
      {"6.@-2", 7, "6", -2, false},
      {"Zz@1", 62, "Zz", 1, false},
      {"10@z", 36, "10", 35, false},
      {"1@-A", 62, "1", -10, false},
      {"12.5e-1   ", 10, "125", -2, false},
      {"00012.3400", 10, "1234", -2, false},
      {"-0.000e-5", 10, "0", 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const int b = c.base == 0 ? 10 : c.base < 0 ? -c.base : c.base;
    for (int p : {3, 5}) {
      F f(p);
      ASSERT_EQ(__oxkf_set_str(f.get(), c.text, c.base), 0);
      const RF want = std::strcmp(c.mant, "0") == 0 ? RF{} : exact_value(c.mant, b, c.e, p, c.negative);
      EXPECT_TRUE(holds(f.rec(), want));
    }
  }
}

TEST_F(FloatSetStr, RejectsMalformedTextsAndLeavesTheValue) {
  const struct {
    const char *text;
    int base;
  } cases[] = {
      {"", 10},          {"-", 10},         {"e5", 10},         {"1.2.3", 10},      {"1e", 10},
      {"+1", 10},        {"0e", 10},        {"0@", 10},         {"0e+", 10},        {"1e+", 10},
      {"1e-", 10},       {".", 10},         {".e5", 10},        {"- 1", 10},        {"1x", 10},
      {"12 3z", 10},     {"1e 5", 10},      {"19", 9},          {"g", 16},          {"1@g", 16},
      {"1e4294967296", 10}, {"1e2147483648", 10}, {"1e-2147483649", 10}, {"1@80000000", 16},
      {"1", 63},         {"1", -63},        {"1", 1},           {"1", -1},          {"1@10", 100},
      {"0e99999999999", 10}, {"1.5@", -16}, {"1@a", -16},
  };
  const RF old = make_rf({0x1234u, 0x5678u}, -1, true);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" base " << c.base);
    F f(3, old);
    EXPECT_EQ(__oxkf_set_str(f.get(), c.text, c.base), -1);
    EXPECT_TRUE(holds(f.rec(), old));
    xkf_rec g;
    EXPECT_EQ(__oxkf_init_set_str(&g, c.text, c.base), -1);
    EXPECT_TRUE(holds(g, RF{}));
    __oxkf_clear(&g);
  }
}

// Short mantissas with large negative exponents place the power far below
// the mantissa; the quotient must still be exact at every precision.
TEST_F(FloatSetStr, ShortMantissasWithLargeNegativeExponents) {
  for (int p : {3, 4, 7, 12, 40}) {
    for (int64_t e : {-20, -30, -100, -1000, -5000}) {
      for (const char *mant : {"1", "5", "999", "123456789"}) {
        const std::string text = std::string(mant) + "e" + std::to_string(e);
        SCOPED_TRACE(text + " at p " + std::to_string(p));
        F f(p);
        ASSERT_EQ(__oxkf_set_str(f.get(), text.c_str(), 10), 0);
        EXPECT_TRUE(holds(f.rec(), exact_value(mant, 10, e, p, false)));
      }
    }
  }
}

// Mantissas far longer than the precision, with and without exponents, in
// bases that are and are not powers of 2.
TEST_F(FloatSetStr, LongMantissasAreTruncatedExactly) {
  ref::Operands ops(0x5E7);
  SCOPED_TRACE(ops.trace());
  for (int b : {10, 16, 3, 62}) {
    for (size_t len : {size_t{50}, size_t{700}, size_t{3000}}) {
      for (int64_t e : {int64_t{0}, int64_t{-200}, int64_t{-3500}, int64_t{150}}) {
        std::string mant(1, ref::digit_text({static_cast<unsigned char>(1 + ops.below(static_cast<uint64_t>(b) - 1))},
                                             b)[0]);
        for (size_t i = 1; i < len; ++i)
          mant += ref::digit_text({static_cast<unsigned char>(ops.below(static_cast<uint64_t>(b)))}, b);
        for (int p : {3, 30}) {
          SCOPED_TRACE(testing::Message() << "base " << b << " length " << len << " e " << e << " p " << p);
          const std::string text = mant + "@" + exponent_text(e, b);
          F f(p);
          ASSERT_EQ(__oxkf_set_str(f.get(), text.c_str(), b), 0);
          EXPECT_TRUE(holds(f.rec(), exact_value(mant, b, e, p, false)));
        }
      }
    }
  }
}

// Texts just above and below a short binary value: the limbs after the kept
// ones are a long run of zeros or ones, which the guard limbs must pass.
TEST_F(FloatSetStr, ValuesNextToShortBinaryOnesAreExact) {
  for (size_t zeros : {size_t{40}, size_t{300}, size_t{1200}}) {
    const std::string above = "5" + std::string(zeros, '0') + "1";
    const std::string below = "4" + std::string(zeros, '9');
    for (int p : {3, 9}) {
      SCOPED_TRACE(testing::Message() << zeros << " digits at p " << p);
      F f(p);
      ASSERT_EQ(__oxkf_set_str(f.get(), ("." + above).c_str(), 10), 0);
      EXPECT_TRUE(holds(f.rec(), exact_value(above, 10, -static_cast<int64_t>(above.size()), p, false)));
      ASSERT_EQ(__oxkf_set_str(f.get(), ("0." + below).c_str(), 10), 0);
      EXPECT_TRUE(holds(f.rec(), exact_value(below, 10, -static_cast<int64_t>(below.size()), p, false)));
      // The same runs scaled up: 2^-1 · 10^zeros + 1 and the value below it.
      ASSERT_EQ(__oxkf_set_str(f.get(), (above + "e" + std::to_string(zeros)).c_str(), 10), 0);
      EXPECT_TRUE(holds(f.rec(), exact_value(above, 10, static_cast<int64_t>(zeros), p, false)));
    }
  }
}

// Exponents near the ends of the 32-bit range: truncated values just below
// b^E print back, rounded at a few digits, as exactly b^E.
TEST_F(FloatSetStr, ExponentsFarFromZeroPrintBack) {
  const struct {
    const char *text;
    int base;
    int64_t exp;  // of the printed "1"
  } cases[] = {
      {"1e1000000000", 10, 1000000001},   {"1e-1000000000", 10, -999999999},
      {"1e-2147483648", 10, -2147483647}, {"1e2147483646", 10, 2147483647},
      {"1@2147483647", -62, 2147483647},  {"1@-2147483648", -62, -2147483647},
      {"1e2147483647", 3, 8},  // "21" is the exponent: 4 is not a digit of base 3
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    for (int p : {3, 6}) {
      F f(p);
      ASSERT_EQ(__oxkf_set_str(f.get(), c.text, c.base), 0);
      EXPECT_TRUE(sound(f.rec()));
      const auto [s, x] = text_of(f.get(), c.base < 0 ? -c.base : c.base, 12);
      EXPECT_EQ(s, "1");
      EXPECT_EQ(x, c.exp);
    }
  }
}

// Text from get_str at any digit count reads back to a value that prints
// the same digits, and to the exact value of that text truncated; at the
// precision's full count the read-back value is within an ulp of f.
TEST_F(FloatSetStr, RoundTripsThroughGetStrInEveryBase) {
  ref::Operands ops(0x7217);
  SCOPED_TRACE(ops.trace());
  for (int base = -36; base <= 62; ++base) {
    if (base >= -1 && base <= 1) continue;
    const int b = base < 0 ? -base : base;
    for (int i = 0; i < 30; ++i) {
      const int p = 3 + static_cast<int>(ops.below(5));
      const RF v = random_rf(ops, 1 + ops.below(static_cast<uint64_t>(p) + 1),
                             static_cast<int64_t>(ops.below(61)) - 30, ops.below(2) == 1);
      const size_t most = oxk::float_max_digits(p, b) + 2;
      const size_t n = i % 3 == 0 ? most : 1 + ops.below(most);
      F f(p, v), g(p);
      xk_exponent_t x;
      char *s = __oxkf_get_str(nullptr, &x, base, n, f.get());
      std::string mant = s[0] == '-' ? std::string(s + 1) : std::string(s);
      __oxk_free_str(s);
      const std::string dotted =
          (v.negative ? "-." : ".") + mant + "@" + (base < 0 ? std::to_string(x) : exponent_text(x, base));
      SCOPED_TRACE(dotted + " from " + show(v) + " p " + std::to_string(p));
      ASSERT_EQ(__oxkf_set_str(g.get(), dotted.c_str(), base), 0);
      // Upper-case digits of bases up to 36 read like lower-case ones.
      for (char &ch : mant)
        if (b <= 36) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(holds(g.rec(), exact_value(mant, b, int64_t{x} - static_cast<int64_t>(mant.size()), p,
                                             v.negative)));
      EXPECT_EQ(text_of(g.get(), base, n), text_of(f.get(), base, n));
    }
  }
}

// A decimal point of the locale other than "." is read in its place.
TEST_F(FloatSetStr, ReadsTheLocaleDecimalPoint) {
  const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"};
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char *found = nullptr;
  for (const char *name : names)
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      found = name;
      break;
    }
  if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma";
  F f(3);
  EXPECT_EQ(__oxkf_set_str(f.get(), "1,5", 10), 0);
  EXPECT_TRUE(holds(f.rec(), make_rf({0x80000000u, 1}, -1)));
  EXPECT_EQ(__oxkf_set_str(f.get(), "1.5", 10), -1);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace ftest
