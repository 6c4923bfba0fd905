// Toom-6 and Toom-8 products and squarings called directly, against the
// schoolbook product: every piece-count choice at and around its ratio
// boundary, the splits in which a top piece comes out empty and the product
// loses its top coefficient, the sizes at which the pointwise products switch
// algorithm, and the sizes the product dispatch hands to each member. Each
// call gets exactly the scratch the dispatch gives it, junk-filled, between
// guard limbs; the product area is junk-filled too.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "kernel/guarded_limbs.hpp"
#include "kernel/toom_high.hpp"
#include "kernel/toom_impl.hpp"
#include "oxken.h"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;
using oxk::toom_high::Split;

constexpr xk_limb_t kJunk = 0xDEADBEEF;
constexpr xk_limb_t kOnes = 0xFFFFFFFF;

using MulMember = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t, xk_limb_t *);
using SqrMember = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t *);

// Scratch the product dispatch hands down: for balanced products and
// squares by the size, for near-balanced ones by the sum of the sizes.
using oxk::toom::toom6_sqr_dispatch_itch;
using oxk::toom::toom6h_dispatch_itch;
using oxk::toom::toom8_sqr_dispatch_itch;
using oxk::toom::toom8h_dispatch_itch;

// Balanced sizes of a Toom-k member whose (n+1)-limb pointwise products fall
// either side of each cut-off c: pieces of c - 2 and c - 1 limbs.
std::vector<xk_size_t> pointwise_switches(xk_size_t k, std::initializer_list<xk_size_t> cutoffs) {
  std::vector<xk_size_t> sizes;
  for (xk_size_t c : cutoffs) {
    sizes.push_back(k * (c - 2));
    sizes.push_back(k * (c - 1));
  }
  return sizes;
}
// The longest first operand the dispatch hands a Toom-6 or Toom-8 product
// with a bn-limb second one: 3an + 12 < 4bn.
constexpr xk_size_t near_balanced_top(xk_size_t bn) { return (4 * bn - 13) / 3; }

// Operand shapes, described on pieces of n limbs. AllOnes carries at every
// evaluation step; Periodic repeats one piece, so that the values at the
// negative points nearly or exactly cancel; TopHeavy (the top two pieces all
// ones, the rest zero) and BottomHeavy (the bottom two pieces all ones) make
// the high or the low coefficients dominate and fix the signs of the
// differences of mirrored pair values, negative ones included.
enum class Shape { Uniform, AllOnes, ZeroHalves, Periodic, TopHeavy, BottomHeavy };

const char *shape_name(Shape s) {
  switch (s) {
    case Shape::Uniform: return "uniform";
    case Shape::AllOnes: return "all-ones";
    case Shape::ZeroHalves: return "zero-halves";
    case Shape::Periodic: return "periodic";
    case Shape::TopHeavy: return "top-heavy";
    case Shape::BottomHeavy: return "bottom-heavy";
  }
  return "?";
}

Limbs make_operand(ref::Operands &gen, Shape shape, xk_size_t len, xk_size_t n) {
  const size_t L = static_cast<size_t>(len), N = static_cast<size_t>(n);
  Limbs a(L, 0);
  switch (shape) {
    case Shape::Uniform: a = gen.uniform(L); break;
    case Shape::AllOnes: a.assign(L, kOnes); break;
    case Shape::ZeroHalves: a = gen.pattern(ref::Pattern::ZeroHalves, L); break;
    case Shape::Periodic: {
      const Limbs piece = gen.uniform(N);
      for (size_t i = 0; i < L; ++i) a[i] = piece[i % N];
      break;
    }
    case Shape::TopHeavy: {
      const size_t low = L > 2 * N ? (L - 1) / N * N - N : 0;  // start of the piece below the top one
      for (size_t i = low; i < L; ++i) a[i] = kOnes;
      break;
    }
    case Shape::BottomHeavy:
      for (size_t i = 0; i < 2 * N && i < L; ++i) a[i] = kOnes;
      break;
  }
  return a;
}

struct ShapePair {
  Shape a, b;
};

