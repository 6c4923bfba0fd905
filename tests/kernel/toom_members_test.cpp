// The middle Toom members (5x2, 6x2, 4x3, 5x3, 6x3, 4x4 and the Toom-4
// squaring) called directly and compared with the schoolbook product. The
// size table is built from the piece size: for each n, top pieces of 1, 2,
// n - 1 and n limbs, kept when the member's own formula gives back that n, so
// that both branches of every ratio test and both extreme top pieces are
// reached. Operands are drawn to stress the evaluations: all ones (maximal
// carries), equal pieces and alternating zero and all-ones pieces (zero and
// extreme values at the negative points), top- or bottom-heavy pieces (the
// sign of every difference fixed), zero halves and random limbs. Products,
// operands and scratch all carry guard limbs; scratch is filled with junk.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "kernel/guarded_limbs.hpp"
#include "kernel/toom_impl.hpp"
#include "kernel/toom_mid.hpp"
#include "oxken.h"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;
namespace mid = oxk::toom_mid;

using MulFn = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t, xk_limb_t *);

// The scratch the product dispatch hands to a member it calls from its
// unbalanced cases, and to Toom-4.
xk_size_t unbalanced_scratch(xk_size_t, xk_size_t bn) { return oxk::toom::unbalanced_dispatch_itch(bn); }
xk_size_t toom44_scratch(xk_size_t an, xk_size_t) { return oxk::toom::toom44_dispatch_itch(an); }

struct Member {
  const char *name;
  MulFn fn;
  unsigned a_pieces, b_pieces;
  xk_size_t (*piece)(xk_size_t an, xk_size_t bn);
  // The first branch of the piece formula (n from bn) is taken.
  bool (*first_branch)(xk_size_t an, xk_size_t bn);
  xk_size_t (*itch)(xk_size_t an, xk_size_t bn);
  xk_size_t (*dispatch_scratch)(xk_size_t an, xk_size_t bn);  // null: the dispatch never calls it
};

xk_size_t toom44_piece2(xk_size_t an, xk_size_t) { return mid::toom44_piece(an); }
xk_size_t toom44_itch2(xk_size_t an, xk_size_t) { return mid::toom44_mul_itch(an); }

const Member kMembers[] = {
    {"toom52", __oxkn_toom52_mul, 5, 2, mid::toom52_piece, [](xk_size_t a, xk_size_t b) { return 2 * a < 5 * b; },
     mid::toom52_mul_itch, nullptr},
    {"toom62", __oxkn_toom62_mul, 6, 2, mid::toom62_piece, [](xk_size_t a, xk_size_t b) { return a < 3 * b; },
     mid::toom62_mul_itch, nullptr},
    {"toom43", __oxkn_toom43_mul, 4, 3, mid::toom43_piece, [](xk_size_t a, xk_size_t b) { return 3 * a < 4 * b; },
     mid::toom43_mul_itch, unbalanced_scratch},
    {"toom53", __oxkn_toom53_mul, 5, 3, mid::toom53_piece, [](xk_size_t a, xk_size_t b) { return 3 * a < 5 * b; },
     mid::toom53_mul_itch, unbalanced_scratch},
    {"toom63", __oxkn_toom63_mul, 6, 3, mid::toom63_piece, [](xk_size_t a, xk_size_t b) { return a < 2 * b; },
     mid::toom63_mul_itch, unbalanced_scratch},
    {"toom44", __oxkn_toom44_mul, 4, 4, toom44_piece2, [](xk_size_t, xk_size_t) { return true; }, toom44_itch2,
     toom44_scratch},
};

// How the pieces of an operand are drawn.
enum class Shape {
  Random,
  AllOnes,
  ZeroHalves,
  EqualPieces,
  EvenPiecesOnes,
  OddPiecesOnes,
  TopHeavy,
  BottomHeavy
};
const Shape kShapes[] = {Shape::Random,         Shape::AllOnes,       Shape::ZeroHalves, Shape::EqualPieces,
                         Shape::EvenPiecesOnes, Shape::OddPiecesOnes, Shape::TopHeavy,   Shape::BottomHeavy};

