// The library's number directives of the scanf family on strings: integers
// and rationals in every base and prefix form, signs, widths that cut a
// number, texts that stop short of a number, and numbers far longer than a
// line. Values are checked against set_str of the text the directive should
// have taken, characters consumed against the C runtime's sscanf reading the
// same text as a machine integer wherever the two grammars agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "integer/integer_support.hpp"
#include "rational/rational_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::Z;
using qtest::Q;
using ref::CountedTest;

class ScanNumber : public CountedTest {};

// The format with the machine length modifier in place of the library's.
std::string machine_format(std::string fmt, const char *modifier) {
  const auto at = fmt.find_first_of("ZQ");
  return fmt.replace(at, 1, modifier);
}

struct IntegerCase {
  const char *fmt;
  const char *input;
  int result;         // of the scan with "%n" appended
  const char *value;  // decimal text of the value read, when result is 1
  int consumed;       // characters the directive took, when result is 1
  bool like_c;        // the C runtime's %lld family reads the same
};

const IntegerCase integer_cases[] = {
    {"%Zd", "-123abc", 1, "-123", 4, true},
    {"%Zd", "  +42 ", 1, "42", 5, true},
    {"%Zd", "\t\n 0777", 1, "777", 7, true},
    {"%Zd", "00000000000000000000000000000000000000009", 1, "9", 41, true},
    {"%Zu", "4294967296", 1, "4294967296", 10, true},
    {"%Zi", "0x1F", 1, "31", 4, true},
    {"%Zi", "0X1fz", 1, "31", 4, true},
    {"%Zi", "017", 1, "15", 3, true},
    {"%Zi", "-0x10", 1, "-16", 5, true},
    {"%Zi", "+017", 1, "15", 4, true},
    {"%Zi", "09", 1, "0", 1, true},
    {"%Zi", "0", 1, "0", 1, true},
    {"%Zi", "123", 1, "123", 3, true},
    {"%Zx", "fF", 1, "255", 2, true},
    {"%ZX", "-aBg", 1, "-171", 3, true},
    {"%Zo", "778", 1, "63", 2, true},
    {"%Zo", "-17", 1, "-15", 3, true},
    // An explicit base takes no prefix: the x ends the number.
    {"%Zx", "0x1F", 1, "0", 1, false},
    {"%Zd", "0x1F", 1, "0", 1, true},
    // Widths count every character taken, a "+" included.
    {"%3Zd", "12345", 1, "123", 3, true},
    {"%2Zd", "-12", 1, "-1", 2, true},
    {"%2Zd", "+12", 1, "1", 2, true},
    {"%1Zi", "0x1F", 1, "0", 1, true},
    {"%3Zi", "0x1F", 1, "1", 3, true},
    {"%4Zx", "abcdef", 1, "43981", 4, true},
    {"%99999999999999999999Zd", "12", 1, "12", 2, false},
    // The C runtime's own conversions, integer like the library's.
    {"%Ze", "12e3", 1, "12", 2, false},
    // Texts that stop short of a number: matching failures.
    {"%Zd", "-", 0, nullptr, 0, true},
    {"%Zd", "- 5", 0, nullptr, 0, true},
    {"%Zd", "abc", 0, nullptr, 0, true},
    {"%Zd", "+x", 0, nullptr, 0, true},
    {"%1Zd", "-5", 0, nullptr, 0, true},
    {"%2Zi", "0x1F", 0, nullptr, 0, false},
    {"%Zi", "0xg", 0, nullptr, 0, false},
    {"%Zi", "0x", 0, nullptr, 0, false},
    {"%Zo", "8", 0, nullptr, 0, true},
    // The end of input before the number.
    {"%Zd", "", -1, nullptr, 0, true},
    {"%Zd", " \n\t", -1, nullptr, 0, true},
};

