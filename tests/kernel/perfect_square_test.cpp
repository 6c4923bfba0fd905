// The perfect-square test: its residue tables checked exhaustively against
// the squares modulo 256, 45, 17, 13 and 7 (so no filter rejects a square),
// then squares of one to many limbs, their neighbours, and values that each
// filter alone rejects.
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/roots.hpp"
#include "oxken.h"
#include "support/operands.hpp"

namespace {

using ref::Limbs;

std::set<uint32_t> squares_mod(uint32_t d) {
  std::set<uint32_t> out;
  for (uint64_t x = 0; x < d; ++x) out.insert(static_cast<uint32_t>(x * x % d));
  return out;
}

TEST(PerfectSquareTables, ModuloTwoHundredFiftySix) {
  const auto sq = squares_mod(256);
  for (uint32_t j = 0; j < 256; ++j) EXPECT_EQ((oxk::sq_res_0x100[j / 32] >> (j % 32)) & 1, sq.count(j)) << j;
}

// Every value the folded residue can take (below 2^24 + 2^8): its class
// depends on r mod d only, and is marked exactly when r mod d is a square.
TEST(PerfectSquareTables, DivisorsOfTwoPowerTwentyFourMinusOne) {
  for (const oxk::SquareResidueFilter &f : oxk::square_residue_filters) {
    SCOPED_TRACE(f.d);
    ASSERT_EQ(0xFFFFFFu % f.d, 0u);
    const auto sq = squares_mod(f.d);
    for (uint32_t r = 0; r < (1u << 24) + 256; ++r) {
      const xk_limb_t c = oxk::residue_class(f, r);
      if (c != oxk::residue_class(f, r % f.d) || ((f.mask >> c) & 1) != sq.count(r % f.d)) FAIL() << r;
    }
  }
}

int square_p(const Limbs &n) { return __oxkn_perfect_square_p(n.data(), static_cast<xk_size_t>(n.size())); }

TEST(PerfectSquare, SmallValues) {
  // Every value below 5000, then the named filter cases: 17 passes modulo 256
  // and fails modulo 45, 2 fails modulo 256.
  for (xk_limb_t v = 1; v < 5000; ++v) {
    const auto s = static_cast<xk_limb_t>(std::sqrt(static_cast<double>(v)));
    EXPECT_EQ(square_p(Limbs{v}), s * s == v ? 1 : 0) << v;
  }
  EXPECT_EQ(square_p(Limbs{17}), 0);
  EXPECT_EQ(square_p(Limbs{2}), 0);
  EXPECT_EQ(square_p(Limbs{0xFFFE0001}), 1);  // (2^16 - 1)²
  EXPECT_EQ(square_p(Limbs{0xFFFFFFFF}), 0);
}

TEST(PerfectSquare, SquaresAndNeighboursOfManyLimbs) {
  ref::Operands ops(401);
  for (size_t n : {1, 2, 3, 5, 8, 17, 40, 121}) {
    SCOPED_TRACE("root limbs " + std::to_string(n));
    for (int i = 0; i < 20; ++i) {
      Limbs s = ops.any(n);
      s.back() |= 1;
      const Limbs sq = ref::mul(s, s);
      EXPECT_EQ(square_p(ref::normalised(sq)), 1);
      EXPECT_EQ(square_p(ref::add(sq, Limbs{1})), 0);
      EXPECT_EQ(square_p(ref::add(sq, ref::add(s, s))), 0);  // (S + 1)² - 1
      if (s != Limbs{1}) EXPECT_EQ(square_p(ref::sub(sq, Limbs{1})), 0);
    }
  }
  EXPECT_EQ(square_p(Limbs{0, 0, 1}), 1);  // B²
  EXPECT_EQ(square_p(Limbs{0, 1}), 1);     // B = (2^16)²
}

TEST(PerfectSquare, IntegerRecords) {
  xkz_rec u;
  __oxkz_init(&u);
  EXPECT_EQ(__oxkz_perfect_square_p(&u), 1);  // 0
  __oxkz_set_si(&u, -4);
  EXPECT_EQ(__oxkz_perfect_square_p(&u), 0);
  __oxkz_set_ui(&u, 144);
  EXPECT_EQ(__oxkz_perfect_square_p(&u), 1);
  __oxkz_set_ui(&u, 145);
  EXPECT_EQ(__oxkz_perfect_square_p(&u), 0);
  __oxkz_clear(&u);
}

}  // namespace
