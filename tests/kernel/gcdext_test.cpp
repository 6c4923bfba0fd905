// The limb-vector extended GCD against Euclid's reference: the GCD, the
// identity g = s·A + t·B with t found by exact division, and the size bounds
// |s| <= B/(2g), |t| <= A/(2g) of the cofactors, on the one-limb form, the
// subdivision step and the entry point around its cut-off, with Fibonacci,
// multiple, equal and adversarial operands.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/gcdext.hpp"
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

struct Result {
  Limbs g;
  ref::Cofactor s;
};

// __oxkn_gcdext on copies, with gp (n limbs) and up (n + 1 limbs) guarded.
Result kernel_gcdext(Limbs a, Limbs b) {
  Guarded g(b.size()), u(b.size() + 1);
  xk_size_t usize = 12345;
  const xk_size_t gn = __oxkn_gcdext(g.data(), u.data(), &usize, a.data(), size_of(a), b.data(), size_of(b));
  EXPECT_TRUE(g.guards_intact() && u.guards_intact());
  const xk_size_t un = usize < 0 ? -usize : usize;
  return {Limbs(g.data(), g.data() + gn), {usize < 0, ref::normalised(Limbs(u.data(), u.data() + un))}};
}

// g = gcd(a, b), g = s·a + t·b for an integer t, and (when g is below both)
// 2g·|s| <= b and 2g·|t| <= a.
::testing::AssertionResult is_bezout(const Limbs &a0, const Limbs &b0, const Limbs &g, const ref::Cofactor &s) {
  const Limbs a = ref::normalised(a0), b = ref::normalised(b0);
  const Limbs want = ref::gcd(a, b);
  if (g != want) return ::testing::AssertionFailure() << "g " << ref::hex(g) << ", want " << ref::hex(want);
  // t·b = g - s·a.
  const Limbs sa = ref::mul(s.mag, a);
  const bool t_negative = !s.negative && ref::cmp(sa, g) > 0;
  const Limbs tb = s.negative ? ref::add(g, sa) : t_negative ? ref::sub(sa, g) : ref::sub(g, sa);
  Limbs t, r;
  ref::divmod(t, r, tb, b);
  if (!r.empty())
    return ::testing::AssertionFailure() << "g - s·a is no multiple of b; s = " << (s.negative ? "-" : "")
                                         << ref::hex(s.mag);
  if (ref::cmp(g, a) < 0 && ref::cmp(g, b) < 0) {
    const Limbs g2 = ref::add(g, g);
    if (ref::cmp(ref::mul(g2, s.mag), b) > 0) return ::testing::AssertionFailure() << "|s| above b/(2g)";
    if (ref::cmp(ref::mul(g2, t), a) > 0) return ::testing::AssertionFailure() << "|t| above a/(2g)";
  }
  return ::testing::AssertionSuccess();
}

// ---- One limb ----

TEST(Gcdext1, MatchesEuclidsCofactors) {
  struct Case {
    xk_limb_t u, v, g;
    xk_slong_t s, t;
  };
  const std::vector<Case> cases = {
      {3, 2, 1, 1, -1},         {2, 3, 1, -1, 1},
      {6, 18, 6, 1, 0},         // u < v, v a multiple of u
      {18, 6, 6, 0, 1},         // v divides u
      {7, 7, 7, 0, 1},          {1, MAX, 1, 1, 0},
      {MAX, MAX - 1, 1, 1, -1}, {0x80000000, 0x7FFFFFFF, 1, 1, -1},
  };
  for (const Case &c : cases) {
    xk_slong_t s = 99, t = 99;
    EXPECT_EQ(__oxkn_gcdext_1(&s, &t, c.u, c.v), c.g) << c.u << " " << c.v;
    EXPECT_EQ(s, c.s) << c.u << " " << c.v;
    EXPECT_EQ(t, c.t) << c.u << " " << c.v;
  }
  ref::Operands gen(1921);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 2000; ++iter) {
    const xk_limb_t u = gen.edgy_limb() | 1, v = (gen.limb() >> gen.below(32)) | 1;
    xk_slong_t s, t;
    const xk_limb_t g = __oxkn_gcdext_1(&s, &t, u, v);
    ref::Cofactor rs, rt;
    const Limbs rg = ref::gcdext(rs, rt, {u}, {v});
    ASSERT_EQ(Limbs{g}, rg) << u << " " << v;
    EXPECT_EQ(static_cast<int64_t>(s) * u + static_cast<int64_t>(t) * v, static_cast<int64_t>(g)) << u << " " << v;
    EXPECT_EQ(rs.mag.empty() ? 0 : (rs.negative ? -int64_t{rs.mag[0]} : int64_t{rs.mag[0]}), s) << u << " " << v;
  }
}

// ---- Subdivision step ----

