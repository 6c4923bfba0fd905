// oxk::Integer against the reference values: construction from and
// conversion to every built-in width, every operator in every operand form
// (built-in operands at the ends of their ranges, rvalues, compound
// assignment), shifts, comparisons with doubles, moves, and the reuse of an
// rvalue operand's storage.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "cxx_support.hpp"

namespace {

using cxxtest::integer;
using cxxtest::of;
using cxxtest::signed_of;
using divtest::Family;
using itest::make_signed;
using itest::Signed;
using oxk::Integer;
using ref::CountedTest;
using ref::Limbs;

class CxxInteger : public CountedTest {};

// Takes v into an Integer by construction and by assignment, then back by cast and by the checked
// to<T>(). signed_of(v) is the reference for the stored value, so two errors that cancel out in
// the round trip still show.
template <class T>
void check_round_trip(T v) {
  SCOPED_TRACE(itest::show(signed_of(v)));
  Integer z = v;
  EXPECT_EQ(of(z), signed_of(v));
  Integer w;
  w = v;
  EXPECT_EQ(of(w), signed_of(v));
  EXPECT_EQ(static_cast<T>(z), v);
  EXPECT_TRUE(z.fits<T>());
  EXPECT_EQ(z.to<T>(), v);
}

TEST_F(CxxInteger, BuiltinValuesConvertExactlyBothWays) {
  for (int64_t v : cxxtest::edge_s64()) {
    check_round_trip(v);
    // The range guards keep the narrower cast from changing v, so the shorter types are tested
    // with the listed value itself and not with a wrapped one.
    if (v >= INT32_MIN && v <= INT32_MAX) check_round_trip(static_cast<int32_t>(v));
    if (v >= INT16_MIN && v <= INT16_MAX) check_round_trip(static_cast<short>(v));
  }
  for (uint64_t v : cxxtest::edge_u64()) {
    check_round_trip(v);
    if (v <= UINT32_MAX) check_round_trip(static_cast<uint32_t>(v));
  }
  check_round_trip(static_cast<signed char>(-128));
  check_round_trip(static_cast<unsigned char>(255));
#ifdef __SIZEOF_INT128__
  using oxk::detail::int128;
  using oxk::detail::uint128;
  // The lowest 128-bit value has no positive counterpart to negate, so it is built as an unsigned
  // bit pattern. Its complement ~min128 is the highest value, 2^127 - 1.
  const int128 min128 = static_cast<int128>(uint128{1} << 127);
  for (int128 v : {int128{0}, int128{-1}, int128{1} << 100, -(int128{1} << 100) + 12345, min128, ~min128})
    check_round_trip(v);
  check_round_trip(~uint128{0});
#endif
}

TEST_F(CxxInteger, NarrowingConversionsWrapAndCheckedOnesThrow) {
  const Integer two64 = Integer(1) << 64;
  // A cast keeps the value modulo 2^width and does not throw: 2^64 becomes 0, and -257 as uint8_t
  // becomes -257 + 512 = 255.
  EXPECT_EQ(static_cast<uint64_t>(two64), 0u);
  EXPECT_EQ(static_cast<uint64_t>(two64 - 1), UINT64_MAX);
  EXPECT_EQ(static_cast<int64_t>(two64 - 1), -1);
  EXPECT_EQ(static_cast<int32_t>(Integer(1) << 31), INT32_MIN);
  EXPECT_EQ(static_cast<uint32_t>(Integer(-1)), UINT32_MAX);
  EXPECT_EQ(static_cast<uint8_t>(Integer(-257)), 255u);

  struct Range {
    Integer value;
    bool fits_s64, fits_u64, fits_s32;
  };
  const Integer min64 = Integer(INT64_MIN);
  // The rows sit on both sides of each range end. 2^64 and -2^64 have 64 zero low bits, so a check
  // that looked only at the low word would take them for 0.
  const Range table[] = {
      {min64, true, false, false},        {min64 - 1, false, false, false},
      {Integer(INT64_MAX) + 1, false, true, false}, {two64, false, false, false},
      {Integer(INT32_MIN), true, false, true}, {Integer(INT32_MIN) - 1, true, false, false},
      {-(Integer(1) << 64), false, false, false},
  };
  for (const Range &r : table) {
    SCOPED_TRACE(r.value.to_string());
    EXPECT_EQ(r.value.fits<int64_t>(), r.fits_s64);
    EXPECT_EQ(r.value.fits<uint64_t>(), r.fits_u64);
    EXPECT_EQ(r.value.fits<int32_t>(), r.fits_s32);
    if (!r.fits_s64) {
      EXPECT_THROW(r.value.to<int64_t>(), std::overflow_error);
    }
  }

  EXPECT_EQ(static_cast<double>(two64), 18446744073709551616.0);
  EXPECT_EQ(static_cast<double>(Integer(-7)), -7.0);
  // The largest finite double lies just below 2^1024, so 2^1023 fits and 2^1024 does not. For
  // float the same limit is 2^128.
  EXPECT_TRUE((Integer(1) << 1023).fits<double>());
  EXPECT_FALSE((Integer(1) << 1024).fits<double>());
  EXPECT_THROW((Integer(1) << 128).to<float>(), std::overflow_error);
  // Conversion from a double drops the fraction, rounding toward zero for both signs.
  EXPECT_EQ(Integer(2.75), 2);
  EXPECT_EQ(Integer(-2.75), -2);
  // The expected digits are the exact value of the double nearest to 1e30, not the decimal 10^30.
  EXPECT_EQ(Integer(1e30), Integer("1000000000000000019884624838656"));
}

// The oracles of the binary operators; divides: a zero right operand throws.
struct Operation {
  // Besides labelling traces, the first character selects the operator in with_operator.
  const char *name;
  std::function<Signed(const Signed &, const Signed &)> want;
  bool divides;
};

// The two division rows use the truncating family, because / and % on Integer round toward zero as
// they do on built-in integers.
const Operation operations[] = {
    {"+", itest::sum, false},
    {"-", itest::difference, false},
    {"*", divtest::product, false},
    {"/", [](const Signed &a, const Signed &b) { return divtest::divide(a, b, Family::T).q; }, true},
    {"%", [](const Signed &a, const Signed &b) { return divtest::divide(a, b, Family::T).r; }, true},
    {"&", [](const Signed &a, const Signed &b) { return cxxtest::bitwise(a, b, '&'); }, false},
    {"|", [](const Signed &a, const Signed &b) { return cxxtest::bitwise(a, b, '|'); }, false},
    {"^", [](const Signed &a, const Signed &b) { return cxxtest::bitwise(a, b, '^'); }, false},
};

// Calls f with the operator and the compound assignment named by op.
template <class F>
void with_operator(const char *op, F f) {
  // The function objects with empty angle brackets forward their arguments unchanged, so a moved
  // operand reaches the rvalue overload. The assignments take y by reference, which lets x and y
  // be the same object. A name without a case of its own falls through to xor, so a new operator
  // needs a case here as well as a table row.
  switch (op[0]) {
    case '+': return f(std::plus<>(), [](Integer &x, const auto &y) { x += y; });
    case '-': return f(std::minus<>(), [](Integer &x, const auto &y) { x -= y; });
    case '*': return f(std::multiplies<>(), [](Integer &x, const auto &y) { x *= y; });
    case '/': return f(std::divides<>(), [](Integer &x, const auto &y) { x /= y; });
    case '%': return f(std::modulus<>(), [](Integer &x, const auto &y) { x %= y; });
    case '&': return f(std::bit_and<>(), [](Integer &x, const auto &y) { x &= y; });
    case '|': return f(std::bit_or<>(), [](Integer &x, const auto &y) { x |= y; });
    default: return f(std::bit_xor<>(), [](Integer &x, const auto &y) { x ^= y; });
  }
}

// want(x, y) for the result of compute(), or a domain_error where y is a
// zero divisor.
template <class Compute>
void expect_result(const Operation &o, const Signed &x, const Signed &y, Compute compute, const char *form) {
  // The computation arrives as a callable so that its exception is raised inside EXPECT_THROW.
  // Returning early also keeps the reference division from being asked to divide by zero.
  if (o.divides && y.mag.empty()) {
    EXPECT_THROW(compute(), std::domain_error) << form;
    return;
  }
  EXPECT_EQ(of(compute()), o.want(x, y)) << form;
}

// Every form of a op b with two Integers: lvalues, rvalues on either side or
// both, and the compound assignment (which may alias its operand).
void check_integer_forms(const Operation &o, const Signed &a, const Signed &b) {
  SCOPED_TRACE(itest::show(a) + " " + o.name + " " + itest::show(b));
  // Both operands are const, so the lvalue forms cannot change them and each form starts from the
  // same values.
  const Integer A = integer(a), B = integer(b);
  with_operator(o.name, [&](auto op, auto op_assign) {
    expect_result(o, a, b, [&] { return op(A, B); }, "z op z");
    // Each form that moves or assigns works on its own fresh copy. The lambda returns by value, so
    // the result does not depend on the local copy that dies with it.
    expect_result(o, a, b, [&] { Integer c = A; return op(std::move(c), B); }, "z&& op z");
    expect_result(o, a, b, [&] { Integer d = B; return op(A, std::move(d)); }, "z op z&&");
    expect_result(o, a, b, [&] { Integer c = A, d = B; return op(std::move(c), std::move(d)); }, "z&& op z&&");
    expect_result(o, a, b, [&] { Integer c = A; op_assign(c, B); return c; }, "z op= z");
    // Here a is both operands, so the expected value is want(a, a). For division with a equal to
    // zero that is a domain_error.
    expect_result(o, a, a, [&] { Integer c = A; op_assign(c, c); return c; }, "z op= itself");
  });
}

// Every form of a op t and t op a with a built-in t.
template <class T>
void check_builtin_forms(const Operation &o, const Signed &a, T t) {
  const Signed b = signed_of(t);
  SCOPED_TRACE(itest::show(a) + " " + o.name + " " + itest::show(b) + " of " + std::to_string(sizeof(T)) + " bytes");
  const Integer A = integer(a);
  with_operator(o.name, [&](auto op, auto op_assign) {
    expect_result(o, a, b, [&] { return op(A, t); }, "z op t");
    // The expected operands are swapped along with the call, so the zero-divisor check now looks
    // at the Integer: 5 / A must throw when A is 0.
    expect_result(o, b, a, [&] { return op(t, A); }, "t op z");
    expect_result(o, a, b, [&] { Integer c = A; return op(std::move(c), t); }, "z&& op t");
    expect_result(o, b, a, [&] { Integer c = A; return op(t, std::move(c)); }, "t op z&&");
    expect_result(o, a, b, [&] { Integer c = A; op_assign(c, t); return c; }, "z op= t");
  });
}

TEST_F(CxxInteger, OperatorsWithBuiltinOperandsAtTheRangeEnds) {
  for (const Operation &o : operations)
    for (const Signed &a : cxxtest::edge_integers()) {
      for (int64_t v : cxxtest::edge_s64()) {
        check_builtin_forms(o, a, v);
        // The same number is repeated as an int because the operand's type selects the conversion,
        // and a narrower type may take another path.
        if (v >= INT32_MIN && v <= INT32_MAX) check_builtin_forms(o, a, static_cast<int>(v));
      }
      for (uint64_t v : cxxtest::edge_u64()) {
        check_builtin_forms(o, a, v);
        if (v <= UINT32_MAX) check_builtin_forms(o, a, static_cast<unsigned>(v));
      }
#ifdef __SIZEOF_INT128__
      using oxk::detail::int128;
      using oxk::detail::uint128;
      const int128 min128 = static_cast<int128>(uint128{1} << 127);
      // These values do not fit in 64 bits, and -(2^64) has only zeros in its low 64 bits, so
      // dropping the high half would turn it into 0.
      for (int128 v : {min128, int128{3} << 90, -(int128{1} << 64)}) check_builtin_forms(o, a, v);
#endif
    }
}

TEST_F(CxxInteger, OperatorsOnRandomMultiLimbOperands) {
  ref::Operands gen(3001);
  SCOPED_TRACE(gen.trace());
  for (const Operation &o : operations)
    for (const Signed &a : cxxtest::edge_integers())
      for (const Signed &b : cxxtest::edge_integers()) check_integer_forms(o, a, b);
  // After the full grid of edge pairs, each random pair goes through every operator in the table,
  // so all of them see the same operands.
  for (int round = 0; round < 60; ++round) {
    Signed a = divtest::random_signed(gen, 1 + gen.below(24), gen.below(2));
    Signed b = divtest::random_signed(gen, 1 + gen.below(24), gen.below(2));
    for (const Operation &o : operations) check_integer_forms(o, a, b);
  }
}

TEST_F(CxxInteger, ShiftsMultiplyAndFloorDivideByPowersOfTwo) {
  for (const Signed &a : cxxtest::edge_integers())
    for (unsigned n : {0u, 1u, 31u, 32u, 33u, 64u, 100u}) {
      SCOPED_TRACE(itest::show(a) + " shifted by " + std::to_string(n));
      const Signed up = divtest::product(a, divtest::power_of_two(n));
      // A right shift rounds down and not toward zero: -5 shifted by 1 is -3, where truncating
      // division would give -2.
      const Signed down = divtest::divide(a, divtest::power_of_two(n), Family::F).q;
      const Integer A = integer(a);
      EXPECT_EQ(of(A << n), up);
      EXPECT_EQ(of(A >> n), down);
      Integer c = A;
      // The count is passed as uint64_t, short and unsigned in turn, so different built-in count
      // types are covered.
      EXPECT_EQ(of(std::move(c) << static_cast<uint64_t>(n)), up);
      Integer d = A;
      d >>= static_cast<short>(n);
      EXPECT_EQ(of(d), down);
      d = A;
      d <<= n;
      EXPECT_EQ(of(d), up);
    }
  const uint64_t huge = uint64_t{1} << 40;
  // A count far beyond the length of the value is legal to the right and leaves just the floor, -1
  // or 0. To the left it is legal only for zero, which does not grow.
  EXPECT_EQ(Integer(-5) >> huge, -1);
  EXPECT_EQ(Integer(5) >> huge, 0);
  EXPECT_EQ(Integer(0) << huge, 0);
  EXPECT_THROW(Integer(1) << -1, std::domain_error);
  EXPECT_THROW(Integer(1) >> -1, std::domain_error);
  EXPECT_THROW(Integer(1) << huge, std::length_error);
  // The count fits in 32 bits, but the two bits of 3 make a result of 2^32 + 1 bits, so the limit
  // has to apply to the result and not to the count.
  EXPECT_THROW(Integer(3) << 0xFFFFFFFFu, std::length_error);
}

TEST_F(CxxInteger, UnaryOperatorsAndSteps) {
  for (const Signed &a : cxxtest::edge_integers()) {
    SCOPED_TRACE(itest::show(a));
    const Integer A = integer(a);
    const Signed one = itest::from_word(1);
    EXPECT_EQ(of(-A), itest::negated(a));
    EXPECT_EQ(of(+A), a);
    // In two's complement ~x equals -x - 1, so ~5 is -6.
    EXPECT_EQ(of(~A), itest::difference(itest::negated(a), one));
    Integer c = A;
    EXPECT_EQ(of(-std::move(c)), itest::negated(a));
    c = A;
    EXPECT_EQ(of(~std::move(c)), itest::difference(itest::negated(a), one));
    c = A;
    EXPECT_EQ(of(abs(c)), make_signed(a.mag, false));
    // These steps run on one variable and depend on their order: c++ returns a and leaves a + 1,
    // --c comes back to a, c-- returns a and leaves a - 1, and ++c restores a. The abs call before
    // them must therefore leave c unchanged.
    EXPECT_EQ(of(c++), a);
    EXPECT_EQ(of(c), itest::sum(a, one));
    EXPECT_EQ(of(--c), a);
    EXPECT_EQ(of(c--), a);
    EXPECT_EQ(of(++c), a);
    EXPECT_EQ(A.sign(), a.mag.empty() ? 0 : a.negative ? -1 : 1);
    EXPECT_EQ(static_cast<bool>(A), !a.mag.empty());
    // A zero has no limbs, so the emptiness check must come before reading the lowest one. Parity
    // is the same for a value and its negation.
    EXPECT_EQ(A.is_odd(), !a.mag.empty() && (a.mag[0] & 1));
  }
}

TEST_F(CxxInteger, ComparisonsWithBuiltinsAndDoubles) {
  for (const Signed &a : cxxtest::edge_integers())
    for (int64_t v : cxxtest::edge_s64()) {
      const Integer A = integer(a);
      int want = itest::compare(a, signed_of(v));
      EXPECT_EQ((A <=> v) < 0, want < 0);
      EXPECT_EQ((A <=> v) > 0, want > 0);
      EXPECT_EQ(A == v, want == 0);
      // With the built-in on the left the relation is mirrored, so v < A holds when a compares
      // greater.
      EXPECT_EQ(v < A, want > 0);
      EXPECT_EQ(A == integer(signed_of(v)), want == 0);
      EXPECT_EQ((A <=> integer(signed_of(v))) < 0, want < 0);
    }
  EXPECT_EQ(Integer(UINT64_MAX), UINT64_MAX);
  EXPECT_LT(Integer(UINT64_MAX), Integer(1) << 64);
  EXPECT_GT(Integer(INT64_MIN), Integer(INT64_MIN) - 1);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Integer big = Integer(1) << 2000;
  struct Case {
    // Some rows bind this reference to a temporary such as two53 + 1. Initialising the array with
    // braces extends the life of those temporaries to that of the array; copying such a row
    // elsewhere would not.
    const Integer &z;
    double d;
    std::partial_ordering want;
  };
  // 2^53 + 1 has no exact double and would round to 2^53. The comparison must therefore be exact,
  // or this pair would come out as equivalent.
  const Integer one = 1, minus_one = -1, two53 = Integer(1) << 53;
  const Case cases[] = {
      {one, 0.5, std::partial_ordering::greater},     {minus_one, -0.5, std::partial_ordering::less},
      {one, 1.0, std::partial_ordering::equivalent},  {two53 + 1, 9007199254740992.0, std::partial_ordering::greater},
      {big, inf, std::partial_ordering::less},        {-big, -inf, std::partial_ordering::greater},
      {big, 1e300, std::partial_ordering::greater},   {one, nan, std::partial_ordering::unordered},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.z.to_string() + " against " + std::to_string(c.d));
    EXPECT_EQ(c.z <=> c.d, c.want);
    EXPECT_EQ(c.z == c.d, c.want == std::partial_ordering::equivalent);
    // Comparing 0 with an ordering mirrors it, so less becomes greater, while equivalent and
    // unordered stay as they are.
    EXPECT_EQ(c.d <=> c.z, 0 <=> (c.z <=> c.d));
  }
}

