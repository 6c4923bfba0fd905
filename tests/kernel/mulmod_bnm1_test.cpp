// Products and squares modulo B^rn - 1 against the schoolbook product folded
// limb by limb (which gives all ones, never 0, for a non-zero multiple of
// the modulus), with the scratch the library's callers provide, 2 rn + 66
// limbs, guarded on both sides.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fft_support.hpp"
#include "guarded_limbs.hpp"
#include "oxken.h"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using fft_test::fold_bnm1;
using fft_test::schoolbook;
using kernel_test::Guarded;
using ref::Limbs;
constexpr xk_limb_t MAX = 0xFFFFFFFF;

xk_size_t sz(size_t n) { return static_cast<xk_size_t>(n); }

Limbs mulmod(size_t rn, const Limbs &a, const Limbs &b) {
  Guarded r(rn), tp(2 * rn + 66);
  const Limbs a0 = a, b0 = b;
  __oxkn_mulmod_bnm1(r.data(), sz(rn), a.data(), sz(a.size()), b.data(), sz(b.size()), tp.data());
  EXPECT_TRUE(r.guards_intact());
  EXPECT_TRUE(tp.guards_intact());
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
  return r.value();
}

Limbs sqrmod(size_t rn, const Limbs &a) {
  Guarded r(rn), tp(2 * rn + 66);
  __oxkn_sqrmod_bnm1(r.data(), sz(rn), a.data(), sz(a.size()), tp.data());
  EXPECT_TRUE(r.guards_intact());
  EXPECT_TRUE(tp.guards_intact());
  return r.value();
}

struct Shape {
  size_t rn, an, bn;
};

// Odd rn and rn below the split cut-off (direct products, folded or not),
// the cut-offs 12/13 (products) and 17/18 (squares), deep splits, operands of
// at most half the modulus, and h = 719/720 where the B^h + 1 half turns to
// the FFT.
const Shape shapes[] = {
    {1, 1, 1},      {7, 7, 7},      {11, 6, 5},     {11, 9, 5},     {12, 12, 12},   {12, 6, 6},
    {12, 7, 6},     {13, 13, 13},   {13, 10, 9},    {14, 14, 14},   {14, 7, 7},     {14, 9, 3},
    {16, 16, 16},   {17, 17, 17},   {18, 18, 18},   {18, 10, 9},    {20, 20, 1},    {24, 12, 12},
    {48, 48, 48},   {96, 96, 90},   {100, 50, 50},  {100, 49, 20},  {101, 101, 101}, {200, 150, 120},
    {256, 256, 256}, {1024, 1000, 900}, {1438, 1438, 1438}, {1440, 1440, 1440}, {1440, 720, 720},
    {1440, 1000, 800}, {1536, 1536, 1536},
};

class MulmodBnm1 : public ::testing::TestWithParam<Shape> {};

TEST_P(MulmodBnm1, ProductAndSquareMatchFoldedSchoolbook) {
  const Shape &s = GetParam();
  ref::Operands gen(701 + s.rn + s.an);
  SCOPED_TRACE(gen.trace());
  for (ref::Pattern p : ref::all_patterns) {
    SCOPED_TRACE(ref::pattern_name(p));
    Limbs a = gen.pattern(p, s.an), b = gen.pattern(p, s.bn);
    ASSERT_EQ(mulmod(s.rn, a, b), fold_bnm1(schoolbook(a, b), s.rn));
    ASSERT_EQ(sqrmod(s.rn, a), fold_bnm1(schoolbook(a, a), s.rn));
    if (s.rn > 1000) break;
  }
}

