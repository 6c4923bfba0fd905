// Rational arithmetic against the reference rationals: canonical results of
// the four operations on every sign, zero, integers and lopsided parts, with
// the destination and the operands aliased in every combination; the 2^n
// scalings; negation, absolute value and reciprocal; the unreduced setters
// with canonicalize; and the divisions by zero.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "rational_support.hpp"

namespace {

using qtest::from_words;
using qtest::holds;
using qtest::Q;
using qtest::random_rq;
using qtest::RQ;
using qtest::show;
using ref::CountedTest;
using ref::Limbs;

using BinaryOp = void (*)(xkq_rec *, const xkq_rec *, const xkq_rec *);
using Oracle = std::function<RQ(const RQ &, const RQ &)>;

// Ties a library call to the reference function that gives its expected value. all_forms takes one
// of these with two operands, so a new operation needs only a row in the table below to get every
// aliasing form.
struct Operation {
  const char *name;
  BinaryOp op;
  Oracle want;
  bool divides;  // b = 0 is a division by zero
};

// Only div sets the flag. It makes all_forms leave out the forms whose divisor would be zero,
// because such a call raises a signal instead of returning a value to compare.
const Operation operations[] = {
    {"add", __oxkq_add, qtest::sum, false},
    {"sub", __oxkq_sub, qtest::difference, false},
    {"mul", __oxkq_mul, qtest::product, false},
    {"div", __oxkq_div, qtest::quotient, true},
};

// A destination that holds an unrelated value in blocks of `room` limbs.
void junk(Q &q, xk_size_t room) {
  // The old value is negative and nonzero in both parts, so a sign or limb that an operation
  // forgets to overwrite shows in the result.
  q.reserve(room);
  q.assign(from_words(-0x7654321, 0xFEDCBA9));
}

// op(q, a, b) for q distinct, q = a, q = b, a = b and q = a = b, with q's
// blocks too small (the growth paths) and roomy.
::testing::AssertionResult all_forms(const Operation &o, const RQ &a, const RQ &b) {
  // Appends the form and both operands to a failure that already says what was wrong, so one
  // assertion in the caller is enough to identify the case.
  auto fail = [&](::testing::AssertionResult r, const char *form) {
    return r << "\n  " << o.name << " (" << form << ") a = " << show(a) << ", b = " << show(b);
  };
  // An empty magnitude is zero. For 0 / 5, b_ok holds and a_ok does not: the three forms that
  // divide by b run, and the two that divide a by itself are skipped.
  const bool b_ok = !o.divides || !b.num.mag.empty();
  const bool a_ok = !o.divides || !a.num.mag.empty();
  // Twice the total limb count plus 2, which exceeds any cross product or sum of the parts. With
  // four one-limb parts it is 2 * 4 + 2 = 10.
  const auto roomy = static_cast<xk_size_t>(2 * (a.den.size() + b.den.size() + a.num.mag.size() + b.num.mag.size()) + 2);
  for (xk_size_t room : {xk_size_t{1}, roomy}) {
    if (b_ok) {
      const RQ want = o.want(a, b);
      {
        // Each form builds fresh records, because the in-place forms overwrite an operand that the
        // next form needs intact.
        Q q, x(a), y(b);
        junk(q, room);
        o.op(q.get(), x.get(), y.get());
        if (auto r = holds(q, want); !r) return fail(r, "distinct");
        // Only here are both sources distinct from the destination, so only here can they be
        // checked for being left unchanged.
        if (x.value() != a || y.value() != b) return fail(::testing::AssertionFailure() << "a source changed", "distinct");
      }
      {
        Q x(a), y(b);
        // The destination is also an operand and cannot be filled with junk; only its room is
        // varied.
        x.reserve(room);
        o.op(x.get(), x.get(), y.get());
        if (auto r = holds(x, want); !r) return fail(r, "q = a");
      }
      {
        Q x(a), y(b);
        y.reserve(room);
        // For sub and div the operands are not interchangeable, so this is a separate path from q
        // = a: writing the result early would destroy b while it is still to be read.
        o.op(y.get(), x.get(), y.get());
        if (auto r = holds(y, want); !r) return fail(r, "q = b");
      }
    }
    if (a_ok) {
      // Both operands are the same record here, so the expected value is that of a with itself:
      // for a = -2/3 the four results are -4/3, 0, 4/9 and 1.
      const RQ want = o.want(a, a);
      {
        Q q, x(a);
        junk(q, room);
        o.op(q.get(), x.get(), x.get());
        if (auto r = holds(q, want); !r) return fail(r, "a = b");
      }
      {
        Q x(a);
        x.reserve(room);
        o.op(x.get(), x.get(), x.get());
        if (auto r = holds(x, want); !r) return fail(r, "q = a = b");
      }
    }
  }
  return ::testing::AssertionSuccess();
}

using RationalArithmetic = CountedTest;

TEST_F(RationalArithmetic, Examples) {
  struct Case {
    const char *name;
    BinaryOp op;
    RQ a, b, want;
  };
  // The expected values are in lowest terms with the sign on the numerator, and zero is 0/1. For
  // instance 1/6 + 1/3 is 9/18 before reduction, and 2/3 / -4/9 is 18/-12, which must come out as
  // -3/2.
  const Case cases[] = {
      {"1/6 + 1/3", __oxkq_add, from_words(1, 6), from_words(1, 3), from_words(1, 2)},
      {"1/2 - 1/2", __oxkq_sub, from_words(1, 2), from_words(1, 2), from_words(0, 1)},
      {"1/2 + -1/2", __oxkq_add, from_words(1, 2), from_words(-1, 2), from_words(0, 1)},
      {"5/6 - 1/3", __oxkq_sub, from_words(5, 6), from_words(1, 3), from_words(1, 2)},
      {"1/4 + 1/4", __oxkq_add, from_words(1, 4), from_words(1, 4), from_words(1, 2)},
      {"2/3 * 3/2", __oxkq_mul, from_words(2, 3), from_words(3, 2), from_words(1, 1)},
      {"-2/3 * 0", __oxkq_mul, from_words(-2, 3), from_words(0, 1), from_words(0, 1)},
      {"2/3 / -4/9", __oxkq_div, from_words(2, 3), from_words(-4, 9), from_words(-3, 2)},
      {"-2/3 / -4/9", __oxkq_div, from_words(-2, 3), from_words(-4, 9), from_words(3, 2)},
      {"0 / -4/9", __oxkq_div, from_words(0, 1), from_words(-4, 9), from_words(0, 1)},
      {"7 + -7", __oxkq_add, from_words(7, 1), from_words(-7, 1), from_words(0, 1)},
  };
  for (const Case &c : cases) {
    Q q, a(c.a), b(c.b);
    c.op(q.get(), a.get(), b.get());
    EXPECT_TRUE(holds(q, c.want)) << c.name;
  }
}

// The second gcd of a sum: gcd(v, g) > 1 only through factors the
// denominators share, here 2^32 - 1 = 3·5·17·257·65537 and 2^32 itself.
TEST_F(RationalArithmetic, SumsWhoseNumeratorSharesTheDenominatorsFactor) {
  const Limbs d{0xFFFFFFFFu, 0xFFFFFFFFu};  // (B - 1)(B + 1)
  // With these numerators a + b is 3/d, and 3 divides d. a + c is (2^32 - 1)/d, where a whole
  // limb's worth of factor cancels and leaves 1/(2^32 + 1).
  const RQ a = qtest::reduced(itest::from_word(1), d), b = qtest::reduced(itest::from_word(2), d);
  const RQ c = qtest::reduced(itest::from_word(0xFFFFFFFEu), d);
  for (const auto &[x, y] : {std::pair{a, b}, std::pair{a, c}, std::pair{c, c}, std::pair{b, c}}) {
    for (const Operation &o : operations) EXPECT_TRUE(all_forms(o, x, y));
  }
  // Limbs run from the lowest up, so the denominator is 2^64. p + r = 4/2^64 = 1/2^62, which takes
  // the denominator from three limbs to two.
  const RQ p = qtest::reduced(itest::from_word(1), Limbs{0, 0, 1}), r = qtest::reduced(itest::from_word(3), Limbs{0, 0, 1});
  for (const Operation &o : operations) EXPECT_TRUE(all_forms(o, p, r));
}

TEST_F(RationalArithmetic, MatchesTheReferenceOnEveryShapeAndSign) {
  ref::Operands gen(2101);
  SCOPED_TRACE(gen.trace());
  for (const qtest::Shape &sa : qtest::shapes()) {
    for (const qtest::Shape &sb : qtest::shapes()) {
      // Bit 0 makes a negative and bit 1 makes b negative, so the four values cover every pair of
      // signs.
      for (int signs = 0; signs < 4; ++signs) {
        const RQ a = random_rq(gen, sa.num, sa.den, signs & 1);
        const RQ b = random_rq(gen, sb.num, sb.den, signs & 2);
        for (const Operation &o : operations) ASSERT_TRUE(all_forms(o, a, b));
      }
    }
  }
}

// Operands that share factors on purpose, so that every gcd is above 1:
// c·x/y against c·z/(y·w) and their like.
TEST_F(RationalArithmetic, OperandsWithCommonFactors) {
  ref::Operands gen(2102);
  SCOPED_TRACE(gen.trace());
  for (int round = 0; round < 40; ++round) {
    const size_t n = 1 + gen.below(6);
    Limbs c = ref::normalised(gen.any(n)), y = ref::normalised(gen.any(n)), w = ref::normalised(gen.any(1 + gen.below(3)));
    // The random limbs may normalise to nothing, that is to zero. A zero c would make both
    // numerators zero, and y and w go into denominators, so each gets a small nonzero value
    // instead.
    if (c.empty()) c = {3};
    if (y.empty()) y = {6};
    if (w.empty()) w = {2};
    // The numerators share c and the denominators share y. A random cofactor may still be zero,
    // which all_forms copes with by skipping the divisions.
    const RQ a = qtest::reduced(itest::make_signed(ref::mul(c, gen.any(n)), round & 1), y);
    const RQ b = qtest::reduced(itest::make_signed(ref::mul(c, gen.any(n)), round & 2), ref::mul(y, w));
    for (const Operation &o : operations) ASSERT_TRUE(all_forms(o, a, b));
  }
}

// The harmonic sum by repeated addition, which takes the second gcd's
// division on most steps.
TEST_F(RationalArithmetic, HarmonicSum) {
  Q h, term;
  RQ want;
  // At k = 6 the sum is 137/60 + 1/6 = 147/60, and the 3 shared with the denominators reduces it
  // to 49/20. Each step adds to the previous result in place, so the single check after the loop
  // covers the whole chain.
  for (uint64_t k = 1; k <= 300; ++k) {
    // 1/k is already in lowest terms, so the unreduced setter needs no canonicalize before the
    // addition.
    __oxkq_set_ui(term.get(), 1, static_cast<xk_ulong_t>(k));
    __oxkq_add(h.get(), h.get(), term.get());
    want = qtest::sum(want, from_words(1, k));
  }
  EXPECT_TRUE(holds(h, want));
}

TEST(RationalArithmeticSlow, LargePartsMatchTheReference) {
  ref::Operands gen(2103);
  SCOPED_TRACE(gen.trace());
  // Each pair gives the limb counts of a and then of b: balanced parts, parts lopsided in opposite
  // directions, and equal sizes.
  for (const auto &[sa, sb] : {std::pair<qtest::Shape, qtest::Shape>{{120, 90}, {80, 110}},
                               {{200, 3}, {2, 150}}, {{150, 150}, {150, 150}}}) {
    for (int signs = 0; signs < 4; ++signs) {
      const RQ a = random_rq(gen, sa.num, sa.den, signs & 1), b = random_rq(gen, sb.num, sb.den, signs & 2);
      for (const Operation &o : operations) ASSERT_TRUE(all_forms(o, a, b));
    }
  }
}

// ---- Powers of two.

using RationalScaling = CountedTest;

RQ times_2exp(const RQ &a, uint64_t n) { return qtest::product(a, qtest::reduced(itest::make_signed(qtest::power_of_two(n), false), Limbs{1})); }
// Puts the whole power into the denominator and leaves the cancelling to reduced: 12 over 2^3 is
// 12/8, hence 3/2. A zero numerator comes back as 0/1.
RQ over_2exp(const RQ &a, uint64_t n) { return qtest::reduced(a.num, ref::mul(a.den, qtest::power_of_two(n))); }

TEST_F(RationalScaling, Examples) {
  Q q(from_words(3, 8));
  // The denominator 8 absorbs three of the five twos, and the remaining two shift the numerator: 3
  // * 4 = 12.
  __oxkq_mul_2exp(q.get(), q.get(), 5);
  EXPECT_TRUE(holds(q, from_words(12, 1)));
  __oxkq_div_2exp(q.get(), q.get(), 3);
  EXPECT_TRUE(holds(q, from_words(3, 2)));
  Q zero;
  // Zero must stay 0/1 whatever the exponent; the second call in particular must not leave 2^100
  // in the denominator.
  __oxkq_mul_2exp(q.get(), zero.get(), 100);
  EXPECT_TRUE(holds(q, from_words(0, 1)));
  __oxkq_div_2exp(q.get(), zero.get(), 100);
  EXPECT_TRUE(holds(q, from_words(0, 1)));
}

// Exponents around the limb boundaries, against parts whose factors of two
// run out before, at and after them (whole zero limbs included).
TEST_F(RationalScaling, MatchesTheReference) {
  ref::Operands gen(2104);
  SCOPED_TRACE(gen.trace());
  const uint64_t exponents[] = {0, 1, 5, 31, 32, 33, 63, 64, 65, 95, 96, 100, 200};
  for (int round = 0; round < 30; ++round) {
    Limbs odd = gen.any(1 + gen.below(4));
    // Setting the low bit makes the value odd and nonzero, so the product below has exactly `twos`
    // factors of two, up to 129, or four whole zero limbs and one bit.
    odd[0] |= 1;
    const uint64_t twos = gen.below(130);
    const Limbs even = ref::mul(odd, qtest::power_of_two(twos));
    const bool negative = round & 1;
    // As even is a multiple of odd, these reduce to 1/2^twos and 2^twos with the chosen sign. With
    // twos = 70 and n = 100, mul_2exp on the first cancels all 70 and shifts the numerator by the
    // other 30.
    const RQ cases[] = {qtest::reduced(itest::make_signed(odd, negative), even),
                        qtest::reduced(itest::make_signed(even, negative), odd)};
    for (const RQ &a : cases) {
      for (uint64_t n : exponents) {
        const auto bits = static_cast<xk_bitcount_t>(n);
        Q q, x(a);
        __oxkq_mul_2exp(q.get(), x.get(), bits);
        ASSERT_TRUE(holds(q, times_2exp(a, n))) << "mul_2exp " << show(a) << " by " << n;
        __oxkq_div_2exp(q.get(), x.get(), bits);
        ASSERT_TRUE(holds(q, over_2exp(a, n))) << "div_2exp " << show(a) << " by " << n;
        // The in-place calls come last because those above still read the original x. The division
        // then has to undo this multiplication and give back exactly a.
        __oxkq_mul_2exp(x.get(), x.get(), bits);
        ASSERT_TRUE(holds(x, times_2exp(a, n))) << "mul_2exp in place " << show(a) << " by " << n;
        __oxkq_div_2exp(x.get(), x.get(), bits);
        ASSERT_TRUE(holds(x, a)) << "div_2exp in place " << show(a) << " by " << n;
      }
    }
  }
}

// ---- Sign changes and the reciprocal.

using RationalUnary = CountedTest;

TEST_F(RationalUnary, NegAbsAndInvInPlaceAndApart) {
  ref::Operands gen(2105);
  SCOPED_TRACE(gen.trace());
  for (const qtest::Shape &s : qtest::shapes()) {
    for (bool negative : {false, true}) {
      const RQ a = random_rq(gen, s.num, s.den, negative);
      RQ neg = a, abs = a;
      // Zero has no negative form, so negating it must leave the sign clear.
      neg.num.negative = !a.num.negative && !a.num.mag.empty();
      abs.num.negative = false;
      struct Case {
        const char *name;
        void (*op)(xkq_rec *, const xkq_rec *);
        RQ want;
      };
      std::vector<Case> cases = {{"neg", __oxkq_neg, neg}, {"abs", __oxkq_abs, abs}};
      // The reciprocal of zero raises a signal, so that case belongs to the death test below.
      if (!a.num.mag.empty())
        cases.push_back({"inv", __oxkq_inv, qtest::quotient(from_words(1, 1), a)});
      for (const Case &c : cases) {
        Q q, x(a);
        junk(q, 1);
        c.op(q.get(), x.get());
        ASSERT_TRUE(holds(q, c.want)) << c.name << " " << show(a);
        // Has to be checked before the in-place call, which overwrites x.
        ASSERT_EQ(x.value(), a);
        c.op(x.get(), x.get());
        ASSERT_TRUE(holds(x, c.want)) << c.name << " in place " << show(a);
      }
    }
  }
}

// In place the reciprocal exchanges the parts' blocks: no limb is copied and
// the hooks are not called.
TEST_F(RationalUnary, InvInPlaceExchangesTheBlocks) {
  Q x(qtest::reduced(itest::make_signed(Limbs{5, 6, 7}, true), Limbs{9}));
  // The block addresses and the hook count are taken after x is built, so only what the reciprocal
  // itself does is measured.
  const xk_limb_t *num = x.rec()._xk_num._xk_d, *den = x.rec()._xk_den._xk_d;
  const size_t calls = heap_calls();
  __oxkq_inv(x.get(), x.get());
  EXPECT_EQ(x.rec()._xk_num._xk_d, den);
  EXPECT_EQ(x.rec()._xk_den._xk_d, num);
  EXPECT_EQ(heap_calls(), calls);
  // The sign does not travel with the exchanged blocks: the reciprocal of a negative value is
  // negative in its new numerator, and its denominator is positive.
  EXPECT_TRUE(holds(x, qtest::reduced(itest::make_signed(Limbs{9}, true), Limbs{5, 6, 7})));
}

// ---- Assignment without reduction, then canonical form.

using RationalCanonical = CountedTest;

TEST_F(RationalCanonical, SettersStoreThePartsAsGiven) {
  Q q;
  __oxkq_set_si(q.get(), -6, 4);
  // The expected value is put together from its parts, since reduced would turn 6/4 into 3/2 and
  // hide whether the setter kept the parts as given.
  EXPECT_EQ(q.value(), (RQ{itest::from_word(6, true), Limbs{4}}));
  // The magnitude 2^31 does not fit a signed word, so the setter must not negate the operand in
  // signed arithmetic.
  __oxkq_set_si(q.get(), INT32_MIN, 2);
  EXPECT_EQ(q.value(), (RQ{itest::from_word(0x80000000u, true), Limbs{2}}));
  __oxkq_set_ui(q.get(), 0xFFFFFFFFu, 0xFFFFFFFFu);
  EXPECT_EQ(q.value(), (RQ{itest::from_word(0xFFFFFFFFu), Limbs{0xFFFFFFFFu}}));
  // Zero is the exception to storing as given: 0/7 is expected as 0/1.
  __oxkq_set_ui(q.get(), 0, 7);
  EXPECT_TRUE(holds(q, from_words(0, 1)));
  // A zero denominator is stored without a signal, as a part of size 0. The signal comes only once
  // such a value is canonicalized.
  __oxkq_set_si(q.get(), 3, 0);
  EXPECT_EQ(q.rec()._xk_den._xk_size, 0);

  // The parts share the factor 3 and the denominator is negative, so either a reduction or a move
  // of the sign would show. The record's parts are read directly below because an RQ denominator
  // carries no sign.
  itest::Z n(itest::make_signed(Limbs{6, 6}, false)), d(itest::make_signed(Limbs{0, 3}, true));
  __oxkq_set_num(q.get(), n.get());
  __oxkq_set_den(q.get(), d.get());
  EXPECT_EQ(itest::value_of(q.rec()._xk_num), n.value());
  EXPECT_EQ(itest::value_of(q.rec()._xk_den), d.value());
  itest::Z out;
  __oxkq_get_den(out.get(), q.get());
  EXPECT_EQ(out.value(), d.value());
  __oxkq_get_num(out.get(), q.get());
  EXPECT_EQ(out.value(), n.value());

  // Must also replace the negative denominator left by the calls above with 1.
  __oxkq_set_z(q.get(), d.get());
  EXPECT_TRUE(holds(q, qtest::reduced(d.value(), Limbs{1})));
  Q copy;
  __oxkq_set(copy.get(), q.get());
  EXPECT_TRUE(holds(copy, q.value()));
}

TEST_F(RationalCanonical, CanonicalizeReducesAndMovesTheSign) {
  ref::Operands gen(2106);
  SCOPED_TRACE(gen.trace());
  struct Case {
    int64_t n, d;
  };
  for (const Case &c : {Case{6, 4}, Case{-6, 4}, Case{6, -4}, Case{-6, -4}, Case{0, 5}, Case{0, -5}, Case{7, 1},
                        Case{-7, -1}, Case{12, 12}, Case{5, -1}}) {
    Q q;
    q.assign_parts(itest::make_signed(ref::from_u64(std::abs(c.n)), c.n < 0),
                   itest::make_signed(ref::from_u64(std::abs(c.d)), c.d < 0));
    __oxkq_canonicalize(q.get());
    // The last argument tells the reference that the denominator is negative: 6/-4 becomes -3/2,
    // -6/-4 becomes 3/2, and 0/-5 becomes 0/1.
    EXPECT_TRUE(holds(q, qtest::reduced(itest::make_signed(ref::from_u64(std::abs(c.n)), c.n < 0),
                                        ref::from_u64(std::abs(c.d)), c.d < 0)))
        << c.n << "/" << c.d;
  }
  for (int round = 0; round < 30; ++round) {
    const Limbs common = ref::normalised(gen.any(1 + gen.below(5)));
    const itest::Signed n = itest::make_signed(ref::mul(common, gen.any(1 + gen.below(5))), round & 1);
    const Limbs d = ref::normalised(ref::mul(common, gen.any(1 + gen.below(5))));
    // Either random factor may be zero, and canonicalizing a zero denominator raises a signal. d
    // is normalised above so that empty() recognises zero.
    if (d.empty()) continue;
    Q q;
    q.assign_parts(n, itest::make_signed(d, round & 2));
    __oxkq_canonicalize(q.get());
    ASSERT_TRUE(holds(q, qtest::reduced(n, d, round & 2)));
  }
}

TEST_F(RationalCanonical, SwapExchangesTheRecords) {
  Q a(from_words(-5, 3)), b(qtest::reduced(itest::make_signed(Limbs{1, 2, 3}, false), Limbs{7, 7}));
  const RQ va = a.value(), vb = b.value();
  const xk_limb_t *a_num = a.rec()._xk_num._xk_d;
  __oxkq_swap(a.get(), b.get());
  EXPECT_EQ(a.value(), vb);
  EXPECT_EQ(b.value(), va);
  // The numerator block itself has changed owner, which a swap that copied limbs would fail.
  EXPECT_EQ(b.rec()._xk_num._xk_d, a_num);
}

TEST_F(RationalCanonical, InitAndInitsGiveZeroOverOne) {
  xkq_rec a, b;
  // The list of records ends at a null pointer, and the cast gives that argument the record
  // pointer type the variadic call reads.
  __oxkq_inits(&a, &b, static_cast<xkq_rec *>(nullptr));
  for (const xkq_rec *q : {&a, &b}) {
    EXPECT_EQ(q->_xk_num._xk_size, 0);
    EXPECT_EQ(q->_xk_den._xk_size, 1);
    EXPECT_EQ(q->_xk_den._xk_d[0], 1u);
    EXPECT_EQ(q->_xk_num._xk_alloc, 1);
    EXPECT_EQ(q->_xk_den._xk_alloc, 1);
  }
  // Two records with two parts each: a zero numerator owns a one-limb block as well.
  EXPECT_EQ(ref::CountingAllocator::live_blocks(), 4u);
  // These are bare records, not Q objects, so the test has to release them itself.
  __oxkq_clears(&a, &b, static_cast<xkq_rec *>(nullptr));
}

// ---- Division by zero.

using RationalDivisionByZeroDeathTest = CountedTest;

TEST_F(RationalDivisionByZeroDeathTest, RaisesTheSignalAndSetsTheErrorWord) {
  Q zero, one(from_words(1, 1)), q;
  Q zero_den;
  zero_den.assign_parts(itest::from_word(3), itest::from_word(0));
  // Runs each call twice, in child processes, so the records here survive for the next case. The
  // first run expects death by SIGFPE. The second clears the error word and installs a handler
  // that exits with 3 if the word is already 2 when the signal arrives, which proves the word is
  // set before the signal is raised.
  const auto expect_divide_by_zero = [](const std::function<void()> &call, const char *name) {
    EXPECT_EXIT(call(), ::testing::KilledBySignal(SIGFPE), "") << name;
    EXPECT_EXIT(
        {
          __oxk_errno = 0;
          std::signal(SIGFPE, [](int) { std::_Exit(__oxk_errno == 2 ? 3 : 4); });
          call();
        },
        ::testing::ExitedWithCode(3), "")
        << name;
  };
  expect_divide_by_zero([&] { __oxkq_div(q.get(), one.get(), zero.get()); }, "div");
  // Here the destination is the zero divisor and the dividend too, so the check must work when all
  // three are one record.
  expect_divide_by_zero([&] { __oxkq_div(zero.get(), zero.get(), zero.get()); }, "div in place");
  expect_divide_by_zero([&] { __oxkq_inv(q.get(), zero.get()); }, "inv");
  expect_divide_by_zero([&] { __oxkq_canonicalize(zero_den.get()); }, "canonicalize");
  // The word comparisons take a fraction n/d as two words, and a zero d counts as a division by
  // zero even though nothing is stored.
  expect_divide_by_zero([&] { __oxkq_cmp_ui(one.get(), 1, 0); }, "cmp_ui");
  expect_divide_by_zero([&] { __oxkq_cmp_si(one.get(), -1, 0); }, "cmp_si");
}

}  // namespace