TEST_F(ScanNumber, IntegerDirectivesReadTheirTextInEveryBase) {
  for (const auto &c : integer_cases) {
    SCOPED_TRACE(std::string(c.fmt) + " on \"" + c.input + "\"");
    Z z, want;
    __oxkz_set_si(z.get(), -99);
    int n = -1;
    const std::string fmt = std::string(c.fmt) + "%n";
    EXPECT_EQ(__oxk_sscanf(c.input, fmt.c_str(), z.get(), &n), c.result);
    if (c.result == 1) {
      ASSERT_EQ(__oxkz_set_str(want.get(), c.value, 10), 0);
      EXPECT_EQ(__oxkz_cmp(z.get(), want.get()), 0) << itest::text(z.get(), 10);
      EXPECT_EQ(n, c.consumed);
    } else {
      EXPECT_EQ(__oxkz_cmp_si(z.get(), -99), 0) << "a failed directive changed its record";
    }
    if (c.like_c) {
      long long v = -99;
      int cn = -1;
      EXPECT_EQ(std::sscanf(c.input, machine_format(fmt, "ll").c_str(), &v, &cn), c.result);
      EXPECT_EQ(cn, c.result == 1 ? c.consumed : -1);
      if (c.result == 1) EXPECT_EQ(itest::text(z.get(), 10), std::to_string(v));
    }
  }
}

struct RationalCase {
  const char *fmt;
  const char *input;
  int result;
  const char *text;  // what __oxkq_set_str reads to the same value, in the directive's base
  int base;
  int consumed;
};

const RationalCase rational_cases[] = {
    {"%Qd", "3/4", 1, "3/4", 10, 3},
    {"%Qd", "-6/4 ", 1, "-6/4", 10, 4},  // parts stored as given, as set_str does
    {"%Qd", " 5", 1, "5", 10, 2},
    {"%Qd", "5 /3", 1, "5", 10, 1},
    {"%Qd", "+7/+2", 1, "7/2", 10, 5},
    {"%Qd", "7/-2", 1, "7/-2", 10, 4},
    {"%Qi", "-0x10/0x3", 1, "-16/3", 10, 9},
    {"%Qi", "010/0X10", 1, "8/16", 10, 8},
    {"%Qi", "0x10/9", 1, "16/9", 10, 6},
    {"%Qx", "a/Fg", 1, "a/f", 16, 3},
    {"%Qo", "17/10", 1, "15/8", 10, 5},
    {"%Qx", "0x5/3", 1, "0", 16, 1},
    {"%4Qd", "12/345", 1, "12/3", 10, 4},
    {"%2Qd", "12/345", 1, "12", 10, 2},
    {"%3Qd", "12/345", 0, nullptr, 0, 0},
    {"%Qd", "3/", 0, nullptr, 0, 0},
    {"%Qd", "3/x", 0, nullptr, 0, 0},
    {"%Qd", "3/-", 0, nullptr, 0, 0},
    {"%Qd", "/3", 0, nullptr, 0, 0},
    {"%Qi", "1/0x", 0, nullptr, 0, 0},
    {"%Qd", "", -1, nullptr, 0, 0},
};

TEST_F(ScanNumber, RationalDirectivesReadEachPartWithItsOwnPrefix) {
  for (const auto &c : rational_cases) {
    SCOPED_TRACE(std::string(c.fmt) + " on \"" + c.input + "\"");
    Q q, want;
    __oxkq_set_si(q.get(), -5, 7);
    int n = -1;
    const std::string fmt = std::string(c.fmt) + "%n";
    EXPECT_EQ(__oxk_sscanf(c.input, fmt.c_str(), q.get(), &n), c.result);
    if (c.result == 1) {
      ASSERT_EQ(__oxkq_set_str(want.get(), c.text, c.base), 0);
      EXPECT_EQ(__oxkz_cmp(&q.get()->_xk_num, &want.get()->_xk_num), 0);
      EXPECT_EQ(__oxkz_cmp(&q.get()->_xk_den, &want.get()->_xk_den), 0);
      EXPECT_EQ(n, c.consumed);
    } else {
      EXPECT_EQ(__oxkq_cmp_si(q.get(), -5, 7), 0) << "a failed directive changed its record";
    }
  }
}