const char *shape_name(Shape s) {
  switch (s) {
    case Shape::Random: return "random";
    case Shape::AllOnes: return "all-ones";
    case Shape::ZeroHalves: return "zero-halves";
    case Shape::EqualPieces: return "equal-pieces";
    case Shape::EvenPiecesOnes: return "even-pieces-ones";
    case Shape::OddPiecesOnes: return "odd-pieces-ones";
    case Shape::TopHeavy: return "top-heavy";
    case Shape::BottomHeavy: return "bottom-heavy";
  }
  return "?";
}

// An operand of `pieces` pieces of n limbs, the top one of len - (pieces-1) n.
Limbs draw(ref::Operands &gen, Shape shape, xk_size_t len, xk_size_t n, unsigned piece_count) {
  const xk_size_t pieces = static_cast<xk_size_t>(piece_count);
  Limbs a(len);
  const Limbs common = gen.uniform(n);
  for (xk_size_t i = 0; i < len; ++i) {
    const xk_size_t k = i / n;  // piece index
    switch (shape) {
      case Shape::Random: break;
      case Shape::AllOnes: a[i] = 0xFFFFFFFF; break;
      case Shape::ZeroHalves: break;
      case Shape::EqualPieces: a[i] = common[i % n]; break;
      case Shape::EvenPiecesOnes: a[i] = k % 2 == 0 ? 0xFFFFFFFF : 0; break;
      case Shape::OddPiecesOnes: a[i] = k % 2 == 1 ? 0xFFFFFFFF : 0; break;
      case Shape::TopHeavy: a[i] = 2 * k + 1 >= pieces ? 0xFFFFFFFF : 0; break;
      case Shape::BottomHeavy: a[i] = 2 * k + 1 < pieces ? 0xFFFFFFFF : (i + 1 == len ? 1 : 0); break;
    }
  }
  if (shape == Shape::Random) a = gen.any(len);
  if (shape == Shape::ZeroHalves) a = gen.pattern(ref::Pattern::ZeroHalves, len);
  return a;
}

Limbs schoolbook(const Limbs &a, const Limbs &b) {
  Limbs r(a.size() + b.size());
  __oxkn_mul_basecase(r.data(), a.data(), static_cast<xk_size_t>(a.size()), b.data(),
                      static_cast<xk_size_t>(b.size()));
  return r;
}

struct Sizes {
  xk_size_t an, bn;
};

// The operand sizes for pieces of n limbs with top pieces of 1, 2 and n - 3
// to n limbs that the member's formula maps back to n, within its constraints
// (an >= bn; for 6x3 a top coefficient longer than n; for 4x4 t <= s).
std::vector<Sizes> sizes_for_piece(const Member &m, xk_size_t n) {
  std::vector<Sizes> out;
  const xk_size_t tops[] = {1, 2, n - 3, n - 2, n - 1, n};
  for (xk_size_t s : tops)
    for (xk_size_t t : tops) {
      if (s < 1 || t < 1 || s > n || t > n) continue;
      const xk_size_t an = (m.a_pieces - 1) * n + s, bn = (m.b_pieces - 1) * n + t;
      if (an < bn || m.piece(an, bn) != n) continue;
      if (m.a_pieces == 6 && m.b_pieces == 3 && s + t <= n) continue;
      if (m.a_pieces == 4 && m.b_pieces == 4 && t > s) continue;
      if (std::find_if(out.begin(), out.end(), [&](const Sizes &z) { return z.an == an && z.bn == bn; }) !=
          out.end())
        continue;
      out.push_back({an, bn});
    }
  return out;
}

// One product through the member with `scratch_len` limbs of junk-filled
// scratch; operands, product and scratch guarded.
void check_product(const Member &m, const Limbs &a, const Limbs &b, xk_size_t scratch_len) {
  const xk_size_t an = static_cast<xk_size_t>(a.size()), bn = static_cast<xk_size_t>(b.size());
  Guarded ga(a), gb(b), gp(an + bn), gs(Limbs(scratch_len, 0xDEADBEEF));
  m.fn(gp.data(), ga.data(), an, gb.data(), bn, gs.data());
  EXPECT_EQ(gp.value(), schoolbook(a, b));
  EXPECT_TRUE(gp.guards_intact()) << "wrote outside the product";
  EXPECT_TRUE(gs.guards_intact()) << "wrote outside " << scratch_len << " limbs of scratch";
  EXPECT_TRUE(ga.guards_intact() && gb.guards_intact());
  EXPECT_EQ(ga.value(), a) << "changed the first operand";
  EXPECT_EQ(gb.value(), b) << "changed the second operand";
}

