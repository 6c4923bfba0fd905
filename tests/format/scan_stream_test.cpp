// The scanf family on C streams: what each scan consumes and where it
// leaves the stream for the next reader (the character that ended a number
// pushed back, nothing more), checked with the rest of the stream, ftell
// and fgetc; numbers far longer than a line read from a file; the standard
// input through __oxk_scanf.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "integer/integer_support.hpp"
#include "rational/rational_support.hpp"
#include "support/input_stream.hpp"

namespace {

using itest::Z;
using qtest::Q;
using ref::CountedTest;
using ref::InputStream;

class ScanStream : public CountedTest {};

struct StreamCase {
  const char *fmt;  // integer targets, and at most one int
  const char *input;
  int result;
  const char *rest;  // what the stream holds after the scan
};

const StreamCase stream_cases[] = {
    {"%Zd", "-123abc", 1, "abc"},
    {"%3Zd", "12345", 1, "45"},
    {"%Zx", "0x1F", 1, "x1F"},
    {"%Zi", "0xg", 0, "g"},
    {"%Zd", "-", 0, ""},
    {"%Zd", "- 1", 0, " 1"},
    {"%Zd", "  \n", -1, ""},
    {"a%Zd", "b1", 0, "b1"},
    {"%Zd,", "5;", 1, ";"},
    {"%d%Zd", "7 8 rest", 2, " rest"},
    {"%Zd%d", "7 8 rest", 2, " rest"},
    {"%Zd %*s %Zd", "1 skip 2.", 2, "."},
    {"%*Zd", "99z", 0, "z"},
    {"%Zd %%", "5  %x", 1, "x"},
};

TEST_F(ScanStream, ScanLeavesTheStreamAfterWhatItConsumed) {
  for (const auto &c : stream_cases) {
    SCOPED_TRACE(std::string(c.fmt) + " on \"" + c.input + "\"");
    InputStream in(c.input);
    Z a, b;
    int i = 0;
    const std::string fmt = c.fmt;
    const auto machine = fmt.find("%d");
    const int r = machine == std::string::npos ? __oxk_fscanf(in.get(), c.fmt, a.get(), b.get())
                  : machine == 0               ? __oxk_fscanf(in.get(), c.fmt, &i, a.get())
                                               : __oxk_fscanf(in.get(), c.fmt, a.get(), &i);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(in.rest(), c.rest);
  }
}

TEST_F(ScanStream, RationalMismatchKeepsWhatItConsumed) {
  InputStream in("3/x");
  Q q;
  EXPECT_EQ(__oxk_fscanf(in.get(), "%Qd", q.get()), 0);
  EXPECT_EQ(in.rest(), "x");
}

// A file on disk: the position after the scan by ftell, the next character
// by fgetc, and a number of many lines' length read whole.
TEST_F(ScanStream, FilePositionAfterScanIsTheNextCharacter) {
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string digits(100000, '9');
  std::fprintf(f, "12 34 x\n%s;", digits.c_str());
  std::rewind(f);
  Z a, big, want;
  int i = 0;
  EXPECT_EQ(__oxk_fscanf(f, "%Zd %d", a.get(), &i), 2);
  EXPECT_EQ(std::ftell(f), 5);
  EXPECT_EQ(std::fgetc(f), ' ');
  EXPECT_EQ(__oxk_fscanf(f, " x %Zd", big.get()), 1);
  EXPECT_EQ(std::fgetc(f), ';');
  EXPECT_EQ(std::fgetc(f), EOF);
  ASSERT_EQ(__oxkz_set_str(want.get(), digits.c_str(), 10), 0);
  EXPECT_EQ(__oxkz_cmp(big.get(), want.get()), 0);
  EXPECT_EQ(__oxk_fscanf(f, "%Zd", a.get()), -1);
  std::fclose(f);
}

int vscan(FILE *f, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vfscanf(f, fmt, ap);
  va_end(ap);
  return r;
}

TEST_F(ScanStream, ArgumentListFormReadsTheStream) {
  InputStream in("-5/3 9");
  Q q;
  int i = 0;
  EXPECT_EQ(vscan(in.get(), "%Qd%d", q.get(), &i), 2);
  EXPECT_EQ(__oxkq_cmp_si(q.get(), -5, 3), 0);
  EXPECT_EQ(i, 9);
}

// __oxk_scanf and __oxk_vscanf read the standard input, here a file put in
// its place.
int vscan_stdin(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vscanf(fmt, ap);
  va_end(ap);
  return r;
}

TEST_F(ScanStream, StandardInputIsReadByScanf) {
  const std::string path = testing::TempDir() + "oxken_scanf_stdin.txt";
  FILE *f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("0x20 7 tail", f);
  std::fclose(f);
  ASSERT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
  Z z;
  int i = 0;
  EXPECT_EQ(__oxk_scanf("%Zi", z.get()), 1);
  EXPECT_EQ(__oxkz_cmp_si(z.get(), 32), 0);
  EXPECT_EQ(vscan_stdin("%d", &i), 1);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(InputStream::rest_of(stdin), " tail");
  std::remove(path.c_str());
}

}  // namespace
