// Integer extended GCD and inverse against Euclid's reference: g, the
// identity g = s·a + t·b, the cofactor bounds, every sign and the zero and
// equal operands; the inverse's range, its failures that leave r untouched,
// and the aliasing forms, under the counting allocator.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "div_oracle.hpp"
#include "support/number_theory.hpp"

namespace {

using namespace divtest;
using itest::value_of;
using ref::CountedTest;

Signed gcd_of(const Signed &a, const Signed &b) { return make_signed(ref::gcd(a.mag, b.mag), false); }

// g = gcd, g = s·a + t·b, and |s| <= |b|/(2g), |t| <= |a|/(2g) when g is below
// both magnitudes.
::testing::AssertionResult cofactors_hold(const Signed &a, const Signed &b, const Signed &g, const Signed &s,
                                          const Signed &t) {
  if (g != gcd_of(a, b)) return ::testing::AssertionFailure() << "g = " << show(g);
  if (sum(product(s, a), product(t, b)) != g)
    return ::testing::AssertionFailure() << "s·a + t·b != g: s = " << show(s) << ", t = " << show(t);
  if (ref::cmp(g.mag, a.mag) < 0 && ref::cmp(g.mag, b.mag) < 0) {
    const Limbs g2 = ref::add(g.mag, g.mag);
    if (ref::cmp(ref::mul(g2, s.mag), b.mag) > 0) return ::testing::AssertionFailure() << "|s| above |b|/(2g)";
    if (ref::cmp(ref::mul(g2, t.mag), a.mag) > 0) return ::testing::AssertionFailure() << "|t| above |a|/(2g)";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult gcdext_holds(const Signed &a, const Signed &b) {
  auto fail = [&](::testing::AssertionResult r) { return r << "\n  a = " << show(a) << ", b = " << show(b); };
  Z g, s, t, x(a), y(b);
  junk_destination(g, 0);
  junk_destination(s, 0);
  junk_destination(t, 0);
  __oxkz_gcdext(g.get(), s.get(), t.get(), x.get(), y.get());
  if (!sound(g.rec()) || !sound(s.rec()) || !sound(t.rec())) return fail(::testing::AssertionFailure() << "unsound");
  if (auto r = cofactors_hold(a, b, g.value(), s.value(), t.value()); !r) return fail(r);
  const Signed gv = g.value(), sv = s.value(), tv = t.value();
  // Either cofactor alone, and each destination on each source.
  {
    Z g1, s1, x1(a), y1(b);
    __oxkz_gcdext(g1.get(), s1.get(), nullptr, x1.get(), y1.get());
    if (g1.value() != gv || s1.value() != sv) return fail(::testing::AssertionFailure() << "t = null");
    Z g2, t2;
    __oxkz_gcdext(g2.get(), nullptr, t2.get(), x1.get(), y1.get());
    if (g2.value() != gv || t2.value() != tv) return fail(::testing::AssertionFailure() << "s = null");
  }
  for (int form = 0; form < 4; ++form) {
    Z g1, s1, t1, x1(a), y1(b);
    xkz_rec *dst[3] = {g1.get(), s1.get(), t1.get()};
    const int which = form % 3;  // g, s or t lands on a source
    dst[which] = form < 3 ? x1.get() : y1.get();
    if (form == 3) dst[1] = x1.get();  // g on b and s on a
    __oxkz_gcdext(dst[0], dst[1], dst[2], x1.get(), y1.get());
    if (value_of(*dst[0]) != gv || value_of(*dst[1]) != sv || value_of(*dst[2]) != tv)
      return fail(::testing::AssertionFailure() << "aliasing form " << form);
  }
  return ::testing::AssertionSuccess();
}

using IntegerGcdext = CountedTest;

TEST_F(IntegerGcdext, CofactorsAreBezoutAndSmall) {
  ref::Operands gen(1931);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 300; ++iter) {
    Signed a = random_signed(gen, gen.below(14), iter & 1), b = random_signed(gen, gen.below(14), iter & 2);
    if (iter % 4 == 3) {  // a large common factor
      const Signed f = nonzero(gen, 1 + gen.below(5), false);
      a = product(a, f);
      b = product(b, f);
    }
    ASSERT_TRUE(gcdext_holds(a, b));
  }
}

TEST_F(IntegerGcdext, ZeroAndEqualOperands) {
  struct Case {
    Signed a, b, g, s, t;
  };
  const Signed z{}, one = from_word(1), m1 = from_word(1, true), five = from_word(5), m5 = from_word(5, true);
  const std::vector<Case> cases = {
      {z, z, z, one, z},          // gcd(0, 0) = 0 = 1·0 + 0·0, the promised cofactors
      {five, five, five, one, z}, // equal magnitudes: t from the kernel, s = g/a
      {m5, m5, five, m1, z},
      {five, m5, five, one, z},
      {z, m5, five, z, m1},
      {m5, z, five, m1, z},
      {from_word(3), from_word(2), one, one, m1},
  };
  for (const Case &c : cases) {
    Z g, s, t, x(c.a), y(c.b);
    junk_destination(s, 0);
    junk_destination(t, 0);
    __oxkz_gcdext(g.get(), s.get(), t.get(), x.get(), y.get());
    EXPECT_EQ(g.value(), c.g) << show(c.a) << " " << show(c.b);
    EXPECT_EQ(s.value(), c.s) << show(c.a) << " " << show(c.b);
    EXPECT_EQ(t.value(), c.t) << show(c.a) << " " << show(c.b);
    EXPECT_TRUE(gcdext_holds(c.a, c.b));
  }
}

TEST_F(IntegerGcdext, NegativeCofactorSizesTheTemporaryByItsMagnitude) {
  // The temporary for t = (g - s·u)/v holds |s| + |u| + 1 limbs; sized by the
  // signed size of a negative s it was too small, and the product grew a
  // scratch block through the reallocation hook.
  ref::Operands gen(1932);
  SCOPED_TRACE(gen.trace());
  int negative_multi_limb = 0;
  for (int iter = 0; iter < 200; ++iter) {
    const Signed a = nonzero(gen, 6 + gen.below(6), iter & 1), b = nonzero(gen, 3 + gen.below(3), iter & 2);
    Z g, s, t, x(a), y(b);
    __oxkz_gcdext(g.get(), s.get(), t.get(), x.get(), y.get());
    ASSERT_TRUE(cofactors_hold(a, b, g.value(), s.value(), t.value()));
    negative_multi_limb += s.rec()._xk_size < -1 || t.rec()._xk_size < -1;
  }
  EXPECT_GT(negative_multi_limb, 20);
}

// Sizes either side of both half-GCD switches, consecutive Fibonacci numbers
// (every quotient 1) and a pair of about 10^5 limbs. The large pair is
// checked by its certificate: g divides both and g = s·a + t·b, so g is the
// GCD; gcd gives the same g.
using IntegerGcdextSlow = CountedTest;

TEST_F(IntegerGcdextSlow, LargeOperands) {
  ref::Operands gen(1934);
  SCOPED_TRACE(gen.trace());
  constexpr size_t ext = oxk::GCDEXT_HGCD_CUTOFF, plain = oxk::GCD_HGCD_CUTOFF;
  for (size_t n : {ext - 1, ext, ext + 1, plain - 1, plain, plain + 1, 7 * std::max(ext, plain) / 3}) {
    const Signed f = nonzero(gen, n / 4, false);
    const Signed a = product(nonzero(gen, n - n / 4, true), f), b = product(nonzero(gen, n - n / 4 - 1, false), f);
    ASSERT_TRUE(gcdext_holds(a, b)) << "n=" << n;
    Z g, x(a), y(b);
    __oxkz_gcd(g.get(), x.get(), y.get());
    ASSERT_EQ(g.value(), gcd_of(a, b)) << "n=" << n;
  }
  const auto [f1, f0] = ref::fibonacci_pair(1000);
  ASSERT_TRUE(gcdext_holds(make_signed(f1, false), make_signed(f0, true))) << "fibonacci";

  const Signed big_f = nonzero(gen, 30000, false);
  const Signed a = product(nonzero(gen, 70000, false), big_f), b = product(nonzero(gen, 69000, true), big_f);
  Z g, s, t, x(a), y(b), check, sum;
  __oxkz_gcdext(g.get(), s.get(), t.get(), x.get(), y.get());
  EXPECT_TRUE(__oxkz_divisible_p(x.get(), g.get()));
  EXPECT_TRUE(__oxkz_divisible_p(y.get(), g.get()));
  __oxkz_mul(sum.get(), s.get(), x.get());
  __oxkz_mul(check.get(), t.get(), y.get());
  __oxkz_add(sum.get(), sum.get(), check.get());
  EXPECT_EQ(sum.value(), g.value());
  EXPECT_GE(g.value().mag.size(), big_f.mag.size());
  Z g2;
  __oxkz_gcd(g2.get(), x.get(), y.get());
  EXPECT_EQ(g2.value(), g.value());
}

// ---- Inverse ----

using IntegerInvert = CountedTest;

TEST_F(IntegerInvert, InverseLiesInRangeOrRIsUntouched) {
  struct Case {
    long x, n;
    int ok;
    long r;
  };
  const std::vector<Case> cases = {
      {3, 7, 1, 5}, {3, -7, 1, 5}, {-3, 7, 1, 2}, {2, 4, 0, 0}, {0, 7, 0, 0}, {5, 1, 0, 0},
      {5, -1, 0, 0}, {1, 0, 1, 1}, {-1, 0, 1, -1}, {6, 0, 0, 0}, {10, 7, 1, 5}, {-1, 2, 1, 1},
  };
  for (const Case &c : cases) {
    Z r, x(from_long(c.x)), n(from_long(c.n));
    junk_destination(r, 0);
    const Signed junk = r.value();
    EXPECT_EQ(__oxkz_invert(r.get(), x.get(), n.get()), c.ok) << c.x << " " << c.n;
    EXPECT_EQ(r.value(), c.ok ? from_long(c.r) : junk) << c.x << " " << c.n;
  }
  ref::Operands gen(1933);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 300; ++iter) {
    const Signed x = random_signed(gen, gen.below(10), iter & 1), n = nonzero(gen, 1 + gen.below(10), iter & 2);
    const bool invertible = !x.mag.empty() && gcd_of(x, n) == from_word(1) && n.mag != Limbs{1};
    for (int form = 0; form < 3; ++form) {
      Z r, xr(x), nr(n);
      junk_destination(r, 0);
      xkz_rec *dst = form == 0 ? r.get() : form == 1 ? xr.get() : nr.get();
      const Signed before = value_of(*dst);
      ASSERT_EQ(__oxkz_invert(dst, xr.get(), nr.get()), invertible ? 1 : 0) << show(x) << " " << show(n);
      const Signed got = value_of(*dst);
      ASSERT_TRUE(sound(*dst));
      if (!invertible) {
        ASSERT_EQ(got, before);
        continue;
      }
      // 0 <= r < |n| and r·x = 1 (mod |n|).
      ASSERT_FALSE(got.negative);
      ASSERT_LT(ref::cmp(got.mag, n.mag), 0);
      Limbs rx = ref::mul(got.mag, x.mag);
      Limbs m = ref::mod(rx, n.mag);
      if (x.negative && !m.empty()) m = ref::sub(n.mag, m);
      ASSERT_EQ(m, Limbs{1}) << show(x) << " " << show(n) << " form " << form;
    }
  }
}

}  // namespace