const std::vector<ShapePair> all_shape_pairs = {
    {Shape::Uniform, Shape::Uniform},       {Shape::AllOnes, Shape::AllOnes},
    {Shape::ZeroHalves, Shape::ZeroHalves}, {Shape::Periodic, Shape::Periodic},
    {Shape::TopHeavy, Shape::TopHeavy},     {Shape::BottomHeavy, Shape::BottomHeavy},
    {Shape::TopHeavy, Shape::BottomHeavy},  {Shape::BottomHeavy, Shape::TopHeavy},
};
// For the largest sizes: random, maximal carries, and mixed signs.
const std::vector<ShapePair> few_shape_pairs = {
    {Shape::Uniform, Shape::Uniform}, {Shape::AllOnes, Shape::AllOnes}, {Shape::TopHeavy, Shape::BottomHeavy}};

// One product by a member against the schoolbook product, with guard limbs
// around the product area and the scratch.
void check_product(MulMember member, const Limbs &a, const Limbs &b, xk_size_t scratch_len) {
  const auto an = static_cast<xk_size_t>(a.size()), bn = static_cast<xk_size_t>(b.size());
  Limbs want(a.size() + b.size());
  __oxkn_mul_basecase(want.data(), a.data(), an, b.data(), bn);

  Guarded pp(Limbs(want.size(), kJunk));
  Guarded scratch(Limbs(static_cast<size_t>(scratch_len), kJunk));
  member(pp.data(), a.data(), an, b.data(), bn, scratch.data());
  EXPECT_TRUE(pp.guards_intact()) << "product area overrun";
  EXPECT_TRUE(scratch.guards_intact()) << "scratch of " << scratch_len << " limbs overrun";
  EXPECT_TRUE(pp.value() == want) << "product differs from the schoolbook product";
}

void check_square(SqrMember member, const Limbs &a, xk_size_t scratch_len) {
  const auto an = static_cast<xk_size_t>(a.size());
  Limbs want(2 * a.size());
  __oxkn_mul_basecase(want.data(), a.data(), an, a.data(), an);

  Guarded pp(Limbs(want.size(), kJunk));
  Guarded scratch(Limbs(static_cast<size_t>(scratch_len), kJunk));
  member(pp.data(), a.data(), an, scratch.data());
  EXPECT_TRUE(pp.guards_intact()) << "product area overrun";
  EXPECT_TRUE(scratch.guards_intact()) << "scratch of " << scratch_len << " limbs overrun";
  EXPECT_TRUE(pp.value() == want) << "square differs from the schoolbook product";
}

std::string sizes(xk_size_t an, xk_size_t bn) { return std::to_string(an) + " x " + std::to_string(bn); }

void check_member(MulMember member, Split (*split)(xk_size_t, xk_size_t), xk_size_t (*itch)(xk_size_t, xk_size_t),
                  xk_size_t an, xk_size_t bn, const std::vector<ShapePair> &shapes, uint64_t seed) {
  const Split sp = split(an, bn);
  ref::Operands gen(seed);
  SCOPED_TRACE(gen.trace());
  for (const ShapePair &sh : shapes) {
    SCOPED_TRACE(sizes(an, bn) + ", " + shape_name(sh.a) + " by " + shape_name(sh.b));
    check_product(member, make_operand(gen, sh.a, an, sp.n), make_operand(gen, sh.b, bn, sp.n), itch(an, bn));
  }
}

void check_square_member(SqrMember member, xk_size_t pieces, xk_size_t (*itch)(xk_size_t), xk_size_t an,
                         uint64_t seed) {
  const xk_size_t n = (an - 1) / pieces + 1;
  ref::Operands gen(seed);
  SCOPED_TRACE(gen.trace());
  for (Shape sh :
       {Shape::Uniform, Shape::AllOnes, Shape::ZeroHalves, Shape::Periodic, Shape::TopHeavy, Shape::BottomHeavy}) {
    SCOPED_TRACE("size " + std::to_string(an) + ", " + shape_name(sh));
    check_square(member, make_operand(gen, sh, an, n), itch(an));
  }
}

// A row of a split table: the sizes, the piece counts the ratio selects,
// and which operand, if any, gives up its top piece because it came out
// empty ('a' or 'b'; '-' for none), so that has_top is cleared.
struct SplitRow {
  xk_size_t an, bn;
  unsigned pieces_a, pieces_b;
  char cleared;
};

