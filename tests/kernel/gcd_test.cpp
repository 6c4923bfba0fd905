// The limb-vector GCD against Euclid's reference: gcd_1 on its two reduction
// paths, the subdivision step, the Lehmer loop and gcd with an unequal first
// division, on random, adversarial and Fibonacci operands around the cut-offs.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "oxken.h"
#include "support/number_theory.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::fibonacci_pair;
using ref::Limbs;
using ref::size_of;
using ref::resized;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

// gcd through __oxkn_gcd (u the longer, v normalised); a guarded gp of
// exactly vn limbs, separate from both operands.
Limbs kernel_gcd(Limbs u, Limbs v) {
  Guarded g(v.size());
  const xk_size_t gn = __oxkn_gcd(g.data(), u.data(), size_of(u), v.data(), size_of(v));
  EXPECT_TRUE(g.guards_intact());
  return Limbs(g.data(), g.data() + gn);
}

// Random operands of un and vn limbs, normalised, v odd.
std::pair<Limbs, Limbs> odd_pair(ref::Operands &gen, size_t un, size_t vn) {
  Limbs u = gen.any(un), v = gen.any(vn);
  if (u.back() == 0) u.back() = 1;
  if (v.back() == 0) v.back() = 1;
  v[0] |= 1;
  return {u, v};
}

// ---- One limb ----

TEST(Gcd1, MatchesEuclidOnBothReductionPaths) {
  struct Case {
    Limbs u;
    xk_limb_t v;
  };
  const std::vector<Case> cases = {
      {{48}, 18},                 // both even, binary path
      {{MAX}, 0x10000},           // v a power of two
      {{1u << 31}, 1u << 31},     // U = v, a power of two
      {{12345}, 12345},           // U = v
      {{0xFFFF0000}, 3},          // (u >> 16) > v: direct division
      {{0x30000}, 3},             // divides exactly on the division path
      {{0, 1}, 6},                // zero low limb: v's twos stand
      {{0, 0, 8}, 1u << 31},      // two zero limbs, power of two v
      {{6, 4}, 2},                // even U, even v
      {{MAX, MAX}, MAX},          // v divides U
      {{7, 0, 0, 1}, 0x80000001},
  };
  for (const Case &c : cases) {
    const Limbs want = ref::gcd(c.u, {c.v});
    EXPECT_EQ(__oxkn_gcd_1(c.u.data(), size_of(c.u), c.v), want[0]) << ref::hex(c.u) << " " << c.v;
  }
  ref::Operands gen(1901);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {1, 2, 3, 21, 22, 23, 40}) {
    for (int iter = 0; iter < 60; ++iter) {
      Limbs u = gen.any(n);
      if (ref::normalised(u).empty()) u[0] = 1;
      xk_limb_t v = gen.edgy_limb();
      if (v == 0) v = 1;
      if (iter % 3 == 0) v <<= gen.below(8);  // shared twos
      if (v == 0) v = 6;
      if (iter % 4 == 0) u = resized(ref::mul(ref::normalised(u), {v}), n + 1);
      EXPECT_EQ(__oxkn_gcd_1(u.data(), size_of(u), v), ref::gcd(u, {v})[0]) << ref::hex(u) << " " << v;
    }
  }
}

// ---- Subdivision step ----

TEST(GcdSubdivStep, EqualOrZeroOperandsStopWithTheGcd) {
  struct Case {
    Limbs a, b, g;
  };
  const std::vector<Case> cases = {
      {{5, 9, 3}, {5, 9, 3}, {5, 9, 3}},  // equal
      {{0, 0, 0}, {7, 1, 0}, {7, 1}},     // a = 0
      {{3, 0, 2}, {0, 0, 0}, {3, 0, 2}},  // b = 0
      {{6, 0, 2}, {3, 0, 1}, {3, 0, 1}},  // a - b = b
      {{9, 0, 3}, {3, 0, 1}, {3, 0, 1}},  // b divides a - b
  };
  for (const Case &c : cases) {
    Limbs a = c.a, b = c.b, t(3);
    Guarded g(3);
    xk_size_t gn = -1;
    EXPECT_EQ(__oxkn_gcd_subdiv_step(g.data(), &gn, a.data(), b.data(), 3, t.data()), 0);
    EXPECT_EQ(Limbs(g.data(), g.data() + gn), c.g);
    EXPECT_TRUE(g.guards_intact());
  }
}