void check_member(const Member &m, const std::vector<xk_size_t> &pieces, uint64_t seed) {
  ref::Operands gen(seed);
  SCOPED_TRACE(gen.trace());
  bool first = false, second = false;
  for (xk_size_t n : pieces)
    for (const Sizes &z : sizes_for_piece(m, n)) {
      (m.first_branch(z.an, z.bn) ? first : second) = true;
      for (Shape sa : kShapes)
        for (Shape sb : {sa, Shape::Random, Shape::AllOnes}) {
          SCOPED_TRACE(std::string(m.name) + " an " + std::to_string(z.an) + " bn " + std::to_string(z.bn) +
                       " n " + std::to_string(n) + " shapes " + shape_name(sa) + "/" + shape_name(sb));
          const Limbs a = draw(gen, sa, z.an, n, m.a_pieces);
          const Limbs b = draw(gen, sb, z.bn, n, m.b_pieces);
          check_product(m, a, b, m.itch(z.an, z.bn));
          if (m.dispatch_scratch != nullptr)
            check_product(m, a, b, std::max(m.itch(z.an, z.bn), m.dispatch_scratch(z.an, z.bn)));
          if (::testing::Test::HasFailure()) return;
        }
    }
  // Toom-4 has one formula; every other member must reach both of its own.
  if (m.b_pieces != 4) {
    EXPECT_TRUE(first && second) << m.name << ": the table misses a branch of the piece size";
  }
}

const Member &member(const char *name) {
  for (const Member &m : kMembers)
    if (std::string(name) == m.name) return m;
  throw std::runtime_error(name);
}

constexpr xk_size_t T22 = oxk::MUL_TOOM22_CUTOFF, T33 = oxk::MUL_TOOM33_CUTOFF, T44 = oxk::MUL_TOOM44_CUTOFF;
const std::vector<xk_size_t> kSmallPieces = {2, 3, 4, 5, 7, 12, T22 - 1, T22, T22 + 1, T22 + 13};

TEST(ToomMembers, Toom52MatchesSchoolbookAtEveryTopPieceAndRatio) {
  check_member(member("toom52"), kSmallPieces, 52);
}
TEST(ToomMembers, Toom62MatchesSchoolbookAtEveryTopPieceAndRatio) {
  check_member(member("toom62"), kSmallPieces, 62);
}
TEST(ToomMembers, Toom43MatchesSchoolbookAtEveryTopPieceAndRatio) {
  check_member(member("toom43"), kSmallPieces, 43);
}
TEST(ToomMembers, Toom53MatchesSchoolbookAtEveryTopPieceAndRatio) {
  check_member(member("toom53"), kSmallPieces, 53);
}
TEST(ToomMembers, Toom63MatchesSchoolbookAtEveryTopPieceAndRatio) {
  check_member(member("toom63"), kSmallPieces, 63);
}

// The pointwise products of the unbalanced members go through the dispatch:
// n + 1 on both sides of its Toom-2 and Toom-3 cut-offs.
TEST(ToomMembers, UnbalancedMembersMatchSchoolbookWithToomPointwiseProducts) {
  for (const char *name : {"toom52", "toom62", "toom43", "toom53", "toom63"})
    check_member(member(name), {T22 - 2, T22 - 1, T33 - 2, T33 - 1, T33 + 13}, 7);
}

// Toom-4's own recursion: n + 1 on both sides of the Toom-2, Toom-3 and
// Toom-4 cut-offs, and the smallest pieces.
TEST(ToomMembers, Toom44MatchesSchoolbookAcrossItsRecursionCutoffs) {
  check_member(member("toom44"),
               {4, 5, 9, T22 - 2, T22 - 1, T22, (T22 + T33) / 2, T33 - 2, T33 - 1, T33, T44 - 2, T44 - 1, T44}, 44);
}

// Random sizes, valid top pieces and a random shape for each operand, for
// every member.
TEST(ToomMembers, RandomOperandsOfMixedShapesMatchSchoolbook) {
  ref::Operands gen(20261222);
  SCOPED_TRACE(gen.trace());
  for (const Member &m : kMembers)
    for (int rep = 0; rep < 100; ++rep) {
      const xk_size_t n = 2 + static_cast<xk_size_t>(gen.below(120));
      const std::vector<Sizes> zs = sizes_for_piece(m, n);
      if (zs.empty()) continue;
      const Sizes z = zs[gen.below(zs.size())];
      const Shape sa = kShapes[gen.below(std::size(kShapes))], sb = kShapes[gen.below(std::size(kShapes))];
      SCOPED_TRACE(std::string(m.name) + " an " + std::to_string(z.an) + " bn " + std::to_string(z.bn));
      check_product(m, draw(gen, sa, z.an, n, m.a_pieces), draw(gen, sb, z.bn, n, m.b_pieces), m.itch(z.an, z.bn));
    }
}