void expect_split(const Split &sp, const SplitRow &row) {
  EXPECT_EQ(sp.pieces_a, row.pieces_a);
  EXPECT_EQ(sp.pieces_b, row.pieces_b);
  const bool odd_total = ((row.pieces_a + row.pieces_b) & 1) != 0;
  EXPECT_EQ(sp.has_top != 0, odd_total && row.cleared == '-');
  EXPECT_EQ(sp.deg_a, row.pieces_a - (row.cleared == 'a' ? 2 : 1));
  EXPECT_EQ(sp.deg_b, row.pieces_b - (row.cleared == 'b' ? 2 : 1));
  // The cut the member works on: top pieces of 1 to n limbs, and the pieces
  // covering the operands exactly.
  EXPECT_GE(sp.s, 1);
  EXPECT_LE(sp.s, sp.n);
  EXPECT_GE(sp.t, 1);
  EXPECT_LE(sp.t, sp.n);
  EXPECT_EQ(static_cast<xk_size_t>(sp.deg_a) * sp.n + sp.s, row.an);
  EXPECT_EQ(static_cast<xk_size_t>(sp.deg_b) * sp.n + sp.t, row.bn);
}

// ---- Toom-6 ----------------------------------------------------------------

// At each ratio boundary of the piece counts (17an = 18bn, 90an = 119bn,
// 85an = 126bn, 18an = 34bn, 17an = 36bn): one below, on and above it.
const std::vector<SplitRow> toom6h_boundaries = {
    {359, 340, 6, 6, '-'}, {360, 340, 7, 6, '-'}, {361, 340, 7, 6, '-'},  // 17an = 18bn
    {356, 270, 7, 6, '-'}, {357, 270, 7, 5, '-'}, {358, 270, 7, 5, '-'},  // 90an = 119bn
    {377, 255, 7, 5, '-'}, {378, 255, 8, 5, '-'}, {379, 255, 8, 5, '-'},  // 85an = 126bn
    {509, 270, 8, 5, '-'}, {510, 270, 8, 4, '-'}, {511, 270, 8, 4, '-'},  // 18an = 34bn
    {539, 255, 8, 4, '-'}, {540, 255, 9, 4, '-'}, {541, 255, 9, 4, '-'},  // 17an = 36bn
    {300, 300, 6, 6, '-'}, {700, 260, 9, 4, '-'},
};

// Splits whose top piece of the first (a) or the second (b) operand comes
// out empty: 7x6 and 8x5 lose their top coefficient. The 8x5 ones that give
// up a piece of the second operand leave it of degree 3.
const std::vector<SplitRow> toom6h_cleared = {
    {90, 85, 7, 6, 'a'}, {78, 73, 7, 6, 'a'}, {99, 75, 7, 6, 'b'},  {92, 70, 7, 6, 'b'},
    {98, 66, 8, 5, 'a'}, {91, 61, 8, 5, 'a'}, {113, 60, 8, 5, 'b'}, {105, 56, 8, 5, 'b'},
};

// With has_top, top coefficients of at most n limbs (s + t <= n), which end
// the product inside the last pair value's span.
const std::vector<SplitRow> toom6h_short_top = {
    {127, 100, 7, 6, '-'},
    {239, 181, 7, 6, '-'},
    {185, 100, 8, 5, '-'},
    {353, 187, 8, 5, '-'},
};

void expect_toom6h_split(const SplitRow &row) {
  SCOPED_TRACE(sizes(row.an, row.bn));
  const Split sp = oxk::toom_high::toom6h_split(row.an, row.bn);
  expect_split(sp, row);
  EXPECT_EQ(sp.deg_a + sp.deg_b, sp.has_top ? 11u : 10u);
}

TEST(Toom6hMul, EveryPieceCountAtItsRatioBoundaryMatchesSchoolbook) {
  uint64_t seed = 600;
  for (const SplitRow &row : toom6h_boundaries) {
    expect_toom6h_split(row);
    check_member(__oxkn_toom6h_mul, oxk::toom_high::toom6h_split, toom6h_dispatch_itch, row.an, row.bn,
                 all_shape_pairs, ++seed);
  }
}

