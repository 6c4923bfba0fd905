// Integers to and from text: every base in both directions against an
// independent positional-notation oracle, prefixes and embedded white space,
// exact sizes of returned strings, malformed texts that leave the record as
// it was, the stream reader's and writer's counts and failures, and the
// digit-count estimate as an upper bound at every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cutoffs.hpp"
#include "integer/text.hpp"
#include "integer_support.hpp"
#include "support/input_stream.hpp"
#include "support/operands.hpp"

namespace {

using itest::from_word;
using itest::make_signed;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::CountedTest;
using ref::CountingAllocator;
using ref::Limbs;

// ---- The oracle: positional notation by repeated division and Horner's rule.

const char LOWER36[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const char UPPER36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char ALPHA62[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The largest power b^k below 2^32, and k.
struct Chunk {
  uint64_t power;
  int digits;
};
Chunk chunk_of(int b) {
  Chunk c{1, 0};
  while (c.power * b < (uint64_t{1} << 32)) {
    c.power *= b;
    ++c.digits;
  }
  return c;
}

// Divides m by d in place (d < 2^32) and returns the remainder.
uint64_t divide_in_place(Limbs &m, uint64_t d) {
  uint64_t r = 0;
  for (size_t i = m.size(); i-- > 0;) {
    uint64_t cur = (r << 32) | m[i];
    m[i] = static_cast<xk_limb_t>(cur / d);
    r = cur % d;
  }
  m = ref::normalised(std::move(m));
  return r;
}

// The text of v in an output base as a reader of positional notation writes
// it: the magnitude's digits by repeated division, most significant first.
std::string oracle_text(const Signed &v, int base) {
  const int b = base == 0 ? 10 : std::abs(base);
  const char *alphabet = base < 0 ? UPPER36 : b <= 36 ? LOWER36 : ALPHA62;
  if (v.mag.empty()) return "0";
  const Chunk c = chunk_of(b);
  Limbs m = v.mag;
  std::string s;
  while (!m.empty()) {
    uint64_t r = divide_in_place(m, c.power);
    for (int i = 0; i < c.digits && (r != 0 || !m.empty()); ++i) {
      s.push_back(alphabet[r % b]);
      r /= b;
    }
  }
  if (v.negative) s.push_back('-');
  std::reverse(s.begin(), s.end());
  return s;
}

// The value of a string of digit values in base b.
Limbs oracle_value(const std::vector<int> &digits, int b) {
  Limbs m;
  for (int d : digits) {
    m.push_back(0);
    xk_limb_t cy = ref::mul_1(m.data(), m.data(), static_cast<xk_size_t>(m.size()), static_cast<xk_limb_t>(b),
                              static_cast<xk_limb_t>(d));
    if (cy != 0) m.push_back(cy);
    m = ref::normalised(std::move(m));
  }
  return m;
}

// The digit value of an input character, as a reader of the alphabets sees
// it: case-insensitive up to base 36, the 62-character alphabet above.
int oracle_digit(char ch, int b) {
  const char *p;
  if (b <= 36) {
    if ((p = std::strchr(LOWER36, ch)) != nullptr && ch != '\0') return static_cast<int>(p - LOWER36);
    if ((p = std::strchr(UPPER36, ch)) != nullptr && ch != '\0') return static_cast<int>(p - UPPER36);
    return -1;
  }
  if ((p = std::strchr(ALPHA62, ch)) != nullptr && ch != '\0') return static_cast<int>(p - ALPHA62);
  return -1;
}

// The text of a value in every output base the oracle knows.
std::vector<int> output_bases() {
  std::vector<int> bases{0};
  for (int b = 2; b <= 62; ++b) bases.push_back(b);
  for (int b = -36; b <= -2; ++b) bases.push_back(b);
  return bases;
}

// A string handed back by get_str, checked for its exact block size and
// freed through the hook with it.
std::string take_string(char *s) {
  EXPECT_NE(s, nullptr);
  if (s == nullptr) return "(null)";
  std::string out(s);
  EXPECT_EQ(CountingAllocator::size_of(s), out.size() + 1) << out;
  (*__oxk_free_func)(s, out.size() + 1);
  return out;
}

std::string get_str(const Signed &v, int base) {
  Z z(v);
  return take_string(__oxkz_get_str(nullptr, base, z.get()));
}

// Everything that makes up a record, for "exactly as it was".
struct Snapshot {
  int alloc;
  int size;
  const xk_limb_t *d;
  Limbs limbs;
  explicit Snapshot(const xkz_rec &z)
      : alloc(z._xk_alloc), size(z._xk_size), d(z._xk_d), limbs(z._xk_d, z._xk_d + z._xk_alloc) {}
  bool operator==(const Snapshot &) const = default;
};

// Values of n limbs in every pattern, a few of each, both signs.
std::vector<Signed> sample_values(ref::Operands &gen, size_t n) {
  std::vector<Signed> out;
  for (ref::Pattern p : ref::all_patterns) out.push_back(make_signed(gen.pattern(p, n), out.size() % 2 == 1));
  out.push_back(make_signed(gen.uniform(n), true));
  return out;
}

// ---- Output.

using TextOutput = CountedTest;

TEST_F(TextOutput, WritesTheDigitsOfEachAlphabet) {
  struct Case {
    Signed v;
    int base;
    const char *text;
  };
  const Case cases[] = {
      {from_word(255), 16, "ff"},
      {from_word(255), -16, "FF"},
      {from_word(61), 62, "z"},
      {from_word(35), 62, "Z"},
      {from_word(35), 36, "z"},
      {from_word(35), -36, "Z"},
      {from_word(36), 62, "a"},
      {from_word(12, true), 0, "-12"},
      {from_word(12, true), 10, "-12"},
      {from_word(0), 10, "0"},
      {from_word(0), -2, "0"},
      {from_word(0), 62, "0"},
      {from_word(5), 2, "101"},
      {from_word(0xFFFFFFFFu), 16, "ffffffff"},
      {from_word(0xFFFFFFFFu), 10, "4294967295"},
      {make_signed(Limbs{0, 1}, false), 16, "100000000"},
      {make_signed(Limbs{0, 1}, false), 8, "40000000000"},
      {make_signed(Limbs{0, 1}, true), 10, "-4294967296"},
      {from_word(1000000000), 10, "1000000000"},
      {from_word(3843), 62, "zz"},
      {from_word(1295), -36, "ZZ"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(get_str(c.v, c.base), c.text) << itest::show(c.v) << " base " << c.base;
  }
}

TEST_F(TextOutput, UnsupportedBasesGiveNullAndWriteNothing) {
  Z z(from_word(12345));
  for (int base : {1, -1, -37, -62, 63, 64, 100, -1000, 1 << 30}) {
    SCOPED_TRACE(base);
    const size_t calls = heap_calls();
    EXPECT_EQ(__oxkz_get_str(nullptr, base, z.get()), nullptr);
    char buffer[8] = "unset";
    EXPECT_EQ(__oxkz_get_str(buffer, base, z.get()), nullptr);
    EXPECT_STREQ(buffer, "unset");
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(__oxkz_out_str(f, base, z.get()), 0u);
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
    EXPECT_EQ(heap_calls(), calls);
  }
}

// Every returned block is exactly strlen + 1 bytes (take_string checks it),
// including the sign, zero and the negative bases, whose estimate is taken
// for the magnitude of the base.
TEST_F(TextOutput, ReturnedStringsHoldExactlyTheirLengthPlusOne) {
  ref::Operands gen(11);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {0, 1, 2, 7, 30}) {
    for (const Signed &v : sample_values(gen, n)) {
      for (int base : output_bases()) {
        SCOPED_TRACE(base);
        get_str(v, base);
      }
    }
  }
}

// A caller's buffer of sizeinbase + 2 bytes is filled and returned; nothing
// beyond the NUL is touched.
TEST_F(TextOutput, CallerBufferIsFilledAndReturned) {
  ref::Operands gen(12);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {0, 1, 3, 25}) {
    for (const Signed &v : sample_values(gen, n)) {
      for (int base : {10, -16, 62, 3, 2}) {
        Z z(v);
        const size_t room = __oxkz_sizeinbase(z.get(), std::abs(base)) + 2;
        std::vector<char> buffer(room + 8, '#');
        char *s = __oxkz_get_str(buffer.data(), base, z.get());
        EXPECT_EQ(s, buffer.data());
        EXPECT_EQ(std::string(s), oracle_text(v, base));
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<long>(std::strlen(s)) + 1, buffer.end(),
                                [](char ch) { return ch == '#'; }));
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<long>(room), buffer.end(),
                                [](char ch) { return ch == '#'; }));
      }
    }
  }
}