TEST(GcdSubdivStep, OneStepKeepsTheGcdAndShrinks) {
  ref::Operands gen(1902);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 100; ++iter) {
    const size_t n = 2 + gen.below(12);
    auto [a, b] = odd_pair(gen, n, 1 + gen.below(n));
    b = resized(b, n);
    const Limbs want = ref::gcd(a, b);
    Limbs t(n);
    Guarded g(n);
    xk_size_t gn = 0;
    const xk_size_t m = __oxkn_gcd_subdiv_step(g.data(), &gn, a.data(), b.data(), static_cast<xk_size_t>(n), t.data());
    if (m == 0) {
      EXPECT_EQ(Limbs(g.data(), g.data() + gn), want);
    } else {
      ASSERT_LE(m, static_cast<xk_size_t>(n));
      EXPECT_EQ(ref::gcd(resized(a, m), resized(b, m)), want);
    }
  }
}

// ---- Lehmer loop and the entry point ----

TEST(Gcd, MatchesEuclidAroundTheCutoffs) {
  ref::Operands gen(1903);
  SCOPED_TRACE(gen.trace());
  const size_t h = oxk::GCD_HGCD_CUTOFF;
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{8}, size_t{17}, size_t{40}, h - 1, h, h + 1}) {
    for (int iter = 0; iter < (n > 100 ? 2 : 20); ++iter) {
      const size_t vn = iter % 4 == 0 ? 1 + gen.below(n) : n;
      auto [u, v] = odd_pair(gen, n, vn);
      if (vn == n && ref::cmp(u, v) < 0) std::swap(u, v);
      if (u.size() < v.size()) std::swap(u, v);
      // The odd operand may be either one.
      if (v[0] % 2 == 0) u[0] |= 1;
      Limbs want = ref::gcd(u, v);
      ASSERT_EQ(kernel_gcd(u, v), want) << "n=" << n << " vn=" << vn;
    }
  }
}

TEST(Gcd, AdversarialOperands) {
  ref::Operands gen(1904);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {2, 3, 7, 30, 100}) {
    for (ref::Pattern p : ref::all_patterns) {
      Limbs u = gen.pattern(p, n), v = gen.pattern(ref::Pattern::Uniform, n);
      if (ref::normalised(u).size() < n) u.back() = 1;
      v.back() |= 1;
      v[0] |= 1;
      if (ref::cmp(u, v) < 0) std::swap(u, v);
      ASSERT_EQ(kernel_gcd(u, v), ref::gcd(u, v)) << ref::pattern_name(p) << " n=" << n;
    }
  }
}

TEST(Gcd, StructuredOperands) {
  ref::Operands gen(1905);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {2, 3, 10, 60}) {
    // Consecutive Fibonacci numbers: the most quotient steps.
    auto [f1, f0] = fibonacci_pair(n);
    ASSERT_EQ(kernel_gcd(f1, resized(f0, f1.size())), Limbs{1}) << "fibonacci n=" << n;
    // A large common factor, and V dividing U.
    Limbs g = gen.uniform(n / 2 + 1);
    g[0] |= 1;
    Limbs x = gen.uniform(n), y = gen.uniform(n);
    y[0] |= 1;
    Limbs u = ref::mul(g, x), v = ref::mul(g, y);
    if (ref::cmp(u, v) < 0) std::swap(u, v);
    v = resized(v, ref::normalised(v).size());
    ASSERT_EQ(kernel_gcd(u, v), ref::gcd(u, v)) << "common factor n=" << n;
    Limbs w = ref::mul(v, x);
    ASSERT_EQ(kernel_gcd(w, v), v) << "V divides U n=" << n;
    // Equal operands, and all ones against one.
    ASSERT_EQ(kernel_gcd(v, v), v) << "equal n=" << n;
    ASSERT_EQ(kernel_gcd(Limbs(n, MAX), Limbs{1}), Limbs{1});
    // A zero U with an odd V (one limb would reach gcd_1 with a zero limb).
    ASSERT_EQ(kernel_gcd(Limbs(v.size(), 0), v), v) << "U = 0 n=" << n;
  }
  EXPECT_EQ(kernel_gcd({0}, {7}), Limbs{7});
  EXPECT_EQ(kernel_gcd({0, 0}, {3, 1}), (Limbs{3, 1}));
}

