// The small Toom members called directly: Toom-2, Toom-3x2, Toom-4x2 and
// Toom-3 products and the Toom-2 and Toom-3 squarings, against the schoolbook
// product, over every admissible shape of a set of lengths. Destinations are
// exactly an + bn limbs and scratch exactly the member's stated need, both
// with guard limbs, so a member that writes outside them fails.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/toom_impl.hpp"
#include "oxken.h"
#include "product_check.hpp"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;
using MulFn = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t, xk_limb_t *);
using SqrFn = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t *);

// Operand shapes beyond the shared patterns: the top half all ones over a
// zero bottom half makes every value at a negative point negative, the
// reverse makes it positive with the longest borrow runs.
enum class Shape { Pattern, TopOnesBottomZero, BottomOnesTopZero };

Limbs draw(ref::Operands &gen, Shape shape, ref::Pattern p, size_t n) {
  if (shape == Shape::Pattern) return gen.pattern(p, n);
  Limbs a(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const bool top = 2 * i >= n;
    a[i] = (top == (shape == Shape::TopOnesBottomZero)) ? 0xFFFFFFFF : 0;
  }
  return a;
}

struct Member {
  const char *name;
  MulFn fn;
  bool (*valid)(xk_size_t an, xk_size_t bn);
  xk_size_t (*itch)(xk_size_t an, xk_size_t bn);
};

bool toom22_valid(xk_size_t an, xk_size_t bn) {
  const xk_size_t s = an / 2, n = an - s;
  return an >= 2 && bn > n && bn - n <= s;
}
bool toom32_valid(xk_size_t an, xk_size_t bn) {
  if (bn < 2 || an < 3) return false;
  const xk_size_t n = oxk::toom::toom32_piece(an, bn);
  return an > 2 * n && an - 2 * n <= n && bn > n && bn - n <= n;
}
bool toom42_valid(xk_size_t an, xk_size_t bn) {
  if (bn < 2 || an < 4) return false;
  const xk_size_t n = oxk::toom::toom42_piece(an, bn);
  return an > 3 * n && an - 3 * n <= n && bn > n && bn - n <= n;
}
bool toom33_valid(xk_size_t an, xk_size_t bn) {
  if (an < 3 || bn > an) return false;
  const xk_size_t n = (an - 1) / 3 + 1;
  return bn > 2 * n && an - 2 * n <= n;
}

const Member members[] = {
    {"toom22", __oxkn_toom22_mul, toom22_valid, oxk::toom::toom22_mul_itch},
    {"toom32", __oxkn_toom32_mul, toom32_valid, oxk::toom::toom32_mul_itch},
    {"toom42", __oxkn_toom42_mul, toom42_valid, oxk::toom::toom42_mul_itch},
    {"toom33", __oxkn_toom33_mul, toom33_valid, [](xk_size_t an, xk_size_t) { return oxk::toom::toom33_mul_itch(an); }},
};

// Runs one product into exact guarded storage and compares it with the schoolbook product.
void check_product(const Member &m, const Limbs &a, const Limbs &b) {
  const auto an = static_cast<xk_size_t>(a.size()), bn = static_cast<xk_size_t>(b.size());
  SCOPED_TRACE(std::string(m.name) + " an " + std::to_string(an) + " bn " + std::to_string(bn));
  Guarded pp(an + bn), ws(m.itch(an, bn));
  const Limbs a0 = a, b0 = b;
  m.fn(pp.data(), a.data(), an, b.data(), bn, ws.data());
  EXPECT_EQ(pp.value(), kernel_test::schoolbook(a, b));
  EXPECT_TRUE(pp.guards_intact()) << "product area overrun";
  EXPECT_TRUE(ws.guards_intact()) << "scratch overrun";
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
}

void check_square(const char *name, SqrFn fn, xk_size_t itch, const Limbs &a) {
  const auto an = static_cast<xk_size_t>(a.size());
  SCOPED_TRACE(std::string(name) + " an " + std::to_string(an));
  Guarded pp(2 * an), ws(itch);
  fn(pp.data(), a.data(), an, ws.data());
  EXPECT_EQ(pp.value(), kernel_test::schoolbook_sqr(a));
  EXPECT_TRUE(pp.guards_intact()) << "product area overrun";
  EXPECT_TRUE(ws.guards_intact()) << "scratch overrun";
}