// ---- Both directions in every base against the oracle.

using TextRoundTrip = CountedTest;

// Sizes around both cut-offs of the limb-vector output and up to several
// thousand digits.
TEST_F(TextRoundTrip, EveryBaseMatchesPositionalNotation) {
  ref::Operands gen(13);
  SCOPED_TRACE(gen.trace());
  constexpr size_t dc = oxk::GET_STR_DC_CUTOFF, pre = oxk::GET_STR_PRECOMPUTE_CUTOFF;
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, dc - 1, dc, pre - 1, pre, pre + 1, 2 * pre, size_t{97}, size_t{400}}) {
    for (const Signed &v : sample_values(gen, n)) {
      for (int base : output_bases()) {
        SCOPED_TRACE(::testing::Message() << itest::show(v) << " base " << base);
        const std::string expected = oracle_text(v, base);
        ASSERT_EQ(get_str(v, base), expected);
        // Read back: base 0 reads decimal here; negative bases are output-only.
        const int in_base = base == 0 ? 10 : std::abs(base);
        Z back;
        ASSERT_EQ(__oxkz_set_str(back.get(), expected.c_str(), in_base), 0);
        EXPECT_EQ(back.value(), v);
        EXPECT_TRUE(sound(back.rec()));
        // The estimate is exact or one too large.
        const size_t digits = expected.size() - (v.negative ? 1 : 0);
        const size_t estimate = __oxkz_sizeinbase(back.get(), in_base);
        EXPECT_GE(estimate, digits);
        EXPECT_LE(estimate, digits + 1);
      }
    }
  }
}

