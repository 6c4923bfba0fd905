// Exact division, divisibility and congruence against the long-division
// oracle: exact quotients in every aliasing form, the shortcut divisors of
// divexact_gcd, zero dividends, divisibility by integers, words and powers of
// two around the 21/22-limb switch, and congruence with zero, even and
// two-limb moduli and operands of opposite signs.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "div_oracle.hpp"
#include "integer/division.hpp"

namespace {

using namespace divtest;
using oxk::xkz_divexact_by3;
using ref::CountedTest;

// ---- Exact division ----

using IntegerExactDivision = CountedTest;

TEST_F(IntegerExactDivision, ExactQuotientsInEveryAliasingForm) {
  ref::Operands gen(5306);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 200; ++iter) {
    const Signed qv = random_signed(gen, gen.below(30), iter & 1);
    const Signed dv = nonzero(gen, 1 + gen.below(iter % 5 == 0 ? 1 : 20), iter & 2);
    const Signed nv = product(qv, dv);
    auto want = [](const Signed &x, const Signed &y) { return divide(x, y, Family::T).q; };
    ASSERT_TRUE(binary_forms("divexact", __oxkz_divexact, nv, dv, want));
    if (!dv.negative) {
      ASSERT_TRUE(binary_forms("divexact_gcd", __oxkz_divexact_gcd, nv, dv, want));
    }
    if (dv.mag.size() == 1) {
      Z q, n(nv);
      __oxkz_divexact_ui(q.get(), n.get(), dv.mag[0]);
      ASSERT_TRUE(holds("divexact_ui", q, make_signed(qv.mag, nv.negative)));
      __oxkz_divexact_ui(n.get(), n.get(), dv.mag[0]);
      ASSERT_TRUE(holds("divexact_ui (q = n)", n, make_signed(qv.mag, nv.negative)));
    }
  }
}

TEST_F(IntegerExactDivision, GcdShortcutDivisors) {
  ref::Operands gen(5307);
  SCOPED_TRACE(gen.trace());
  // 1, 3, 2^k, 3·2^k and divisors just beside them.
  const xk_limb_t divisors[] = {1, 3, 2, 1u << 31, 6, 3u << 30, 12, 5, 9, 10, 0xFFFFFFFFu};
  for (xk_limb_t dw : divisors) {
    for (int iter = 0; iter < 12; ++iter) {
      const Signed qv = random_signed(gen, gen.below(25), iter & 1);
      const Signed dv = from_word(dw), nv = product(qv, dv);
      auto want = [](const Signed &x, const Signed &y) { return divide(x, y, Family::T).q; };
      ASSERT_TRUE(binary_forms("divexact_gcd", __oxkz_divexact_gcd, nv, dv, want)) << "d = " << dw;
    }
  }
  // Multi-limb divisors of the form 2^k: no shortcut, the general path.
  const Signed big = power_of_two(70), nv = product(make_signed(Limbs{5, 6}, true), big);
  Z q, n(nv), d(big);
  __oxkz_divexact_gcd(q.get(), n.get(), d.get());
  EXPECT_TRUE(holds("2^70", q, make_signed(Limbs{5, 6}, true)));
}

TEST_F(IntegerExactDivision, ZeroDividendGivesZeroBeforeAnyLimbWork) {
  // A zero N reached divexact_1 and the division by 3 with no limb at all,
  // and the size step read limb -1.
  for (xk_ulong_t d : {1u, 3u, 4u, 12u, 7u}) {
    Z q, n;
    junk_destination(q, 0);
    __oxkz_divexact_ui(q.get(), n.get(), d);
    EXPECT_TRUE(holds("divexact_ui", q, Signed{}));
    junk_destination(q, 0);
    Z dz(from_word(d));
    __oxkz_divexact_gcd(q.get(), n.get(), dz.get());
    EXPECT_TRUE(holds("divexact_gcd", q, Signed{}));
    junk_destination(q, 0);
    __oxkz_divexact(q.get(), n.get(), dz.get());
    EXPECT_TRUE(holds("divexact", q, Signed{}));
  }
  Z q, n;
  junk_destination(q, 0);
  xkz_divexact_by3(q.get(), n.get());
  EXPECT_TRUE(holds("divexact_by3", q, Signed{}));
  xkz_divexact_by3(n.get(), n.get());
  EXPECT_TRUE(holds("divexact_by3 (q = n)", n, Signed{}));
}