TEST_F(CxxInteger, MovesLeaveAZeroWithoutTouchingTheHeap) {
  Integer a = Integer(1) << 200;
  // The count is read after a has its storage. An unchanged count later shows that neither the
  // default construction nor the move goes to the heap.
  const size_t before = heap_calls();
  Integer empty;
  Integer b = std::move(a);
  EXPECT_EQ(heap_calls(), before);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(a.to_string(), "0");
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(b, Integer(1) << 200);

  a = std::move(b);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(a, Integer(1) << 200);
  Integer &alias = a;
  // Moving or copying a value onto itself must keep it, so the assignment may not reset its source
  // blindly.
  a = std::move(alias);
  EXPECT_EQ(a, Integer(1) << 200);
  a = alias;
  EXPECT_EQ(a, Integer(1) << 200);
  swap(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, Integer(1) << 200);

  // A moved-from value is a full integer: a source, a destination, a copy.
  Integer c = std::move(b);
  Integer copy = b;
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(b + c, c);
  b += 5;
  EXPECT_EQ(b, 5);
  Integer d = std::move(c);
  // The destination was just moved from, so the product has to set up storage in it again: 2^200
  // squared is 2^400.
  c = d * d;
  EXPECT_EQ(c, Integer(1) << 400);
  EXPECT_TRUE(itest::sound(*c.c_rec()));
}