// Digit strings of lengths around the input cut-offs and a few beyond, random
// digits under a non-zero leading one.
TEST_F(TextRoundTrip, DigitStringsAcrossTheInputCutoffs) {
  ref::Operands gen(14);
  SCOPED_TRACE(gen.trace());
  for (int b = 2; b <= 62; ++b) {
    const char *alphabet = b <= 36 ? LOWER36 : ALPHA62;
    constexpr size_t dc = oxk::SET_STR_DC_CUTOFF, pre = oxk::SET_STR_PRECOMPUTE_CUTOFF;
    for (size_t len : {size_t{1}, size_t{9}, size_t{10}, dc - 1, dc, pre - 1, pre, 3 * pre / 2, 5 * pre / 2}) {
      for (int variant = 0; variant < 2; ++variant) {
        std::vector<int> digits(len);
        for (size_t i = 0; i < len; ++i)
          digits[i] = variant == 1 ? b - 1 : static_cast<int>(gen.below(static_cast<uint64_t>(b)));
        if (digits[0] == 0) digits[0] = 1;
        std::string text;
        for (int d : digits) text.push_back(alphabet[d]);
        SCOPED_TRACE(::testing::Message() << "base " << b << " length " << len);
        Z z;
        ASSERT_EQ(__oxkz_set_str(z.get(), text.c_str(), b), 0);
        ASSERT_EQ(z.value(), make_signed(oracle_value(digits, b), false));
        ASSERT_TRUE(sound(z.rec()));
        ASSERT_EQ(take_string(__oxkz_get_str(nullptr, b, z.get())), text);
      }
    }
  }
}

