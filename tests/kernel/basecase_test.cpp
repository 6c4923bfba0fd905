// Schoolbook product and square through every body the build contains,
// against the row-by-row reference product.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bodies.hpp"
#include "guarded_limbs.hpp"
#include "kernel/mul_kernels.hpp"
#include "oxken.h"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;
constexpr xk_limb_t MAX = 0xFFFFFFFF;

struct Body {
  const char *name;
  void (*mul)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t);
  void (*sqr)(xk_limb_t *, const xk_limb_t *, xk_size_t);
};

// Test names and failure messages name the body.
void PrintTo(const Body &body, std::ostream *os) { *os << body.name; }

#define OXK_BASECASE_BODY(ns, unused) {#ns, oxk::ns::mul_basecase, oxk::ns::sqr_basecase},
const Body bodies[] = {
    OXK_FOR_EACH_BASECASE_BODY(OXK_BASECASE_BODY, ){"exported", __oxkn_mul_basecase, __oxkn_sqr_basecase},
};
#undef OXK_BASECASE_BODY

Limbs reference_product(const Limbs &u, const Limbs &v) {
  Limbs want(u.size() + v.size());
  ref::mul(want.data(), u.data(), static_cast<xk_size_t>(u.size()), v.data(), static_cast<xk_size_t>(v.size()));
  return want;
}

// Runs a body's product into a guarded destination of exactly un + vn limbs
// and checks that it wrote nothing else and left the sources alone.
Limbs product(const Body &body, const Limbs &u, const Limbs &v) {
  const Limbs u0 = u, v0 = v;
  Guarded r(u.size() + v.size());
  body.mul(r.data(), u.data(), static_cast<xk_size_t>(u.size()), v.data(), static_cast<xk_size_t>(v.size()));
  EXPECT_TRUE(r.guards_intact());
  EXPECT_EQ(u, u0);
  EXPECT_EQ(v, v0);
  return r.value();
}

Limbs square(const Body &body, const Limbs &u) {
  const Limbs u0 = u;
  Guarded r(2 * u.size());
  body.sqr(r.data(), u.data(), static_cast<xk_size_t>(u.size()));
  EXPECT_TRUE(r.guards_intact());
  EXPECT_EQ(u, u0);
  return r.value();
}

// (B^n - 1)^2 = 1 + (B - 2) B^n + (B - 1)(B^(n+1) + ... + B^(2n-1)): every
// limb product and every carry of the schoolbook product at its maximum.
Limbs all_ones_squared(size_t n) {
  Limbs want(2 * n, 0);
  want[0] = 1;
  want[n] = MAX - 1;
  for (size_t i = n + 1; i < 2 * n; ++i) want[i] = MAX;
  return want;
}

class Basecase : public ::testing::TestWithParam<Body> {
 protected:
  void SetUp() override {
#if OXK_ADX
    if (GetParam().mul == oxk::adx::mul_basecase && !oxk::adx::has_mulx_adx())
      GTEST_SKIP() << "this processor has no MULX and ADX";
#endif
  }
};

// Every shape un >= vn up to 40 limbs covers each pairing of odd and even
// lengths (a leftover single limb of u, a leftover single row of v) and the
// straight-line small shapes.
TEST_P(Basecase, ProductMatchesReferenceForEveryShapeUpTo40) {
  const Body &body = GetParam();
  ref::Operands gen(201);
  SCOPED_TRACE(gen.trace());
  for (size_t un = 1; un <= 40; ++un)
    for (size_t vn = 1; vn <= un; ++vn) {
      SCOPED_TRACE("un=" + std::to_string(un) + " vn=" + std::to_string(vn));
      Limbs u = gen.any(un), v = gen.any(vn);
      ASSERT_EQ(product(body, u, v), reference_product(u, v));
      Limbs ones_u(un, MAX), ones_v(vn, MAX);
      ASSERT_EQ(product(body, ones_u, ones_v), reference_product(ones_u, ones_v));
    }
}

