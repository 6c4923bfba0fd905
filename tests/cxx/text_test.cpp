// Text of the C++ layer: to_string in every base, from_chars and the parse
// functions (partial reads, prefixes, errors), the constructors from text,
// the literals, output streams under their flags, input streams with their
// failbit and eofbit, and hashing.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <unordered_set>

#include "cxx_support.hpp"

namespace {

using namespace oxk::literals;
using oxk::Integer;
using oxk::Rational;
using ref::CountedTest;

// Sends numbers to text and back and compares them with fixed strings or with values built by
// arithmetic. The readers report failure differently: from_chars through an error code and a stop
// pointer, the parse functions through an empty optional, constructors and literals by throwing,
// and streams through their state bits. Larger tests are tables run by one loop, in which a null
// value marks input that must be refused. The hash test closes by tying equal values to equal
// hashes.
class CxxText : public CountedTest {};

TEST_F(CxxText, ToStringInEveryBase) {
  // The magnitude is 2^70 - 1, seventy one bits, so in hex it is a 3 for the top two bits and then
  // seventeen f digits.
  const Integer v = -(Integer(1) << 70) + 1;
  EXPECT_EQ(v.to_string(), "-1180591620717411303423");
  EXPECT_EQ(v.to_string(16), "-3fffffffffffffffff");
  EXPECT_EQ(to_string(Integer(35), 36), "z");
  // Base 36 spells 35 as z. Base 62 gives 10 to 35 to the capitals and 36 to 61 to the small
  // letters, so z is 61 and a is 36.
  EXPECT_EQ(to_string(Integer(61), 62), "z");
  EXPECT_EQ(to_string(Integer(36), 62), "a");
  EXPECT_EQ(Integer().to_string(2), "0");
  EXPECT_EQ(Rational(-10, 4).to_string(), "-5/2");
  EXPECT_EQ(Rational(255).to_string(16), "ff");
  // 1 and 63 lie just outside the accepted bases 2 to 62.
  EXPECT_THROW((void)v.to_string(1), std::invalid_argument);
  EXPECT_THROW((void)v.to_string(63), std::invalid_argument);
  EXPECT_THROW((void)Rational().to_string(-16), std::invalid_argument);
}

TEST_F(CxxText, FromCharsReadsTheLongestNumberAndReportsWhereItStopped) {
  struct Case {
    std::string_view text;
    int base;
    const char *value;  // null: invalid_argument
    size_t consumed;
  };
  // Base 0 takes the base from the prefix: 0b102 reads binary 10 and stops at the 2, after four
  // characters. 0x with no hex digit behind it falls back to the lone 0, one character. Zz in base
  // 62 is 35 * 62 + 61 = 2231. The slash after the long number is the character just below 0 in
  // ASCII, so it tests the lower edge of the digit range.
  const Case cases[] = {
      {"123abc", 10, "123", 3},      {"-0x1F", 0, "-31", 5},          {"0b102", 0, "2", 4},
      {"0777", 0, "511", 4},         {"0x", 0, "0", 1},               {"-", 10, nullptr, 0},
      {"+5", 10, nullptr, 0},        {" 5", 10, nullptr, 0},          {"zz", 36, "1295", 2},
      {"Zz", 62, "2231", 2},         {"fF", 16, "255", 2},            {"12", 1, nullptr, 0},
      {"99", 8, nullptr, 0},         {"-0", 10, "0", 2},              {"", 10, nullptr, 0},
      {"340282366920938463463374607431768211456/", 10, "340282366920938463463374607431768211456", 39},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in base " + std::to_string(c.base));
    // None of the cases yields 42, so a write to z on failure would show.
    Integer z = 42;
    auto [ptr, ec] = from_chars(c.text.data(), c.text.data() + c.text.size(), z, c.base);
    if (!c.value) {
      EXPECT_EQ(ec, std::errc::invalid_argument);
      // A failed read reports the start of the text, even for a lone minus sign.
      EXPECT_EQ(ptr, c.text.data());
      EXPECT_EQ(z, 42);
      continue;
    }
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(static_cast<size_t>(ptr - c.text.data()), c.consumed);
    EXPECT_EQ(z.to_string(), c.value);
    // The same text parses as a whole only if from_chars used it up: 0777 does, 0b102 does not.
    EXPECT_EQ(oxk::parse_integer(c.text, c.base).has_value(), c.consumed == c.text.size());
  }
}

TEST_F(CxxText, TextConstructorsAndLiterals) {
  // Splits the thirty digits into 18 and 12, so that both parts fit a built-in integer.
  EXPECT_EQ(Integer("-123456789012345678901234567890"), -(Integer(123456789012345678) * 1000000000000 + 901234567890));
  EXPECT_EQ(Integer("ff", 16), 255);
  EXPECT_EQ(Integer("0x10", 0), 16);
  for (std::string_view bad : {"", "12 3", "1_000", "0x10", "--1", "1e5"})
    EXPECT_THROW(Integer{bad}, std::invalid_argument) << bad;
  EXPECT_FALSE(oxk::parse_integer("12", 2).has_value());
  EXPECT_EQ(*oxk::parse_integer("-101", 2), -5);

  EXPECT_EQ(123456789012345678901234567890_z, Integer("123456789012345678901234567890"));
  // Twenty hex digits make 80 one bits. The quotes are digit separators of the language and must
  // not count as digits.
  EXPECT_EQ(0xFFFF'FFFF'FFFF'FFFF'FFFF_z, (Integer(1) << 80) - 1);
  EXPECT_EQ(0b1010_z, 10);
  EXPECT_EQ(0777_z, 511);
  EXPECT_EQ(0_z, 0);
  // The minus is the unary operator applied to 5_z, not part of the literal.
  EXPECT_EQ(-5_z, -5);
  EXPECT_THROW(1.5_z, std::invalid_argument);

  EXPECT_EQ(Rational("-6/4"), Rational(-3, 2));
  // With base 0 each side picks its own base: 0x10 is 16 and 0b11 is 3.
  EXPECT_EQ(Rational("0x10/0b11", 0), Rational(16, 3));
  EXPECT_EQ(Rational("7"), 7);
  for (std::string_view bad : {"1/0", "1/-2", "1/", "/2", "1//2", "a"})
    EXPECT_THROW(Rational{bad}, std::invalid_argument) << bad;
  Rational q;
  // Reading stops at the second slash, three characters in, and leaves a complete 3/4.
  std::string_view partial = "3/4/5";
  auto [ptr, ec] = from_chars(partial.data(), partial.data() + partial.size(), q);
  EXPECT_EQ(ec, std::errc());
  EXPECT_EQ(ptr - partial.data(), 3);
  EXPECT_EQ(q, Rational(3, 4));
  EXPECT_EQ(*oxk::parse_rational("-10/4"), Rational(-5, 2));
  EXPECT_FALSE(oxk::parse_rational("1/0").has_value());
}

TEST_F(CxxText, OutputStreamsHonourTheirFlags) {
  using F = std::ios_base;
  struct Case {
    F::fmtflags flags;
    int width;
    char fill;
    Integer value;
    const char *want;
  };
  const Integer big = Integer(0xABCDEF) << 64;
  // Negative values print as a sign and a magnitude in hex too, so -255 is -ff. Zero gets no base
  // prefix. Internal fill goes between the sign or prefix and the digits: -42 in width 6 is a
  // minus, three zeros and 42.
  const Case cases[] = {
      {F::dec, 0, ' ', -255, "-255"},
      {F::hex, 0, ' ', -255, "-ff"},
      {F::hex | F::showbase, 0, ' ', 255, "0xff"},
      {F::hex | F::showbase | F::uppercase, 0, ' ', big, "0XABCDEF0000000000000000"},
      {F::oct | F::showbase, 0, ' ', 8, "010"},
      {F::oct | F::showbase, 0, ' ', 0, "0"},
      {F::hex | F::showbase, 0, ' ', 0, "0"},
      {F::dec | F::showpos, 0, ' ', 7, "+7"},
      {F::dec | F::showpos, 0, ' ', 0, "+0"},
      {F::dec, 6, '*', -42, "***-42"},
      {F::dec | F::left, 6, '*', -42, "-42***"},
      {F::dec | F::internal, 6, '0', -42, "-00042"},
      {F::hex | F::showbase | F::internal, 8, '0', 255, "0x0000ff"},
      {F::dec, 2, '*', 12345, "12345"},
  };
  for (const Case &c : cases) {
    std::ostringstream os;
    os.flags(c.flags);
    os.width(c.width);
    os.fill(c.fill);
    // The bar also shows that the width was reset, since a leftover width would pad it.
    os << c.value << '|';
    EXPECT_EQ(os.str(), std::string(c.want) + "|") << c.want;
  }
  std::ostringstream os;
  // The fraction is padded as one field: -0xff/10 has eight characters, so two blanks follow. The
  // prefix appears on the numerator alone.
  os << std::hex << std::showbase << std::setw(10) << std::left << Rational(-255, 16) << '|';
  EXPECT_EQ(os.str(), "-0xff/10  |");
}

TEST_F(CxxText, InputStreamsReadNumbersAndFailOnOthers) {
  using F = std::ios_base;
  struct Case {
    std::string input;
    F::fmtflags base;
    const char *value;  // null: failbit
    std::string rest;
  };
  // With no base flag a leading 0 selects octal, so 089 gives 0 and leaves 89. In octal, 0129
  // reads 012, which is 10, and leaves the 9. A sign is consumed before the failure, so -x leaves
  // just x.
  const Case cases[] = {
      {"  -123 tail", F::dec, "-123", " tail"},
      {"+77", F::dec, "77", ""},
      {"0x1f,", F::hex, "31", ","},
      {"1f", F::hex, "31", ""},
      {"0x1f", F::fmtflags(0), "31", ""},
      {"017", F::fmtflags(0), "15", ""},
      {"089", F::fmtflags(0), "0", "89"},
      {"0129", F::oct, "10", "9"},
      {"abc", F::dec, nullptr, "abc"},
      {"-x", F::dec, nullptr, "x"},
      {"", F::dec, nullptr, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream is(c.input);
    // The mask clears the default dec flag first, without which the cases with no base flag would
    // read decimal.
    is.setf(c.base, F::basefield);
    Integer z = 5;
    is >> z;
    if (c.value) {
      EXPECT_FALSE(is.fail());
      EXPECT_EQ(z.to_string(), c.value);
      // eofbit is set only when reading ran into the end: +77 does, while the -123 case stops at
      // the blank.
      EXPECT_EQ(is.eof(), c.rest.empty());
    } else {
      // As for built-in integers: 0 after a failed read, unchanged when
      // there was nothing to read.
      EXPECT_TRUE(is.fail());
      EXPECT_EQ(z, c.input.empty() ? 5 : 0);
    }
    // getline extracts nothing from a stream that is not good, so the state is cleared first. The
    // null delimiter then fetches all that is left, blanks included.
    is.clear();
    std::string rest;
    std::getline(is, rest, '\0');
    EXPECT_EQ(rest, c.rest);
  }
  // std::hex stays in force after the second number, so the third is 16/6, or 8/3. The zero
  // denominator of the last one must set failbit.
  std::istringstream is("10/4 -7 0x10/0x6 3/0");
  Rational a, b, c, d;
  is >> a >> b >> std::hex >> c;
  EXPECT_FALSE(is.fail());
  EXPECT_EQ(a, Rational(5, 2));
  EXPECT_EQ(b, -7);
  EXPECT_EQ(c, Rational(8, 3));
  is >> d;
  EXPECT_TRUE(is.fail());
  std::istringstream signed_den("6/-4");
  signed_den >> d;
  EXPECT_TRUE(signed_den.fail());
}

TEST_F(CxxText, HashesAgreeWithEquality) {
  std::hash<Integer> hz;
  std::hash<Rational> hq;
  // Both are 2^100, but one passes through a larger number first, so the hash may depend on the
  // value alone.
  EXPECT_EQ(hz(Integer(1) << 100), hz((Integer(1) << 101) >> 1));
  EXPECT_NE(hz(Integer(5)), hz(Integer(-5)));
  EXPECT_EQ(hz(Integer()), hz(Integer(7) - 7));
  EXPECT_EQ(hq(Rational(6, 4)), hq(Rational(3, 2)));
  EXPECT_EQ(hq(Rational(12345)), hz(Integer(12345)));
  std::unordered_set<Integer> seen;
  // i runs from -50 to 49. The squares of -50 to 0 are 51 distinct values, and those of 1 to 49
  // repeat them.
  for (int i = -50; i < 50; ++i) seen.insert(Integer(i) * i);
  EXPECT_EQ(seen.size(), 51u);
}

}  // namespace
