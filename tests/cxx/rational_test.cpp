// oxk::Rational: canonical construction, arithmetic with Rational, Integer
// and built-in operands in every form against the same operation on two
// Rationals through the C layer, comparisons across the three kinds and with
// doubles, rounding to integers, and moves.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "cxx_support.hpp"

namespace {

using oxk::Integer;
using oxk::Rational;
using ref::CountedTest;

// Builds one number by two routes and requires them to agree. The helper `make` goes through the C
// setters, while the tests use constructors, operators, conversions and rounding functions. The
// arithmetic test takes its expected values from a table of C functions and runs nine operand
// forms against them. The fixture adds nothing to its base. The move test instead compares
// heap_calls() readings, so what runs between its two readings matters.
class CxxRational : public CountedTest {};

// num/den through the C layer's own setters, independent of the constructors.
Rational make(int64_t num, uint32_t den) {
  Rational q;
  Integer n = num;
  __oxkq_set_num(q.c_rec(), n.c_rec());
  Integer d = den;
  __oxkq_set_den(q.c_rec(), d.c_rec());
  // Must follow both setters: make(2, 6) holds 2/6 up to here and 1/3 after, which the equality
  // with make(1, 3) relies on. The denominator is unsigned, so a sign can come only from num.
  __oxkq_canonicalize(q.c_rec());
  return q;
}

TEST_F(CxxRational, ConstructionIsCanonical) {
  // 6/-4 loses the common factor 2 and hands its sign to the numerator, giving -3/2.
  Rational q(Integer(6), Integer(-4));
  EXPECT_EQ(q.num(), -3);
  EXPECT_EQ(q.den(), 2);
  EXPECT_EQ(Rational(0, -5).den(), 1);
  EXPECT_EQ(Rational(0.375), make(3, 8));
  const Rational milli(-1e-3);  // exactly the double nearest -1/1000
  EXPECT_EQ(static_cast<double>(milli), -1e-3);
  // A finite double is an integer over a power of two, so the reduced denominator has a single bit
  // set.
  EXPECT_EQ(popcount(milli.den()), 1u);
  // The magnitude 2^63 does not fit int64_t, so a plain negation on the way in would overflow.
  EXPECT_EQ(Rational(INT64_MIN).num(), INT64_MIN);
  EXPECT_EQ(Rational(UINT64_MAX).num(), UINT64_MAX);
  EXPECT_EQ(static_cast<double>(make(1, 4)), 0.25);
  // The conversion drops the fraction toward zero: -3.5 becomes -3, where floor would give -4.
  EXPECT_EQ(static_cast<Integer>(make(-7, 2)), -3);
}

// Each operation on every operand kind matches the same operation on two
// Rationals; a zero divisor throws.
TEST_F(CxxRational, MixedOperandsMatchRationalArithmetic) {
  using Fn = std::function<Rational(const Rational &, const Rational &)>;
  struct Op {
    char name;
    Fn c_layer;
  };
  auto via = [](void (*f)(xkq_rec *, const xkq_rec *, const xkq_rec *)) {
    return Fn([f](const Rational &a, const Rational &b) {
      Rational r;
      f(r.c_rec(), a.c_rec(), b.c_rec());
      return r;
    });
  };
  const Op ops[] = {{'+', via(__oxkq_add)}, {'-', via(__oxkq_sub)}, {'*', via(__oxkq_mul)}, {'/', via(__oxkq_div)}};
  const Rational values[] = {make(0, 1), make(-7, 3), make(5, 1), make(1, 0xFFFFFFFF)};
  const int64_t words[] = {0, -1, 3, INT64_MIN, INT64_MAX};
  for (const Op &o : ops)
    for (const Rational &a : values)
      for (int64_t w : words) {
        SCOPED_TRACE(a.to_string() + " " + o.name + " " + std::to_string(w));
        // b and z carry the same value as w, so one C-layer result serves the Rational, Integer
        // and built-in forms.
        const Rational b = w;
        const Integer z = w;
        auto run = [&](auto op, auto op_assign) {
          // x and y are the operands in mathematical order, so reversed forms pass b first and y
          // is the divisor in both directions. The computation comes as a callable so that a zero
          // divisor throws inside EXPECT_THROW.
          auto check = [&](const Rational &x, const Rational &y, auto compute) {
            if (o.name == '/' && !y) {
              EXPECT_THROW(compute(), std::domain_error);
            } else {
              EXPECT_EQ(compute(), o.c_layer(x, y));
            }
          };
          check(a, b, [&] { return op(a, b); });
          check(a, b, [&] { return op(a, z); });
          check(b, a, [&] { return op(z, a); });
          check(a, b, [&] { return op(a, w); });
          check(b, a, [&] { return op(w, a); });
          // Moves from a copy, because a is still needed by the checks and words that follow.
          check(a, b, [&] { Rational c = a; return op(std::move(c), w); });
          check(b, a, [&] { Rational c = a; return op(w, std::move(c)); });
          check(a, b, [&] { Rational c = a; op_assign(c, z); return c; });
          check(a, b, [&] { Rational c = a; op_assign(c, w); return c; });
        };
        switch (o.name) {
          // The functors with empty angle brackets forward each operand with its own type and
          // value category, so the Integer, int64_t and moved forms reach their own overloads.
          case '+': run(std::plus<>(), [](Rational &x, const auto &y) { x += y; }); break;
          case '-': run(std::minus<>(), [](Rational &x, const auto &y) { x -= y; }); break;
          case '*': run(std::multiplies<>(), [](Rational &x, const auto &y) { x *= y; }); break;
          default: run(std::divides<>(), [](Rational &x, const auto &y) { x /= y; }); break;
        }
      }
}

TEST_F(CxxRational, ComparisonsAcrossKindsAndWithDoubles) {
  const Rational third = make(1, 3);
  EXPECT_LT(third, 1);
  EXPECT_GT(1, third);
  EXPECT_EQ(make(6, 1), Integer(6));
  EXPECT_EQ(Integer(6), make(6, 1));
  // 13/2 truncates to 6, so a comparison that dropped the fraction would call these equal.
  EXPECT_NE(make(13, 2), Integer(6));
  EXPECT_LT(Integer(6), make(13, 2));
  EXPECT_GT(make(-1, 3), INT64_MIN);
  EXPECT_LT(make(-1, 3), UINT64_MAX);
  EXPECT_EQ(third <=> make(2, 6), std::strong_ordering::equal);
  // 1/3 lies above its nearest double.
  EXPECT_GT(third, 1.0 / 3);
  EXPECT_EQ(make(3, 8), 0.375);
  EXPECT_LT(make(1000000, 1), std::numeric_limits<double>::infinity());
  EXPECT_GT(make(-1000000, 1), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(third <=> std::nan(""), std::partial_ordering::unordered);
  EXPECT_FALSE(third == std::nan(""));
}

TEST_F(CxxRational, RoundingToIntegers) {
  struct Case {
    int64_t num;
    uint32_t den;
    int floor, ceil, trunc;
  };
  // -7/2 separates all three directions from 7/2: floor goes to -4, while ceil and trunc stop at
  // -3.
  const Case cases[] = {{7, 2, 3, 4, 3}, {-7, 2, -4, -3, -3}, {6, 3, 2, 2, 2}, {-1, 5, -1, 0, 0}, {0, 1, 0, 0, 0}};
  for (const Case &c : cases) {
    const Rational q = make(c.num, c.den);
    SCOPED_TRACE(q.to_string());
    EXPECT_EQ(floor(q), c.floor);
    EXPECT_EQ(ceil(q), c.ceil);
    EXPECT_EQ(trunc(q), c.trunc);
  }
  EXPECT_EQ(abs(make(-7, 2)), make(7, 2));
  EXPECT_EQ(inverse(make(-7, 2)), make(-2, 7));
  EXPECT_EQ(-make(-7, 2), make(7, 2));
}

TEST_F(CxxRational, MovesLeaveZeroWithoutTouchingTheHeap) {
  Rational a = make(22, 7);
  // Read after a is built and again before the comparisons, so that only the default construction
  // and the moves are counted.
  const size_t before = heap_calls();
  Rational empty;
  Rational b = std::move(a);
  a = std::move(b);
  Rational &alias = b;  // a self-move the compiler cannot see
  // b was emptied by the move above, so this self-move has to keep a zero.
  b = std::move(alias);
  EXPECT_EQ(heap_calls(), before);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(b.den(), 1);
  EXPECT_EQ(empty.to_string(), "0");
  EXPECT_EQ(a, make(22, 7));
  // A moved-from value must also work as a destination: 0 + 22/7.
  b += a;
  EXPECT_EQ(b, make(22, 7));
  Rational c = std::move(a);
  Rational copy = a;
  EXPECT_EQ(copy + c, make(22, 7));
}

}  // namespace