TEST_P(Basecase, ProductMatchesReferenceOnEveryPattern) {
  const Body &body = GetParam();
  ref::Operands gen(202);
  SCOPED_TRACE(gen.trace());
  const std::pair<size_t, size_t> shapes[] = {{9, 9}, {16, 16}, {19, 19}, {19, 18}, {23, 7}, {30, 29}};
  for (auto [un, vn] : shapes)
    for (ref::Pattern pu : ref::all_patterns)
      for (ref::Pattern pv : ref::all_patterns) {
        SCOPED_TRACE("un=" + std::to_string(un) + " vn=" + std::to_string(vn) + " " + ref::pattern_name(pu) +
                     " x " + ref::pattern_name(pv));
        Limbs u = gen.pattern(pu, un), v = gen.pattern(pv, vn);
        ASSERT_EQ(product(body, u, v), reference_product(u, v));
      }
}

TEST_P(Basecase, ProductMatchesReferenceAtLargeShapes) {
  const Body &body = GetParam();
  ref::Operands gen(203);
  SCOPED_TRACE(gen.trace());
  // 501 x 19 and 500 x 20: the chunks of unbalanced products, one pass of
  // ten words of v over a long u; 77 x 61: four passes, both lengths odd.
  const std::pair<size_t, size_t> shapes[] = {{1000, 1},  {1001, 2}, {1001, 3}, {1000, 999}, {1001, 1001},
                                              {1003, 38}, {501, 19}, {500, 20}, {77, 61}};
  for (auto [un, vn] : shapes) {
    SCOPED_TRACE("un=" + std::to_string(un) + " vn=" + std::to_string(vn));
    Limbs u = gen.any(un), v = gen.any(vn);
    ASSERT_EQ(product(body, u, v), reference_product(u, v));
  }
}

TEST_P(Basecase, OneByOneWritesExactlyTwoLimbs) {
  const Body &body = GetParam();
  const xk_limb_t cases[][4] = {{MAX, MAX, 1, MAX - 1}, {0, MAX, 0, 0}, {0x10000, 0x10000, 0, 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(product(body, {c[0]}, {c[1]}), (Limbs{c[2], c[3]}));
    if (c[0] == c[1]) {
      EXPECT_EQ(square(body, {c[0]}), (Limbs{c[2], c[3]}));
    }
  }
}

TEST_P(Basecase, AllOnesProductAndSquareHaveClosedForm) {
  const Body &body = GetParam();
  std::vector<size_t> ns;
  for (size_t n = 1; n <= 40; ++n) ns.push_back(n);
  ns.push_back(1000);
  ns.push_back(1001);
  for (size_t n : ns) {
    SCOPED_TRACE("n=" + std::to_string(n));
    Limbs ones(n, MAX);
    EXPECT_EQ(product(body, ones, ones), all_ones_squared(n));
    EXPECT_EQ(square(body, ones), all_ones_squared(n));
  }
  // The two-limb case, limb by limb.
  EXPECT_EQ(square(body, {MAX, MAX}), (Limbs{1, 0, MAX - 1, MAX}));
}

TEST_P(Basecase, SquareEqualsProductOfOperandWithItself) {
  const Body &body = GetParam();
  ref::Operands gen(204);
  SCOPED_TRACE(gen.trace());
  std::vector<size_t> ns;
  for (size_t n = 1; n <= 60; ++n) ns.push_back(n);
  for (size_t n : {999, 1000, 1001}) ns.push_back(n);
  for (size_t n : ns)
    for (ref::Pattern p : ref::all_patterns) {
      SCOPED_TRACE("n=" + std::to_string(n) + " " + ref::pattern_name(p));
      Limbs u = gen.pattern(p, n);
      Limbs sq = square(body, u);
      Guarded r(2 * n);
      body.mul(r.data(), u.data(), static_cast<xk_size_t>(n), u.data(), static_cast<xk_size_t>(n));
      ASSERT_EQ(sq, r.value());
      ASSERT_EQ(sq, reference_product(u, u));
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, Basecase, ::testing::ValuesIn(bodies),
                         [](const ::testing::TestParamInfo<Body> &info) { return std::string(info.param.name); });

}  // namespace
