// Float text on C streams: the layout out_str writes, the token inp_str
// reads, round trips between them in every base, and the dump.
#include <cstdio>
#include <limits>
#include <string>

#include "conversion_support.hpp"
#include "float/conversion.hpp"
#include "support/input_stream.hpp"

namespace ftest {
namespace {

using ref::InputStream;
using ref::Limbs;

class FloatStreams : public ref::CountedTest {};

// What out_str writes for f, and its result.
std::pair<std::string, size_t> written(const xkf_rec *f, int base, size_t n) {
  FILE *file = std::tmpfile();
  const size_t count = __oxkf_out_str(file, base, n, f);
  std::rewind(file);
  std::string out = InputStream::rest_of(file);
  std::fclose(file);
  return {out, count};
}

TEST_F(FloatStreams, OutStrLayout) {
  const RF one_and_a_half = make_rf({0x80000000u, 1}, -1);
  const struct {
    RF value;
    int base;
    size_t n;
    const char *text;
  } cases[] = {
      {one_and_a_half, 10, 0, "0.15e1"},
      {one_and_a_half, 0, 0, "0.15e1"},
      {one_and_a_half, 16, 0, "0.18@1"},
      {one_and_a_half, 8, 0, "0.14e1"},
      {word(255, true), -16, 0, "-0.FF@2"},   // "e" would be a digit here
      {word(255, true), -10, 0, "-0.255e3"},
      {word(35), 36, 0, "0.z@1"},
      {word(35), -36, 0, "0.Z@1"},
      {word(61), 62, 0, "0.z@1"},
      {word(12345), 10, 3, "0.123e5"},
      {word(1u << 31), 2, 0, "0.1e100000"},     // exponents in the base
      {make_rf({1}, -2), 16, 0, "0.1@-f"},
      {make_rf({1}, -2), -16, 0, "0.1@-15"},  // and decimal for negative bases
      {word(62 * 62), 62, 0, "0.1@3"},
      {RF{}, 10, 0, "0.e0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    F f(3, c.value);
    const auto [text, count] = written(f.get(), c.base, c.n);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(count, text.size());
  }
  F f(3, one_and_a_half);
  EXPECT_EQ(written(f.get(), 63, 0), std::make_pair(std::string(), size_t{0}));
  EXPECT_EQ(written(f.get(), -37, 0), std::make_pair(std::string(), size_t{0}));
}

// A count beyond the precision's digits is cut before the scratch is sized
// (a count of SIZE_MAX once sized it to one byte).
TEST_F(FloatStreams, OutStrCutsHugeCountsFirst) {
  ref::Operands ops(0x0075);
  F f(6, random_rf(ops, 7, -3, true));
  const auto full = written(f.get(), 10, 0);
  EXPECT_EQ(written(f.get(), 10, std::numeric_limits<size_t>::max()), full);
  EXPECT_EQ(written(f.get(), 10, oxk::float_max_digits(6, 10) + 3), full);
}

TEST_F(FloatStreams, OutStrReportsStreamErrors) {
  F f(3, word(7));
  FILE *read_only = std::fopen("/dev/null", "r");
  ASSERT_NE(read_only, nullptr);
  EXPECT_EQ(__oxkf_out_str(read_only, 10, 0, f.get()), 0u);
  std::fclose(read_only);
}

// What out_str writes, inp_str reads back in every base, to a value that
// prints the same digits.
TEST_F(FloatStreams, OutStrReadsBackThroughInpStrInEveryBase) {
  ref::Operands ops(0x1A2B);
  SCOPED_TRACE(ops.trace());
  for (int base = -36; base <= 62; ++base) {
    if (base >= -1 && base <= 1) continue;
    for (int i = 0; i < 8; ++i) {
      const int p = 3 + static_cast<int>(ops.below(4));
      const RF v = random_rf(ops, 1 + ops.below(static_cast<uint64_t>(p) + 1),
                             static_cast<int64_t>(ops.below(41)) - 20, ops.below(2) == 1);
      const size_t n = i == 0 ? 0 : 1 + ops.below(oxk::float_max_digits(p, base < 0 ? -base : base) + 2);
      F f(p, v), g(p, word(99));
      const auto [text, count] = written(f.get(), base, n);
      SCOPED_TRACE(text + " in base " + std::to_string(base));
      InputStream in(text + " tail");
      EXPECT_EQ(__oxkf_inp_str(g.get(), in.get(), base), text.size());
      EXPECT_EQ(in.rest(), " tail");
      EXPECT_EQ(text_of(g.get(), base, n), text_of(f.get(), base, n));
    }
  }
}

TEST_F(FloatStreams, InpStrTokens) {
  const struct {
    const char *input;
    int base;
    size_t count;     // 0: not a number
    const char *rest;  // what is left on the stream
    RF value;          // when read
  } cases[] = {
      {"  \n\t1.5 rest", 10, 7, " rest", make_rf({0x80000000u, 1}, -1)},
      {"-ff@1", 16, 5, "", word(0xFF0, true)},
      {"1e3\n", 10, 3, "\n", word(1000)},
      {"12z 3", 10, 0, " 3", RF{}},
      {"   ", 10, 0, "", RF{}},
      {"", 10, 0, "", RF{}},
      {"1e", 10, 0, "", RF{}},
      {"0e", 10, 0, "", RF{}},
      {"1", 63, 0, "", RF{}},
  };
  const RF old = word(77);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    F f(3, old);
    InputStream in(c.input);
    EXPECT_EQ(__oxkf_inp_str(f.get(), in.get(), c.base), c.count);
    EXPECT_EQ(in.rest(), c.rest);
    EXPECT_TRUE(holds(f.rec(), c.count == 0 ? old : c.value));
  }
}

// Tokens past the first 100-byte buffer grow it through the reallocation
// hook, each size exact (the counting allocator checks every resize).
TEST_F(FloatStreams, InpStrReadsLongTokens) {
  for (size_t len : {size_t{99}, size_t{100}, size_t{101}, size_t{150}, size_t{5000}}) {
    SCOPED_TRACE(len);
    const std::string digits = "1" + std::string(len - 1, '0');
    F f(3);
    InputStream in(digits + " ");
    EXPECT_EQ(__oxkf_inp_str(f.get(), in.get(), 10), len);
    EXPECT_EQ(text_of(f.get(), 10, 5), std::make_pair(std::string("1"), static_cast<int64_t>(len)));
  }
}

TEST_F(FloatStreams, DumpPrintsDecimalDigitsAndExponent) {
  F a(3, make_rf({0x80000000u, 1}, -1)), b(3, make_rf({0x40000000u}, -1, true)), z(3);
  testing::internal::CaptureStdout();
  __oxkf_dump(a.get());
  __oxkf_dump(b.get());
  __oxkf_dump(z.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "0.15e1\n-0.25e0\n0.e0\n");
}

}  // namespace
}  // namespace ftest