// A rejected number ends the scan with the fields assigned before it, and
// leaves its own record as it was.
TEST_F(ScanNumber, FailedNumberStopsTheScanWithTheCountSoFar) {
  struct Case {
    const char *fmt;
    const char *input;
    int result;
  } cases[] = {
      {"%Zd %Zd %Zd", "1 - 3", 1}, {"%Zd %Zi %Zd", "1 0x 3", 1}, {"%Zd %Qd %Zd", "1 3/ 4", 1},
      {"%Zd %Qd %Zd", "1 2/3/4", 2}, {"%Zd %Zd %Zd", "1 2", 2},    {"%Zd,%Zd %Zd", "1;2 3", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " on \"" + c.input + "\"");
    Z a, b;
    Q q;
    __oxkz_set_si(a.get(), -1);
    __oxkz_set_si(b.get(), -1);
    __oxkq_set_si(q.get(), -1, 1);
    const bool rational = std::string(c.fmt).find('Q') != std::string::npos;
    const int r = rational ? __oxk_sscanf(c.input, c.fmt, a.get(), q.get(), b.get())
                           : __oxk_sscanf(c.input, c.fmt, a.get(), b.get(), b.get());
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(__oxkz_cmp_si(a.get(), 1), 0);
    if (!rational && c.result == 1) EXPECT_EQ(__oxkz_cmp_si(b.get(), -1), 0);
    if (rational && c.result == 1) EXPECT_EQ(__oxkq_cmp_si(q.get(), -1, 1), 0);
  }
}

// Numbers of many thousand digits, in every base form, against set_str of
// the same digits; the text buffer grows many times on the way.
TEST_F(ScanNumber, NumbersFarLongerThanALineReadWhole) {
  ref::Operands gen(2811);
  struct Form {
    const char *fmt;
    const char *prefix;
    int base;
  } forms[] = {{"%Zd", "-", 10}, {"%Zi", "0x", 16}, {"%Zx", "", 16}, {"%Zo", "", 8}, {"%Zi", "0", 8}};
  for (const size_t digits : {511u, 512u, 513u, 1023u, 70000u}) {
    for (const auto &f : forms) {
      SCOPED_TRACE(std::string(f.fmt) + " of " + std::to_string(digits) + " digits");
      std::string text = f.prefix;
      for (size_t i = 0; i < digits; ++i) text.push_back("0123456789abcdef"[1 + gen.limb() % (f.base - 1)]);
      Z z, want;
      int n = -1;
      const std::string input = text + " tail";
      EXPECT_EQ(__oxk_sscanf(input.c_str(), (std::string(f.fmt) + "%n").c_str(), z.get(), &n), 1);
      EXPECT_EQ(n, static_cast<int>(text.size()));
      ASSERT_EQ(__oxkz_set_str(want.get(), text.c_str(), f.fmt[2] == 'i' ? 0 : f.base), 0);
      EXPECT_EQ(__oxkz_cmp(z.get(), want.get()), 0);
    }
  }
  std::string big = "-" + std::string(5000, '7') + "/" + std::string(3000, '3');
  Q q, want;
  EXPECT_EQ(__oxk_sscanf(big.c_str(), "%Qd", q.get()), 1);
  ASSERT_EQ(__oxkq_set_str(want.get(), big.c_str(), 10), 0);
  EXPECT_EQ(__oxkq_equal(q.get(), want.get()), 1);
}

// %n after library directives counts every character consumed, white space
// and signs included, into every type it can name.
TEST_F(ScanNumber, CountDirectiveStoresIntoLibraryRecords) {
  Z a, count;
  Q qcount;
  EXPECT_EQ(__oxk_sscanf("12345", "%Zd%Zn", a.get(), count.get()), 1);
  EXPECT_EQ(__oxkz_cmp_si(count.get(), 5), 0);
  EXPECT_EQ(__oxk_sscanf("  +7/3 x", "%Qd %Qn", qcount.get(), qcount.get()), 1);
  EXPECT_EQ(__oxkq_cmp_si(qcount.get(), 7, 1), 0);
  EXPECT_EQ(__oxk_sscanf("", "%Zn", count.get()), 0);
  EXPECT_EQ(__oxkz_cmp_si(count.get(), 0), 0);
  __oxkz_set_si(count.get(), -3);
  EXPECT_EQ(__oxk_sscanf("12", "%Zd%*Zn", a.get()), 1);
  EXPECT_EQ(__oxkz_cmp_si(count.get(), -3), 0) << "a suppressed %n stored";
}

}  // namespace