TEST(Toom6hMul, EmptyTopPieceDropsTheTopCoefficient) {
  uint64_t seed = 610;
  for (const SplitRow &row : toom6h_cleared) {
    expect_toom6h_split(row);
    check_member(__oxkn_toom6h_mul, oxk::toom_high::toom6h_split, toom6h_dispatch_itch, row.an, row.bn,
                 all_shape_pairs, ++seed);
  }
}

TEST(Toom6hMul, TopCoefficientNoLongerThanAPiece) {
  uint64_t seed = 615;
  for (const SplitRow &row : toom6h_short_top) {
    expect_toom6h_split(row);
    const Split sp = oxk::toom_high::toom6h_split(row.an, row.bn);
    EXPECT_LE(sp.s + sp.t, sp.n);
    check_member(__oxkn_toom6h_mul, oxk::toom_high::toom6h_split, toom6h_dispatch_itch, row.an, row.bn,
                 all_shape_pairs, ++seed);
  }
}

// Balanced sizes on both sides of every switch of the (n+1)-limb products:
// Toom-2/3, Toom-3/4 and Toom-4/6 (and the n-limb product one step behind).
TEST(Toom6hMul, PointwiseProductsSwitchAlgorithmAtTheirCutoffs) {
  uint64_t seed = 620;
  for (xk_size_t an : pointwise_switches(6, {oxk::MUL_TOOM33_CUTOFF, oxk::MUL_TOOM44_CUTOFF, oxk::MUL_TOOM6H_CUTOFF}))
    check_member(__oxkn_toom6h_mul, oxk::toom_high::toom6h_split, toom6h_dispatch_itch, an, an, few_shape_pairs,
                 ++seed);
}

// The sizes the dispatch gives Toom-6: balanced from its cut-off to below
// the Toom-8 one, and near-balanced ones with the shorter operand in that
// range and 3an + 12 < 4bn.
TEST(Toom6hMul, DispatchSizesFitTheDispatchScratch) {
  constexpr xk_size_t lo = oxk::MUL_TOOM6H_CUTOFF, hi = oxk::MUL_TOOM8H_CUTOFF, mid = (lo + hi) / 2;
  const std::vector<std::pair<xk_size_t, xk_size_t>> cases = {
      {lo, lo},           {lo + 1, lo + 1},          {lo + 5, lo + 5},      {mid, mid},
      {hi - 2, hi - 2},   {hi - 1, hi - 1},          {near_balanced_top(lo), lo}, {lo + 14, lo},
      {lo + 28, lo + 12}, {5 * mid / 4, mid}, {near_balanced_top(hi - 1), hi - 1}, {hi, hi - 1},
  };
  uint64_t seed = 630;
  for (auto [an, bn] : cases)
    check_member(__oxkn_toom6h_mul, oxk::toom_high::toom6h_split, toom6h_dispatch_itch, an, bn, all_shape_pairs,
                 ++seed);
}

// ---- Toom-8 ----------------------------------------------------------------

// At each ratio boundary (an = bn, 10an = 21·⌊bn/2⌋, 13an = 16bn,
// 10an = 27·⌊bn/2⌋, 10an = 33·⌊bn/2⌋, 4an = 7bn, 6an = 13bn): one below, on
// and above it; the halved boundaries also with an odd bn, where the halving
// rounds down (421 x 401 is 9x8 only because ⌊401/2⌋ = 200).
const std::vector<SplitRow> toom8h_boundaries = {
    {400, 400, 8, 8, '-'},  {401, 400, 8, 8, '-'},                          // an = bn
    {419, 400, 8, 8, '-'},  {420, 400, 9, 8, '-'},  {421, 400, 9, 8, '-'},  // 10an = 21⌊bn/2⌋
    {419, 401, 8, 8, '-'},  {420, 401, 9, 8, '-'},  {421, 401, 9, 8, '-'},
    {479, 390, 9, 8, '-'},  {480, 390, 9, 7, '-'},  {481, 390, 9, 7, '-'},   // 13an = 16bn
    {539, 400, 9, 7, '-'},  {540, 400, 10, 7, '-'}, {541, 400, 10, 7, '-'},  // 10an = 27⌊bn/2⌋
    {539, 401, 9, 7, '-'},  {540, 401, 10, 7, '-'}, {541, 401, 10, 7, '-'},
    {659, 400, 10, 7, '-'}, {660, 400, 10, 6, '-'}, {661, 400, 10, 6, '-'},  // 10an = 33⌊bn/2⌋
    {659, 401, 10, 7, '-'}, {660, 401, 10, 6, '-'}, {661, 401, 10, 6, '-'},
    {699, 400, 10, 6, '-'}, {700, 400, 11, 6, '-'}, {701, 400, 11, 6, '-'},  // 4an = 7bn
    {779, 360, 11, 6, '-'}, {780, 360, 11, 5, '-'}, {781, 360, 11, 5, '-'},  // 6an = 13bn
    {880, 400, 11, 5, '-'},
};

