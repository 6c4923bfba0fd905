// The float directives of the scanf family: decimal and hexadecimal floats,
// exponents, signs, the locale's decimal point, widths that cut a number,
// and texts that stop short of one (a matching failure that leaves the
// record as it was, where set_str would reject the text). Values are
// checked against __oxkf_set_str of an exact text of the same value,
// characters consumed against the C runtime's sscanf reading a double
// wherever the two grammars agree.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "float/float_support.hpp"
#include "support/input_stream.hpp"

namespace {

using ftest::F;
using ref::CountedTest;
using ref::InputStream;

class ScanFloat : public CountedTest {};

struct FloatCase {
  const char *fmt;
  const char *input;
  int result;
  const char *value;  // a decimal text of the exact value, when result is 1
  int consumed;
  bool like_c;  // the C runtime's %lf takes the same characters
};

const FloatCase float_cases[] = {
    {"%Ff", "1.5e3", 1, "1500", 5, true},
    {"%Ff", "0x1.8p1", 1, "3", 7, true},
    {"%Ff", ".5", 1, "0.5", 2, true},
    {"%Ff", "-.5e-1x", 1, "-0.05", 6, true},
    {"%Ff", "  +2.25", 1, "2.25", 7, true},
    {"%Ff", "5.", 1, "5", 2, true},
    {"%Ff", "1.e2", 1, "100", 4, true},
    {"%Ff", "1E+2", 1, "100", 4, true},
    {"%Ff", "010", 1, "10", 3, true},
    {"%Ff", "0", 1, "0", 1, true},
    {"%Ff", "-0x.8p1", 1, "-1", 7, true},
    {"%Ff", "0X1P-3", 1, "0.125", 6, true},
    {"%Ff", "0x1f", 1, "31", 4, true},
    {"%Ff", "0x1e5", 1, "485", 5, true},
    {"%Ff", "0x1.8", 1, "1.5", 5, true},
    {"%Ff", "1.5e3.5", 1, "1500", 5, true},
    {"%Ff", "12345678901234567890123456789", 1, "12345678901234567890123456789", 29, true},
    {"%Fe", "2.5", 1, "2.5", 3, true},
    {"%FE", "2.5", 1, "2.5", 3, true},
    {"%Fg", "-7", 1, "-7", 2, true},
    {"%FG", "7e0", 1, "7", 3, true},
    {"%Fa", "0x1p4", 1, "16", 5, true},
    {"%FA", "1.25", 1, "1.25", 4, true},
    {"%Fd", "0x10", 1, "16", 4, false},
    {"%4Ff", "1.2345", 1, "1.23", 4, true},
    {"%3Ff", "1e5x", 1, "100000", 3, true},
    {"%2Ff", "5.5", 1, "5", 2, true},
    // Texts that stop short of a float: matching failures.
    {"%Ff", "e5", 0, nullptr, 0, true},
    {"%Ff", ".", 0, nullptr, 0, true},
    {"%Ff", "-", 0, nullptr, 0, true},
    {"%Ff", ".e5", 0, nullptr, 0, true},
    {"%Ff", "1e", 0, nullptr, 0, false},
    {"%Ff", "1e+", 0, nullptr, 0, false},
    {"%Ff", "2.5E-", 0, nullptr, 0, false},
    {"%Ff", "2.5E-x", 0, nullptr, 0, false},
    {"%Ff", "0x", 0, nullptr, 0, false},
    {"%Ff", "0xp1", 0, nullptr, 0, false},
    {"%Ff", "0x1p", 0, nullptr, 0, false},
    {"%Ff", "0x1p+", 0, nullptr, 0, false},
    {"%2Ff", "1e5", 0, nullptr, 0, false},
    {"%1Ff", "-1", 0, nullptr, 0, true},
    {"%2Ff", "0x1", 0, nullptr, 0, false},
    {"%1Ff", ".5", 0, nullptr, 0, true},
    {"%Ff", "", -1, nullptr, 0, true},
    {"%Ff", "  ", -1, nullptr, 0, true},
};

TEST_F(ScanFloat, FloatDirectivesReadDecimalAndHexadecimalText) {
  for (const auto &c : float_cases) {
    SCOPED_TRACE(std::string(c.fmt) + " on \"" + c.input + "\"");
    F f, want;
    __oxkf_set_si(f.get(), -99);
    int n = -1;
    const std::string fmt = std::string(c.fmt) + "%n";
    EXPECT_EQ(__oxk_sscanf(c.input, fmt.c_str(), f.get(), &n), c.result);
    if (c.result == 1) {
      ASSERT_EQ(__oxkf_set_str(want.get(), c.value, 10), 0);
      EXPECT_EQ(__oxkf_cmp(f.get(), want.get()), 0);
      EXPECT_EQ(n, c.consumed);
    } else {
      EXPECT_EQ(__oxkf_cmp_si(f.get(), -99), 0) << "a failed directive changed its record";
    }
    if (c.like_c) {
      double d = 0;
      int cn = -1;
      std::string cfmt = fmt;
      cfmt.replace(cfmt.find('F'), 1, "l");
      EXPECT_EQ(std::sscanf(c.input, cfmt.c_str(), &d, &cn), c.result);
      EXPECT_EQ(cn, c.result == 1 ? c.consumed : -1);
    }
  }
}

// Exponents up to the bit-count range scale exactly; beyond it (binary) or
// beyond 32 bits (decimal, which __oxkf_set_str rejects) the float is a
// matching failure that keeps the record, not a wrong value.
TEST_F(ScanFloat, ExponentBeyondItsRangeIsRejected) {
  F f, want;
  EXPECT_EQ(__oxk_sscanf("0x1p4294967295", "%Ff", f.get()), 1);
  __oxkf_set_ui(want.get(), 1);
  __oxkf_mul_2exp(want.get(), want.get(), 4294967295u);
  EXPECT_EQ(__oxkf_cmp(f.get(), want.get()), 0);
  EXPECT_EQ(__oxk_sscanf("-0x.8p-4294967295", "%Ff", f.get()), 1);
  __oxkf_set_si(want.get(), -1);
  __oxkf_div_2exp(want.get(), want.get(), 4294967295u);
  __oxkf_div_2exp(want.get(), want.get(), 1);
  EXPECT_EQ(__oxkf_cmp(f.get(), want.get()), 0);
  for (const char *text : {"0x1p4294967296", "0x1p-99999999999999999999", "1e99999999999", "1e-4294967296"}) {
    SCOPED_TRACE(text);
    __oxkf_set_si(f.get(), 3);
    int n = -1;
    EXPECT_EQ(__oxk_sscanf(text, "%Ff%n", f.get(), &n), 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(__oxkf_cmp_si(f.get(), 3), 0);
  }
}

// A rejected float ends the scan with the fields before it, on strings and
// streams alike, and the stream keeps what the float consumed.
TEST_F(ScanFloat, ShortExponentIsAMatchingFailure) {
  for (const char *text : {"1e", "1e+", "2.5E-"}) {
    SCOPED_TRACE(text);
    F a, b;
    __oxkf_set_si(b.get(), 4);
    const std::string input = std::string("7 ") + text + " 9";
    EXPECT_EQ(__oxk_sscanf(input.c_str(), "%Ff %Ff", a.get(), b.get()), 1);
    EXPECT_EQ(__oxkf_cmp_si(a.get(), 7), 0);
    EXPECT_EQ(__oxkf_cmp_si(b.get(), 4), 0);
    InputStream in(input);
    EXPECT_EQ(__oxk_fscanf(in.get(), "%Ff %Ff", a.get(), b.get()), 1);
    EXPECT_EQ(in.rest(), " 9");
  }
}

TEST_F(ScanFloat, StreamKeepsTheCharacterAfterTheFloat) {
  InputStream in("-1.25e1x 0x1p-1;");
  F a, b;
  EXPECT_EQ(__oxk_fscanf(in.get(), "%Ff%*c%Fa", a.get(), b.get()), 2);
  F want;
  ASSERT_EQ(__oxkf_set_str(want.get(), "-12.5", 10), 0);
  EXPECT_EQ(__oxkf_cmp(a.get(), want.get()), 0);
  ASSERT_EQ(__oxkf_set_str(want.get(), "0.5", 10), 0);
  EXPECT_EQ(__oxkf_cmp(b.get(), want.get()), 0);
  EXPECT_EQ(in.rest(), ";");
}

// %Fn stores the count into a float; %F mixes with the C runtime's %lf.
TEST_F(ScanFloat, CountAndMixedDirectives) {
  F f, count;
  double d = 0;
  EXPECT_EQ(__oxk_sscanf("2.5 0.25 ", "%lf %Ff %Fn", &d, f.get(), count.get()), 2);
  EXPECT_EQ(d, 2.5);
  F want;
  ASSERT_EQ(__oxkf_set_str(want.get(), "0.25", 10), 0);
  EXPECT_EQ(__oxkf_cmp(f.get(), want.get()), 0);
  EXPECT_EQ(__oxkf_cmp_si(count.get(), 9), 0);
}

// The locale's decimal point, in every installed locale of those named here
// whose point is not "." (one byte in de_DE, two in ps_AF): read whole, a
// width that ends inside it ends the number before it, and a point broken
// off part-way is a matching failure.
TEST_F(ScanFloat, LocaleDecimalPointIsRead) {
  int tried = 0;
  for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "ps_AF.UTF-8", "ps_AF.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name) == nullptr) continue;
    const std::string point = std::localeconv()->decimal_point;
    SCOPED_TRACE(std::string(name) + " point \"" + point + "\"");
    ++tried;
    F f, want;
    int n = -1;
    const std::string text = "2" + point + "5";
    EXPECT_EQ(__oxk_sscanf((text + ".").c_str(), "%Ff%n", f.get(), &n), 1);
    EXPECT_EQ(n, static_cast<int>(text.size()));
    ASSERT_EQ(__oxkf_set_str(want.get(), text.c_str(), 10), 0);
    EXPECT_EQ(__oxkf_cmp(f.get(), want.get()), 0);
    EXPECT_EQ(__oxk_sscanf(".5", "%Ff", f.get()), 0) << "\".\" read as the point";
    if (point.size() > 1) {
      EXPECT_EQ(__oxk_sscanf(text.c_str(), "%2Ff%n", f.get(), &n), 1);
      EXPECT_EQ(__oxkf_cmp_si(f.get(), 2), 0);
      EXPECT_EQ(n, 2);
      EXPECT_EQ(__oxk_sscanf(("2" + point.substr(0, 1) + "5").c_str(), "%Ff", f.get()), 0);
    }
  }
  std::setlocale(LC_NUMERIC, "C");
  if (tried == 0) GTEST_SKIP() << "no locale with another decimal point is installed";
}

}  // namespace