// Conversions far above every cut-off, where both directions divide and
// conquer over their power tables.
TEST_F(TextRoundTrip, LargeValuesInEveryBase) {
  ref::Operands gen(15);
  SCOPED_TRACE(gen.trace());
  for (int base = 2; base <= 62; ++base) {
    Signed v = make_signed(gen.any(2048), base % 2 == 0);
    Z z(v);
    const std::string text = take_string(__oxkz_get_str(nullptr, base, z.get()));
    Z back;
    ASSERT_EQ(__oxkz_set_str(back.get(), text.c_str(), base), 0) << base;
    EXPECT_EQ(back.value(), v) << base;
  }
}

using TextRoundTripSlow = CountedTest;

TEST_F(TextRoundTripSlow, MillionBitValuesInDecimalAndHexadecimal) {
  ref::Operands gen(16);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {32768, 131072}) {
    Signed v = make_signed(gen.uniform(n), true);
    for (int base : {10, 16}) {
      Z z(v);
      const std::string text = take_string(__oxkz_get_str(nullptr, base, z.get()));
      const size_t estimate = __oxkz_sizeinbase(z.get(), base);
      EXPECT_TRUE(estimate == text.size() - 1 || estimate == text.size()) << estimate;
      Z back;
      ASSERT_EQ(__oxkz_set_str(back.get(), text.c_str(), base), 0);
      EXPECT_EQ(back.value(), v) << "limbs " << n << " base " << base;
    }
  }
}

// ---- Parsing.

using TextInput = CountedTest;

TEST_F(TextInput, ReadsSignsPrefixesAndEmbeddedWhiteSpace) {
  struct Case {
    const char *text;
    int base;
    Signed expected;
  };
  const Case cases[] = {
      {"  -0x1F", 0, from_word(31, true)},
      {"0X1f", 0, from_word(31)},
      {"-0x 1F", 0, from_word(31, true)},
      {"0b101", 0, from_word(5)},
      {"0B11", 0, from_word(3)},
      {"017", 0, from_word(15)},
      {"0x", 0, from_word(0)},
      {"0", 0, from_word(0)},
      {"9", 0, from_word(9)},
      {"12 34", 10, from_word(1234)},
      {"\t\n 42", 10, from_word(42)},
      {"4 2\n", 10, from_word(42)},
      {"  0008", 10, from_word(8)},
      {"-00012", 10, from_word(12, true)},
      {"0", 10, from_word(0)},
      {"-0", 10, from_word(0)},
      {"00 0", 10, from_word(0)},
      {"z", 36, from_word(35)},
      {"Z", 36, from_word(35)},
      {"z", 62, from_word(61)},
      {"Z", 62, from_word(35)},
      {"ff", 16, from_word(255)},
      {"FF", 16, from_word(255)},
      {"10", 2, from_word(2)},
      {"4294967296", 10, make_signed(Limbs{0, 1}, false)},
      {"-ffffffff00000000", 16, make_signed(Limbs{0, 0xFFFFFFFFu}, true)},
      {"0", 1, from_word(0)},
      {"0 00", 1, from_word(0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" base " << c.base);
    Z z(from_word(777, true));
    EXPECT_EQ(__oxkz_set_str(z.get(), c.text, c.base), 0);
    EXPECT_EQ(z.value(), c.expected);
    EXPECT_TRUE(sound(z.rec()));
  }
}

TEST_F(TextInput, MalformedTextsFailAndLeaveTheRecordAsItWas) {
  struct Case {
    const char *text;
    int base;
  };
  const Case cases[] = {
      {"", 10},       {"", 0},          {"   ", 10},      {"-", 10},        {"-", 0},
      {"--5", 10},    {"+5", 10},       {"- 5", 10},      {"x", 0},         {"a", 10},
      {"12a", 10},    {"1 2a", 10},     {"129", 9},       {"1_000", 10},    {"0x1g", 0},
      {"0b102", 0},   {"08", 0},        {"0 x1F", 0},     {"0x", 16},       {"Z", 35},
      {"z", 35},      {"5", 63},        {"5", 100},       {"1", 1},         {"00 1", 1},
      {"5", -10},     {"0", -2},        {"1\xB5", 62},    {"\xB5", 36},     {"12\x80", 10},
      {"\xFF", 62},   {"7 \xE9", 16},   {"1.5", 10},      {"1e5", 10},      {"123456789012345678901x", 10},
  };
  ref::Operands gen(17);
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" base " << c.base);
    Z z(make_signed(gen.uniform(3), true));
    const Snapshot before(z.rec());
    EXPECT_EQ(__oxkz_set_str(z.get(), c.text, c.base), -1);
    EXPECT_EQ(Snapshot(z.rec()), before);
  }
}

