// k-th roots with remainder and powers of limb vectors against the test
// support's Newton iteration and repeated products: k = 2 to 100 on one to
// many limbs, k above the bit length, the hard values x^k - 1, x^k, x^k + 1,
// all ones and powers of B, the root without a remainder (padded path) on
// perfect powers and their neighbours, and the bound on the precision
// schedule over every input a record can hold.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "guarded_limbs.hpp"
#include "kernel/roots.hpp"
#include "oxken.h"
#include "support/number_theory.hpp"
#include "support/operands.hpp"
#include "support/sequences.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;

TEST(PowOne, AgainstRepeatedProducts) {
  ref::Operands ops(501);
  for (size_t bn : {1, 2, 3, 7}) {
    for (xk_limb_t e = 0; e <= 40; ++e) {
      SCOPED_TRACE("limbs " + std::to_string(bn) + " exponent " + std::to_string(e));
      Limbs b = ops.any(bn);
      b.back() |= 1;
      const Limbs want = ref::power(b, e);
      const size_t room = want.size() + 2;
      Guarded r(room), t(room);
      const xk_size_t n = __oxkn_pow_1(r.data(), b.data(), static_cast<xk_size_t>(bn), e, t.data());
      ASSERT_TRUE(r.guards_intact() && t.guards_intact());
      Limbs got = r.value();
      got.resize(static_cast<size_t>(n));
      EXPECT_EQ(got, want);
    }
  }
}

// The root and remainder through __oxkn_rootrem, with and without a
// remainder buffer, against Newton's iteration.
::testing::AssertionResult rootrem_holds(const Limbs &u, xk_limb_t k) {
  const auto un = static_cast<xk_size_t>(u.size());
  const auto sn = static_cast<size_t>((un - 1) / static_cast<xk_size_t>(k > u.size() ? u.size() : k) + 1);
  const Limbs want = ref::root(u, k);
  const Limbs rem = ref::sub(u, want == Limbs{1} ? want : ref::power(want, k));
  Guarded s(sn), r(u.size()), s2(sn);
  const xk_size_t rn = __oxkn_rootrem(s.data(), r.data(), u.data(), un, k);
  const xk_size_t nonzero = __oxkn_rootrem(s2.data(), nullptr, u.data(), un, k);
  if (!s.guards_intact() || !r.guards_intact() || !s2.guards_intact())
    return ::testing::AssertionFailure() << "write outside a destination";
  if (ref::normalised(s.value()) != want || s.value().back() == 0)
    return ::testing::AssertionFailure() << "root " << ref::hex(s.value()) << ", want " << ref::hex(want);
  if (s2.value() != s.value()) return ::testing::AssertionFailure() << "root without remainder differs";
  Limbs got_rem = r.value();
  got_rem.resize(static_cast<size_t>(rn));
  if (got_rem != rem) return ::testing::AssertionFailure() << "remainder " << ref::hex(got_rem);
  if ((nonzero != 0) != !rem.empty()) return ::testing::AssertionFailure() << "inexactness " << nonzero;
  return ::testing::AssertionSuccess();
}

TEST(Rootrem, EveryExponentOnSmallOperands) {
  ref::Operands ops(502);
  for (xk_limb_t k = 2; k <= 100; ++k) {
    SCOPED_TRACE("k " + std::to_string(k));
    for (size_t n : {1, 2, 3, 6, 9}) {
      Limbs u = ops.any(n);
      u.back() |= 1;
      ASSERT_TRUE(rootrem_holds(u, k)) << ref::hex(u);
    }
    // x^k - 1, x^k and x^k + 1 for x of 1 to 40 bits.
    for (unsigned bits : {1u, 2u, 7u, 33u, 40u}) {
      if (k * bits > 400) continue;
      Limbs x = ref::normalised(ops.uniform(2));
      x.resize(1 + bits / 32);
      x.back() &= (xk_limb_t{1} << (bits % 32)) - 1;
      x.back() |= xk_limb_t{1} << ((bits - 1) % 32);
      x = ref::normalised(x);
      const Limbs p = ref::power(x, k);
      ASSERT_TRUE(rootrem_holds(p, k));
      ASSERT_TRUE(rootrem_holds(ref::add(p, Limbs{1}), k));
      if (p != Limbs{1}) ASSERT_TRUE(rootrem_holds(ref::sub(p, Limbs{1}), k));
    }
  }
}