TEST(Gcd, ResultMayOverwriteEitherOperand) {
  ref::Operands gen(1906);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {1, 2, 9, 50}) {
    auto [u0, v0] = odd_pair(gen, n + 3, n);
    Limbs g = gen.uniform(2);
    g[0] |= 1;
    Limbs u = ref::mul(u0, g), v = ref::normalised(ref::mul(v0, g));
    const Limbs want = ref::gcd(u, v);
    Limbs a = u, b = v;
    xk_size_t gn = __oxkn_gcd(a.data(), a.data(), size_of(a), b.data(), size_of(b));
    EXPECT_EQ(Limbs(a.data(), a.data() + gn), want) << "gp = up, n=" << n;
    a = u;
    b = v;
    gn = __oxkn_gcd(b.data(), a.data(), size_of(a), b.data(), size_of(b));
    EXPECT_EQ(Limbs(b.data(), b.data() + gn), want) << "gp = vp, n=" << n;
  }
}

TEST(GcdSlow, HalfGcdRoundsOnLargeOperands) {
  ref::Operands gen(1908);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {500, 800, 2000}) {
    for (int iter = 0; iter < 3; ++iter) {
      auto [u, v] = odd_pair(gen, n + (iter == 2 ? 50 : 0), n);
      if (iter == 1) {  // a common factor of a third of the size
        Limbs f = gen.uniform(n / 3);
        f[0] |= 1;
        Limbs x = gen.uniform(2 * n / 3 + 1);
        x[0] |= 1;
        u = ref::mul(x, f);
        v = ref::normalised(ref::mul(gen.uniform(2 * n / 3), f));
      }
      ASSERT_EQ(kernel_gcd(u, v), ref::gcd(u, v)) << "n=" << n << " iter=" << iter;
    }
  }
}

// ---- Jacobi symbol of two limbs ----

TEST(JacobiBase, MatchesTheDefinition) {
  EXPECT_EQ(__oxkn_jacobi_base(0, 7, 0), 0);
  EXPECT_EQ(__oxkn_jacobi_base(1, 7, 0), 1);
  EXPECT_EQ(__oxkn_jacobi_base(1, 7, 2), -1);
  EXPECT_EQ(__oxkn_jacobi_base(6, 9, 0), 0);    // common factor 3
  EXPECT_EQ(__oxkn_jacobi_base(2, 3, 0), -1);   // (2/b) for b = 3 (mod 8)
  EXPECT_EQ(__oxkn_jacobi_base(3, 7, 0), -1);   // reciprocity of two 3 (mod 4)
  EXPECT_EQ(__oxkn_jacobi_base(1u << 31, MAX, 0), ref::kronecker(int64_t{1} << 31, MAX));
  ref::Operands gen(1907);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t b = 3; b < 200; b += 2)
    for (xk_limb_t a = 0; a < b; ++a)
      for (int bit1 : {0, 2}) {
        const int want = ref::kronecker(a, b) * (bit1 ? -1 : 1);
        ASSERT_EQ(__oxkn_jacobi_base(a, b, bit1), want) << a << " " << b << " " << bit1;
      }
  for (int iter = 0; iter < 3000; ++iter) {
    const xk_limb_t b = gen.edgy_limb() | 1, a = (gen.limb() >> gen.below(32)) % b;
    if (b == 1) continue;
    ASSERT_EQ(__oxkn_jacobi_base(a, b, 0), ref::kronecker(a, b)) << a << " " << b;
  }
}

}  // namespace
