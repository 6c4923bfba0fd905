// The FFT product modulo B^pl + 1 against the schoolbook product reduced limb
// by limb, its transform-length table, its caller-error assertions and its
// heap use; the full FFT-size product (nussbaumer_mul) against the schoolbook
// product and, at a million limbs, against residues modulo word primes.
#include <cstdint>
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

using fft_test::reduce_bnp1;
using fft_test::schoolbook;
using kernel_test::Guarded;
using ref::Limbs;
constexpr xk_limb_t MAX = 0xFFFFFFFF;

xk_size_t sz(size_t n) { return static_cast<xk_size_t>(n); }

// op and the returned top limb of mul_fft as pl + 1 limbs.
Limbs fft_product(size_t pl, const Limbs &a, const Limbs &b, int k) {
  Guarded op(pl);
  const Limbs a0 = a, b0 = b;
  xk_limb_t top = __oxkn_mul_fft(op.data(), sz(pl), a.data(), sz(a.size()), b.data(), sz(b.size()), k);
  EXPECT_TRUE(op.guards_intact());
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
  Limbs r = op.value();
  r.push_back(top);
  return r;
}

Limbs fft_square(size_t pl, const Limbs &a, int k) {
  Guarded op(pl);
  xk_limb_t top = __oxkn_mul_fft(op.data(), sz(pl), a.data(), sz(a.size()), a.data(), sz(a.size()), k);
  EXPECT_TRUE(op.guards_intact());
  Limbs r = op.value();
  r.push_back(top);
  return r;
}

// B^pl: pl zero limbs under a top limb 1.
Limbs power_of_base(size_t pl) {
  Limbs x(pl + 1, 0);
  x[pl] = 1;
  return x;
}

TEST(FftBestK, FollowsTheTransformLengthTableAtItsEntries) {
  struct Case {
    int sqr;
    xk_size_t n;
    int k;
  };
  const Case cases[] = {
      {0, 1, 4},          {0, 336, 4},        {0, 337, 5},        {0, 800, 5},        {0, 801, 6},
      {0, 3456, 7},       {0, 3457, 8},       {0, 3840, 8},       {0, 3841, 7},       {0, 16896, 10},
      {0, 16897, 8},      {0, 392704, 11},    {0, 392705, 9},     {0, 819200, 11},    {0, 819201, 13},
      {0, 3928064, 12},   {0, 3928065, 14},   {0, 100000000, 14}, {1, 336, 4},        {1, 337, 5},
      {1, 5888, 8},       {1, 5889, 7},       {1, 6273, 8},       {1, 20992, 9},      {1, 20993, 7},
      {1, 262145, 9},     {1, 850944, 11},    {1, 850945, 13},    {1, 3930112, 12},   {1, 3930113, 14},
      {1, 100000000, 14},
  };
  for (const Case &c : cases)
    EXPECT_EQ(__oxkn_fft_best_k(c.n, c.sqr), c.k) << "n=" << c.n << " sqr=" << c.sqr;
}

TEST(FftNextSize, RoundsUpToAMultipleOfTheTransformLength) {
  EXPECT_EQ(__oxkn_fft_next_size(1, 4), 16);
  EXPECT_EQ(__oxkn_fft_next_size(16, 4), 16);
  EXPECT_EQ(__oxkn_fft_next_size(17, 4), 32);
  EXPECT_EQ(__oxkn_fft_next_size(1000, 10), 1024);
  EXPECT_EQ(__oxkn_fft_next_size(1025, 10), 2048);
  EXPECT_EQ(__oxkn_fft_next_size(5743, 4), 5744);
}

struct FftCase {
  const char *what;
  size_t pl;
  int k;
  size_t nl, ml;
};

// pl, k and the operand lengths; K = 2^k pieces of l = pl/K limbs in a ring
// of n' limbs. For K <= 32, n' = 2l + 1; for K = 64, n' = 2l + 2.
const FftCase fft_cases[] = {
    {"four pieces (k=2)", 64, 2, 64, 64},
    {"eight pieces (k=3)", 64, 3, 64, 50},
    {"full operands", 64, 4, 64, 64},
    {"one-limb operand", 64, 4, 64, 1},
    {"short operands, no wrap", 256, 4, 100, 90},
    {"operand of 3 blocks and a part", 64, 4, 200, 64},
    {"both operands longer than pl", 64, 4, 130, 129},
    {"many blocks", 32, 4, 1000, 33},
    {"k=5", 1024, 5, 1024, 1024},
    {"k=6", 1024, 6, 1000, 1024},
    {"k=7", 2048, 7, 2048, 2047},
    {"k=10, 16-limb pieces", 16384, 10, 16384, 16384},
    {"n' = 719: pointwise mul_n", 5744, 4, 5744, 5744},
    {"n' = 720: pointwise FFT", 22976, 6, 22976, 22976},
    {"n' = 720, short operands", 22976, 6, 3000, 2500},
};

