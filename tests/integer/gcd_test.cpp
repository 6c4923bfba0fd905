// Integer GCD and LCM against Euclid's reference: every sign, shared powers
// of two across whole limbs, large common factors, single-limb and word
// operands, in every aliasing form under the counting allocator.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "div_oracle.hpp"
#include "support/number_theory.hpp"

namespace {

using namespace divtest;
using ref::CountedTest;

Signed gcd_of(const Signed &a, const Signed &b) { return make_signed(ref::gcd(a.mag, b.mag), false); }

Signed lcm_of(const Signed &a, const Signed &b) {
  if (a.mag.empty() || b.mag.empty()) return {};
  Limbs q, r;
  ref::divmod(q, r, a.mag, ref::gcd(a.mag, b.mag));
  return make_signed(ref::mul(q, b.mag), false);
}

// g·x and g·y shifted by a few twos, signs from the bits of k: operands with a
// large GCD and a common power of two that may span whole limbs.
std::pair<Signed, Signed> related_pair(ref::Operands &gen, int k) {
  const Limbs g = gen.any(1 + gen.below(6));
  const Limbs x = gen.any(gen.below(8)), y = gen.any(gen.below(8));
  const size_t ushift = gen.below(80), vshift = gen.below(80);
  auto shifted = [](Limbs a, size_t bits) {
    Limbs r(bits / 32, 0);
    r.insert(r.end(), a.begin(), a.end());
    r.push_back(0);
    if (bits % 32) ref::lshift(r.data() + bits / 32, r.data() + bits / 32, static_cast<xk_size_t>(a.size() + 1), bits % 32);
    return r;
  };
  return {make_signed(shifted(ref::mul(g, x), ushift), k & 1), make_signed(shifted(ref::mul(g, y), vshift), k & 2)};
}

using IntegerGcd = CountedTest;

TEST_F(IntegerGcd, GcdAndLcmMatchEuclidInEveryAliasingForm) {
  ref::Operands gen(1911);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 300; ++iter) {
    auto [a, b] = iter % 3 == 0 ? std::pair{random_signed(gen, gen.below(12), iter & 1),
                                            random_signed(gen, gen.below(12), iter & 2)}
                                : related_pair(gen, iter);
    ASSERT_TRUE(binary_forms("gcd", __oxkz_gcd, a, b, gcd_of));
    ASSERT_TRUE(binary_forms("lcm", __oxkz_lcm, a, b, lcm_of));
  }
}

TEST_F(IntegerGcd, EdgeValues) {
  struct Case {
    Signed a, b, g, l;
  };
  const Signed z{}, one = from_word(1), five = from_word(5), m5 = from_word(5, true);
  const Signed p2_70 = power_of_two(70), p2_33 = power_of_two(33);
  const std::vector<Case> cases = {
      {z, z, z, z},
      {z, m5, five, z},
      {m5, z, five, z},
      {m5, m5, five, five},                                        // both negative: positive
      {p2_70, p2_33, p2_33, p2_70},                                // powers of two over limbs
      {make_signed({0, 0, 6}, true), make_signed({0, 4}, false),   // zero limbs and bits
       make_signed({0, 4}, false), make_signed({0, 0, 6}, false)},
      {make_signed({0, 0, 6}, true), make_signed({0, 0x80000000}, false),
       make_signed({0, 0x80000000}, false), make_signed({0, 0, 6}, false)},
      {make_signed({0xFFFFFFFF, 0xFFFFFFFF}, false), one, one, make_signed({0xFFFFFFFF, 0xFFFFFFFF}, false)},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(binary_forms("gcd", __oxkz_gcd, c.a, c.b, [&](const Signed &x, const Signed &y) {
      return x == y ? make_signed(x.mag, false) : c.g;
    })) << show(c.a) << " " << show(c.b);
    ASSERT_TRUE(binary_forms("lcm", __oxkz_lcm, c.a, c.b, [&](const Signed &x, const Signed &y) {
      return x == y ? make_signed(x.mag, false) : c.l;
    })) << show(c.a) << " " << show(c.b);
  }
}

TEST_F(IntegerGcd, WordOperands) {
  ref::Operands gen(1912);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 300; ++iter) {
    const Signed a = random_signed(gen, gen.below(iter % 5 == 0 ? 2 : 30), iter & 1);
    xk_ulong_t v = iter % 7 == 0 ? 0 : gen.edgy_limb();
    if (iter % 4 == 0 && !a.mag.empty()) v = a.mag[0] << gen.below(3);
    const Signed vs = from_word(v);
    const Signed g = gcd_of(a, vs);
    // The word result shows gcd(u, 0) = |u| only when it fits a limb.
    const xk_ulong_t word = g.mag.size() == 1 ? g.mag[0] : 0;
    {
      Z w, u(a);
      junk_destination(w, 0);
      EXPECT_EQ(__oxkz_gcd_ui(w.get(), u.get(), v), word);
      EXPECT_TRUE(holds("gcd_ui", w, g));
      EXPECT_EQ(__oxkz_gcd_ui(nullptr, u.get(), v), word);
      EXPECT_EQ(__oxkz_gcd_ui(u.get(), u.get(), v), word);
      EXPECT_TRUE(holds("gcd_ui (g = u)", u, g));
    }
    {
      Z w, u(a);
      junk_destination(w, 0);
      __oxkz_lcm_ui(w.get(), u.get(), v);
      EXPECT_TRUE(holds("lcm_ui", w, lcm_of(a, vs)));
      __oxkz_lcm_ui(u.get(), u.get(), v);
      EXPECT_TRUE(holds("lcm_ui (r = u)", u, lcm_of(a, vs)));
    }
  }
}

}  // namespace