// The admissible bn for an: all of them when few, else both ends and a spread.
std::vector<xk_size_t> shapes(const Member &m, xk_size_t an) {
  std::vector<xk_size_t> all;
  for (xk_size_t bn = 1; bn <= an; ++bn)
    if (m.valid(an, bn)) all.push_back(bn);
  if (all.size() <= 12) return all;
  std::vector<xk_size_t> pick(all.begin(), all.begin() + 3);
  pick.insert(pick.end(), all.end() - 3, all.end());
  for (size_t i = 1; i < 7; ++i) pick.push_back(all[i * all.size() / 7]);
  std::sort(pick.begin(), pick.end());
  pick.erase(std::unique(pick.begin(), pick.end()), pick.end());
  return pick;
}

class ToomSmall : public ref::CountedTest {};

// Every admissible shape of small lengths, and a spread of shapes at the
// lengths where the recursion changes (pieces either side of the Toom-2
// cut-off and above).
TEST_F(ToomSmall, ProductMembersMatchSchoolbookOverTheirShapes) {
  ref::Operands gen(0x70017001);
  SCOPED_TRACE(gen.trace());
  std::vector<xk_size_t> lengths;
  for (xk_size_t an = 2; an <= 30; ++an) lengths.push_back(an);
  constexpr xk_size_t c = oxk::MUL_TOOM22_CUTOFF;
  for (xk_size_t an : {2 * c - 2, 2 * c - 1, 2 * c, 2 * c + 1, 2 * c + 2, 3 * c - 3, 3 * c - 1, 3 * c, 3 * c + 1,
                       3 * c + 2, 4 * c - 1, 4 * c, 4 * c + 1, 5 * c, 6 * c - 1, 6 * c, 6 * c + 1, 8 * c, 9 * c + 1,
                       12 * c})
    lengths.push_back(an);
  for (const Member &m : members)
    for (xk_size_t an : lengths)
      for (xk_size_t bn : shapes(m, an)) {
        check_product(m, gen.any(an), gen.any(bn));
        check_product(m, draw(gen, Shape::TopOnesBottomZero, {}, an), draw(gen, Shape::BottomOnesTopZero, {}, bn));
      }
}

// Each pattern and shape at a few lengths per member, where the values at
// the points have their largest top limbs or their zero magnitudes.
TEST_F(ToomSmall, ProductMembersSurviveAdversarialOperands) {
  ref::Operands gen(0x70017002);
  SCOPED_TRACE(gen.trace());
  const struct {
    const Member &m;
    xk_size_t an, bn;
  } rows[] = {
      {members[0], 41, 41}, {members[0], 41, 22}, {members[0], 100, 80}, {members[0], 100, 95},
      {members[1], 50, 40}, {members[1], 60, 40}, {members[1], 61, 30}, {members[1], 95, 64},
      {members[2], 70, 40}, {members[2], 80, 30}, {members[2], 79, 21}, {members[2], 130, 76},
      {members[3], 77, 77}, {members[3], 79, 60}, {members[3], 120, 120}, {members[3], 181, 150},
  };
  for (const auto &row : rows) {
    ASSERT_TRUE(row.m.valid(row.an, row.bn)) << row.m.name << " " << row.an << "x" << row.bn;
    for (ref::Pattern pa : kernel_test::product_patterns())
      for (ref::Pattern pb : kernel_test::product_patterns())
        check_product(row.m, gen.pattern(pa, row.an), gen.pattern(pb, row.bn));
    for (Shape sa : {Shape::TopOnesBottomZero, Shape::BottomOnesTopZero})
      for (Shape sb : {Shape::TopOnesBottomZero, Shape::BottomOnesTopZero})
        check_product(row.m, draw(gen, sa, {}, row.an), draw(gen, sb, {}, row.bn));
  }
}

// Toom-2 with an odd length compares the bottom half (n limbs) with the top
// half (n - 1 limbs): a zero top limb of the bottom half leaves the order to
// the low limbs, a non-zero one decides it alone. Each case on both operands.
TEST_F(ToomSmall, Toom2OddLengthComparesBottomHalfByItsTopLimb) {
  ref::Operands gen(0x70017003);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t an : {41, 61, 83}) {
    const xk_size_t s = an / 2, n = an - s;
    for (int which = 0; which < 3; ++which) {
      // which 0: a0's top limb zero, low limbs below a1 (negative difference);
      // 1: top limb zero, low limbs above a1; 2: top limb non-zero, low limbs below a1.
      Limbs a = gen.uniform(an);
      a[n - 1] = which == 2 ? 1 : 0;
      a[s - 1] = which == 1 ? 0xFFFFFFFF : 0;
      a[n + s - 1] = which == 1 ? 0 : 0xFFFFFFFF;
      check_product(members[0], a, a);
      Limbs b = gen.uniform(an);
      check_product(members[0], b, a);
      check_product(members[0], a, b);
    }
  }
}