TEST_F(IntegerExactDivision, DivisionByThreeKeepsTheSign) {
  ref::Operands gen(5308);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 60; ++iter) {
    const Signed qv = random_signed(gen, gen.below(40), iter & 1);
    const Signed nv = product(qv, from_word(3));
    Z q, n(nv);
    xkz_divexact_by3(q.get(), n.get());
    ASSERT_TRUE(holds("by3", q, qv));
    xkz_divexact_by3(n.get(), n.get());
    ASSERT_TRUE(holds("by3 (q = n)", n, qv));
  }
}

// ---- Divisibility and congruence ----

bool divides(const Signed &d, const Signed &n) {
  if (d.mag.empty()) return n.mag.empty();
  return divide(n, d, Family::T).r.mag.empty();
}

using IntegerDivisibility = CountedTest;

TEST_F(IntegerDivisibility, ByIntegersWordsAndPowersOfTwo) {
  ref::Operands gen(5309);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 300; ++iter) {
    // Around the 21/22-limb switch of the word test; divisible half the time.
    const size_t nn = iter % 3 == 0 ? 20 + gen.below(4) : gen.below(30);
    const size_t dn = 1 + gen.below(iter % 2 ? 1 : 8);
    Signed dv = random_signed(gen, dn, iter & 4);
    if (iter % 7 == 0) dv = Signed{};
    // Even divisors with zero low limbs now and then.
    if (iter % 5 == 0 && !dv.mag.empty()) dv = product(dv, power_of_two(static_cast<xk_bitcount_t>(gen.below(70))));
    Signed nv = random_signed(gen, nn, iter & 8);
    if (iter & 16) nv = product(nv, dv);
    if (iter % 11 == 0) nv = Signed{};
    Z n(nv), d(dv);
    const bool want = divides(dv, nv);
    ASSERT_EQ(__oxkz_divisible_p(n.get(), d.get()) != 0, want) << show(nv) << " by " << show(dv);
    if (dv.mag.size() <= 1) {
      const xk_ulong_t dw = dv.mag.empty() ? 0 : dv.mag[0];
      ASSERT_EQ(__oxkz_divisible_ui_p(n.get(), dw) != 0, divides(from_word(dw), nv)) << show(nv) << " by " << dw;
    }
    const auto b = static_cast<xk_bitcount_t>(gen.below(32 * nn + 40));
    ASSERT_EQ(__oxkz_divisible_2exp_p(n.get(), b) != 0, divides(power_of_two(b), nv)) << show(nv) << ", b = " << b;
  }
}

TEST_F(IntegerDivisibility, ZeroDividesOnlyZero) {
  Z zero, seven(from_long(-7));
  EXPECT_TRUE(__oxkz_divisible_p(zero.get(), zero.get()));
  EXPECT_FALSE(__oxkz_divisible_p(seven.get(), zero.get()));
  EXPECT_TRUE(__oxkz_divisible_p(zero.get(), seven.get()));
  EXPECT_TRUE(__oxkz_divisible_ui_p(zero.get(), 0));
  EXPECT_FALSE(__oxkz_divisible_ui_p(seven.get(), 0));
  EXPECT_TRUE(__oxkz_divisible_ui_p(zero.get(), 5));
  EXPECT_TRUE(__oxkz_divisible_2exp_p(zero.get(), 1000));
  EXPECT_TRUE(__oxkz_divisible_2exp_p(seven.get(), 0));
  EXPECT_FALSE(__oxkz_divisible_2exp_p(seven.get(), 1));
}

TEST_F(IntegerDivisibility, WordDivisorsAtTheReductionSwitch) {
  // 21 and 22 limbs: a multiple of an even word, and the same plus 2^t (the
  // low-bit test) and plus the odd part (the Hensel or mod_1 reduction).
  ref::Operands gen(5310);
  SCOPED_TRACE(gen.trace());
  for (size_t nn : {20u, 21u, 22u, 23u}) {
    for (xk_limb_t d : {0x60u, 0xFFFFFFFEu, 0x80000000u, 3u, 0x12345679u}) {
      const Signed m = product(random_signed(gen, nn - 1, false), from_word(d));
      // m + 2^(t-1) fails the low-bit test, m + 2^t (t the trailing zeros of
      // d) passes it and fails the odd part unless that is 1.
      const int t = __builtin_ctz(d);
      const Signed off_low = sum(m, from_word(t > 0 ? 1u << (t - 1) : 1u));
      const Signed off_odd = sum(m, from_word(1u << t));
      for (const Signed &v : {m, off_low, off_odd}) {
        for (bool neg : {false, true}) {
          const Signed s = neg ? itest::negated(v) : v;
          Z n(s);
          EXPECT_EQ(__oxkz_divisible_ui_p(n.get(), d) != 0, divides(from_word(d), s)) << show(s) << " by " << d;
        }
      }
    }
  }
}

