// Integer square roots against Newton's integer iteration: sizes from one limb
// up, results into small records (a fresh block) and large ones, every
// aliasing of root, remainder and operand, zero, and the error of a negative
// operand.
#include <csignal>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/number_theory.hpp"
#include "support/operands.hpp"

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
  if (z.value() != want) return ::testing::AssertionFailure() << "got " << show(z.value()) << ", want " << show(want);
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

TEST(IntegerRootDeathTest, NegativeOperandsRaiseTheSquareRootError) {
  Z u(itest::from_slong(-4)), r, rem;
  EXPECT_EXIT(__oxkz_sqrt(r.get(), u.get()), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxkz_sqrtrem(r.get(), rem.get(), u.get()), testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