TEST(Rootrem, ExponentAboveTheBitLength) {
  for (xk_limb_t k : {33u, 64u, 65u, 1000u, 0xFFFFFFFFu})
    for (const Limbs &u : {Limbs{1}, Limbs{2}, Limbs{0xFFFFFFFF}, Limbs{5, 1}}) {
      if (k <= 32 * u.size()) continue;
      ASSERT_TRUE(rootrem_holds(u, k));
    }
  ASSERT_TRUE(rootrem_holds(Limbs{0xFFFFFFFF, 0xFFFFFFFF}, 64));
  ASSERT_TRUE(rootrem_holds(Limbs{0, 0, 1}, 64));  // B² = 2^64
}

// Sizes where the root without remainder pads U by B^k (floor(un/k) >= 3),
// on patterns, perfect powers (which must report exactness) and neighbours.
TEST(Rootrem, PaddedRootsAndPerfectPowers) {
  ref::Operands ops(503);
  for (xk_limb_t k : {2u, 3u, 4u, 5u, 7u, 17u}) {
    SCOPED_TRACE("k " + std::to_string(k));
    for (size_t n : {size_t{3} * k, size_t{3} * k + 1, size_t{4} * k + 3}) {
      if (n > 60) continue;
      for (ref::Pattern p : ref::all_patterns) {
        Limbs u = ops.pattern(p, n);
        u.back() |= 1;
        ASSERT_TRUE(rootrem_holds(u, k)) << ref::pattern_name(p);
      }
      Limbs x = ops.uniform((n + k - 1) / k);
      x.back() |= 1;
      const Limbs pw = ref::power(x, k);
      for (const Limbs &v : {pw, ref::add(pw, Limbs{1}), ref::sub(pw, Limbs{1})}) ASSERT_TRUE(rootrem_holds(v, k));
    }
  }
  // Large perfect powers x^k with x of many limbs: exact without a remainder.
  for (xk_limb_t k : {3u, 4u, 17u}) {
    Limbs x = ops.uniform(30);
    x.back() |= 1;
    const Limbs pw = ref::power(x, k);
    Limbs s(x.size());
    EXPECT_EQ(__oxkn_rootrem(s.data(), nullptr, pw.data(), static_cast<xk_size_t>(pw.size()), k), 0) << k;
    EXPECT_EQ(s, x);
  }
}

// The schedule's length never exceeds ROOTREM_MAX_STEPS: it is nondecreasing
// in b_0 (checked on every b_0 below 2^16) and bounded by log2(b_0) + lk + 3,
// so the longest for each lk is at its largest b_0, from the smallest k of
// that lk on the longest record, padded by k limbs for a root without
// remainder.
TEST(RootremSchedule, BoundedOverEveryRecord) {
  std::vector<uint64_t> steps(64);
  for (unsigned lk = 1; lk <= 32; ++lk) {
    int last = 0;
    for (uint64_t b0 = 1; b0 < (1u << 16); ++b0) {
      const int ni = oxk::rootrem_schedule(b0, lk, steps.data());
      ASSERT_GE(ni, last);
      ASSERT_LE(ni, std::log2(static_cast<double>(b0)) + lk + 3);
      for (int i = 0; i < ni; ++i) ASSERT_LT(steps[i + 1], steps[i]);
      last = ni;
    }
  }
  const uint64_t max_limbs = 134217727;
  int longest = 0;
  for (unsigned lk = 1; lk <= 32; ++lk) {
    const uint64_t k = lk == 1 ? 2 : (uint64_t{1} << (lk - 1)) + 1;
    const uint64_t un = max_limbs + (max_limbs / k >= 3 ? k : 0);
    const uint64_t b0 = (32 * un - 1) / k;
    const int ni = oxk::rootrem_schedule(b0, lk, steps.data());
    EXPECT_LE(ni, oxk::ROOTREM_MAX_STEPS) << lk;
    longest = std::max(longest, ni);
  }
  EXPECT_GT(longest, 32);  // more than a 32-step schedule holds
}

}  // namespace