// Splits of 9x8, 10x7 and 11x6 whose top piece of the first (a) or the
// second (b) operand comes out empty.
const std::vector<SplitRow> toom8h_cleared = {
    {168, 161, 9, 8, 'a'},  {160, 153, 9, 8, 'a'},  {172, 140, 9, 8, 'b'},  {163, 133, 9, 8, 'b'},
    {189, 141, 10, 7, 'a'}, {171, 127, 10, 7, 'a'}, {881, 534, 10, 7, 'b'}, {861, 522, 10, 7, 'b'},
    {170, 97, 11, 6, 'a'},  {160, 91, 11, 6, 'a'},  {188, 90, 11, 6, 'b'},  {177, 85, 11, 6, 'b'},
};

// With has_top, top coefficients of at most n limbs, two of them from a
// one-limb top piece of the first operand (105 x 100, 136 x 100).
const std::vector<SplitRow> toom8h_short_top = {
    {105, 100, 9, 8, '-'},    {406, 330, 9, 8, '-'},  {136, 100, 10, 7, '-'},
    {1971, 1197, 10, 7, '-'}, {199, 100, 11, 6, '-'}, {650, 310, 11, 6, '-'},
};

void expect_toom8h_split(const SplitRow &row) {
  SCOPED_TRACE(sizes(row.an, row.bn));
  const Split sp = oxk::toom_high::toom8h_split(row.an, row.bn);
  expect_split(sp, row);
  EXPECT_EQ(sp.deg_a + sp.deg_b, sp.has_top ? 15u : 14u);
}

TEST(Toom8hMul, EveryPieceCountAtItsRatioBoundaryMatchesSchoolbook) {
  uint64_t seed = 800;
  for (const SplitRow &row : toom8h_boundaries) {
    expect_toom8h_split(row);
    check_member(__oxkn_toom8h_mul, oxk::toom_high::toom8h_split, toom8h_dispatch_itch, row.an, row.bn,
                 all_shape_pairs, ++seed);
  }
}

TEST(Toom8hMul, EmptyTopPieceDropsTheTopCoefficient) {
  uint64_t seed = 840;
  for (const SplitRow &row : toom8h_cleared) {
    expect_toom8h_split(row);
    check_member(__oxkn_toom8h_mul, oxk::toom_high::toom8h_split, toom8h_dispatch_itch, row.an, row.bn,
                 all_shape_pairs, ++seed);
  }
}

TEST(Toom8hMul, TopCoefficientNoLongerThanAPiece) {
  uint64_t seed = 850;
  for (const SplitRow &row : toom8h_short_top) {
    expect_toom8h_split(row);
    const Split sp = oxk::toom_high::toom8h_split(row.an, row.bn);
    EXPECT_LE(sp.s + sp.t, sp.n);
    check_member(__oxkn_toom8h_mul, oxk::toom_high::toom8h_split, toom8h_dispatch_itch, row.an, row.bn,
                 all_shape_pairs, ++seed);
  }
}