// A long text whose bad digit comes last: the digits are validated before
// the record is grown or written.
TEST_F(TextInput, BadDigitAfterThousandsOfDigitsLeavesTheRecordAsItWas) {
  std::string text(5000, '7');
  text += '8';
  Z z(from_word(5));
  const Snapshot before(z.rec());
  EXPECT_EQ(__oxkz_set_str(z.get(), text.c_str(), 8), -1);
  EXPECT_EQ(Snapshot(z.rec()), before);
}

TEST_F(TextInput, InitialisingParseGivesZeroOnBadText) {
  xkz_rec z;
  EXPECT_EQ(__oxkz_init_set_str(&z, "12x", 10), -1);
  EXPECT_EQ(z._xk_size, 0);
  EXPECT_TRUE(sound(z));
  __oxkz_clear(&z);
  EXPECT_EQ(__oxkz_init_set_str(&z, " -0x10", 0), 0);
  EXPECT_EQ(itest::value_of(z), from_word(16, true));
  __oxkz_clear(&z);
}

// Upper and lower case read alike up to base 36, white space of every kind
// anywhere among the digits; checked against the oracle's digit values.
TEST_F(TextInput, CaseAndWhiteSpaceAgreeWithTheOracle) {
  ref::Operands gen(18);
  SCOPED_TRACE(gen.trace());
  const char spaces[] = " \t\n\v\f\r";
  for (int b = 2; b <= 62; ++b) {
    std::string text;
    std::vector<int> digits;
    for (int i = 0; i < 700; ++i) {
      const int d = i == 0 ? 1 + static_cast<int>(gen.below(static_cast<uint64_t>(b - 1)))
                           : static_cast<int>(gen.below(static_cast<uint64_t>(b)));
      digits.push_back(d);
      char ch = (b <= 36 ? LOWER36 : ALPHA62)[d];
      if (b <= 36 && gen.below(2) == 0) ch = UPPER36[d];
      ASSERT_EQ(oracle_digit(ch, b), d);
      text.push_back(ch);
      if (gen.below(10) == 0) text.push_back(spaces[gen.below(6)]);
    }
    SCOPED_TRACE(b);
    Z z;
    ASSERT_EQ(__oxkz_set_str(z.get(), text.c_str(), b), 0);
    EXPECT_EQ(z.value(), make_signed(oracle_value(digits, b), false));
  }
}

// Every single character in every input base: accepted exactly when the
// oracle's alphabet gives it a value below the base.
TEST_F(TextInput, EverySingleCharacterInEveryBase) {
  for (int b = 2; b <= 62; ++b) {
    for (int ch = 1; ch < 256; ++ch) {
      // White space and a lone sign are no number either.
      const char text[2] = {static_cast<char>(ch), '\0'};
      const int d = ch < 128 ? oracle_digit(static_cast<char>(ch), b) : -1;
      Z z(from_word(99));
      const int rc = __oxkz_set_str(z.get(), text, b);
      if (d >= 0 && d < b) {
        EXPECT_EQ(rc, 0) << "base " << b << " char " << ch;
        EXPECT_EQ(z.value(), from_word(static_cast<xk_ulong_t>(d)));
      } else {
        EXPECT_EQ(rc, -1) << "base " << b << " char " << ch;
        EXPECT_EQ(z.value(), from_word(99));
      }
    }
  }
}

// ---- Streams.

using ref::InputStream;

using TextStream = CountedTest;