TEST_F(CxxInteger, RvalueOperandsAndCompoundAssignmentReuseStorage) {
  Integer a = (Integer(1) << 1000) + 12345, b = Integer(1) << 999, c = 3;
  // Reserves room for the whole chain before the counter is read. The largest value below stays
  // under 224 * 2^1000 plus small terms, about 1008 bits, so no step needs to grow the block.
  __oxkz_realloc2(a.c_rec(), 4000);
  // The address of the limbs is kept, since an equal address at the end shows that r still uses
  // the block that a gave up.
  const xk_limb_t *block = a.c_rec()->_xk_d;
  size_t before = heap_calls();
  Integer r = std::move(a) + b;
  EXPECT_EQ(r.c_rec()->_xk_d, block);
  r *= c;
  r -= b;
  r = std::move(r) * 7 - 1;
  r <<= 3;
  r /= 9;
  EXPECT_EQ(r.c_rec()->_xk_d, block);
  // This check has to come before the next one, which builds its expected value from fresh
  // temporaries and so may go to the heap itself.
  EXPECT_EQ(heap_calls(), before);
  EXPECT_EQ(r, ((((((Integer(1) << 1000) + 12345 + b) * 3 - b) * 7 - 1) << 3) / 9));

  // A chain of lvalue operands makes one result and writes every later step
  // into it: the same heap calls as the C sequence into one fresh record.
  xkz_rec t;
  before = heap_calls();
  __oxkz_init(&t);
  __oxkz_add(&t, b.c_rec(), c.c_rec());
  __oxkz_mul(&t, &t, b.c_rec());
  __oxkz_sub(&t, &t, c.c_rec());
  __oxkz_add_ui(&t, &t, 1);
  const size_t c_calls = heap_calls() - before;
  before = heap_calls();
  // Only b + c has two lvalue operands. Its result is a temporary, and each later operator can
  // take over that storage.
  Integer chain = (b + c) * b - c + 1;
  EXPECT_EQ(heap_calls() - before, c_calls);
  // With b = 2^999 the chain is (b + 3) * b - 3 + 1 = b^2 + 3b - 2, and b^2 is 2^1998.
  EXPECT_EQ(chain, (Integer(1) << 1998) + 3 * b - 2);
  EXPECT_EQ(__oxkz_cmp(chain.c_rec(), &t), 0);
  // The plain record has no destructor, so it is released by hand. The checks above use EXPECT and
  // not ASSERT, so a failed one still reaches this line.
  __oxkz_clear(&t);
}

}  // namespace
