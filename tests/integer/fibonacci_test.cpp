// Fibonacci and Lucas numbers of integers against the recurrence, at every
// table boundary (46, 47, 48, 93, 94), on runs of consecutive n, at powers of
// two and large odd and even n, with the result blocks their sizes promise.
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "kernel/fib.hpp"
#include "support/operands.hpp"
#include "support/sequences.hpp"

namespace {

using itest::make_signed;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::Limbs;

class FibonacciTest : public ref::CountedTest {};

Signed positive(Limbs mag) { return make_signed(std::move(mag), false); }

// The n to check: every n up to 1100 (past 2·(FIB_VECTOR_SIZE steps) and the
// one-limb tables), powers of two and their neighbours, and seeded random n.
std::vector<uint32_t> indices(uint32_t max) {
  std::set<uint32_t> s;
  for (uint32_t n = 0; n <= 1100; ++n) s.insert(n);
  for (uint32_t p = 2048; p <= max; p *= 2)
    for (uint32_t d : {p - 1, p, p + 1}) s.insert(d);
  ref::Operands gen(1202);
  for (int i = 0; i < 8; ++i) s.insert(static_cast<uint32_t>(1100 + gen.below(max - 1100)));
  s.insert(max);
  s.insert(max - 1);
  return {s.begin(), s.end()};
}

// F(n + 1) = F(n) + F(n - 1) runs one step past every n so that L(n) = F(n + 1) + F(n - 1).
void check_range(uint32_t max) {
  ref::Fibonacci seq;
  for (uint32_t n : indices(max)) {
    seq.advance_to(n);
    SCOPED_TRACE("n = " + std::to_string(n));
    const Limbs f = seq.value(), f1 = seq.prev();
    ref::Fibonacci after = seq;
    after.next();
    const Limbs lucas = ref::add(after.value(), f1);
    const Limbs lucas1 = n == 0 ? Limbs{1} : ref::sub(ref::add(f, f), f1);  // L(n-1) = F(n) + F(n-2) = 2F(n) - F(n-1)
    {
      Z r;
      __oxkz_fib_ui(r.get(), n);
      ASSERT_TRUE(sound(r.rec()));
      ASSERT_EQ(r.value(), positive(f));
      if (n > oxk::FIB_ONE_LIMB_MAX) ASSERT_EQ(r.rec()._xk_alloc, 2 * (oxk::FIB_VECTOR_SIZE(n / 2) + 1) + 1);
    }
    {
      Z r, r1;
      __oxkz_fib2_ui(r.get(), r1.get(), n);
      ASSERT_TRUE(sound(r.rec()));
      ASSERT_TRUE(sound(r1.rec()));
      ASSERT_EQ(r.value(), positive(f));
      ASSERT_EQ(r1.value(), positive(f1));
      ASSERT_EQ(r.rec()._xk_alloc, std::max(1, oxk::FIB_VECTOR_SIZE(n)));
    }
    {
      Z l;
      __oxkz_lucnum_ui(l.get(), n);
      ASSERT_TRUE(sound(l.rec()));
      ASSERT_EQ(l.value(), positive(lucas));
      if (n > oxk::LUCAS_ONE_LIMB_MAX) ASSERT_EQ(l.rec()._xk_alloc, oxk::FIB_VECTOR_SIZE(n) + 2);
    }
    {
      Z l, l1;
      __oxkz_lucnum2_ui(l.get(), l1.get(), n);
      ASSERT_TRUE(sound(l.rec()));
      ASSERT_TRUE(sound(l1.rec()));
      ASSERT_EQ(l.value(), positive(lucas));
      ASSERT_EQ(l1.value(), make_signed(lucas1, n == 0));  // L(-1) = -1
    }
  }
}

TEST_F(FibonacciTest, FibonacciAndLucasNumbersFollowTheRecurrence) { check_range(20000); }

TEST_F(FibonacciTest, TableBoundaries) {
  struct Case {
    uint32_t n;
    xk_size_t f_size, l_size;
  };
  // F(47) = 2971215073 is the last one-limb F, L(46) = 4106118243 the last one-limb L.
  for (Case c : {Case{0, 0, 1}, Case{1, 1, 1}, Case{46, 1, 1}, Case{47, 1, 2}, Case{48, 2, 2}, Case{93, 2, 3},
                 Case{94, 3, 3}}) {
    Z f, l;
    __oxkz_fib_ui(f.get(), c.n);
    __oxkz_lucnum_ui(l.get(), c.n);
    EXPECT_EQ(f.rec()._xk_size, c.f_size) << c.n;
    EXPECT_EQ(l.rec()._xk_size, c.l_size) << c.n;
  }
  Z f;
  __oxkz_fib_ui(f.get(), 47);
  EXPECT_EQ(f.rec()._xk_d[0], 2971215073u);
  EXPECT_EQ(__oxk_fib_table[0], 1u);  // F(-1)
  EXPECT_EQ(__oxk_fib_table[48], 2971215073u);
}

// F(2k+1) = (2F(k) + F(k-1))(2F(k) - F(k-1)) + 2(-1)^k is about 3.6F(k)^2: when
// F(k) just passes a limb boundary (F(48) has two limbs, its top one 1), the
// product of the two (size + 1)-limb factors has three zero limbs on top, not two.
TEST_F(FibonacciTest, ProductWithThreeZeroTopLimbsIsNormalised) {
  for (uint32_t n : {97u, 189u}) {  // F(48) and F(94) have a top limb of 1
    Z f;
    __oxkz_fib_ui(f.get(), n);
    EXPECT_TRUE(sound(f.rec())) << n;
    EXPECT_EQ(f.rec()._xk_size, n == 97 ? 3 : 5) << n;
  }
}

TEST(FibonacciSlowTest, LargeOddAndEvenIndices) { check_range(150001); }

}  // namespace