TEST_F(TextStream, ReaderCountsWhatItConsumesAndPushesBackTheEnd) {
  struct Case {
    const char *input;
    int base;
    size_t consumed;
    Signed value;
    const char *rest;
  };
  const Case cases[] = {
      {"  123abc", 10, 5, from_word(123), "abc"},
      {"-0x1F;", 0, 5, from_word(31, true), ";"},
      {"0b101", 0, 5, from_word(5), ""},
      {"017 ", 0, 3, from_word(15), " "},
      {"0x", 0, 2, from_word(0), ""},
      {"0xg", 0, 2, from_word(0), "g"},
      {"000", 10, 3, from_word(0), ""},
      {"0", 10, 1, from_word(0), ""},
      {"0", 0, 1, from_word(0), ""},
      {"12 34", 10, 2, from_word(12), " 34"},
      {"zZ!", 62, 2, from_word(61 * 62 + 35), "!"},
      {"\n\t-7\n", 10, 4, from_word(7, true), "\n"},
      {"FFg", 16, 2, from_word(255), "g"},
      {"00ff", 16, 4, from_word(255), ""},
      {"4294967296-", 10, 10, make_signed(Limbs{0, 1}, false), "-"},
      {"0", 1, 1, from_word(0), ""},
      {"001", 1, 2, from_word(0), "1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.input << "\" base " << c.base);
    InputStream in(c.input);
    Z z(from_word(4242, true));
    EXPECT_EQ(__oxkz_inp_str(z.get(), in.get(), c.base), c.consumed);
    EXPECT_EQ(z.value(), c.value);
    EXPECT_TRUE(sound(z.rec()));
    EXPECT_EQ(in.rest(), c.rest);
  }
}

// Failures return 0, leave the record as it was, and leave unread only what
// the reader did not take: the character that failed the first-digit test is
// consumed, not pushed back.
TEST_F(TextStream, ReaderFailuresReturnZero) {
  struct Case {
    const char *input;
    int base;
    const char *rest;
  };
  const Case cases[] = {
      {"", 10, ""},        {"   ", 10, ""},   {"-", 10, ""},     {"-x9", 10, "9"},  {"x1", 10, "1"},
      {" 5", 63, ""},      {"5", -10, ""},    {"5", 1, ""},      {"\xB5" "1", 36, "1"},
      {"- 5", 10, "5"},    {"+5", 10, "5"},   {"a", 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.input << "\" base " << c.base);
    InputStream in(c.input);
    Z z(from_word(4242, true));
    const Snapshot before(z.rec());
    EXPECT_EQ(__oxkz_inp_str(z.get(), in.get(), c.base), 0u);
    EXPECT_EQ(Snapshot(z.rec()), before);
    EXPECT_EQ(in.rest(), c.rest);
  }
}

// The digit buffer starts at 100 bytes and grows by half: lengths on both
// sides of each growth step, and thousands of digits, read like set_str.
TEST_F(TextStream, LongNumbersGrowTheDigitBuffer) {
  ref::Operands gen(19);
  SCOPED_TRACE(gen.trace());
  for (int base : {10, 16, 62, 2}) {
    for (size_t len : {99, 100, 101, 150, 151, 225, 226, 5000, 40000}) {
      const char *alphabet = base <= 36 ? LOWER36 : ALPHA62;
      std::string text(1, alphabet[1 + gen.below(static_cast<uint64_t>(base - 1))]);
      while (text.size() < len) text.push_back(alphabet[gen.below(static_cast<uint64_t>(base))]);
      SCOPED_TRACE(::testing::Message() << "base " << base << " length " << len);
      Z expected;
      ASSERT_EQ(__oxkz_set_str(expected.get(), text.c_str(), base), 0);
      InputStream in("-" + text + "~");
      Z z;
      EXPECT_EQ(__oxkz_inp_str(z.get(), in.get(), base), len + 1);
      EXPECT_EQ(z.value(), itest::negated(expected.value()));
      EXPECT_TRUE(sound(z.rec()));
      EXPECT_EQ(in.rest(), "~");
    }
  }
}

