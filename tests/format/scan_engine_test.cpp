// The scanf engine on strings: standard directives against the C runtime's
// sscanf on the same format and text, the argument list kept in step when
// standard and library directives mix, the return value (fields assigned, -1
// only when the input ends first), literals, "%%" and "%n" of every type.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "integer/integer_support.hpp"
#include "rational/rational_support.hpp"

namespace {

using itest::Z;
using qtest::Q;
using ref::CountedTest;

class ScanEngine : public CountedTest {};

// Four targets of any standard type; a format uses as many as it names.
struct Targets {
  alignas(16) unsigned char bytes[4][64];
  Targets() { std::memset(bytes, 0xa5, sizeof bytes); }
};

const char *const standard_formats[][2] = {
    {"%d", "  -12x"},
    {"%d%n", "+7 "},
    {"%5s", "hello world"},
    {"%s%n", "\n\tword rest"},
    {"%c%c", "ab"},
    {"%3c%n", "abcd"},
    {"%[a-c]%n", "abcd"},
    {"%[^,],%d", "left,5"},
    {"%[]a]%n", "]a]b"},
    {"%[^]a]%n", "xy]"},
    {"%lf %f", "1.5e3 -0.25"},
    {"%la%n", "0x1.8p1"},
    {"%LA%n", "0X1P-2"},
    {"%le%lg %n", "1e-3 .5"},
    {"%hhd %hd", "300 -40000"},
    {"%lld %llu", "-9223372036854775807 18446744073709551615"},
    {"%jd %zu %td", "-5 6 7"},
    {"%ld%n", "-2147483649"},
    {"%x %X %o", "0x1F ff 017"},
    {"%i %i %i", "0x1F 017 -9"},
    {"%p%n", "0x10"},
    {"%*d %d", "5 6"},
    {"%*s %n", "skip me"},
    {"%2d%3d%n", "1234567"},
    {"%d,%d", "5 ,6"},
    {"%d %% %d", "5 % 6"},
    {"%%%d%n", "  %9"},
    {"x%d", "y5"},
    {"%d", "x"},
    {"%d", ""},
    {"%d %d", "5"},
    {"%*d %d", "5"},
    {"%c", ""},
    {" %n", "   "},
    {"%n", ""},
    {"%hhn%hn%ln", ""},
};

int c_scan(const char *input, const char *fmt, Targets &t) {
  return std::sscanf(input, fmt, t.bytes[0], t.bytes[1], t.bytes[2], t.bytes[3]);
}
int oxk_scan(const char *input, const char *fmt, Targets &t) {
  return __oxk_sscanf(input, fmt, t.bytes[0], t.bytes[1], t.bytes[2], t.bytes[3]);
}

TEST_F(ScanEngine, StandardDirectivesReadAsTheCRuntimeDoes) {
  for (const auto &row : standard_formats) {
    SCOPED_TRACE(std::string(row[0]) + " on \"" + row[1] + "\"");
    Targets want, got;
    EXPECT_EQ(oxk_scan(row[1], row[0], got), c_scan(row[1], row[0], want));
    EXPECT_EQ(std::memcmp(got.bytes, want.bytes, sizeof got.bytes), 0);
  }
}

// The engine's %n stores the full width of every type it names, and counts
// the characters that library directives took.
TEST_F(ScanEngine, CountDirectiveFillsEveryTargetType) {
  Z z;
  signed char hh = 0;
  short h = 0;
  int i = 0;
  long l = -1;
  long long ll = -1, L = -1, q = -1;
  intmax_t j = -1;
  ptrdiff_t t = -1;
  ptrdiff_t zz = -1;
  EXPECT_EQ(__oxk_sscanf(" -0x12 +", "%Zi%hhn%hn%n%ln%lln%Ln%qn%jn%tn%zn", z.get(), &hh, &h, &i, &l, &ll, &L, &q,
                         &j, &t, &zz),
            1);
  EXPECT_EQ(hh, 6);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(i, 6);
  EXPECT_EQ(l, 6);
  EXPECT_EQ(ll, 6);
  EXPECT_EQ(L, 6);
  EXPECT_EQ(q, 6);
  EXPECT_EQ(j, 6);
  EXPECT_EQ(t, 6);
  EXPECT_EQ(zz, 6);
  EXPECT_EQ(__oxkz_cmp_si(z.get(), -18), 0);
}

// Standard and library directives take their pointers in the order of the
// format, whatever reads them.
TEST_F(ScanEngine, MixedDirectivesKeepTheArgumentsInStep) {
  Z a, b;
  Q q;
  int i = 0, n = 0;
  double d = 0;
  char word[8] = {};
  EXPECT_EQ(__oxk_sscanf("7 8", "%d %Zd", &i, a.get()), 2);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(__oxkz_cmp_si(a.get(), 8), 0);

  EXPECT_EQ(__oxk_sscanf("-3 0x1.8p1 word 4/6 ; 99 e", "%Zd %la %7s %Qd ;%*d %n%Zx", a.get(), &d, word, q.get(),
                         &n, b.get()),
            5);
  EXPECT_EQ(__oxkz_cmp_si(a.get(), -3), 0);
  EXPECT_EQ(d, 3.0);
  EXPECT_STREQ(word, "word");
  EXPECT_EQ(__oxkz_cmp_si(&q.get()->_xk_num, 4), 0);
  EXPECT_EQ(__oxkz_cmp_si(&q.get()->_xk_den, 6), 0);
  EXPECT_EQ(n, 25);
  EXPECT_EQ(__oxkz_cmp_si(b.get(), 0xe), 0);

  EXPECT_EQ(__oxk_sscanf("5 6 7", "%*Zd %d %*d", &i), 1);
  EXPECT_EQ(i, 6);
}

struct ResultCase {
  const char *fmt;
  const char *input;
  int result;
};

// -1 only when the input ends before the first assignment; a mismatch
// returns the count so far.
const ResultCase result_cases[] = {
    {"%Zd", "", -1},         {"%Zd", "   ", -1},       {" %Zd", "", -1},         {"x%Zd", "", -1},
    {"x%Zd", "y5", 0},       {"%Zd", "y", 0},          {"%Zd %Zd", "5", 1},      {"%*Zd %Zd", "5", -1},
    {"%*Zd", "5", 0},        {"%*Zd %Zd", "5 6", 1},   {"%Zd%%", "5%", 1},       {"%Zd %%", "5", 1},
    {"%%%Zd", " %5", 1},     {"%Zd,%Zd", "1,", 1},
    {"%Zd%y%Zd", "1 2", 2},  {"%Zd%", "1", 1},         {"%Zd%[ab", "1a", 1},     {"", "", 0},
    {"%Zn", "", 0},          {"%Zd ", "1", 1},
};

TEST_F(ScanEngine, ResultCountsAssignedFieldsOrEndOfInput) {
  for (const auto &c : result_cases) {
    SCOPED_TRACE(std::string(c.fmt) + " on \"" + c.input + "\"");
    Z a, b;
    EXPECT_EQ(__oxk_sscanf(c.input, c.fmt, a.get(), b.get()), c.result);
  }
}

// The v form reads from the caller's argument list as the plain one does.
int vscan(const char *s, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vsscanf(s, fmt, ap);
  va_end(ap);
  return r;
}

TEST_F(ScanEngine, ArgumentListFormTakesTheSameArguments) {
  Z z;
  int i = 0;
  EXPECT_EQ(vscan("12 -34", "%d%Zd", &i, z.get()), 2);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(__oxkz_cmp_si(z.get(), -34), 0);
}

// The engine over a caller's table: the string table driven through
// __oxk_doscan leaves its cursor after what was consumed.
int doscan(const char **cursor, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_doscan(&__oxk_sscanf_funs, cursor, fmt, ap);
  va_end(ap);
  return r;
}

TEST_F(ScanEngine, StringTableCursorStopsAfterTheConsumedText) {
  Z z;
  int i = 0;
  const char *text = "12 -34abc";
  const char *cursor = text;
  EXPECT_EQ(doscan(&cursor, "%d%Zd", &i, z.get()), 2);
  EXPECT_STREQ(cursor, "abc");
  cursor = text;
  EXPECT_EQ(doscan(&cursor, "%3Zd", z.get()), 1);
  EXPECT_STREQ(cursor, " -34abc");
}

}  // namespace