// a ≡ c (mod d): d divides a - c; modulo 0 only a = c.
bool congruent(const Signed &a, const Signed &c, const Signed &d) { return divides(d, difference(a, c)); }

// A value congruent to a modulo m (m > 0) of the requested sign: a + k·m or
// a - k·m, with k·m > |a| so that the sign is the one asked for.
Signed congruent_partner(ref::Operands &gen, const Signed &a, const Signed &m, bool negative) {
  const Limbs k = ref::add(divide(make_signed(a.mag, false), m, Family::T).q.mag, gen.uniform(1 + gen.below(2)));
  const Signed km = product(make_signed(ref::add(k, Limbs{1}), false), m);
  return negative ? difference(a, km) : sum(a, km);
}

using IntegerCongruence = CountedTest;

TEST_F(IntegerCongruence, RandomOperandsAndModuli) {
  ref::Operands gen(5311);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 400; ++iter) {
    const size_t an = iter % 4 == 0 ? 20 + gen.below(4) : gen.below(30);
    const Signed a = random_signed(gen, an, iter & 1);
    Signed d = random_signed(gen, 1 + gen.below(iter % 3 ? 2 : 8), iter & 2);
    if (iter % 5 == 0 && !d.mag.empty()) d = product(d, power_of_two(static_cast<xk_bitcount_t>(gen.below(70))));
    if (iter % 13 == 0) d = Signed{};
    Signed c;
    if (iter & 4 && !d.mag.empty())
      c = congruent_partner(gen, a, make_signed(d.mag, false), iter & 8);
    else
      c = random_signed(gen, gen.below(iter & 16 ? 2 : 30), iter & 8);
    Z za(a), zc(c), zd(d);
    const bool want = congruent(a, c, d);
    ASSERT_EQ(__oxkz_congruent_p(za.get(), zc.get(), zd.get()) != 0, want)
        << show(a) << " vs " << show(c) << " mod " << show(d);
    ASSERT_EQ(__oxkz_congruent_p(zc.get(), za.get(), zd.get()) != 0, want) << "swapped";
    ASSERT_EQ(__oxkz_congruent_p(za.get(), za.get(), zd.get()) != 0, true) << "a with itself";
  }
}

TEST_F(IntegerCongruence, ModuloWords) {
  ref::Operands gen(5312);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 400; ++iter) {
    const size_t an = iter % 3 == 0 ? 20 + gen.below(4) : gen.below(30);
    const Signed a = random_signed(gen, an, iter & 1);
    xk_ulong_t d = iter % 2 ? gen.limb() : static_cast<xk_ulong_t>(gen.below(100));
    if (iter % 4 == 0) d &= ~xk_ulong_t{0} << gen.below(20);  // even moduli
    xk_ulong_t c = gen.limb();
    if (iter & 2 && d != 0) {
      // The residue of a, or of a plus a multiple of d that stays below B.
      const QR x = divide(a, from_word(d), Family::F);
      c = x.r.mag.empty() ? 0 : x.r.mag[0];
      if (iter & 4 && c <= 0xFFFFFFFFu - d) c += d;
    }
    Z za(a);
    ASSERT_EQ(__oxkz_congruent_ui_p(za.get(), c, d) != 0, congruent(a, from_word(c), from_word(d)))
        << show(a) << " vs " << c << " mod " << d;
  }
  Z zero, five(from_long(5)), minus_five(from_long(-5));
  EXPECT_TRUE(__oxkz_congruent_ui_p(five.get(), 5, 0));
  EXPECT_FALSE(__oxkz_congruent_ui_p(minus_five.get(), 5, 0));
  EXPECT_TRUE(__oxkz_congruent_ui_p(zero.get(), 0, 0));
  EXPECT_TRUE(__oxkz_congruent_ui_p(zero.get(), 14, 7));
  EXPECT_FALSE(__oxkz_congruent_ui_p(zero.get(), 3, 7));
  EXPECT_TRUE(__oxkz_congruent_ui_p(minus_five.get(), 2, 7));
  EXPECT_TRUE(__oxkz_congruent_ui_p(minus_five.get(), 0xFFFFFFFAu, 0xFFFFFFFFu)) << "-5 = (2^32 - 6) - (2^32 - 1)";
}