// A stream that delivers some bytes and then fails with a read error.
struct FailingSource {
  std::string bytes;
  size_t pos = 0;
};
ssize_t failing_read(void *cookie, char *buf, size_t size) {
  auto *src = static_cast<FailingSource *>(cookie);
  if (src->pos == src->bytes.size()) {
    errno = EIO;
    return -1;
  }
  const size_t n = std::min(size, src->bytes.size() - src->pos);
  std::memcpy(buf, src->bytes.data() + src->pos, n);
  src->pos += n;
  return static_cast<ssize_t>(n);
}

// A read error ends the digits, but the number may be cut short: the reader
// reports failure rather than a truncated value.
TEST_F(TextStream, ReadErrorIsAFailureNotAShortNumber) {
  for (const char *bytes : {"", "   ", "12345", "-0x", "0", "0b", "  98765432109876543210"}) {
    SCOPED_TRACE(bytes);
    FailingSource src{bytes};
    cookie_io_functions_t io{failing_read, nullptr, nullptr, nullptr};
    FILE *f = fopencookie(&src, "r", io);
    ASSERT_NE(f, nullptr);
    Z z(from_word(31337));
    const Snapshot before(z.rec());
    EXPECT_EQ(__oxkz_inp_str(z.get(), f, 0), 0u);
    EXPECT_EQ(Snapshot(z.rec()), before);
    EXPECT_TRUE(std::ferror(f));
    std::fclose(f);
  }
}

// The worker reads on from a first character its caller already took.
TEST_F(TextStream, WorkerStartsFromTheCallersCharacter) {
  InputStream in("x1F rest");
  Z z;
  // The caller read "0" and counted 3 characters (two blanks and the 0).
  EXPECT_EQ(__oxkz_inp_str_nowhite(z.get(), in.get(), 0, '0', 3), 6u);
  EXPECT_EQ(z.value(), from_word(31));
  EXPECT_EQ(in.rest(), " rest");
}

std::string written_by_out_str(const Signed &v, int base, size_t *count) {
  Z z(v);
  FILE *f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  *count = __oxkz_out_str(f, base, z.get());
  std::rewind(f);
  std::string out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<char>(c));
  std::fclose(f);
  return out;
}

TEST_F(TextStream, WriterMatchesTheOracleAndCountsItsCharacters) {
  ref::Operands gen(20);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {0, 1, 2, 21, 22, 150}) {
    for (const Signed &v : sample_values(gen, n)) {
      for (int base : output_bases()) {
        SCOPED_TRACE(::testing::Message() << itest::show(v) << " base " << base);
        size_t count = 0;
        const std::string text = written_by_out_str(v, base, &count);
        EXPECT_EQ(text, oracle_text(v, base));
        EXPECT_EQ(count, text.size());
      }
    }
  }
}

ssize_t failing_write(void *, const char *, size_t) {
  errno = EIO;
  return -1;
}

TEST_F(TextStream, WriteErrorReturnsZero) {
  for (const Signed &v : {from_word(0), from_word(7, true), make_signed(Limbs(40, 0x12345678u), false)}) {
    cookie_io_functions_t io{nullptr, failing_write, nullptr, nullptr};
    FILE *f = fopencookie(nullptr, "w", io);
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    Z z(v);
    EXPECT_EQ(__oxkz_out_str(f, 10, z.get()), 0u) << itest::show(v);
    std::fclose(f);
  }
}

TEST_F(TextStream, DumpWritesDecimalAndANewline) {
  Z z(make_signed(Limbs{0, 1}, true));
  ::testing::internal::CaptureStdout();
  __oxkz_dump(z.get());
  Z zero;
  __oxkz_dump(zero.get());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "-4294967296\n0\n");
}

// ---- The digit-count estimate.

using DigitEstimate = CountedTest;

TEST_F(DigitEstimate, SmallExamples) {
  struct Case {
    Signed v;
    int base;
    size_t digits;
  };
  const Case cases[] = {
      {from_word(0), 10, 1},    {from_word(0), 2, 1},        {from_word(0), 62, 1},   {from_word(255), 16, 2},
      {from_word(1000), 10, 4}, {from_word(999), 10, 4},     {from_word(1), 2, 1},    {from_word(256), 16, 3},
      {from_word(255), 2, 8},   {from_word(7, true), 8, 1},  {make_signed(Limbs{0, 1}, false), 8, 11},
  };
  for (const Case &c : cases) {
    Z z(c.v);
    EXPECT_EQ(__oxkz_sizeinbase(z.get(), c.base), c.digits) << itest::show(c.v) << " base " << c.base;
  }
}