// ---- Toom-4 squaring ----

void check_square(const Limbs &a, xk_size_t scratch_len) {
  const xk_size_t an = static_cast<xk_size_t>(a.size());
  Guarded ga(a), gp(2 * an), gs(Limbs(scratch_len, 0xDEADBEEF));
  __oxkn_toom4_sqr(gp.data(), ga.data(), an, gs.data());
  EXPECT_EQ(gp.value(), schoolbook(a, a));
  EXPECT_TRUE(gp.guards_intact()) << "wrote outside the square";
  EXPECT_TRUE(gs.guards_intact()) << "wrote outside " << scratch_len << " limbs of scratch";
  EXPECT_EQ(ga.value(), a) << "changed the operand";
}

// n + 1 on both sides of the squaring cut-offs of Toom-2, -3 and -4; top
// pieces from n - 3 (the shortest the piece size allows) to n limbs.
TEST(ToomMembers, Toom4SqrMatchesSchoolbookAcrossItsRecursionCutoffs) {
  ref::Operands gen(4);
  SCOPED_TRACE(gen.trace());
  constexpr xk_size_t S2 = oxk::SQR_TOOM2_CUTOFF, S3 = oxk::SQR_TOOM3_CUTOFF, S4 = oxk::SQR_TOOM4_CUTOFF;
  for (xk_size_t n : {xk_size_t{4}, xk_size_t{5}, xk_size_t{8}, S2 - 2, S2 - 1, S2, S3 - 2, S3 - 1, S3, S4 - 2, S4 - 1, S4})
    for (xk_size_t an = 4 * n - 3; an <= 4 * n; ++an)
      for (Shape shape : kShapes) {
        SCOPED_TRACE("an " + std::to_string(an) + " " + shape_name(shape));
        const Limbs a = draw(gen, shape, an, n, 4);
        check_square(a, mid::toom4_sqr_itch(an));
        check_square(a, std::max(mid::toom4_sqr_itch(an), oxk::toom::toom44_dispatch_itch(an)));
        if (::testing::Test::HasFailure()) return;
      }
}

// ---- Scratch ----

// The dispatch's scratch covers each member's need over the sizes it calls
// the member at: Toom-4 and the Toom-4 squaring (toom44_dispatch_itch from
// their cut-offs up to the next member's) and the unbalanced members from the
// Toom-3 range of the shorter operand (unbalanced_dispatch_itch) up to the FFT
// sizes.
TEST(ToomMembers, DispatchScratchCoversEveryMembersNeed) {
  // Toom-4: balanced below the Toom-6 cut-off, unbalanced while 3an + 12 < 4bn.
  for (xk_size_t an = oxk::MUL_TOOM44_CUTOFF; 3 * an + 12 < 4 * (oxk::MUL_TOOM6H_CUTOFF - 1); ++an)
    ASSERT_LE(mid::toom44_mul_itch(an), oxk::toom::toom44_dispatch_itch(an)) << "an " << an;
  for (xk_size_t an = oxk::SQR_TOOM4_CUTOFF; an < oxk::SQR_TOOM6_CUTOFF; ++an)
    ASSERT_LE(mid::toom4_sqr_itch(an), oxk::toom::toom44_dispatch_itch(an)) << "an " << an;
  for (xk_size_t bn = oxk::MUL_TOOM33_CUTOFF; bn < oxk::MUL_FFT_CUTOFF; bn += 29)
    for (xk_size_t an = bn; 2 * an < 5 * bn; an += 3) {
      SCOPED_TRACE("an " + std::to_string(an) + " bn " + std::to_string(bn));
      EXPECT_LE(mid::toom43_mul_itch(an, bn), unbalanced_scratch(an, bn));
      EXPECT_LE(mid::toom53_mul_itch(an, bn), unbalanced_scratch(an, bn));
      EXPECT_LE(mid::toom63_mul_itch(an, bn), unbalanced_scratch(an, bn));
      if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
