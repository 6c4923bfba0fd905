// Rationals to and from text: the numerator, "/" and the denominator in
// every kind of base against a positional-notation oracle, exact sizes of
// returned strings, unsupported bases that write and allocate nothing,
// malformed texts that leave the record as it was, and the stream reader's
// counts, push-backs and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "rational_support.hpp"
#include "support/input_stream.hpp"

namespace {

using qtest::from_words;
using qtest::holds;
using qtest::Q;
using qtest::random_rq;
using qtest::RQ;
using qtest::show;
using ref::CountedTest;
using ref::CountingAllocator;
using ref::InputStream;
using ref::Limbs;

// Digits of a magnitude by repeated division by the base, most significant
// first, in the alphabet of an output base.
std::string oracle_digits(Limbs m, int base) {
  const int b = base == 0 ? 10 : std::abs(base);
  // Bases 37 to 62 need both cases, capitals first: digit 35 is Z and digit 61 is z. Up to 36 the
  // sign of the base picks the case, so digit 35 is z in base 36 and Z in base -36.
  const char *alphabet = base < 0 || b > 36 ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            : "0123456789abcdefghijklmnopqrstuvwxyz";
  m = ref::normalised(std::move(m));
  if (m.empty()) return "0";
  std::string s;
  while (!m.empty()) {
    uint64_t r = 0;
    // One pass divides the whole number by b from the top limb down. The carried r stays below b,
    // so cur / b fits one limb. For 255 in base 16 the passes leave 15 and then 15, giving "ff".
    for (size_t i = m.size(); i-- > 0;) {
      const uint64_t cur = (r << 32) | m[i];
      m[i] = static_cast<xk_limb_t>(cur / b);
      r = cur % b;
    }
    // Dropping the emptied top limbs is what lets the outer loop end.
    m = ref::normalised(std::move(m));
    s.push_back(alphabet[r]);
  }
  std::reverse(s.begin(), s.end());
  return s;
}

// Expects a canonical value: a denominator of 1 is left out, so 5/1 becomes "5", and zero carries
// no sign because reduced() returns a plain 0/1 for it.
std::string oracle_text(const RQ &a, int base) {
  std::string s = (a.num.negative ? "-" : "") + oracle_digits(a.num.mag, base);
  if (a.den != Limbs{1}) s += "/" + oracle_digits(a.den, base);
  return s;
}

const int output_bases[] = {0, 2, 3, 10, 16, -16, 36, -36, 37, 62, -2};
// 63 and -37 lie just past the supported ends 62 and -36. INT_MIN has no positive int counterpart,
// so its magnitude cannot be had by plain negation.
const int unsupported_bases[] = {1, -1, 63, -37, 64, 256, 257, -257, 1000, INT_MAX, INT_MIN};

// The free hook is told the size, and the counting allocator fails the test unless it equals the
// size the block was obtained with. A string block longer than its text therefore fails here as
// well.
void free_string(char *s) { (*__oxk_free_func)(s, std::strlen(s) + 1); }

using RationalText = CountedTest;

TEST_F(RationalText, Examples) {
  struct Case {
    RQ a;
    int base;
    const char *text;
  };
  const Case cases[] = {
      {from_words(5, 1), 10, "5"},         {from_words(-1, 3), 10, "-1/3"}, {from_words(0, 1), 10, "0"},
      {from_words(-255, 16), -16, "-FF/10"}, {from_words(255, 16), 16, "ff/10"}, {from_words(7, 2), 0, "7/2"},
      {from_words(61, 62), 62, "z/10"},
  };
  for (const Case &c : cases) {
    Q q(c.a);
    char *s = __oxkq_get_str(nullptr, c.base, q.get());
    EXPECT_STREQ(s, c.text);
    // Must come before the free, since size_of gives 0 for a block that is no longer live.
    EXPECT_EQ(CountingAllocator::size_of(s), std::strlen(s) + 1);
    free_string(s);
  }
}

// Every shape and sign in every kind of base, into a block of our own (its
// size exactly the length + 1) and into the caller's buffer; set_str reads
// each text back.
TEST_F(RationalText, MatchesTheOracleAndReadsBack) {
  ref::Operands gen(2131);
  SCOPED_TRACE(gen.trace());
  for (const qtest::Shape &s : qtest::shapes()) {
    for (bool negative : {false, true}) {
      const RQ a = random_rq(gen, s.num, s.den, negative);
      Q q(a);
      for (int base : output_bases) {
        const std::string want = oracle_text(a, base);
        char *got = __oxkq_get_str(nullptr, base, q.get());
        ASSERT_EQ(std::string(got), want) << show(a) << " base " << base;
        ASSERT_EQ(CountingAllocator::size_of(got), want.size() + 1);
        free_string(got);
        // The buffer has no spare byte and is filled with '#', so a missing terminator would show
        // up as a trailing '#' in the comparison below.
        std::string buffer(want.size() + 1, '#');
        ASSERT_EQ(__oxkq_get_str(buffer.data(), base, q.get()), buffer.data());
        ASSERT_EQ(std::string(buffer.c_str()), want);
        // Negative bases are for output only; set_str rejects them, as the malformed cases show
        // with -10. Base 0 is skipped because on input it takes the base from a prefix such as 0x.
        if (base < 0 || base == 0) continue;
        Q back;
        ASSERT_EQ(__oxkq_set_str(back.get(), want.c_str(), base), 0) << want;
        // set_str does not reduce, yet the canonical check holds because the text was written from
        // a value already in lowest terms.
        ASSERT_TRUE(holds(back, a)) << want;
      }
    }
  }
}

// An unsupported base returns null before anything is sized, allocated or
// written (base 0 is 10).
TEST_F(RationalText, UnsupportedBasesWriteNothing) {
  Q q(qtest::reduced(itest::make_signed(Limbs{1, 2, 3}, true), Limbs{3}));
  for (int base : unsupported_bases) {
    // Taken after q is built, so that only hook calls made by the functions under test can change
    // the count. The temporary file does not go through the library's hooks.
    const size_t calls = heap_calls();
    EXPECT_EQ(__oxkq_get_str(nullptr, base, q.get()), nullptr) << base;
    char buffer[8] = "#######";
    EXPECT_EQ(__oxkq_get_str(buffer, base, q.get()), nullptr) << base;
    EXPECT_STREQ(buffer, "#######") << base;
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(__oxkq_out_str(f, base, q.get()), 0u) << base;
    EXPECT_EQ(std::ftell(f), 0) << base;
    std::fclose(f);
    EXPECT_EQ(heap_calls(), calls) << base;
  }
}

TEST_F(RationalText, SetStoresThePartsUnreduced) {
  struct Case {
    const char *text;
    int base;
    itest::Signed num, den;
  };
  // The parts may come out unreduced, negative or zero, so they are compared one by one instead of
  // through holds(), which wants a positive denominator. With base 0 each part follows its own
  // prefix: 0x10 is 16 and 0b11 is 3.
  const Case cases[] = {
      {"3/6", 10, itest::from_word(3), itest::from_word(6)},
      {"-12/-8", 10, itest::from_word(12, true), itest::from_word(8, true)},
      {"1 /2", 10, itest::from_word(1), itest::from_word(2)},
      {" 7/ 9", 10, itest::from_word(7), itest::from_word(9)},
      {"0x10/0b11", 0, itest::from_word(16), itest::from_word(3)},
      {"ff/FF", 16, itest::from_word(255), itest::from_word(255)},
      {"5/0", 10, itest::from_word(5), itest::from_word(0)},
      {"42", 10, itest::from_word(42), itest::from_word(1)},
      {"-0", 10, itest::from_word(0), itest::from_word(1)},
  };
  for (const Case &c : cases) {
    // Starting from -5/7 exposes a stale denominator: "42" and "-0" have no "/" and must still
    // replace the 7 with 1.
    Q q(from_words(-5, 7));
    ASSERT_EQ(__oxkq_set_str(q.get(), c.text, c.base), 0) << c.text;
    EXPECT_EQ(itest::value_of(q.rec()._xk_num), c.num) << c.text;
    EXPECT_EQ(itest::value_of(q.rec()._xk_den), c.den) << c.text;
  }
}

// A malformed text returns -1 and leaves both parts as they were (the
// counting allocator also sees the numerator's copy freed on every path).
TEST_F(RationalText, MalformedTextLeavesTheRecordUnchanged) {
  struct Case {
    const char *text;
    int base;
  };
  // Texts such as "1/x" and "1/" fail only after a good numerator, so that numerator must not
  // reach the record before the denominator has been read. With bases 63, 1 and -10 the text is
  // fine and the base alone is refused.
  const Case cases[] = {{"", 10},     {"/", 10},    {"1/", 10},  {"/2", 10},   {"1//2", 10}, {"1/2/3", 10},
                        {"1/x", 10},  {"x/1", 10},  {"12a", 10}, {"-", 10},    {"1/-", 10},  {"2/3", 2},
                        {"1/2", 63},  {"1/2", 1},   {"1/2", -10}, {"9/1", 8},  {" ", 10},    {"1/ ", 10}};
  const RQ before = qtest::reduced(itest::make_signed(Limbs{1, 2, 3}, true), Limbs{5, 7});
  for (const Case &c : cases) {
    Q q(before);
    EXPECT_EQ(__oxkq_set_str(q.get(), c.text, c.base), -1) << '"' << c.text << "\" base " << c.base;
    EXPECT_TRUE(holds(q, before)) << '"' << c.text << '"';
  }
}

// ---- Streams.

// Everything written to f so far.
std::string written(FILE *f) {
  // Rewinding flushes the pending output and also allows the switch from writing to reading, which
  // C requires on a stream open for both.
  std::rewind(f);
  return InputStream::rest_of(f);
}

using RationalTextStream = CountedTest;

TEST_F(RationalTextStream, WriterMatchesTheOracleAndCounts) {
  ref::Operands gen(2132);
  SCOPED_TRACE(gen.trace());
  for (const qtest::Shape &s : qtest::shapes()) {
    const RQ a = random_rq(gen, s.num, s.den, s.num % 2 == 1);
    Q q(a);
    for (int base : output_bases) {
      FILE *f = std::tmpfile();
      ASSERT_NE(f, nullptr);
      const std::string want = oracle_text(a, base);
      // The count covers the sign and the slash too: "-1/3" counts as 4.
      EXPECT_EQ(__oxkq_out_str(f, base, q.get()), want.size());
      EXPECT_EQ(written(f), want);
      std::fclose(f);
    }
  }
}

TEST_F(RationalTextStream, ReaderCountsAndPushesBackTheEnd) {
  struct Case {
    const char *input;
    int base;
    size_t consumed;
    itest::Signed num, den;
    const char *rest;
  };
  // Leading blanks count as consumed: two blanks and "-7/10" make 7. A blank after the numerator
  // ends the number, so "12 /3" reads as 12/1 and leaves " /3", whereas set_str accepts "1 /2".
  const Case cases[] = {
      {"12/3", 10, 4, itest::from_word(12), itest::from_word(3), ""},
      {"12 /3", 10, 2, itest::from_word(12), itest::from_word(1), " /3"},
      {"  -7/10 tail", 10, 7, itest::from_word(7, true), itest::from_word(10), " tail"},
      {"6/4;", 10, 3, itest::from_word(6), itest::from_word(4), ";"},
      {"0x1f/0b11", 0, 9, itest::from_word(31), itest::from_word(3), ""},
      {"z/Z", 36, 3, itest::from_word(35), itest::from_word(35), ""},
      {"5/-2", 10, 4, itest::from_word(5), itest::from_word(2, true), ""},
      {"99", 10, 2, itest::from_word(99), itest::from_word(1), ""},
  };
  for (const Case &c : cases) {
    InputStream in(c.input);
    Q q(from_words(-5, 7));
    EXPECT_EQ(__oxkq_inp_str(q.get(), in.get(), c.base), c.consumed) << c.input;
    EXPECT_EQ(itest::value_of(q.rec()._xk_num), c.num) << c.input;
    EXPECT_EQ(itest::value_of(q.rec()._xk_den), c.den) << c.input;
    // Together with the count this proves the push-back: the character that ended the number must
    // be the first one still readable.
    EXPECT_EQ(in.rest(), c.rest) << c.input;
  }
}

// A failed read returns 0 and leaves the record as it was, whichever part
// failed.
TEST_F(RationalTextStream, FailedReadLeavesTheRecordUnchanged) {
  const RQ before = qtest::reduced(itest::make_signed(Limbs{1, 2, 3}, true), Limbs{5, 7});
  // "12/ 3" fails here although set_str takes " 7/ 9": the stream reader allows no blank after the
  // slash. In the inputs starting with "12/" or "1/" the numerator is already read when the
  // failure comes, and it must be discarded.
  for (const char *input : {"12/x", "12/", "12/ 3", "/3", "", "x", "-", "1/-"}) {
    InputStream in(input);
    Q q(before);
    EXPECT_EQ(__oxkq_inp_str(q.get(), in.get(), 10), 0u) << '"' << input << '"';
    EXPECT_TRUE(holds(q, before)) << '"' << input << '"';
  }
}

TEST_F(RationalTextStream, WriteThenReadGivesTheValueBack) {
  ref::Operands gen(2133);
  SCOPED_TRACE(gen.trace());
  for (const qtest::Shape &s : qtest::shapes()) {
    for (int base : {2, 10, 16, 36, 62}) {
      // Bases 16 and 36 get the negative values; 2, 10 and 62 the non-negative ones.
      const RQ a = random_rq(gen, s.num, s.den, base % 4 == 0);
      Q q(a), back;
      FILE *f = std::tmpfile();
      ASSERT_NE(f, nullptr);
      const size_t n = __oxkq_out_str(f, base, q.get());
      // The blank gives the reader a character to stop at. It is pushed back and not counted, so
      // the count read must equal n, the count written.
      std::fputc(' ', f);
      std::rewind(f);
      EXPECT_EQ(__oxkq_inp_str(back.get(), f, base), n);
      EXPECT_TRUE(holds(back, a)) << base;
      std::fclose(f);
    }
  }
}

}  // namespace
