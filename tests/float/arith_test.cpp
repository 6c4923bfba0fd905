// Float arithmetic against the exact truncation model: random operands of
// seeded shapes at several precisions, mixed operand and destination
// precisions, exponents around the precision apart, cancellation, aliasing
// of the destination with every operand, and the division errors.
#include <csignal>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "float_support.hpp"

namespace {

using ftest::F;
using ftest::holds;
using ftest::make_rf;
using ftest::RF;
using ref::CountedTest;
using ref::Limbs;

using Check = std::function<testing::AssertionResult(const xkf_rec &, const RF &, const RF &, int)>;
using BinOp = void (*)(xkf_rec *, const xkf_rec *, const xkf_rec *);

// |got - exact| < factor * B^(exp(exact) - p): the result carries p limbs of
// the exact value whatever the truncation of the operands.
testing::AssertionResult near(const xkf_rec &f, const RF &exact, int p, xk_limb_t factor) {
  // A zero has no leading limb to scale the bound by. In check_add and check_sub, holds has
  // already compared the record with the model before this is reached.
  if (exact.zero()) return testing::AssertionSuccess();
  const RF err = ftest::absolute(ftest::difference(ftest::value_of(f), exact));
  // The bound is relative to the exact result, not to the operands, so limbs lost before a
  // cancellation count in full.
  if (ftest::compare(err, make_rf(Limbs{factor}, exact.exp() - p)) >= 0)
    return testing::AssertionFailure() << "error " << ftest::show(err) << " too large";
  return testing::AssertionSuccess();
}

// Runs op into a fresh destination of precision pr, into u's record and into
// v's record (when they fit a record of precision pr), and with u as both
// operands; check judges each result.
void run_binary(BinOp op, const Check &check, const RF &u, int pu, const RF &v, int pv, int pr) {
  // A record of precision p keeps p + 1 limbs. A longer operand would be cut on loading into the
  // destination, and the check, which is given the full value, would then judge another
  // calculation. At pr = 3, a five-limb operand skips the aliased runs.
  const auto fits = [pr](const RF &a) { return a.mag.size() <= static_cast<size_t>(pr) + 1; };
  {
    // The operands sit in records of their own precisions, so cutting them down to pr is left to
    // op.
    F a(pu, u), b(pv, v), r(pr);
    op(r.get(), a.get(), b.get());
    EXPECT_TRUE(check(r.rec(), u, v, pr)) << "distinct";
    // Sources that are not the destination must come out unchanged.
    EXPECT_TRUE(holds(a.rec(), u));
    EXPECT_TRUE(holds(b.rec(), v));
    // r still holds the previous result, so this also shows that old contents do not leak into the
    // new one.
    op(r.get(), a.get(), a.get());
    EXPECT_TRUE(check(r.rec(), u, u, pr)) << "one operand twice";
  }
  if (fits(u)) {
    // As destination and first operand at once, this record takes precision pr instead of pu.
    F a(pr, u), b(pv, v);
    op(a.get(), a.get(), b.get());
    EXPECT_TRUE(check(a.rec(), u, v, pr)) << "r is u";
    // Needs a new record, because a now holds the result of the call before.
    F c(pr, u);
    op(c.get(), c.get(), c.get());
    EXPECT_TRUE(check(c.rec(), u, u, pr)) << "r is u and v";
  }
  if (fits(v)) {
    F a(pu, u), b(pr, v);
    op(b.get(), a.get(), b.get());
    EXPECT_TRUE(check(b.rec(), u, v, pr)) << "r is v";
  }
}

// Operand shapes: a length up to the record's p + 1 limbs, a pattern, a sign.
struct Shape {
  // A reference, so the shape draws from the caller's generator. Every draw belongs to one
  // sequence, and adding or reordering draws changes all later cases of a seed.
  ref::Operands &ops;
  RF operand(int prec, int64_t exp) {
    const size_t n = 1 + ops.below(static_cast<uint64_t>(prec) + 1);
    return ftest::random_rf(ops, n, exp, ops.below(2) == 1);
  }
  // An exponent distance that matters at precision p.
  int64_t distance(int p) {
    // At p = 3 these are 0, 0, 1, 2, 2, 3, 4, 5. They crowd around p - 1 and p, where the lower
    // operand stops contributing to a sum, and 0 appears twice to favour aligned operands.
    const int64_t picks[] = {0, 0, 1, 2, p - 1, p, p + 1, p + 2};
    // About one draw in three is instead uniform over 0 to 2p + 2, which also reaches wide gaps.
    return ops.below(3) == 0 ? static_cast<int64_t>(ops.below(2 * static_cast<uint64_t>(p) + 3))
                             : picks[ops.below(8)];
  }
};

const int precisions[] = {3, 4, 5, 8, 33};

// Random operand pairs at every precision, with operand precisions below,
// at and above the destination's.
void sweep_binary(BinOp op, const Check &check, uint64_t seed, int rounds) {
  ref::Operands ops(seed);
  Shape shape{ops};
  for (int pr : precisions) {
    for (int round = 0; round < rounds; ++round) {
      // For pr = 5 the choices are 4, 5 and 11. The maximum keeps the lowest one at 3 when pr is 3
      // itself.
      const int choice[] = {std::max(3, pr - 1), pr, 2 * pr + 1};
      int pu = choice[ops.below(3)], pv = choice[ops.below(3)];
      const int64_t eu = static_cast<int64_t>(ops.below(11)) - 5;
      const int64_t d = shape.distance(pr);
      RF u = shape.operand(pu, eu), v = shape.operand(pv, eu - d);
      // distance() is never negative, so without the swap v would never have the higher exponent.
      // The precisions move along, since each operand's length was drawn to fit its own.
      if (ops.below(2) == 0) {
        std::swap(u, v);
        std::swap(pu, pv);
      }
      SCOPED_TRACE(testing::Message() << ops.trace() << " pr " << pr << " u " << ftest::show(u) << " v "
                                      << ftest::show(v));
      run_binary(op, check, u, pu, v, pv, pr);
      // Leaves at the first failing pair, whose trace names the generator state and both operands,
      // instead of repeating the failure for the rest.
      if (testing::Test::HasFailure()) return;
    }
  }
}

// Operand pairs that cancel: v is u with its tail changed, or u's leading
// limbs form a borrow chain against v's (u: x + 1, 0, 0 ...; v: x, B - 1,
// B - 1 ...), with a random tail below.
void sweep_cancelling(BinOp op, const Check &check, uint64_t seed, int rounds, bool same_sign) {
  ref::Operands ops(seed);
  for (int pr : precisions) {
    for (int round = 0; round < rounds; ++round) {
      // Between 2 and 2 * pr + 3 limbs. The borrow chain needs a top limb and at least one below
      // it.
      const size_t n = 2 + ops.below(2 * static_cast<uint64_t>(pr) + 2);
      Limbs a = ops.any(n), b;
      // Keeps the top limb nonzero, so the decrement in the borrow case cannot wrap: a top limb of
      // 1 becomes 0.
      a.back() |= 1;
      switch (ops.below(3)) {
        case 0:  // equal but for the lowest limbs
          b = a;
          // k is at most n - 1, so the top limb stays equal and the subtraction must cancel at
          // least that one.
          for (size_t i = 0, k = ops.below(n); i < k; ++i) b[i] = ops.limb();
          break;
        case 1: {  // a borrow chain of random length under a one-apart top
          // At most n - 2, so the lowest limb stays random. With n = 3 and a chain of 1, a is (s,
          // 0, x + 1) and b is (t, B - 1, x), lowest limb first, and the difference is B + s - t:
          // the two leading limbs collapse into almost nothing.
          const size_t chain = ops.below(n - 1);
          b = ops.any(n);
          b.back() = a.back() - 1;
          for (size_t i = 0; i < chain; ++i) {
            a[n - 2 - i] = 0;
            b[n - 2 - i] = 0xFFFFFFFFu;
          }
          // Dropping the zero top limb leaves the value as it was, because both numbers are placed
          // by their lowest limb. It makes v one limb shorter than u.
          if (b.back() == 0 && ops.below(2) == 0) b.pop_back();  // ediff 1 with top limb 1
          break;
        }
        default:  // equal
          b = a;
      }
      // Precision n holds all n limbs, so nothing is cut before op sees the operands.
      const int pu = static_cast<int>(n), pv = static_cast<int>(n);
      const bool neg = ops.below(2) == 1;
      const int64_t e = static_cast<int64_t>(ops.below(7)) - 3;
      // Both numbers get the same lowest exponent, e - n, so their limbs line up and the leading
      // ones really cancel.
      RF u = make_rf(a, e - static_cast<int64_t>(n), neg);
      // Subtraction needs equal signs and addition needs opposite ones for the magnitudes to be
      // subtracted, hence the flag.
      RF v = make_rf(b, e - static_cast<int64_t>(n), same_sign ? neg : !neg);
      // The precisions can stay put here, since both are n.
      if (ops.below(2) == 0) std::swap(u, v);
      SCOPED_TRACE(testing::Message() << ops.trace() << " pr " << pr << " u " << ftest::show(u) << " v "
                                      << ftest::show(v));
      run_binary(op, check, u, pu, v, pv, pr);
      if (testing::Test::HasFailure()) return;
    }
  }
}

// Two independent checks: first an exact match with the truncating model, then a bound against the
// untruncated sum. The second does not use the model, so it also catches a model that truncates
// too much.
testing::AssertionResult check_add(const xkf_rec &f, const RF &u, const RF &v, int p) {
  if (auto h = holds(f, ftest::model_add(u, v, p)); !h) return h;
  return near(f, ftest::sum(u, v), p, 2);
}
// The bound follows the exponent of the exact difference. After heavy cancellation it becomes
// tight, which is what shows operands cut too early.
testing::AssertionResult check_sub(const xkf_rec &f, const RF &u, const RF &v, int p) {
  if (auto h = holds(f, ftest::model_sub(u, v, p)); !h) return h;
  return near(f, ftest::difference(u, v), p, 2);
}
testing::AssertionResult check_mul(const xkf_rec &f, const RF &u, const RF &v, int p) {
  return holds(f, ftest::model_mul(u, v, p));
}
testing::AssertionResult check_div(const xkf_rec &f, const RF &u, const RF &v, int p) {
  // There is no model quotient to compare with. The operands are prepared for precision p, and the
  // record is judged against them.
  return ftest::holds_quotient(f, ftest::division_operands(u, v, p));
}

using FloatArithmetic = CountedTest;

TEST_F(FloatArithmetic, AdditionIsTheExactSumOfTheTruncatedOperands) {
  sweep_binary(__oxkf_add, check_add, 101, 60);
  // The last argument asks for opposite signs, which turns each addition into a cancelling
  // subtraction.
  sweep_cancelling(__oxkf_add, check_add, 102, 40, false);
}

TEST_F(FloatArithmetic, SubtractionCancelsLeadingLimbsBeforeTruncating) {
  sweep_binary(__oxkf_sub, check_sub, 103, 60);
  sweep_cancelling(__oxkf_sub, check_sub, 104, 60, true);
}

TEST_F(FloatArithmetic, MultiplicationKeepsTheTopOfTheTruncatedProduct) {
  sweep_binary(__oxkf_mul, check_mul, 105, 40);
}

TEST_F(FloatArithmetic, DivisionGivesPPlusOneQuotientLimbs) {
  sweep_binary(
      __oxkf_div,
      [](const xkf_rec &f, const RF &u, const RF &v, int p) {
        if (v.zero()) return testing::AssertionSuccess();
        return check_div(f, u, v, p);
      },
      106, 40);
}

// Hand-picked sums and differences at p = 3, each a behaviour of the model.
TEST_F(FloatArithmetic, EdgeSumsAndDifferences) {
  constexpr xk_limb_t M = 0xFFFFFFFFu;
  // Limbs are listed lowest first, and the exponent belongs to the lowest. For ediff 1, u is B^2
  // and v is (B - 1) * B + 5, so the difference is B - 5, or M - 4. For ediff p - 1, u is first
  // cut to its top three limbs 2, 3, 4 at exponent 11, where the 7 then lands on the 2 and makes
  // 9.
  const struct {
    const char *name;
    RF u, v;
    bool subtract;
    RF want;
  } cases[] = {
      {"(1 + B^-2) - 1 lowers the exponent past the stripped limb", make_rf({1, 0, 1}, -2), make_rf({1}, 0), true,
       make_rf({1}, -2)},
      {"equal values give zero at exponent 0", make_rf({5, 6, 7}, 4), make_rf({5, 6, 7}, 4), true, RF{}},
      {"values equal but in the last limb", make_rf({9, 6, 7, 8}, 0), make_rf({4, 6, 7, 8}, 0), true,
       make_rf({5}, 0)},
      {"a borrow chain leaves the lone one", make_rf({0, 0, 0, 2}, 0), make_rf({M, M, M, 1}, 0), true,
       make_rf({1}, 0)},
      {"ediff 1 with top limb 1 against B - 1", make_rf({0, 0, 1}, 0), make_rf({5, M}, 0), true,
       make_rf({M - 4}, 0)},
      {"cancellation keeps p + 1 limbs of the rest", make_rf({1, 2, 3, 4, 5, 9, 9}, 0),
       make_rf({0, 0, 0, 0, 0, 9, 9}, 0), true, make_rf({2, 3, 4, 5}, 1)},
      {"ediff >= p returns the larger unchanged", make_rf({1, 2, 3, 4}, 10), make_rf({7}, 6), false,
       make_rf({1, 2, 3, 4}, 10)},
      {"ediff p - 1 adds into the lowest kept limb", make_rf({1, 2, 3, 4}, 10), make_rf({7}, 11), false,
       make_rf({9, 3, 4}, 11)},
      {"a carry adds a top limb", make_rf({M, M, M}, 0), make_rf({1}, 0), false, make_rf({1}, 3)},
      {"opposite signs subtract", make_rf({3}, 0), make_rf({5}, 0, true), false, make_rf({2}, 0, true)},
      {"zero minus v is -v", RF{}, make_rf({1, 2, 3, 4, 5}, 0), true, make_rf({2, 3, 4, 5}, 1, true)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Precision 6 holds the longest operands listed, seven limbs, so any truncation seen in r
    // comes from the operation at p = 3.
    F u(6, c.u), v(6, c.v), r(3);
    (c.subtract ? __oxkf_sub : __oxkf_add)(r.get(), u.get(), v.get());
    EXPECT_TRUE(holds(r.rec(), c.want));
  }
}

// ---- Word operands ----

const xk_ulong_t words[] = {0, 1, 2, 3, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 12345};

// op(r, u, a) for random u and every word a, also into u's own record.
template <class Op, class Want>
void sweep_word(Op op, Want check, uint64_t seed, int rounds) {
  ref::Operands ops(seed);
  Shape shape{ops};
  for (int pr : precisions) {
    for (int round = 0; round < rounds; ++round) {
      // Odd rounds give u a precision of 2 * pr + 1, so it can have limbs that the destination
      // cannot keep.
      const int pu = round % 2 == 0 ? pr : 2 * pr + 1;
      // A word occupies a single limb near exponent 0. These exponents move u around it and to
      // about pr limbs above or below, where one of the two starts to drop out.
      const int64_t exps[] = {0, 1, 2, -1, pr - 1, pr, pr + 1, -pr, -pr + 1, 1 - pr};
      // Rounds 0, 7, 14 and so on use zero, so even a short sweep covers it.
      const RF u = round % 7 == 0 ? RF{} : shape.operand(pu, exps[ops.below(10)]);
      for (xk_ulong_t a : words) {
        SCOPED_TRACE(testing::Message() << ops.trace() << " pr " << pr << " u " << ftest::show(u) << " a " << a);
        F fu(pu, u), r(pr);
        op(r.get(), fu.get(), a);
        EXPECT_TRUE(check(r.rec(), u, a, pr));
        // The aliased run needs u to fit a record of precision pr whole. Otherwise loading would
        // truncate it before the operation.
        if (u.mag.size() <= static_cast<size_t>(pr) + 1) {
          F self(pr, u);
          op(self.get(), self.get(), a);
          EXPECT_TRUE(check(self.rec(), u, a, pr)) << "r is u";
        }
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST_F(FloatArithmetic, WordSumsAndDifferencesFollowTheFloatModel) {
  sweep_word(
      __oxkf_add_ui,
      [](const xkf_rec &f, const RF &u, xk_ulong_t a, int p) {
        return holds(f, ftest::model_add(u, ftest::word(a), p));
      },
      201, 30);
  sweep_word(
      __oxkf_sub_ui,
      [](const xkf_rec &f, const RF &u, xk_ulong_t a, int p) {
        return holds(f, ftest::model_sub(u, ftest::word(a), p));
      },
      202, 30);
  // sweep_word passes the float first and the word last, so the lambda turns them round for the
  // word-minus-float call. The check swaps its model operands to match.
  sweep_word([](xkf_rec *r, const xkf_rec *v, xk_ulong_t a) { __oxkf_ui_sub(r, a, v); },
             [](const xkf_rec &f, const RF &v, xk_ulong_t a, int p) {
               return holds(f, ftest::model_sub(ftest::word(a), v, p));
             },
             203, 30);
}

TEST_F(FloatArithmetic, WordProductCarriesTheIgnoredLimbsExactly) {
  sweep_word(
      __oxkf_mul_ui,
      [](const xkf_rec &f, const RF &u, xk_ulong_t a, int p) { return holds(f, ftest::model_mul_ui(u, a, p)); },
      204, 30);
  // The ignored limbs' products sum to all ones in their top limb, so only
  // the lowest ignored limb decides the carry.
  constexpr xk_limb_t M = 0xFFFFFFFFu;
  for (const Limbs &low : {Limbs{1, M, M}, Limbs{0, M, M}, Limbs{M, M, M}, Limbs{0, 0, M}}) {
    Limbs m = low;
    m.insert(m.end(), {5, 6, 7});
    const RF u = make_rf(m, 0);
    // Precision 8 takes in all six limbs, so the three low ones reach the multiplication instead
    // of being cut when u is loaded.
    F fu(8, u), r(3);
    __oxkf_mul_ui(r.get(), fu.get(), M);
    EXPECT_TRUE(holds(r.rec(), ftest::model_mul_ui(u, M, 3))) << ref::hex(low);
  }
}

TEST_F(FloatArithmetic, WordQuotientsAreTruncatedFloatQuotients) {
  sweep_word(
      [](xkf_rec *r, const xkf_rec *u, xk_ulong_t a) {
        // The word list contains 0, and dividing by it raises a signal that would end the test
        // program. The call is skipped and the check accepts that case without looking at r.
        if (a != 0) __oxkf_div_ui(r, u, a);
      },
      [](const xkf_rec &f, const RF &u, xk_ulong_t a, int p) {
        if (a == 0) return testing::AssertionSuccess();
        return check_div(f, u, ftest::word(a), p);
      },
      205, 20);
  sweep_word(
      [](xkf_rec *r, const xkf_rec *v, xk_ulong_t a) {
        // Here the float is the divisor, and the sweep regularly supplies a zero one. A size field
        // of 0 marks it.
        if (v->_xk_size != 0) __oxkf_ui_div(r, a, v);
      },
      [](const xkf_rec &f, const RF &v, xk_ulong_t a, int p) {
        if (v.zero()) return testing::AssertionSuccess();
        return check_div(f, ftest::word(a), v, p);
      },
      206, 20);
}

TEST_F(FloatArithmetic, DivisionByAOneLimbAndByALongerDivisor) {
  // v1 is a single limb far below u. vlong has nine limbs, more than both u and the p + 1 = 4
  // limbs of the result, and needs the wider record below to be loaded whole.
  const RF u = make_rf({1, 2, 3}, 0), v1 = make_rf({3}, -4), vlong = make_rf({9, 8, 7, 6, 5, 4, 3, 2, 1}, 2);
  for (const RF &v : {v1, vlong}) {
    F fu(3, u), fv(12, v), r(3);
    __oxkf_div(r.get(), fu.get(), fv.get());
    EXPECT_TRUE(check_div(r.rec(), u, v, 3));
  }
}

// ---- Square roots, powers, scaling, sign ----

TEST_F(FloatArithmetic, SquareRootOfTheTopLimbsWithEvenAndOddExponents) {
  ref::Operands ops(301);
  Shape shape{ops};
  for (int pr : precisions) {
    for (int round = 0; round < 30; ++round) {
      const int pu = round % 2 == 0 ? pr : 2 * pr + 1;
      // Exponents from -4 to 4 cover both parities. B^e has a limb-aligned root only for even e,
      // so odd exponents take a different alignment.
      RF u = shape.operand(pu, static_cast<int64_t>(ops.below(9)) - 4);
      // A negative operand would raise a signal here, as the death test at the end expects.
      u.negative = false;
      SCOPED_TRACE(testing::Message() << ops.trace() << " pr " << pr << " u " << ftest::show(u));
      F fu(pu, u), r(pr);
      __oxkf_sqrt(r.get(), fu.get());
      EXPECT_TRUE(ftest::holds_root(r.rec(), u, pr));
      if (u.mag.size() <= static_cast<size_t>(pr) + 1) {
        F self(pr, u);
        __oxkf_sqrt(self.get(), self.get());
        EXPECT_TRUE(ftest::holds_root(self.rec(), u, pr)) << "r is u";
      }
    }
    for (xk_ulong_t a : words) {
      F r(pr);
      __oxkf_sqrt_ui(r.get(), a);
      EXPECT_TRUE(ftest::holds_root(r.rec(), ftest::word(a), pr)) << a;
    }
  }
  F z(3), r(3);
  __oxkf_sqrt(r.get(), z.get());
  EXPECT_TRUE(holds(r.rec(), RF{}));
}

TEST_F(FloatArithmetic, PowerIsRepeatedTruncatedSquaring) {
  ref::Operands ops(302);
  Shape shape{ops};
  for (int pr : {3, 5, 33}) {
    for (xk_ulong_t a : {0u, 1u, 2u, 3u, 7u, 10u, 33u}) {
      const RF u = shape.operand(pr, static_cast<int64_t>(ops.below(5)) - 2);
      // Starts from u as cut to pr. An odd exponent puts the lowest bit's factor into want at
      // once, and an even one starts from 1, which is also the answer for a = 0.
      RF t = ftest::model_set(u, pr), want = a % 2 == 1 ? t : ftest::word(1);
      // Walks the remaining bits from low to high. For a = 10, e goes 5, 2, 1: u^2 enters want at
      // 5, u^4 is skipped, and u^8 enters at 1, giving u^10. Each product is truncated, so another
      // order of multiplications could differ in the last limbs and fail the exact comparison.
      for (xk_ulong_t e = a >> 1; e != 0; e >>= 1) {
        t = ftest::model_mul(t, t, pr);
        if (e % 2 == 1) want = ftest::model_mul(want, t, pr);
      }
      F fu(pr, u), r(pr);
      __oxkf_pow_ui(r.get(), fu.get(), a);
      EXPECT_TRUE(holds(r.rec(), want)) << "pr " << pr << " a " << a;
      // Comes last because it overwrites fu. The expected value was computed from u, which is
      // untouched.
      __oxkf_pow_ui(fu.get(), fu.get(), a);
      EXPECT_TRUE(holds(fu.rec(), want)) << "r is u, pr " << pr << " a " << a;
    }
  }
}

TEST_F(FloatArithmetic, ScalingByPowersOfTwoIsExactOnTheKeptLimbs) {
  ref::Operands ops(303);
  Shape shape{ops};
  // Multiples of 32 move whole limbs, while 31, 33 and 95 also shift bits across limb borders. The
  // largest, 2^32 - 1, is 134217727 limbs and 31 bits, so rounding it up in 32-bit arithmetic
  // would wrap.
  const xk_bitcount_t exps[] = {0, 1, 31, 32, 33, 64, 95, 1000, 0xFFFFFFFFu};
  for (int pr : precisions) {
    for (int round = 0; round < 8; ++round) {
      const int pu = round % 2 == 0 ? pr : 2 * pr + 1;
      const RF u = round == 0 ? RF{} : shape.operand(pu, static_cast<int64_t>(ops.below(9)) - 4);
      for (xk_bitcount_t e : exps) {
        for (bool down : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << "pr " << pr << " u " << ftest::show(u) << " e " << e << (down ? " down" : " up"));
          const auto op = down ? __oxkf_div_2exp : __oxkf_mul_2exp;
          const RF want = ftest::model_scale_2exp(u, e, pr, down);
          F fu(pu, u), r(pr);
          op(r.get(), fu.get(), e);
          EXPECT_TRUE(holds(r.rec(), want));
          // As in the sweeps, scaling in place is tried only if u fits the destination's precision
          // whole.
          if (u.mag.size() <= static_cast<size_t>(pr) + 1) {
            F self(pr, u);
            op(self.get(), self.get(), e);
            EXPECT_TRUE(holds(self.rec(), want)) << "r is u";
          }
        }
      }
    }
  }
}

TEST_F(FloatArithmetic, NegationAndAbsoluteValueKeepTheTopLimbs) {
  // Six limbs and a negative sign: r at precision 3 must cut it, while the in-place calls on fu
  // must keep every limb.
  const RF u = make_rf({1, 2, 3, 4, 5, 6}, -2, true);
  F fu(6, u), r(3);
  __oxkf_neg(r.get(), fu.get());
  EXPECT_TRUE(holds(r.rec(), ftest::negated(ftest::model_set(u, 3))));
  __oxkf_abs(r.get(), fu.get());
  EXPECT_TRUE(holds(r.rec(), ftest::absolute(ftest::model_set(u, 3))));
  __oxkf_neg(fu.get(), fu.get());
  EXPECT_TRUE(holds(fu.rec(), ftest::negated(u)));
  // fu is already positive after the negation above, so the absolute value must leave it alone.
  // Both checks therefore expect the same number.
  __oxkf_abs(fu.get(), fu.get());
  EXPECT_TRUE(holds(fu.rec(), ftest::negated(u)));
  F z(3);
  __oxkf_neg(r.get(), z.get());
  // Negating zero must give plain zero, with no sign left on it.
  EXPECT_TRUE(holds(r.rec(), RF{}));
}

TEST_F(FloatArithmetic, RelativeDifferenceDividesTheWideDifferenceByX) {
  ref::Operands ops(304);
  Shape shape{ops};
  for (int pr : {3, 5, 33}) {
    for (int round = 0; round < 20; ++round) {
      // Every fifth round makes y equal to x for a zero difference. In the others the exponent of
      // y is 1, 0 or -1 against 1 for x.
      const RF x = shape.operand(pr, 1), y = round % 5 == 0 ? x : shape.operand(pr, 1 - (round % 3));
      // The difference needs x's limbs plus pr more, or the division by x would run out of
      // dividend limbs: a four-limb x at pr = 3 takes 7.
      const int wide = static_cast<int>(x.mag.size()) + pr;
      // Only the difference is made absolute, so a negative x still gives a negative quotient.
      const RF d = ftest::absolute(ftest::model_sub(x, y, wide));
      F fx(pr, x), fy(pr, y), r(pr);
      __oxkf_reldiff(r.get(), fx.get(), fy.get());
      EXPECT_TRUE(check_div(r.rec(), d, x, pr)) << ftest::show(x) << " " << ftest::show(y);
      __oxkf_reldiff(fx.get(), fx.get(), fy.get());
      EXPECT_TRUE(check_div(fx.rec(), d, x, pr)) << "r is x";
    }
  }
  F z(3), one(3, ftest::word(1)), r(3);
  // x = 0 is not treated as a division by zero: the result is 1 when y differs from x and 0 when y
  // is zero too.
  __oxkf_reldiff(r.get(), z.get(), one.get());
  EXPECT_TRUE(holds(r.rec(), ftest::word(1)));
  __oxkf_reldiff(r.get(), z.get(), z.get());
  EXPECT_TRUE(holds(r.rec(), RF{}));
}

// ---- Large precisions ----

TEST_F(FloatArithmetic, SlowLargePrecisions) {
  // 10^5 bits (3126 limbs) and operands at either side of the precision.
  ref::Operands ops(401);
  const int pr = 3126;
  for (int round = 0; round < 3; ++round) {
    // Over the three rounds u has pr + 1, pr and pr - 1 limbs and v has pr - 5, pr - 1 and pr + 3,
    // so each is the longer one at some point. Round 1 makes u negative and round 2 makes v
    // negative.
    const RF u = ftest::random_rf(ops, pr + 1 - round, 3, round == 1);
    const RF v = ftest::random_rf(ops, pr - 5 + round * 4, 3 - round, round == 2);
    // v reaches pr + 3 limbs in the last round, so its record is given that precision.
    F fu(pr, u), fv(pr + 3, v), r(pr);
    __oxkf_add(r.get(), fu.get(), fv.get());
    EXPECT_TRUE(check_add(r.rec(), u, v, pr));
    __oxkf_sub(r.get(), fu.get(), fv.get());
    EXPECT_TRUE(check_sub(r.rec(), u, v, pr));
    __oxkf_mul(r.get(), fu.get(), fv.get());
    EXPECT_TRUE(check_mul(r.rec(), u, v, pr));
    __oxkf_div(r.get(), fu.get(), fv.get());
    EXPECT_TRUE(check_div(r.rec(), u, v, pr));
    if (!u.negative) {
      __oxkf_sqrt(r.get(), fu.get());
      EXPECT_TRUE(ftest::holds_root(r.rec(), u, pr));
    }
  }
}

// ---- Errors ----

TEST(FloatArithmeticDeathTest, DivisionByZeroAndRootsOfNegativesRaiseTheirErrors) {
  F zero(3), one(3, ftest::word(1)), minus(3, ftest::word(2, true)), r(3);
  // EXPECT_EXIT runs the call in a child process, so the signal ends that child and the records
  // here can serve the next case.
  auto signals = [](auto call) { EXPECT_EXIT(call(), testing::KilledBySignal(SIGFPE), ""); };
  signals([&] { __oxkf_div(r.get(), one.get(), zero.get()); });
  // A zero dividend does not excuse a zero divisor: 0/0 must raise the same signal, and so must
  // the word form with 0 below.
  signals([&] { __oxkf_div(r.get(), zero.get(), zero.get()); });
  signals([&] { __oxkf_div_ui(r.get(), one.get(), 0); });
  signals([&] { __oxkf_ui_div(r.get(), 1, zero.get()); });
  signals([&] { __oxkf_ui_div(r.get(), 0, zero.get()); });
  signals([&] { __oxkf_sqrt(r.get(), minus.get()); });
}

}  // namespace