class MulFft : public ::testing::TestWithParam<FftCase> {};

TEST_P(MulFft, ProductMatchesReducedSchoolbookProduct) {
  const FftCase &c = GetParam();
  ASSERT_EQ(__oxkn_fft_next_size(sz(c.pl), c.k), sz(c.pl));
  ref::Operands gen(601 + c.pl + c.nl);
  SCOPED_TRACE(gen.trace());
  for (ref::Pattern p : {ref::Pattern::Uniform, ref::Pattern::AllOnes, ref::Pattern::ZeroHalves}) {
    SCOPED_TRACE(ref::pattern_name(p));
    Limbs a = gen.pattern(p, c.nl), b = gen.pattern(p, c.ml);
    ASSERT_EQ(fft_product(c.pl, a, b, c.k), reduce_bnp1(schoolbook(a, b), c.pl));
    if (c.pl > 6000) break;  // one pattern is enough at the largest sizes
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MulFft, ::testing::ValuesIn(fft_cases), [](const auto &info) {
  std::string s = std::to_string(info.index) + "_pl" + std::to_string(info.param.pl) + "_k" +
                  std::to_string(info.param.k);
  return s;
});

TEST(MulFftEdges, SmallTransformsMatchOnEveryPatternAndLength) {
  // Every pattern pair at lengths from one limb to several blocks, for
  // transforms of 4 to 64 pieces: the carry and sign corner cases of the
  // butterflies, the unweighting and the recomposition.
  struct Ring {
    size_t pl;
    int k;
  };
  const Ring rings[] = {{64, 2}, {64, 3}, {64, 4}, {128, 5}, {256, 6}};
  ref::Operands gen(610);
  SCOPED_TRACE(gen.trace());
  for (const Ring &r : rings)
    for (ref::Pattern pa : ref::all_patterns)
      for (ref::Pattern pb : ref::all_patterns) {
        const size_t nl = 1 + gen.below(3 * r.pl), ml = 1 + gen.below(r.pl + 2);
        SCOPED_TRACE("pl=" + std::to_string(r.pl) + " k=" + std::to_string(r.k) + " nl=" + std::to_string(nl) +
                     " ml=" + std::to_string(ml) + " " + ref::pattern_name(pa) + " x " + ref::pattern_name(pb));
        Limbs a = gen.pattern(pa, nl), b = gen.pattern(pb, ml);
        ASSERT_EQ(fft_product(r.pl, a, b, r.k), reduce_bnp1(schoolbook(a, b), r.pl));
        Limbs c = gen.pattern(pa, r.pl);
        ASSERT_EQ(fft_square(r.pl, c, r.k), reduce_bnp1(schoolbook(c, c), r.pl));
      }
}

TEST(MulFftEdges, OperandsEqualToBPlAreMinusOne) {
  const size_t pl = 64;
  ref::Operands gen(611);
  SCOPED_TRACE(gen.trace());
  Limbs top = power_of_base(pl), a = gen.uniform(pl);
  // B^pl = -1: (-1) a = B^pl + 1 - a, and (-1)(-1) = 1.
  EXPECT_EQ(fft_product(pl, top, a, 4), reduce_bnp1(schoolbook(top, a), pl));
  Limbs one(pl + 1, 0);
  one[0] = 1;
  EXPECT_EQ(fft_product(pl, top, top, 4), one);
  Limbs top2 = top;
  EXPECT_EQ(fft_product(pl, top, top2, 4), one);
  EXPECT_EQ(fft_square(pl, top, 4), one);
  // The residue 0: a product with a zero operand.
  Limbs zero(pl, 0);
  EXPECT_EQ(fft_product(pl, a, zero, 4), Limbs(pl + 1, 0));
  // A product whose residue is B^pl itself: a (B^pl + 1 - 1) with a = 1.
  Limbs minus_one = top;
  EXPECT_EQ(fft_product(pl, minus_one, Limbs{1}, 4), top);
}

TEST(MulFftEdges, SquareMatchesReducedSchoolbookSquare) {
  struct Case {
    size_t pl;
    int k;
    size_t n;
  };
  // n' = 591 (pointwise squares by sqr) and 592 (pointwise FFT squares).
  const Case cases[] = {{64, 4, 64}, {64, 4, 65}, {64, 4, 300}, {1024, 6, 1024}, {4720, 4, 4720}, {18880, 6, 18880}};
  ref::Operands gen(612);
  SCOPED_TRACE(gen.trace());
  for (const Case &c : cases) {
    SCOPED_TRACE("pl=" + std::to_string(c.pl) + " n=" + std::to_string(c.n));
    Limbs a = c.n == c.pl + 1 ? power_of_base(c.pl) : gen.any(c.n);
    ASSERT_EQ(fft_square(c.pl, a, c.k), reduce_bnp1(schoolbook(a, a), c.pl));
    if (c.pl < 2000) {
      Limbs ones(c.n, MAX);
      ASSERT_EQ(fft_square(c.pl, ones, c.k), reduce_bnp1(schoolbook(ones, ones), c.pl));
    }
  }
}

TEST(MulFftEdges, SameAddressWithDifferentLengthsIsAProduct) {
  const size_t pl = 256;
  ref::Operands gen(613);
  SCOPED_TRACE(gen.trace());
  Limbs a = gen.uniform(pl);
  Guarded op(pl);
  xk_limb_t top = __oxkn_mul_fft(op.data(), sz(pl), a.data(), sz(pl), a.data(), 100, 4);
  Limbs got = op.value();
  got.push_back(top);
  Limbs low(a.begin(), a.begin() + 100);
  EXPECT_EQ(got, reduce_bnp1(schoolbook(a, low), pl));
}

TEST(MulFftDeathTest, SizeThatIsNotAMultipleOfTheTransformLengthAborts) {
  Limbs a(100, 1);
  Limbs op(100);
  EXPECT_DEATH(__oxkn_mul_fft(op.data(), 100, a.data(), 100, a.data(), 50, 4),
               "mul_fft.*Oxken assertion failed: __oxkn_fft_next_size ?\\(pl, k\\) == pl");
}

TEST(MulFftDeathTest, TransformTooShortForItsSizeAborts) {
  // Two pieces of one limb need a ring of 3 limbs, not below pl = 2.
  Limbs a(2, 1), op(2);
  EXPECT_DEATH(__oxkn_mul_fft(op.data(), 2, a.data(), 2, a.data(), 1, 1),
               "mul_fft.*Oxken assertion failed: nprime < pl");
}

// Records the sizes of the blocks obtained and freed through the hooks,
// forwarding to the counting allocator underneath.
struct HookLog {
  static inline void *(*alloc)(size_t) = nullptr;
  static inline void *(*realloc)(void *, size_t, size_t) = nullptr;
  static inline void (*free)(void *, size_t) = nullptr;
  static inline std::vector<size_t> obtained, released;
  static void *on_alloc(size_t n) {
    obtained.push_back(n);
    return alloc(n);
  }
  static void on_free(void *p, size_t n) {
    released.push_back(n);
    free(p, n);
  }
  static void install() {
    obtained.clear();
    released.clear();
    __oxk_get_memory_functions(&alloc, &realloc, &free);
    __oxk_set_memory_functions(on_alloc, realloc, on_free);
  }
  static void uninstall() { __oxk_set_memory_functions(alloc, realloc, free); }
};

class MulFftHeap : public ref::CountedTest {};

TEST_F(MulFftHeap, PieceAreaIsObtainedAndFreedWithItsExactSize) {
  // pl = 1024, k = 5: K = 32 pieces in a ring of n' = 65 limbs, so the area
  // for both operands is 2 * 32 * 66 limbs; everything else fits on the stack.
  ref::Operands gen(614);
  Limbs a = gen.uniform(1024), b = gen.uniform(1024);
  HookLog::install();
  Limbs got = fft_product(1024, a, b, 5);
  HookLog::uninstall();
  const size_t area = 2 * 32 * 66 * sizeof(xk_limb_t);
  EXPECT_EQ(HookLog::obtained, std::vector<size_t>{area});
  EXPECT_EQ(HookLog::released, std::vector<size_t>{area});
  EXPECT_EQ(got, reduce_bnp1(schoolbook(a, b), 1024));
}

TEST_F(MulFftHeap, LargeProductReleasesEveryBlock) {
  // Scratch above the stack limit comes from heap chunks; the fixture checks
  // that every block is freed with its size and none is left.
  ref::Operands gen(615);
  Limbs a = gen.uniform(22976), b = gen.uniform(22976);
  Limbs got = fft_product(22976, a, b, 6);
  EXPECT_GE(heap_calls(), 2u);
  EXPECT_EQ(got, reduce_bnp1(schoolbook(a, b), 22976));
}

// ---- Full products at FFT sizes ----

Limbs nussbaumer(const Limbs &a, const Limbs &b) {
  Guarded pp(a.size() + b.size());
  __oxkn_nussbaumer_mul(pp.data(), a.data(), sz(a.size()), b.data(), sz(b.size()));
  EXPECT_TRUE(pp.guards_intact());
  return pp.value();
}

Limbs nussbaumer_square(const Limbs &a) {
  Guarded pp(2 * a.size());
  __oxkn_nussbaumer_mul(pp.data(), a.data(), sz(a.size()), a.data(), sz(a.size()));
  EXPECT_TRUE(pp.guards_intact());
  return pp.value();
}

TEST(NussbaumerMul, ProductMatchesSchoolbook) {
  const std::pair<size_t, size_t> shapes[] = {{1, 1},       {13, 7},      {50, 30},     {700, 700},   {1440, 1},
                                              {7551, 7551}, {7552, 7552}, {8000, 3000}, {12000, 1500}};
  ref::Operands gen(621);
  SCOPED_TRACE(gen.trace());
  for (auto [an, bn] : shapes) {
    SCOPED_TRACE("an=" + std::to_string(an) + " bn=" + std::to_string(bn));
    Limbs a = gen.any(an), b = gen.any(bn);
    ASSERT_EQ(nussbaumer(a, b), schoolbook(a, b));
    Limbs ones_a(an, MAX), ones_b(bn, MAX);
    ASSERT_EQ(nussbaumer(ones_a, ones_b), schoolbook(ones_a, ones_b));
  }
}

TEST(NussbaumerMul, SquareMatchesSchoolbook) {
  ref::Operands gen(622);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {1, 9, 100, 5759, 5760, 9000}) {
    SCOPED_TRACE("n=" + std::to_string(n));
    Limbs a = gen.any(n);
    ASSERT_EQ(nussbaumer_square(a), schoolbook(a, a));
    Limbs ones(n, MAX);
    ASSERT_EQ(nussbaumer_square(ones), schoolbook(ones, ones));
  }
}