// The recursion of Toom-2 on a shorter second operand: top pieces of equal
// length, Toom-2 when 4s < 5t, Toom-3x2 otherwise, schoolbook below the
// Toom-2 cut-off c.
TEST_F(ToomSmall, Toom2TopPiecesByEveryRecursionRule) {
  ref::Operands gen(0x70017004);
  SCOPED_TRACE(gen.trace());
  constexpr xk_size_t c = oxk::MUL_TOOM22_CUTOFF;
  const struct {
    xk_size_t an, bn;
  } rows[] = {{2 * c, 2 * c},     {2 * c + 1, 2 * c + 1}, {4 * c, 4 * c},     {4 * c + 1, 4 * c + 1},
              {4 * c, 4 * c - 1}, {5 * c, 19 * c / 4},    {5 * c, 9 * c / 2}, {5 * c, 4 * c},
              {5 * c, 7 * c / 2}, {5 * c, 5 * c - 5 * c / 2 + 1}, {4 * c + 1, 3 * c}, {3 * c, 9 * c / 4},
              {3 * c, 3 * c - 3 * c / 2 + 1}};
  for (const auto &row : rows)
    for (ref::Pattern p : kernel_test::product_patterns())
      check_product(members[0], gen.pattern(p, row.an), gen.pattern(p, row.bn));
}

TEST_F(ToomSmall, SquaringMembersMatchSchoolbook) {
  ref::Operands gen(0x70017005);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t an = 2; an <= 130; ++an) {
    check_square("toom2_sqr", __oxkn_toom2_sqr, oxk::toom::toom2_sqr_itch(an), gen.any(an));
    check_square("toom2_sqr", __oxkn_toom2_sqr, oxk::toom::toom2_sqr_itch(an),
                 draw(gen, Shape::TopOnesBottomZero, {}, an));
  }
  for (xk_size_t an = 3; an <= 200; ++an) {
    if (an == 4) continue;  // a2 would be empty
    check_square("toom3_sqr", __oxkn_toom3_sqr, oxk::toom::toom3_sqr_itch(an), gen.any(an));
    check_square("toom3_sqr", __oxkn_toom3_sqr, oxk::toom::toom3_sqr_itch(an),
                 draw(gen, Shape::BottomOnesTopZero, {}, an));
  }
  constexpr xk_size_t s2 = oxk::SQR_TOOM2_CUTOFF, s3 = oxk::SQR_TOOM3_CUTOFF, s4 = oxk::SQR_TOOM4_CUTOFF;
  for (xk_size_t an : {2 * s2 - 1, 2 * s2, 2 * s2 + 1, s3 - 1, s3, s4 - 1, 2 * s3 - 2, 3 * s3 - 2, 3 * s4 - 2})
    for (ref::Pattern p : kernel_test::product_patterns()) {
      Limbs a = gen.pattern(p, an);
      check_square("toom2_sqr", __oxkn_toom2_sqr, oxk::toom::toom2_sqr_itch(an), a);
      check_square("toom3_sqr", __oxkn_toom3_sqr, oxk::toom::toom3_sqr_itch(an), a);
    }
}

// The members take all their scratch from the caller, apart from the
// evaluation buffers of Toom-4x2, which stay on its stack frame.
TEST_F(ToomSmall, MembersMakeNoHeapCallAtStackSizes) {
  ref::Operands gen(0x70017006);
  const Limbs a = gen.uniform(400), b = gen.uniform(400);
  const size_t before = heap_calls();
  for (const Member &m : members)
    for (xk_size_t an : {120, 400})
      for (xk_size_t bn : shapes(m, an)) {
        Limbs pp(an + bn), ws(m.itch(an, bn));
        m.fn(pp.data(), a.data(), an, b.data(), bn, ws.data());
      }
  EXPECT_EQ(heap_calls(), before);
}

}  // namespace