TEST_F(IntegerCongruence, ZeroModulusMeansEquality) {
  Z a(from_long(-9)), b(from_long(-9)), c(from_long(9)), zero;
  EXPECT_TRUE(__oxkz_congruent_p(a.get(), b.get(), zero.get()));
  EXPECT_FALSE(__oxkz_congruent_p(a.get(), c.get(), zero.get()));
  EXPECT_TRUE(__oxkz_congruent_p(zero.get(), zero.get(), zero.get()));
}

TEST_F(IntegerCongruence, ModulusWithAZeroLowLimbTakesNoOneLimbShortcut) {
  // 2^32 + 1 and 1 differ by 2^32, which 2^33 does not divide: with a zero low
  // limb the trailing-zero mask is all ones and the shortcut would shift by
  // the trailing zeros of 0.
  struct Row {
    Limbs a, c, d;
    bool negate_c;
    bool want;
  };
  const Row rows[] = {
      {{1, 1}, {1}, {0, 2}, false, false},
      {{1, 1}, {1}, {0, 1}, false, true},
      {{1, 2}, {1}, {0, 2}, false, true},
      {{0xFFFFFFFFu, 1}, {1}, {0, 2}, true, true},    // 2^33 - 1 ≡ -1
      {{0xFFFFFFFFu, 0}, {1}, {0, 2}, true, false},
      {{5, 0, 6}, {5}, {0, 0, 3}, false, true},
      {{5, 0, 6}, {5}, {0, 0, 4}, false, false},
  };
  for (const Row &row : rows) {
    const Signed a = make_signed(row.a, false), c = make_signed(row.c, row.negate_c), d = make_signed(row.d, false);
    ASSERT_EQ(congruent(a, c, d), row.want) << "oracle";
    Z za(a), zc(c), zd(d);
    EXPECT_EQ(__oxkz_congruent_p(za.get(), zc.get(), zd.get()) != 0, row.want)
        << show(a) << " vs " << show(c) << " mod " << show(d);
  }
}

TEST_F(IntegerCongruence, ModuloPowersOfTwo) {
  ref::Operands gen(5313);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 600; ++iter) {
    const Signed a = random_signed(gen, gen.below(12), iter & 1);
    xk_bitcount_t b = static_cast<xk_bitcount_t>(gen.below(32 * 14));
    if (iter % 3 == 0) b -= b % 32;
    // Congruent partners of both signs (opposite signs make |a| + |c| a
    // multiple of 2^b: long carry runs), and random ones.
    Signed c = iter & 2 ? congruent_partner(gen, a, power_of_two(b), iter & 4)
                        : random_signed(gen, gen.below(12), iter & 4);
    if (iter % 17 == 0) c = Signed{};
    Z za(a), zc(c);
    const bool want = congruent(a, c, power_of_two(b));
    ASSERT_EQ(__oxkz_congruent_2exp_p(za.get(), zc.get(), b) != 0, want)
        << show(a) << " vs " << show(c) << ", b = " << b;
    ASSERT_EQ(__oxkz_congruent_2exp_p(zc.get(), za.get(), b) != 0, want) << "swapped";
  }
  // Carry runs through all-ones limbs: (2^96 - 1) + 1 = 2^96.
  const Signed x = make_signed(Limbs{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, false), one = make_signed(Limbs{1}, true);
  Z zx(x), zone(one);
  for (xk_bitcount_t b : {0u, 1u, 31u, 32u, 64u, 95u, 96u, 97u, 128u}) {
    EXPECT_EQ(__oxkz_congruent_2exp_p(zx.get(), zone.get(), b) != 0, b <= 96) << "b = " << b;
    EXPECT_EQ(__oxkz_congruent_2exp_p(zone.get(), zx.get(), b) != 0, b <= 96) << "b = " << b;
  }
}

}  // namespace
