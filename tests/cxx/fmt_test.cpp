// The fmt formatters, and std::format's where the library has <format>: one
// table of specs run through both, and the malformed specs they reject.
#include <gtest/gtest.h>

#include "cxx_support.hpp"
#include "oxken_fmt.hpp"

namespace {

using oxk::Integer;
using oxk::Rational;

// Each spec is a whole format string, braces included. Both the fmt test and the std::format test
// loop over these rows, so a new row has to be valid and give the same text in both libraries.
struct Case {
  const char *spec;
  Integer value;
  const char *want;
};

// 2^100 - 1 is too wide for a 64-bit word and prints in hex as 100 / 4 = 25 digits f.
const Integer big = (Integer(1) << 100) - 1;
const Case cases[] = {
    {"{}", -42, "-42"},
    {"{:d}", big, "1267650600228229401496703205375"},
    {"{:x}", big, "fffffffffffffffffffffffff"},
    {"{:#X}", -big, "-0XFFFFFFFFFFFFFFFFFFFFFFFFF"},
    {"{:#b}", 5, "0b101"},
    {"{:#B}", 0, "0B0"},
    {"{:#o}", 8, "010"},
    {"{:#o}", 0, "0"},
    {"{:#x}", 0, "0x0"},
    {"{:+}", 7, "+7"},
    {"{: }", 7, " 7"},
    {"{: }", -7, "-7"},
    {"{:8}", -42, "     -42"},
    {"{:<8}", -42, "-42     "},
    {"{:^8}", -42, "  -42   "},
    {"{:*^9}", -42, "***-42***"},
    {"{:08}", -42, "-0000042"},
    {"{:#010x}", 255, "0x000000ff"},
    {"{:*>+#8x}", 255, "***+0xff"},
    {"{:2}", 12345, "12345"},
};

TEST(CxxFormat, FmtSpecsForIntegers) {
  for (const Case &c : cases) EXPECT_EQ(fmt::format(fmt::runtime(c.spec), c.value), c.want) << c.spec;
}

TEST(CxxFormat, FmtSpecsForRationals) {
  EXPECT_EQ(fmt::format("{}", Rational(-6, 4)), "-3/2");
  // 255/16 shows that the prefix goes on the numerator alone, while 16 still prints in hex as 10.
  EXPECT_EQ(fmt::format("{:#x}", Rational(255, 16)), "0xff/10");
  EXPECT_EQ(fmt::format("{:>6}", Rational(3)), "     3");
  // The width covers the whole text: "-1/3" has four characters, so two zeros go in after the
  // sign.
  EXPECT_EQ(fmt::format("{:06}", Rational(-1, 3)), "-001/3");
}

TEST(CxxFormat, MalformedSpecsThrow) {
  // The long width is too large for a 32-bit int, so it has to be rejected rather than wrap.
  for (const char *spec : {"{:q}", "{:.3}", "{:xx}", "{:99999999999}", "{:#.}"})
    EXPECT_THROW((void)fmt::format(fmt::runtime(spec), Integer(1)), fmt::format_error) << spec;
}

#if defined(__cpp_lib_format)
TEST(CxxFormat, StdFormatSpecsMatchFmt) {
  for (const Case &c : cases) EXPECT_EQ(std::vformat(c.spec, std::make_format_args(c.value)), c.want) << c.spec;
  EXPECT_EQ(std::format("{:#x}", Rational(255, 16)), "0xff/10");
  EXPECT_THROW((void)std::vformat("{:q}", std::make_format_args(big)), std::format_error);
}
#endif

}  // namespace