// The product modulo several primes near 2^32 equals the product of the
// residues: an independent check of products too large for the schoolbook.
void expect_product_residues(const Limbs &a, const Limbs &b, const Limbs &p) {
  for (uint64_t q : fft_test::check_primes) {
    const uint64_t ra = fft_test::residue(a.data(), a.size(), q), rb = fft_test::residue(b.data(), b.size(), q);
    EXPECT_EQ(fft_test::residue(p.data(), p.size(), q), ra * rb % q) << "prime " << q;
  }
}

TEST(NussbaumerMulSlow, MillionLimbProductAndSquarePassTheModularCheck) {
  const size_t n = 1000000;
  ref::Operands gen(631);
  SCOPED_TRACE(gen.trace());
  Limbs a = gen.uniform(n), b = gen.uniform(n);
  Limbs p = nussbaumer(a, b);
  expect_product_residues(a, b, p);
  // The top and bottom limbs are fixed by the operands' end limbs alone.
  xk_limb_t lo;
  __oxkn_umul_ppmm(&lo, a[0], b[0]);
  EXPECT_EQ(p[0], lo);
  Limbs s = nussbaumer_square(a);
  expect_product_residues(a, a, s);
  Limbs ones(n, MAX);
  Limbs so = nussbaumer_square(ones);
  Limbs want(2 * n, 0);
  want[0] = 1;
  want[n] = MAX - 1;
  for (size_t i = n + 1; i < 2 * n; ++i) want[i] = MAX;
  EXPECT_EQ(so, want);
}

}  // namespace