// b^k - 1 has k digits and b^k has k + 1, for every base and many k: the
// estimate is never below and at most one above.
TEST_F(DigitEstimate, ExactOrOneTooLargeAtEveryPowerOfTheBase) {
  for (int b = 2; b <= 62; ++b) {
    Limbs power{1};
    for (size_t k = 1; k <= 600; ++k) {
      power.push_back(0);
      ref::mul_1(power.data(), power.data(), static_cast<xk_size_t>(power.size()), static_cast<xk_limb_t>(b));
      power = ref::normalised(std::move(power));
      Z below(make_signed(ref::sub(power, Limbs{1}), false));
      Z at(make_signed(power, false));
      const size_t e_below = __oxkz_sizeinbase(below.get(), b), e_at = __oxkz_sizeinbase(at.get(), b);
      ASSERT_TRUE(e_below == k || e_below == k + 1) << "base " << b << " k " << k << " gave " << e_below;
      ASSERT_TRUE(e_at == k + 1 || e_at == k + 2) << "base " << b << " k " << k << " gave " << e_at;
    }
  }
}

// For bit counts up to the largest record, the bound is at least the true
// count floor(t log_b 2) + 1 of the largest t-bit value, and at most one
// above the count floor((t - 1) log_b 2) + 1 of the smallest. The true
// floor is taken in long double where t log_b 2 is not within 2^-20 of an
// integer, which its 64-bit mantissa decides correctly.
TEST_F(DigitEstimate, UpperBoundForEveryBitCount) {
  ref::Operands gen(21);
  SCOPED_TRACE(gen.trace());
  for (int b = 3; b <= 256; ++b) {
    if ((b & (b - 1)) == 0) continue;
    const long double per_bit = std::log(2.0L) / std::log(static_cast<long double>(b));
    for (int i = 0; i < 4000; ++i) {
      const uint64_t t = i < 64 ? uint64_t{1} << (i % 33) : 1 + gen.below(uint64_t{1} << 32);
      const long double x = static_cast<long double>(t) * per_bit;
      if (std::fabs(x - std::round(x)) < 1.0L / (1 << 20)) continue;
      const size_t largest = static_cast<size_t>(std::floor(x)) + 1;
      const size_t bound = oxk::digits_upper_bound(t, b);
      ASSERT_GE(bound, largest) << "base " << b << " bits " << t;
      ASSERT_LE(bound, largest + 1) << "base " << b << " bits " << t;
    }
  }
  for (int k = 1; k <= 8; ++k)
    for (uint64_t t : {1ull, 7ull, 8ull, 9ull, 4294967264ull})
      EXPECT_EQ(oxk::digits_upper_bound(t, 1 << k), (t + k - 1) / k);
}

// With the table's digits_per_bit (slightly below log 2 / log 10) this value
// would be given 59632978 digits, one too few.
TEST_F(DigitEstimate, BoundHoldsForTwoToThe198096465MinusOne) {
  const uint64_t bits = 198096465;
  const size_t n = static_cast<size_t>(bits / 32 + 1);
  Z z;
  z.reserve(static_cast<xk_size_t>(n));
  xkz_rec *r = z.get();
  std::fill(r->_xk_d, r->_xk_d + n, 0xFFFFFFFFu);
  r->_xk_d[n - 1] = (xk_limb_t{1} << (bits % 32)) - 1;
  r->_xk_size = static_cast<int>(n);
  EXPECT_EQ(__oxkz_sizeinbase(r, 10), 59632979u);
  EXPECT_EQ(__oxkz_sizeinbase(r, 2), bits);
  EXPECT_EQ(__oxkz_sizeinbase(r, 16), (bits + 3) / 4);
  EXPECT_LT(static_cast<double>(bits) * __oxkn_bases[10].digits_per_bit + 1, 59632979.0);
}

}  // namespace