// Balanced sizes on both sides of every switch of the (n+1)-limb products:
// Toom-2/3, Toom-3/4, Toom-4/6 and Toom-6/8.
TEST(Toom8hMul, PointwiseProductsSwitchAlgorithmAtTheirCutoffs) {
  uint64_t seed = 860;
  for (xk_size_t an : pointwise_switches(8, {oxk::MUL_TOOM33_CUTOFF, oxk::MUL_TOOM44_CUTOFF, oxk::MUL_TOOM6H_CUTOFF,
                                             oxk::MUL_TOOM8H_CUTOFF}))
    check_member(__oxkn_toom8h_mul, oxk::toom_high::toom8h_split, toom8h_dispatch_itch, an, an, few_shape_pairs,
                 ++seed);
}

// The sizes the dispatch gives Toom-8: balanced from its cut-off to below
// the FFT one, and near-balanced ones with the shorter operand from its
// cut-off and 3an + 12 < 4bn.
TEST(Toom8hMul, DispatchSizesFitTheDispatchScratch) {
  constexpr xk_size_t lo = oxk::MUL_TOOM8H_CUTOFF;
  const std::vector<std::pair<xk_size_t, xk_size_t>> cases = {
      {lo, lo},
      {lo + 1, lo + 1},
      {lo + 4, lo + 4},
      {lo + 7, lo + 7},
      {5 * lo / 2, 5 * lo / 2},
      {near_balanced_top(lo), lo},
      {21 * (lo + 19) / 20, lo + 19},
      {5 * lo / 2, 2 * lo},
      {near_balanced_top(5 * lo / 2), 5 * lo / 2},
      {near_balanced_top(8 * lo) - 130, 8 * lo},
  };
  uint64_t seed = 870;
  for (auto [an, bn] : cases)
    check_member(__oxkn_toom8h_mul, oxk::toom_high::toom8h_split, toom8h_dispatch_itch, an, bn, all_shape_pairs,
                 ++seed);
}

TEST(Toom8hMul, TopOfTheDispatchRange) {
  check_member(__oxkn_toom8h_mul, oxk::toom_high::toom8h_split, toom8h_dispatch_itch, oxk::MUL_FFT_CUTOFF - 1,
               oxk::MUL_FFT_CUTOFF - 1, few_shape_pairs, 890);
}

// ---- Squarings -------------------------------------------------------------

// The dispatch range, from the Toom-6 squaring cut-off to below the Toom-8
// one, and one size either side, with top pieces of n - 5 (an = 6n - 5) up
// to n limbs.
TEST(Toom6Sqr, DispatchRangeMatchesSchoolbook) {
  uint64_t seed = 660;
  constexpr xk_size_t lo = oxk::SQR_TOOM6_CUTOFF, hi = oxk::SQR_TOOM8_CUTOFF, n = (lo + 5) / 6 + 1;
  for (xk_size_t an : {lo - 1, lo, lo + 1, 6 * n - 5, 6 * n - 4, 6 * n, (lo + hi) / 2, (lo + 2 * hi) / 3, hi - 2,
                       hi - 1, hi})
    check_square_member(__oxkn_toom6_sqr, 6, toom6_sqr_dispatch_itch, an, ++seed);
}

// The dispatch range from the Toom-8 squaring cut-off to below the FFT one,
// and both sides of every switch of the (n+1)-limb squares: Toom-2/3,
// Toom-3/4, Toom-4/6 and Toom-6/8.
TEST(Toom8Sqr, DispatchRangeAndRecursionSwitchesMatchSchoolbook) {
  uint64_t seed = 880;
  constexpr xk_size_t lo = oxk::SQR_TOOM8_CUTOFF, hi = oxk::SQR_FFT_CUTOFF;
  std::vector<xk_size_t> sizes = pointwise_switches(
      8, {oxk::SQR_TOOM3_CUTOFF, oxk::SQR_TOOM4_CUTOFF, oxk::SQR_TOOM6_CUTOFF, oxk::SQR_TOOM8_CUTOFF});
  sizes.insert(sizes.end(), {lo - 1, lo, lo + 1, lo + 6, lo + 7, (lo + hi) / 4, hi - 1});
  for (xk_size_t an : sizes)
    check_square_member(__oxkn_toom8_sqr, 8, toom8_sqr_dispatch_itch, an, ++seed);
}

}  // namespace
