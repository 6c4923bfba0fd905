// Square roots with remainder of limb vectors. Every result is checked by its
// definition with the schoolbook product (S² + R = N and R <= 2S), and up to
// 40 limbs also against Newton's integer iteration. Sizes cover one and two
// limbs, odd and even counts with and without leading zero bits, and the
// divide-and-conquer sizes around the division and squaring cut-offs; the hard
// values are S² - 1, S², S² + 1, S² + 2S, all ones and powers of B.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/roots.hpp"
#include "oxken.h"
#include "support/number_theory.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;

// Takes the root of N through guarded buffers, with and without a remainder
// buffer and with the remainder over N itself, and checks the definition.
::testing::AssertionResult sqrtrem_holds(const Limbs &n, bool newton = false) {
  const auto nn = static_cast<xk_size_t>(n.size());
  const auto sn = static_cast<size_t>((nn + 1) / 2);
  Guarded s(sn), r(n.size()), s2(sn), inplace(n);
  const xk_size_t rn = __oxkn_sqrtrem(s.data(), r.data(), n.data(), nn);
  const xk_size_t rn_null = __oxkn_sqrtrem(s2.data(), nullptr, n.data(), nn);
  Guarded s3(sn);
  const xk_size_t rn_inplace = __oxkn_sqrtrem(s3.data(), inplace.data(), inplace.data(), nn);
  if (!s.guards_intact() || !r.guards_intact() || !s2.guards_intact() || !s3.guards_intact() ||
      !inplace.guards_intact())
    return ::testing::AssertionFailure() << "write outside a destination";
  const Limbs root = ref::normalised(s.value());
  Limbs rem = r.value();
  rem.resize(static_cast<size_t>(rn));
  if (rn != 0 && rem.back() == 0) return ::testing::AssertionFailure() << "remainder size not normalised";
  if (s2.value() != s.value() || s3.value() != s.value() || rn_null != rn || rn_inplace != rn)
    return ::testing::AssertionFailure() << "roots differ between remainder destinations";
  Limbs in = inplace.value();
  in.resize(static_cast<size_t>(rn));
  if (in != rem) return ::testing::AssertionFailure() << "in-place remainder differs";
  if (ref::add(ref::mul(root, root), rem) != ref::normalised(n))
    return ::testing::AssertionFailure() << "S² + R != N for N = " << ref::hex(n);
  if (ref::cmp(rem, ref::add(root, root)) > 0)
    return ::testing::AssertionFailure() << "R > 2S for N = " << ref::hex(n);
  if (newton && root != ref::root(n, 2)) return ::testing::AssertionFailure() << "differs from Newton";
  return ::testing::AssertionSuccess();
}

TEST(SqrtremTable, EntriesAreRoundedInverseRoots) {
  for (int i = 0; i < 384; ++i) {
    const double t = i + 128 + 0.5;
    EXPECT_EQ(oxk::invsqrttab[i], static_cast<uint16_t>(std::lround(256 * std::sqrt(512 / t)))) << i;
  }
}

