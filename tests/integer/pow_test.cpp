// Integer powers by a word exponent against repeated multiplication: signs,
// 0^0, bases that are powers of two, bases with zero low limbs, one-limb
// bases powered inside the limb that then spill, bases of two and more limbs,
// a base that is the result's own limbs, and the record limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/operands.hpp"
#include "support/sequences.hpp"

namespace {

using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::Limbs;

class PowerTest : public ref::CountedTest {};

Signed expected_power(const Signed &b, uint32_t e) {
  return make_signed(ref::power(b.mag, e), b.negative && (e & 1) != 0);
}

// The result takes one block, within a few limbs of its size.
::testing::AssertionResult holds(const Z &r, const Signed &want) {
  if (auto s = sound(r.rec()); !s) return s;
  if (r.value() != want) return ::testing::AssertionFailure() << "got " << show(r.value()) << ", want " << show(want);
  if (r.rec()._xk_alloc > std::max(std::abs(r.rec()._xk_size), 1) + 7)
    return ::testing::AssertionFailure() << "block of " << r.rec()._xk_alloc << " limbs for " << r.rec()._xk_size;
  return ::testing::AssertionSuccess();
}

TEST_F(PowerTest, SmallCases) {
  struct Case {
    int32_t b;
    uint32_t e;
  };
  const std::vector<Case> cases = {
      {0, 0},  {0, 1},  {0, 5},   {5, 0},   {-7, 0},  {1, 1000}, {-1, 999}, {-1, 1000}, {-2, 3},
      {-2, 4}, {2, 100}, {3, 40}, {3, 20},  {3, 21},  {255, 4},  {255, 5},  {65535, 2}, {65536, 3},
      {65537, 3}, {12, 30}, {-96, 33}, {6, 63}, {0x7FFFFFFF, 7}, {-0x40000000, 9}, {10, 97},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("base " + std::to_string(c.b) + " exponent " + std::to_string(c.e));
    const Signed b = itest::from_slong(c.b);
    Z r, bz(b);
    __oxkz_pow_ui(r.get(), bz.get(), c.e);
    EXPECT_TRUE(holds(r, expected_power(b, c.e)));
    if (c.b >= 0) {
      Z w;
      __oxkz_ui_pow_ui(w.get(), static_cast<uint32_t>(c.b), c.e);
      EXPECT_TRUE(holds(w, expected_power(b, c.e)));
    }
  }
}

// Every one-limb base up to a few bits long and around 2^16, every small
// exponent: the powering inside the limb stops at each possible point.
TEST_F(PowerTest, OneLimbBasesPowerInsideTheLimbThenSpill) {
  std::vector<uint32_t> bases;
  for (uint32_t b = 0; b <= 40; ++b) bases.push_back(b);
  for (uint32_t b : {255u, 256u, 257u, 0xFFFEu, 0xFFFFu, 0x10000u, 0x10001u, 0x80000000u, 0xFFFFFFFFu, 0xC0000000u})
    bases.push_back(b);
  for (uint32_t b : bases) {
    for (uint32_t e = 0; e <= 70; ++e) {
      Z r;
      __oxkz_ui_pow_ui(r.get(), b, e);
      ASSERT_TRUE(holds(r, expected_power(itest::from_word(b), e))) << b << "^" << e;
    }
  }
}

// Bases of 1 to 6 limbs in every limb pattern, with and without zero low
// limbs and low zero bits, including two-limb bases that shift down to one.
TEST_F(PowerTest, MultiLimbBasesMatchRepeatedMultiplication) {
  ref::Operands gen(1729);
  for (ref::Pattern p : ref::all_patterns) {
    for (int trial = 0; trial < 6; ++trial) {
      Limbs mag = ref::normalised(gen.pattern(p, 1 + gen.below(6)));
      if (mag.empty()) mag = {3};
      if (trial % 3 == 1) mag[0] &= ~0xFFFu;                 // low zero bits
      if (trial % 3 == 2) mag.insert(mag.begin(), 2, 0u);   // zero low limbs
      const Signed b = make_signed(mag, trial % 2 != 0);
      for (uint32_t e : {2u, 3u, 4u, 5u, 7u, 8u, 16u, 17u, 31u, 46u}) {
        SCOPED_TRACE(gen.trace() + " " + ref::pattern_name(p) + " base " + show(b) + " e " + std::to_string(e));
        Z r, bz(b);
        __oxkz_pow_ui(r.get(), bz.get(), e);
        ASSERT_TRUE(holds(r, expected_power(b, e)));
      }
    }
  }
  for (Limbs two : {Limbs{0, 1}, Limbs{0x80000000u, 1}, Limbs{0, 3}, Limbs{1, 1}, Limbs{0xFFFFFFFFu, 0xFFFFFFFFu}}) {
    for (uint32_t e = 3; e <= 40; e += 37) {
      Z r, bz(make_signed(two, false));
      __oxkz_pow_ui(r.get(), bz.get(), e);
      EXPECT_TRUE(holds(r, expected_power(make_signed(two, false), e))) << ref::hex(two) << "^" << e;
    }
  }
}

// r = b^e with b the result's own record, through both entry points, with
// r's block too small and large enough.
TEST_F(PowerTest, BaseSharingTheResultsLimbs) {
  ref::Operands gen(4711);
  for (Limbs mag : {Limbs{7}, Limbs{0, 0x10}, Limbs{5, 9}, gen.uniform(3), gen.uniform(40)}) {
    for (xk_size_t room : {0, 400}) {
      const Signed b = make_signed(mag, true);
      Z r(b);
      r.reserve(room);
      __oxkz_pow_ui(r.get(), r.get(), 5);
      EXPECT_TRUE(sound(r.rec()));
      EXPECT_EQ(r.value(), expected_power(b, 5)) << show(b);
      Z s(b);
      s.reserve(room);
      __oxkz_n_pow_ui(s.get(), s.rec()._xk_d, s.rec()._xk_size, 6);
      EXPECT_TRUE(sound(s.rec()));
      EXPECT_EQ(s.value(), expected_power(b, 6)) << show(b);
    }
  }
}

// A vector with high zero limbs has the value of its normalised part.
TEST_F(PowerTest, VectorWithHighZeroLimbs) {
  const xk_limb_t v[4] = {0, 5, 0, 0};
  Z r;
  __oxkz_n_pow_ui(r.get(), v, -4, 3);
  EXPECT_TRUE(holds(r, make_signed(Limbs{0, 0, 0, 125}, true)));
  __oxkz_n_pow_ui(r.get(), v, 1, 3);  // the zero limb alone
  EXPECT_TRUE(holds(r, Signed{}));
}

TEST(PowerSlowTest, LargeExponents) {
  for (uint32_t b : {3u, 0x10001u, 0xFFFFFFFFu}) {
    for (uint32_t e : {4096u, 10007u}) {
      Z r;
      __oxkz_ui_pow_ui(r.get(), b, e);
      EXPECT_EQ(r.value(), make_signed(ref::power(Limbs{b}, e), false)) << b << "^" << e;
    }
  }
}

// Results beyond the record limit whose size in bits, or whose count of zero
// limbs, does not fit 32 bits: the size is counted in 64 bits, so each one
// ends through the record-limit message before anything is written.
TEST(PowerDeathTest, ResultsBeyondTheRecordLimitAbort) {
  struct Case {
    Limbs base;
    uint32_t e;
  };
  const std::vector<Case> cases = {
      {{65537}, 1u << 28},               // 17·2^28 bits wraps to 2^28 in 32 bits
      {{0xFFFFFFFFu, 0xFFFFFFFFu}, 1u << 26},  // 2^32 bits: wraps to 0
      {{0, 1}, 1u << 27},                 // 2^27 whole zero limbs
      {{0x80000000u}, 1u << 28},          // 31·2^28 zero bits
      {{0, 0, 3}, 0x80000001u},           // zero limbs 2e wrap past 2^32
  };
  for (const Case &c : cases) {
    EXPECT_DEATH(
        {
          Z b(make_signed(c.base, false));
          Z r;
          __oxkz_pow_ui(r.get(), b.get(), c.e);
        },
        "^oxk: overflow in xkz type\n$")
        << ref::hex(c.base) << "^" << c.e;
  }
}

}  // namespace