TEST_P(MulmodBnm1, NonZeroMultipleOfTheModulusGivesAllOnes) {
  const Shape &s = GetParam();
  ref::Operands gen(702 + s.rn);
  SCOPED_TRACE(gen.trace());
  const Limbs all_ones(s.rn, MAX);
  // (B^rn - 1) b, for b random and for b = 1.
  Limbs b = gen.uniform(s.bn);
  b[0] |= 1;
  EXPECT_EQ(mulmod(s.rn, all_ones, b), all_ones);
  EXPECT_EQ(mulmod(s.rn, all_ones, Limbs{1}), all_ones);
  EXPECT_EQ(sqrmod(s.rn, all_ones), all_ones);
  // The product 0 stays 0.
  EXPECT_EQ(mulmod(s.rn, Limbs(s.an, 0), b), Limbs(s.rn, 0));
  if (s.rn % 2 == 0) {
    // (B^h + 1)(B^h - 1) = B^rn - 1 exactly: residues (0 mod B^h + 1 and
    // all ones mod B^h - 1) that the recombination must keep as all ones.
    const size_t h = s.rn / 2;
    Limbs plus(h + 1, 0), minus(h, MAX);
    plus[0] = 1;
    plus[h] = 1;
    EXPECT_EQ(mulmod(s.rn, plus, minus), all_ones);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MulmodBnm1, ::testing::ValuesIn(shapes), [](const auto &info) {
  return "rn" + std::to_string(info.param.rn) + "_" + std::to_string(info.param.an) + "x" +
         std::to_string(info.param.bn);
});

TEST(MulmodBnm1Edges, ResiduesEqualToBhModuloBhPlusOne) {
  // a = lo + (lo + 1) B^h is -1 = B^h modulo B^h + 1: the residue has top
  // limb 1, on the direct path (h < 720) and on the FFT path (h = 720).
  ref::Operands gen(711);
  SCOPED_TRACE(gen.trace());
  for (size_t rn : {14, 100, 1440}) {
    SCOPED_TRACE("rn=" + std::to_string(rn));
    const size_t h = rn / 2;
    Limbs a = gen.uniform(rn);
    a[h - 1] = 5;  // keep lo + 1 inside h limbs
    std::copy(a.begin(), a.begin() + h, a.begin() + h);
    a[h] += 1;
    Limbs b = a;
    b[0] ^= 0x10;
    b[h] ^= 0x10;  // still lo' + (lo' + 1) B^h
    ASSERT_EQ(mulmod(rn, a, b), fold_bnm1(schoolbook(a, b), rn));
    ASSERT_EQ(sqrmod(rn, a), fold_bnm1(schoolbook(a, a), rn));
    Limbs c = gen.uniform(rn);
    ASSERT_EQ(mulmod(rn, a, c), fold_bnm1(schoolbook(a, c), rn));
  }
}

TEST(MulmodBnm1Edges, EveryModulusUpTo130MatchesFoldedSchoolbook) {
  // Every rn to 130 (odd, even, split once or several times) with random
  // operand lengths and patterns.
  ref::Operands gen(715);
  SCOPED_TRACE(gen.trace());
  for (size_t rn = 1; rn <= 130; ++rn)
    for (int rep = 0; rep < 4; ++rep) {
      const size_t an = 1 + gen.below(rn), bn = 1 + gen.below(an);
      SCOPED_TRACE("rn=" + std::to_string(rn) + " an=" + std::to_string(an) + " bn=" + std::to_string(bn));
      Limbs a = gen.any(an), b = gen.any(bn);
      ASSERT_EQ(mulmod(rn, a, b), fold_bnm1(schoolbook(a, b), rn));
      ASSERT_EQ(sqrmod(rn, a), fold_bnm1(schoolbook(a, a), rn));
    }
}

TEST(MulmodBnm1Edges, SchoolbookWrappedProductFoldsTheHighHalf) {
  ref::Operands gen(712);
  SCOPED_TRACE(gen.trace());
  for (size_t rn : {1, 2, 5, 13, 40}) {
    Limbs a = gen.any(rn), b = gen.any(rn);
    Guarded r(rn), tp(2 * rn);
    __oxkn_bc_mulmod_bnm1(r.data(), a.data(), b.data(), sz(rn), tp.data());
    EXPECT_TRUE(r.guards_intact());
    EXPECT_TRUE(tp.guards_intact());
    EXPECT_EQ(r.value(), fold_bnm1(schoolbook(a, b), rn)) << "rn=" << rn;
    Limbs ones(rn, MAX);
    __oxkn_bc_mulmod_bnm1(r.data(), ones.data(), ones.data(), sz(rn), tp.data());
    EXPECT_EQ(r.value(), ones) << "rn=" << rn;
  }
}

TEST(MulmodBnm1NextSize, RoundsForADeepSplit) {
  struct Case {
    xk_size_t n, want;
  };
  // 12/13, 48/49, 96/97, and h = 719/720 where the FFT granularity takes over
  // (best_k(720) = 5: h rounds to 736).
  const Case cases[] = {{1, 1},       {12, 12},     {13, 14},     {48, 48},     {49, 52},
                        {96, 96},     {97, 104},    {1437, 1440}, {1438, 1440}, {1439, 1472},
                        {1440, 1472}, {20000, 20480}, {2000000, 2015232}};
  for (const Case &c : cases) EXPECT_EQ(__oxkn_mulmod_bnm1_next_size(c.n), c.want) << "n=" << c.n;
}

class MulmodBnm1Heap : public ref::CountedTest {};

TEST_F(MulmodBnm1Heap, FftTakesTheBhPlusOneHalfFromH720) {
  // Only the FFT obtains a block from the hooks (its piece area); everything
  // else at these sizes lives on the stack.
  ref::Operands gen(714);
  Limbs a = gen.uniform(1440), b = gen.uniform(1440);
  Limbs a1(a.begin(), a.begin() + 1438), b1(b.begin(), b.begin() + 1438);
  EXPECT_EQ(mulmod(1438, a1, b1), fold_bnm1(schoolbook(a1, b1), 1438));  // h = 719
  EXPECT_EQ(heap_calls(), 0u);
  EXPECT_EQ(mulmod(1440, a, b), fold_bnm1(schoolbook(a, b), 1440));  // h = 720
  EXPECT_EQ(heap_calls(), 2u);
}

TEST(MulmodBnm1Large, FftSizedModulusMatchesFoldedSchoolbook) {
  // rn from next_size, h large enough for FFT products modulo B^h + 1 at
  // several levels of the split.
  ref::Operands gen(713);
  SCOPED_TRACE(gen.trace());
  const xk_size_t rn = __oxkn_mulmod_bnm1_next_size(6000);
  Limbs a = gen.uniform(static_cast<size_t>(rn)), b = gen.uniform(static_cast<size_t>(rn) - 77);
  EXPECT_EQ(mulmod(rn, a, b), fold_bnm1(schoolbook(a, b), rn));
  EXPECT_EQ(sqrmod(rn, a), fold_bnm1(schoolbook(a, a), rn));
}

}  // namespace
