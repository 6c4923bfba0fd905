// Rational comparisons against the reference: random operands on every
// shape and sign, cross products that differ only in their lowest limb, each
// branch of the limb-count and bit-count shortcuts on both sides of its
// bound, the word forms with the extremes of their operands, and equality.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "rational_support.hpp"

namespace {

using qtest::from_words;
using qtest::Q;
using qtest::random_rq;
using qtest::reduced;
using qtest::RQ;
using qtest::show;
using qtest::sign;
using ref::CountedTest;
using ref::Limbs;

using RationalComparison = CountedTest;

// cmp both ways round, equal, and the record compared with itself.
::testing::AssertionResult compares(const RQ &a, const RQ &b) {
  Q x(a), y(b);
  const int want = qtest::compare(a, b);
  const int got = sign(__oxkq_cmp(x.get(), y.get())), back = sign(__oxkq_cmp(y.get(), x.get()));
  const int eq = __oxkq_equal(x.get(), y.get()) != 0;
  if (got != want || back != -want || eq != (want == 0) || __oxkq_cmp(x.get(), x.get()) != 0 ||
      !__oxkq_equal(x.get(), x.get()))
    return ::testing::AssertionFailure() << show(a) << " vs " << show(b) << ": cmp " << got << ", reversed " << back
                                         << ", equal " << eq << ", want " << want;
  return ::testing::AssertionSuccess();
}

TEST_F(RationalComparison, MatchesTheReferenceOnEveryShapeAndSign) {
  ref::Operands gen(2111);
  SCOPED_TRACE(gen.trace());
  for (const qtest::Shape &sa : qtest::shapes()) {
    for (const qtest::Shape &sb : qtest::shapes()) {
      for (int signs = 0; signs < 4; ++signs) {
        const RQ a = random_rq(gen, sa.num, sa.den, signs & 1), b = random_rq(gen, sb.num, sb.den, signs & 2);
        ASSERT_TRUE(compares(a, b));
        ASSERT_TRUE(compares(a, a));
      }
    }
  }
}

// a = x/y against (x·y' ± 1)/(y·y'): the cross products x·y·y' and
// (x·y' ± 1)·y differ by y alone, far below their top limbs, so no shortcut
// decides and the limbs are compared down to the lowest ones.
TEST_F(RationalComparison, CrossProductsThatDifferOnlyLow) {
  ref::Operands gen(2112);
  SCOPED_TRACE(gen.trace());
  for (int round = 0; round < 60; ++round) {
    Limbs x = ref::normalised(gen.any(1 + gen.below(6))), y = ref::normalised(gen.any(1 + gen.below(6)));
    Limbs y2 = ref::normalised(gen.any(1 + gen.below(6)));
    if (x.empty()) x = {1};
    if (y.empty()) y = {1};
    if (y2.empty()) y2 = {1};
    const bool negative = round & 1;
    const RQ a = reduced(itest::make_signed(x, negative), y);
    const Limbs xy2 = ref::mul(x, y2), yy2 = ref::mul(y, y2);
    const RQ above = reduced(itest::make_signed(ref::add(xy2, Limbs{1}), negative), yy2);
    const RQ below = reduced(itest::make_signed(ref::sub(xy2, Limbs{1}), negative), yy2);
    ASSERT_TRUE(compares(a, above));
    if (!ref::normalised(ref::sub(xy2, Limbs{1})).empty()) ASSERT_TRUE(compares(a, below));
  }
}

// Each shortcut on both sides of its bound: the limb counts of the cross
// products differ by 2 (decided) or 1 (open), and within one limb count the
// bit counts differ by 2 (decided) or 1 (open).
TEST_F(RationalComparison, SizeShortcutsOnBothSidesOfTheirBounds) {
  const Limbs word{5}, two{0, 1}, three{0, 0, 1}, top3{7, 0, 0x80000000u};
  const RQ cases[][2] = {
      {reduced(itest::make_signed(three, false), word), reduced(itest::make_signed(word, false), Limbs{3})},
      {reduced(itest::make_signed(two, false), Limbs{3}), reduced(itest::make_signed(word, false), Limbs{7})},
      {reduced(itest::make_signed(Limbs{1}, false), three), reduced(itest::make_signed(Limbs{1}, false), Limbs{3})},
      {reduced(itest::make_signed(top3, false), Limbs{3}), reduced(itest::make_signed(Limbs{1, 0, 1}, false), Limbs{5})},
      {reduced(itest::make_signed(Limbs{4}, false), Limbs{3}), reduced(itest::make_signed(Limbs{1}, false), Limbs{1})},
      {reduced(itest::make_signed(Limbs{8}, false), Limbs{3}), reduced(itest::make_signed(Limbs{1}, false), Limbs{1})},
      {reduced(itest::make_signed(Limbs{0xFFFFFFFFu, 1}, false), Limbs{1}), reduced(itest::make_signed(Limbs{0, 2}, false), Limbs{1})},
  };
  for (const auto &c : cases) {
    for (bool negative : {false, true}) {
      RQ a = c[0], b = c[1];
      a.num.negative = b.num.negative = negative;
      ASSERT_TRUE(compares(a, b));
    }
  }
  // Every bit-length offset of a single-bit numerator against 1/1.
  for (int bits = 1; bits < 100; ++bits) {
    ASSERT_TRUE(compares(reduced(itest::make_signed(qtest::power_of_two(bits), false), Limbs{3}), from_words(1, 1)));
    ASSERT_TRUE(compares(reduced(itest::make_signed(Limbs{3}, true), qtest::power_of_two(bits)), from_words(-1, 7)));
  }
}

TEST_F(RationalComparison, ZeroAndOppositeSignsDecideAtOnce) {
  const RQ zero, pos = from_words(1, 3), neg = from_words(-5, 2);
  for (const RQ &a : {zero, pos, neg})
    for (const RQ &b : {zero, pos, neg}) ASSERT_TRUE(compares(a, b));
}

// cmp_ui and cmp_si against the reference fraction n/d, including words at
// their extremes and fractions a hair away from the record.
TEST_F(RationalComparison, WordFormsMatchTheReference) {
  ref::Operands gen(2113);
  SCOPED_TRACE(gen.trace());
  const xk_slong_t smin = std::numeric_limits<xk_slong_t>::min(), smax = std::numeric_limits<xk_slong_t>::max();
  const xk_ulong_t umax = std::numeric_limits<xk_ulong_t>::max();
  std::vector<RQ> values = {RQ{}, from_words(1, 1), from_words(-1, 1), from_words(smin, 1), from_words(smin, 3),
                            from_words(smax, 1), from_words(umax, 1), from_words(1, umax), from_words(-1, umax),
                            from_words(umax, umax - 1), from_words(smin + 1, umax)};
  for (const qtest::Shape &s : qtest::shapes())
    for (bool negative : {false, true}) values.push_back(random_rq(gen, s.num, s.den, negative));
  const xk_ulong_t uwords[] = {0, 1, 2, 3, 7, 0x7FFFFFFFu, 0x80000000u, umax - 1, umax};
  const xk_slong_t swords[] = {smin, smin + 1, -7, -1, 0, 1, 7, smax - 1, smax};
  const xk_ulong_t dens[] = {1, 2, 3, 0x80000000u, umax};
  for (const RQ &a : values) {
    Q x(a);
    for (xk_ulong_t d : dens) {
      for (xk_ulong_t n : uwords) {
        const int want = qtest::compare(a, from_words(n, d));
        ASSERT_EQ(sign(__oxkq_cmp_ui(x.get(), n, d)), want) << show(a) << " vs " << n << "/" << d;
      }
      for (xk_slong_t n : swords) {
        const int want = qtest::compare(a, from_words(n, d));
        ASSERT_EQ(sign(__oxkq_cmp_si(x.get(), n, d)), want) << show(a) << " vs " << n << "/" << d;
      }
    }
  }
}

// The word-size shortcut of cmp_ui on both sides: numerator and denominator
// limb counts two apart decide, one apart compare the products.
TEST_F(RationalComparison, WordShortcutsOnBothSidesOfTheirBounds) {
  const xk_ulong_t umax = std::numeric_limits<xk_ulong_t>::max();
  const RQ cases[] = {
      reduced(itest::make_signed(Limbs{1, 0, 1}, false), Limbs{3}),
      reduced(itest::make_signed(Limbs{1, 1}, false), Limbs{3}),
      reduced(itest::make_signed(Limbs{1}, false), Limbs{0, 0, 1}),
      reduced(itest::make_signed(Limbs{1}, false), Limbs{1, 1}),
      reduced(itest::make_signed(Limbs{umax, umax - 1}, false), Limbs{umax}),
  };
  for (const RQ &a : cases) {
    Q x(a);
    for (xk_ulong_t n : {xk_ulong_t{1}, umax - 1, umax})
      for (xk_ulong_t d : {xk_ulong_t{1}, umax}) {
        ASSERT_EQ(sign(__oxkq_cmp_ui(x.get(), n, d)), qtest::compare(a, from_words(n, d))) << show(a);
      }
  }
}

TEST_F(RationalComparison, EqualLooksAtEveryLimbOfBothParts) {
  const RQ a = reduced(itest::make_signed(Limbs{1, 2, 3}, true), Limbs{5, 6});
  const RQ variants[] = {
      reduced(itest::make_signed(Limbs{1, 2, 3}, false), Limbs{5, 6}),
      reduced(itest::make_signed(Limbs{1, 2, 4}, true), Limbs{5, 6}),
      reduced(itest::make_signed(Limbs{0, 2, 3}, true), Limbs{5, 6}),
      reduced(itest::make_signed(Limbs{1, 2, 3}, true), Limbs{7, 6}),
      reduced(itest::make_signed(Limbs{1, 2, 3}, true), Limbs{5, 6, 1}),
  };
  Q x(a), same(a);
  EXPECT_NE(__oxkq_equal(x.get(), same.get()), 0);
  for (const RQ &v : variants) {
    Q y(v);
    EXPECT_EQ(__oxkq_equal(x.get(), y.get()), 0) << show(v);
    EXPECT_EQ(__oxkq_equal(y.get(), x.get()), 0) << show(v);
  }
}

}  // namespace