TEST(GcdextSubdivStep, StopsWithTheSmallerCofactorOnEqualOperands) {
  // a = b: -u0 when u0 < u1, +u1 otherwise (ties included).
  struct Case {
    Limbs u0, u1;
    xk_size_t usize;
  };
  const std::vector<Case> cases = {{{2, 0}, {5, 0}, -1}, {{5, 0}, {2, 0}, 1}, {{4, 0}, {4, 0}, 1}, {{0, 0}, {1, 0}, 0}};
  for (const Case &c : cases) {
    Limbs a{9, 9}, b{9, 9}, u0 = resized(c.u0, 3), u1 = resized(c.u1, 3), q(2), t(3), up(3);
    Guarded g(2);
    xk_size_t gn = 0, usize = 99, un = 1;
    EXPECT_EQ(__oxkn_gcdext_subdiv_step(g.data(), &gn, up.data(), &usize, a.data(), b.data(), 2, u0.data(),
                                        u1.data(), &un, q.data(), t.data()),
              0);
    EXPECT_EQ(Limbs(g.data(), g.data() + gn), (Limbs{9, 9}));
    EXPECT_EQ(usize, c.usize);
  }
}

// ---- Entry point ----

TEST(Gcdext, BezoutAndSmallCofactorsAroundTheCutoffs) {
  ref::Operands gen(1922);
  SCOPED_TRACE(gen.trace());
  const size_t h = oxk::GCDEXT_HGCD_CUTOFF;
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{7}, size_t{20}, size_t{61}, h - 1, h, h + 1}) {
    for (int iter = 0; iter < (n > 100 ? 2 : 20); ++iter) {
      const size_t an = iter % 3 == 0 ? n + gen.below(5) : n;
      Limbs a = gen.any(an), b = gen.any(n);
      if (a.back() == 0) a.back() = 1;
      if (b.back() == 0) b.back() = 1;
      if (iter % 5 == 1) {  // a common factor
        const Limbs f = gen.uniform(1 + gen.below(n));
        a = ref::mul(a, f);
        b = ref::mul(b, f);
        if (a.size() < b.size()) std::swap(a, b);
      }
      const Result r = kernel_gcdext(a, b);
      ASSERT_TRUE(is_bezout(a, b, r.g, r.s)) << "an=" << a.size() << " n=" << b.size();
    }
  }
}

TEST(Gcdext, StructuredOperands) {
  ref::Operands gen(1923);
  SCOPED_TRACE(gen.trace());
  // 1 = 1·3 - 1·2.
  Result r = kernel_gcdext({3}, {2});
  EXPECT_EQ(r.g, Limbs{1});
  EXPECT_FALSE(r.s.negative);
  EXPECT_EQ(r.s.mag, Limbs{1});
  for (size_t n : {1, 2, 3, 10, 60}) {
    auto [f1, f0] = fibonacci_pair(n);
    r = kernel_gcdext(f1, resized(f0, f1.size()));
    ASSERT_TRUE(is_bezout(f1, f0, r.g, r.s)) << "fibonacci n=" << n;
    // A multiple of B: size n and no cofactor.
    Limbs b = gen.uniform(n);
    b.back() |= 1;
    Limbs a = ref::mul(b, gen.uniform(2));
    Guarded g(n), u(n + 1);
    xk_size_t usize = 7;
    EXPECT_EQ(__oxkn_gcdext(g.data(), u.data(), &usize, a.data(), size_of(a), b.data(), size_of(b)),
              static_cast<xk_size_t>(n));
    EXPECT_EQ(usize, 0);
    EXPECT_EQ(Limbs(g.data(), g.data() + n), b);
    // Equal operands, all ones, sparse.
    r = kernel_gcdext(b, b);
    ASSERT_TRUE(is_bezout(b, b, r.g, r.s)) << "equal n=" << n;
    for (ref::Pattern p : ref::all_patterns) {
      Limbs x = gen.pattern(p, n), y = gen.pattern(ref::Pattern::Uniform, n);
      if (x.back() == 0) x.back() = 1;
      y.back() |= 1;
      r = kernel_gcdext(x, y);
      ASSERT_TRUE(is_bezout(x, y, r.g, r.s)) << ref::pattern_name(p) << " n=" << n;
    }
  }
}

TEST(GcdextSlow, HalfGcdRoundsOnLargeOperands) {
  ref::Operands gen(1924);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {400, 700, 1500}) {
    for (int iter = 0; iter < 3; ++iter) {
      Limbs a = gen.any(n + (iter == 2 ? 40 : 0)), b = gen.any(n);
      a.back() |= 1;
      b.back() |= 1;
      if (iter == 1) {
        const Limbs f = gen.uniform(n / 3);
        a = ref::mul(gen.uniform(2 * n / 3), f);
        b = ref::mul(gen.uniform(2 * n / 3 - 1), f);
      }
      const Result r = kernel_gcdext(a, b);
      ASSERT_TRUE(is_bezout(a, b, r.g, r.s)) << "n=" << n << " iter=" << iter;
    }
    // Equal operands: the half-GCD cannot start, the subdivision step ends.
    Limbs b = gen.uniform(n);
    b.back() |= 1;
    const Result r = kernel_gcdext(b, b);
    EXPECT_EQ(r.g, b);
    EXPECT_TRUE(r.s.mag.empty());
  }
}

}  // namespace