// The extreme members of every root's interval: s² - 1, s² and s² + 2s for
// every s of the top half of a one-limb root, plus the named edges.
TEST(Sqrtrem, OneLimbIntervalEnds) {
  for (uint64_t s = 1; s < 0x10000; ++s) {
    for (uint64_t v : {s * s - 1, s * s, s * s + 2 * s}) {
      if (v == 0 || v > 0xFFFFFFFF) continue;
      const xk_limb_t a = static_cast<xk_limb_t>(v);
      xk_limb_t root, rem = 0;
      const xk_size_t rn = __oxkn_sqrtrem(&root, &rem, &a, 1);
      ASSERT_EQ(static_cast<uint64_t>(root) * root + rem, v) << v;
      ASSERT_LE(rem, 2 * static_cast<uint64_t>(root)) << v;
      ASSERT_EQ(rn, rem != 0 ? 1 : 0) << v;
    }
  }
  for (xk_limb_t a : {1u, 2u, 3u, 0x40000000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(a);
    EXPECT_TRUE(sqrtrem_holds(Limbs{a}, true));
  }
  xk_limb_t three = 3, root, rem;
  EXPECT_EQ(__oxkn_sqrtrem(&root, &rem, &three, 1), 1);
  EXPECT_EQ(root, 1u);
  EXPECT_EQ(rem, 2u);
}

// The one-limb kernel over its domain [2^30, 2^32) in steps of 13 (every
// value takes 45 s): directly from 2^31, and below as the high limb of a·B,
// whose root is the two-limb kernel's.
TEST(SqrtremSlow, NormalisedLimbs) {
  for (uint64_t v = 0x80000000; v <= 0xFFFFFFFF; v += 13) {
    const xk_limb_t a = static_cast<xk_limb_t>(v);
    xk_limb_t root, rem = 0;
    __oxkn_sqrtrem(&root, &rem, &a, 1);
    const uint64_t s = root;
    if (s * s + rem != v || rem > 2 * s) FAIL() << v;
  }
  for (xk_limb_t a = 0x40000000; a < 0x80000000; a += 13) {
    const xk_limb_t n[2] = {0, a};
    xk_limb_t root, rem[2] = {0, 0};
    const xk_size_t rn = __oxkn_sqrtrem(&root, rem, n, 2);
    const uint64_t s = root, r = rn == 2 ? (uint64_t{rem[1]} << 32 | rem[0]) : rn == 1 ? rem[0] : 0;
    if (s * s + r != uint64_t{a} << 32 || r > 2 * s) FAIL() << a;
  }
}

TEST(Sqrtrem, TwoLimbs) {
  ref::Operands ops(241);
  std::vector<uint64_t> values = {0xFFFFFFFFFFFFFFFFull, 0x100000000ull,        0x4000000000000000ull,
                                  0x3FFFFFFFFFFFFFFFull, 0xFFFFFFFE00000001ull, 0xFFFFFFFE00000000ull};
  for (int i = 0; i < 2000; ++i) {
    const uint64_t s = ops.limb() | (i % 2 == 0 ? 0x80000000u : 0x10000u);
    for (uint64_t d : {uint64_t{0}, uint64_t{1}, 2 * s}) values.push_back(s * s + d);
    values.push_back(s * s - 1);
  }
  for (uint64_t v : values) {
    if ((v >> 32) == 0) continue;
    SCOPED_TRACE(v);
    ASSERT_TRUE(sqrtrem_holds(Limbs{static_cast<xk_limb_t>(v), static_cast<xk_limb_t>(v >> 32)}, true));
  }
  // B² - 1: root B - 1, remainder 2B - 2.
  const Limbs top{0xFFFFFFFF, 0xFFFFFFFF};
  xk_limb_t root, rem[2];
  ASSERT_EQ(__oxkn_sqrtrem(&root, rem, top.data(), 2), 2);
  EXPECT_EQ(root, 0xFFFFFFFFu);
  EXPECT_EQ(rem[0], 0xFFFFFFFEu);
  EXPECT_EQ(rem[1], 1u);
}

// S² - 1, S², S² + 1 and S² + 2S for an S of h limbs, trimmed to a
// normalised vector.
std::vector<Limbs> around_square(const Limbs &s) {
  const Limbs sq = ref::mul(s, s), one{1};
  return {ref::sub(sq, one), sq, ref::add(sq, one), ref::add(sq, ref::add(s, s))};
}

std::vector<size_t> sizes() {
  std::vector<size_t> out;
  for (size_t n = 1; n <= 40; ++n) out.push_back(n);
  for (xk_size_t c : {oxk::DC_DIV_QR_CUTOFF, oxk::DC_DIV_Q_CUTOFF, oxk::SQR_TOOM2_CUTOFF, oxk::SQR_TOOM3_CUTOFF,
                      oxk::MU_DIV_MIN_DIVISOR_CUTOFF, oxk::SQR_TOOM4_CUTOFF}) {
    // The root's high half of h limbs is the divisor, its low half of l limbs is squared.
    for (xk_size_t d = -1; d <= 1; ++d) {
      out.push_back(static_cast<size_t>(2 * (c + d)));
      out.push_back(static_cast<size_t>(4 * (c + d)));
      out.push_back(static_cast<size_t>(4 * (c + d) - 1));
    }
  }
  return out;
}

TEST(Sqrtrem, EverySizeAndPattern) {
  ref::Operands ops(242);
  for (size_t n : sizes()) {
    SCOPED_TRACE("limbs " + std::to_string(n));
    const bool newton = n <= 40;
    for (ref::Pattern p : ref::all_patterns) {
      SCOPED_TRACE(ref::pattern_name(p));
      Limbs a = ops.pattern(p, n);
      a.back() |= 1;
      ASSERT_TRUE(sqrtrem_holds(a, newton));
      a.back() = 0xFFFFFFFF;  // even sizes without leading zeros
      ASSERT_TRUE(sqrtrem_holds(a, newton));
      a.back() = 0x40000000 | (a.back() >> 2 & 0xFFFF);
      ASSERT_TRUE(sqrtrem_holds(a, newton));
    }
    for (size_t h : {(n + 1) / 2, n / 2}) {
      if (h == 0) continue;
      Limbs s = ops.any(h);
      s.back() |= 1;
      for (const Limbs &v : around_square(s)) ASSERT_TRUE(sqrtrem_holds(v, newton));
    }
    // A power of B and the all-ones value B^n - 1 = (B^(n/2))² - 1 for even n.
    Limbs pow_b(n, 0);
    pow_b.back() = 1;
    ASSERT_TRUE(sqrtrem_holds(pow_b, newton));
    ASSERT_TRUE(sqrtrem_holds(Limbs(n, 0xFFFFFFFF), newton));
  }
}

// About 10^6 limbs, checked by the library's own square: S² <= N < (S + 1)².
TEST(SqrtremSlow, MillionLimbs) {
  ref::Operands ops(243);
  for (size_t n : {size_t{1000001}, size_t{1 << 20}}) {
    Limbs a = ops.uniform(n);
    a.back() |= 1;
    const auto nn = static_cast<xk_size_t>(n);
    const xk_size_t sn = (nn + 1) / 2;
    Limbs s(static_cast<size_t>(sn)), r(n), sq(2 * static_cast<size_t>(sn));
    const xk_size_t rn = __oxkn_sqrtrem(s.data(), r.data(), a.data(), nn);
    ASSERT_NE(s.back(), 0u);
    __oxkn_sqr(sq.data(), s.data(), sn);
    Limbs sum(sq.size() + 1, 0);
    const xk_limb_t cy = __oxkn_add(sum.data(), sq.data(), 2 * sn, r.data(), rn);
    sum[sq.size()] = cy;
    EXPECT_EQ(ref::normalised(sum), a);
    Limbs twice_s(static_cast<size_t>(sn) + 1, 0);
    twice_s.back() = __oxkn_lshift(twice_s.data(), s.data(), sn, 1);
    EXPECT_LE(ref::cmp(ref::normalised(Limbs(r.begin(), r.begin() + rn)), ref::normalised(twice_s)), 0);
  }
}

}  // namespace
