// Integer square and k-th roots against Newton's integer iteration: sizes
// from one limb up, results into small records (a fresh block) and large
// ones, every aliasing of root, remainder and operand, negative operands with
// odd k, zero, exact roots, the perfect-power test by sign, and the errors
// of negative operands under even roots and of the zeroth root.
#include <csignal>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/number_theory.hpp"
#include "support/operands.hpp"
#include "support/sequences.hpp"

namespace {

using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::Limbs;

class IntegerRootTest : public ref::CountedTest {};

// Operands of several sizes, including the hard ones around a square.
std::vector<Signed> sqrt_operands() {
  ref::Operands ops(301);
  std::vector<Signed> out = {itest::from_word(1), itest::from_word(2), itest::from_word(3), itest::from_word(4),
                             itest::from_word(0xFFFFFFFF)};
  for (size_t n : {1, 2, 3, 4, 5, 8, 13, 30, 61}) {
    out.push_back(make_signed(ops.any(n), false));
    Limbs s = ops.uniform((n + 1) / 2);
    s.back() |= 1;
    const Limbs sq = ref::mul(s, s);
    out.push_back(make_signed(sq, false));
    out.push_back(make_signed(ref::sub(sq, Limbs{1}), false));
    out.push_back(make_signed(ref::add(sq, ref::add(s, s)), false));
  }
  return out;
}

::testing::AssertionResult equals(const Z &z, const Signed &want) {
  if (auto s = sound(z.rec()); !s) return s;
  if (z.value() != want)
    return ::testing::AssertionFailure() << "got " << show(z.value()) << ", want " << show(want);
  return ::testing::AssertionSuccess();
}

TEST_F(IntegerRootTest, SqrtAndSqrtremAgainstNewton) {
  for (const Signed &u : sqrt_operands()) {
    SCOPED_TRACE(show(u));
    const Signed root = make_signed(ref::root(u.mag, 2), false);
    const Signed rem = make_signed(ref::sub(u.mag, ref::mul(root.mag, root.mag)), false);
    Z uz(u), r, big, rr, rem_z;
    big.reserve(100);
    __oxkz_sqrt(r.get(), uz.get());
    EXPECT_TRUE(equals(r, root));
    __oxkz_sqrt(big.get(), uz.get());
    EXPECT_TRUE(equals(big, root));
    __oxkz_sqrtrem(rr.get(), rem_z.get(), uz.get());
    EXPECT_TRUE(equals(rr, root));
    EXPECT_TRUE(equals(rem_z, rem));
    EXPECT_TRUE(equals(uz, u));

    // Every aliasing: the root over u (small and large blocks), the remainder over u.
    Z a(u);
    __oxkz_sqrt(a.get(), a.get());
    EXPECT_TRUE(equals(a, root));
    Z b(u), rem_b;
    __oxkz_sqrtrem(b.get(), rem_b.get(), b.get());
    EXPECT_TRUE(equals(b, root));
    EXPECT_TRUE(equals(rem_b, rem));
    Z c(u), root_c;
    __oxkz_sqrtrem(root_c.get(), c.get(), c.get());
    EXPECT_TRUE(equals(root_c, root));
    EXPECT_TRUE(equals(c, rem));
  }
}

TEST_F(IntegerRootTest, SqrtOfZero) {
  Z zero, r(itest::from_word(5)), rem(itest::from_word(7));
  __oxkz_sqrt(r.get(), zero.get());
  EXPECT_TRUE(equals(r, Signed{}));
  Z r2(itest::from_word(5));
  __oxkz_sqrtrem(r2.get(), rem.get(), zero.get());
  EXPECT_TRUE(equals(r2, Signed{}));
  EXPECT_TRUE(equals(rem, Signed{}));
}

// trunc(u^(1/k)) with u's sign, and |u| - |root|^k.
void expected_root(const Signed &u, uint32_t k, Signed &root, Signed &rem) {
  root = make_signed(ref::root(u.mag, k), u.negative);
  const Limbs pw = root.mag == Limbs{1} ? root.mag : ref::power(root.mag, k);
  rem = make_signed(ref::sub(u.mag, pw), false);
}

TEST_F(IntegerRootTest, KthRootsAgainstNewton) {
  ref::Operands ops(302);
  for (uint32_t k = 1; k <= 100; ++k) {
    SCOPED_TRACE("k " + std::to_string(k));
    for (size_t n : {1, 2, 5, 12}) {
      Signed u = make_signed(ops.any(n), (k & 1) != 0 && n % 2 == 0);
      if (u.mag.empty()) continue;
      Signed root, rem;
      expected_root(u, k, root, rem);
      Z uz(u), r, rem_z;
      EXPECT_EQ(__oxkz_root(r.get(), uz.get(), k) != 0, rem.mag.empty());
      EXPECT_TRUE(equals(r, root));
      EXPECT_EQ(__oxkz_root(nullptr, uz.get(), k) != 0, rem.mag.empty());
      Z r2, rem2;
      __oxkz_rootrem(r2.get(), rem2.get(), uz.get(), k);
      EXPECT_TRUE(equals(r2, root));
      EXPECT_TRUE(equals(rem2, rem));
      EXPECT_TRUE(equals(uz, u));
      // The root over u, the remainder over u.
      Z a(u);
      __oxkz_root(a.get(), a.get(), k);
      EXPECT_TRUE(equals(a, root));
      Z b(u), rem_b;
      __oxkz_rootrem(b.get(), rem_b.get(), b.get(), k);
      EXPECT_TRUE(equals(b, root));
      EXPECT_TRUE(equals(rem_b, rem));
      Z c(u), root_c;
      __oxkz_rootrem(root_c.get(), c.get(), c.get(), k);
      EXPECT_TRUE(equals(root_c, root));
      EXPECT_TRUE(equals(c, rem));
    }
  }
}

TEST_F(IntegerRootTest, NamedCases) {
  Z r, rem;
  Z u27(itest::from_word(27)), u28(itest::from_word(28)), m27(itest::from_slong(-27)), m26(itest::from_slong(-26));
  EXPECT_EQ(__oxkz_root(r.get(), u27.get(), 3), 1);
  EXPECT_TRUE(equals(r, itest::from_word(3)));
  EXPECT_EQ(__oxkz_root(r.get(), u28.get(), 3), 0);
  EXPECT_TRUE(equals(r, itest::from_word(3)));
  EXPECT_EQ(__oxkz_root(r.get(), m27.get(), 3), 1);
  EXPECT_TRUE(equals(r, itest::from_slong(-3)));
  __oxkz_rootrem(r.get(), rem.get(), m26.get(), 3);
  EXPECT_TRUE(equals(r, itest::from_slong(-2)));
  EXPECT_TRUE(equals(rem, itest::from_word(18)));
  // k above the bit length: root 1 (or -1), remainder |u| - 1.
  __oxkz_rootrem(r.get(), rem.get(), m26.get(), 99);
  EXPECT_TRUE(equals(r, itest::from_slong(-1)));
  EXPECT_TRUE(equals(rem, itest::from_word(25)));
  Z zero;
  EXPECT_EQ(__oxkz_root(r.get(), zero.get(), 5), 1);
  EXPECT_TRUE(equals(r, Signed{}));
  EXPECT_EQ(__oxkz_root(nullptr, zero.get(), 4), 1);
}

// Perfect powers x^k of many limbs are exact (the root without a remainder
// pads u and must not call them inexact), their neighbours are not.
TEST_F(IntegerRootTest, LargePerfectPowersAreExact) {
  ref::Operands ops(303);
  for (uint32_t k : {2u, 3u, 4u, 5u, 17u}) {
    SCOPED_TRACE("k " + std::to_string(k));
    Limbs x = ops.uniform(20);
    x.back() |= 1;
    const Signed pw = make_signed(ref::power(x, k), false);
    Z u(pw), r;
    EXPECT_EQ(__oxkz_root(r.get(), u.get(), k), 1);
    EXPECT_TRUE(equals(r, make_signed(x, false)));
    Z above(make_signed(ref::add(pw.mag, Limbs{1}), false)), below(make_signed(ref::sub(pw.mag, Limbs{1}), false));
    EXPECT_EQ(__oxkz_root(r.get(), above.get(), k), 0);
    EXPECT_EQ(__oxkz_root(r.get(), below.get(), k), 0);
  }
}

// The perfect-power test on records reads the sign from the size: -x^k is a
// power for odd k only.
TEST_F(IntegerRootTest, PerfectPowersBySign) {
  ref::Operands ops(304);
  Limbs x = ops.uniform(7);
  x.back() |= 1;
  x[0] |= 1;
  struct Case {
    Signed u;
    int want;
  };
  const Case cases[] = {
      {Signed{}, 1},
      {itest::from_word(1), 1},
      {itest::from_slong(-1), 1},
      {itest::from_slong(-8), 1},
      {itest::from_slong(-4), 0},
      {itest::from_word(0xFFFFFFFF), 0},
      {make_signed(ref::power(x, 5), true), 1},
      {make_signed(ref::power(x, 4), true), 0},
      {make_signed(ref::power(x, 4), false), 1},
      {make_signed(ref::add(ref::power(x, 3), Limbs{1}), false), 0},
  };
  for (const Case &c : cases) {
    Z u(c.u);
    EXPECT_EQ(__oxkz_perfect_power_p(u.get()), c.want) << show(c.u);
    EXPECT_TRUE(equals(u, c.u));
  }
}

TEST(IntegerRootDeathTest, NegativeOperandsRaiseTheSquareRootError) {
  Z u(itest::from_slong(-4)), r, rem;
  EXPECT_EXIT(__oxkz_sqrt(r.get(), u.get()), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxkz_sqrtrem(r.get(), rem.get(), u.get()), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxkz_root(r.get(), u.get(), 2), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxkz_rootrem(r.get(), rem.get(), u.get(), 4), testing::KilledBySignal(SIGFPE), "");
}

TEST(IntegerRootDeathTest, ZerothRootDividesByZero) {
  Z u(itest::from_word(8)), r, rem;
  EXPECT_EXIT(__oxkz_root(r.get(), u.get(), 0), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxkz_rootrem(r.get(), rem.get(), u.get(), 0), testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
