// The perfect-power test against the test support's root-and-power check and
// against values whose factorisation is known: every value below 2^18 of
// either sign, powers x^k of many shapes (small primes, roots free of the
// trial primes, which only the 2-adic roots can find, every small odd prime
// exponent, prime exponents at the edge of the range tried), their neighbours, mixed exponents whose common
// divisor decides, every trial level and the adversarial limb patterns.
//
// Neighbours: x^k ± 1 for x, k >= 2 is never a perfect power except 8 and 9,
// the only consecutive powers (Mihailescu's theorem), so their expected
// answer needs no root at all.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "oxken.h"
#include "support/number_theory.hpp"
#include "support/operands.hpp"
#include "support/primes.hpp"
#include "support/sequences.hpp"

namespace {

using ref::Limbs;

int perfect_power_p(const Limbs &a, bool negative = false) {
  const Limbs n = ref::normalised(a);
  const auto nn = static_cast<xk_size_t>(n.size());
  return __oxkn_perfect_power_p(n.data(), negative ? -nn : nn);
}

Limbs two_to(uint32_t e) {
  Limbs r(e / 32 + 1, 0);
  r.back() = xk_limb_t{1} << (e % 32);
  return r;
}

// Random primes between 2^31 and 2^32: none is a trial prime.
std::vector<xk_limb_t> large_primes(uint64_t seed, int count) {
  ref::Operands ops(seed);
  std::vector<xk_limb_t> out;
  while (static_cast<int>(out.size()) < count) {
    const xk_limb_t v = ops.limb() | 0x80000001u;
    if (ref::is_prime_word(v)) out.push_back(v);
  }
  return out;
}

// The smallest prime above v.
xk_limb_t prime_above(xk_limb_t v) {
  while (!ref::is_prime_word(++v)) {}
  return v;
}

TEST(PerfectPower, NamedValues) {
  struct Case {
    Limbs mag;
    bool negative;
    int want;
  };
  const Case cases[] = {
      {{}, false, 1},        {{1}, false, 1},        {{1}, true, 1},          {{2}, false, 0},
      {{4}, false, 1},       {{4}, true, 0},         {{8}, true, 1},          {{64}, false, 1},
      {{64}, true, 1},       {{59049}, false, 1},    {{18}, false, 0},        {{7776}, false, 1},
      {{72}, false, 0},      {{27}, true, 1},        {{9}, true, 0},          {{4294967291u}, false, 0},
      {two_to(31), true, 1}, {two_to(32), false, 1}, {two_to(32), true, 0},   {two_to(33), true, 1},
      {two_to(64), true, 0}, {two_to(96), true, 1},  {two_to(997), false, 1}, {two_to(998), true, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(perfect_power_p(c.mag, c.negative), c.want) << (c.negative ? "-" : "") << ref::hex(c.mag);
}

// Every x^k below the bound marked by enumeration, odd k for the negatives.
TEST(PerfectPower, EveryValueBelowTwoToTheEighteen) {
  constexpr uint64_t bound = uint64_t{1} << 18;
  std::vector<char> power(bound, 0), odd_power(bound, 0);
  power[0] = power[1] = odd_power[0] = odd_power[1] = 1;
  for (uint64_t x = 2; x * x < bound; ++x) {
    uint64_t p = x * x;
    for (unsigned k = 2; p < bound; ++k, p *= x) {
      power[p] = 1;
      if (k % 2 == 1) odd_power[p] = 1;
    }
  }
  for (uint64_t v = 0; v < bound; ++v) {
    const Limbs a = ref::from_u64(v);
    ASSERT_EQ(perfect_power_p(a), power[v]) << v;
    ASSERT_EQ(perfect_power_p(a, true), odd_power[v]) << -static_cast<int64_t>(v);
  }
}

// Small random values and small powers of random roots against the root
// check, both signs.
TEST(PerfectPower, RandomValuesAgainstTheRootCheck) {
  ref::Operands ops(601);
  for (int i = 0; i < 40; ++i) {
    const Limbs a = ref::normalised(ops.any(1 + ops.below(4)));
    if (a.empty()) continue;
    ASSERT_EQ(perfect_power_p(a) != 0, ref::perfect_power(false, a)) << ref::hex(a);
    ASSERT_EQ(perfect_power_p(a, true) != 0, ref::perfect_power(true, a)) << ref::hex(a);
  }
  // Roots of up to 128/k bits, so that the powers stay within four limbs.
  for (uint32_t k = 2; k <= 12; ++k) {
    for (int i = 0; i < 4; ++i) {
      const uint32_t bits = 2 + static_cast<uint32_t>(ops.below(std::min(32u, 128 / k) - 1));
      const Limbs x{(ops.limb() >> (32 - bits)) | 2};
      const Limbs p = ref::power(x, k);
      SCOPED_TRACE(ref::hex(x) + "^" + std::to_string(k));
      ASSERT_EQ(perfect_power_p(p), 1);
      ASSERT_EQ(perfect_power_p(p, true) != 0, ref::perfect_power(true, p));
    }
  }
}

// x^k for roots of every pattern, random roots and roots free of the trial
// primes; each power, its negation when k is odd, and the neighbours.
TEST(PerfectPower, PowersOfManyShapesAndTheirNeighbours) {
  ref::Operands ops(602);
  const std::vector<xk_limb_t> primes = large_primes(603, 12);
  std::vector<Limbs> roots;
  for (size_t n : {1, 2, 3, 5})
    for (ref::Pattern p : ref::all_patterns) {
      Limbs x = ops.pattern(p, n);
      x.back() |= 1;
      roots.push_back(ref::normalised(x));
    }
  for (int i = 0; i < 6; ++i) roots.push_back(Limbs{primes[i]});
  for (int i = 6; i + 1 < 12; i += 2) roots.push_back(ref::mul(Limbs{primes[i]}, Limbs{primes[i + 1]}));
  roots.push_back(ref::mul(roots.back(), Limbs{primes[0]}));
  for (const Limbs &x : roots) {
    if (x == Limbs{1}) continue;
    for (uint32_t k : {2u, 3u, 4u, 5u, 6u, 7u, 9u, 11u, 12u, 13u, 16u, 25u, 31u, 37u}) {
      if (x.size() * k > 90) continue;
      SCOPED_TRACE(ref::hex(x) + "^" + std::to_string(k));
      const Limbs p = ref::power(x, k);
      ASSERT_EQ(perfect_power_p(p), 1);
      if (k % 2 == 1) ASSERT_EQ(perfect_power_p(p, true), 1);
      for (const Limbs &v : {ref::add(p, Limbs{1}), ref::sub(p, Limbs{1})}) {
        ASSERT_EQ(perfect_power_p(v), 0);
        ASSERT_EQ(perfect_power_p(v, true), 0);
      }
    }
  }
}

// Squares of roots free of the trial primes, many of them: the square root
// is only found from its 2-adic approximation and its negation.
TEST(PerfectPower, SquaresOfLargePrimeProducts) {
  const std::vector<xk_limb_t> primes = large_primes(604, 40);
  Limbs x{1};
  for (size_t i = 0; i < primes.size(); ++i) {
    SCOPED_TRACE("prime factors " + std::to_string(i + 1));
    x = ref::mul(x, Limbs{primes[i]});
    const Limbs sq = ref::mul(x, x);
    ASSERT_EQ(perfect_power_p(sq), 1);
    ASSERT_EQ(perfect_power_p(sq, true), 0);
    ASSERT_EQ(perfect_power_p(ref::add(sq, Limbs{1})), 0);
    ASSERT_EQ(perfect_power_p(ref::mul(sq, Limbs{primes[0]})), i == 0 ? 1 : 0);
  }
}

// Every odd prime exponent up to 103 (the small ones pass a power-residue
// filter before their root is taken) on a root free of the trial primes, the
// same powers times a further prime, which the filters mostly reject, and
// times the root, a square.
TEST(PerfectPower, EveryOddPrimeExponentUpToOneHundredAndThree) {
  const std::vector<xk_limb_t> primes = large_primes(609, 3);
  const Limbs x = ref::mul(Limbs{primes[0]}, Limbs{primes[1]});
  for (uint32_t k = 3; k <= 103; k += 2) {
    if (!ref::is_prime_word(k)) continue;
    SCOPED_TRACE(k);
    const Limbs p = ref::power(x, k);
    EXPECT_EQ(perfect_power_p(p), 1);
    EXPECT_EQ(perfect_power_p(p, true), 1);
    EXPECT_EQ(perfect_power_p(ref::mul(p, Limbs{primes[2]})), 0);
    EXPECT_EQ(perfect_power_p(ref::mul(p, x)), 1);  // x^(k+1), k + 1 even
  }
}

// 2^a·3^b·557^c·P^d with P a prime above the trial primes: a perfect power
// exactly when the exponents share a divisor above 1 (an odd one for the
// negation).
TEST(PerfectPower, MixedExponentsDecidedByTheirCommonDivisor) {
  const xk_limb_t big = large_primes(605, 1)[0];
  const uint32_t exponents[][4] = {
      {6, 0, 0, 3},    {6, 0, 0, 4},   {6, 0, 0, 5}, {0, 4, 0, 6},  {0, 15, 10, 25}, {2, 3, 0, 0},
      {12, 0, 18, 30}, {0, 0, 0, 7},   {4, 0, 0, 2}, {0, 0, 0, 14}, {0, 0, 0, 16},   {0, 9, 0, 1},
      {3, 3, 3, 0},    {10, 0, 0, 15}, {0, 2, 4, 8}, {0, 0, 12, 9}, {30, 0, 0, 0},   {1, 0, 0, 2},
  };
  for (const auto &e : exponents) {
    const Limbs n = ref::mul(ref::mul(ref::power(Limbs{2}, e[0]), ref::power(Limbs{3}, e[1])),
                             ref::mul(ref::power(Limbs{557}, e[2]), ref::power(Limbs{big}, e[3])));
    uint32_t g = 0;
    for (uint32_t x : e) g = std::gcd(g, x);
    while (g % 2 == 0 && g > 0) g /= 2;
    const int odd_divisor = g > 1;
    uint32_t all = 0;
    for (uint32_t x : e) all = std::gcd(all, x);
    SCOPED_TRACE(std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]) + " " +
                 std::to_string(e[3]));
    EXPECT_EQ(perfect_power_p(n), all > 1 ? 1 : 0);
    EXPECT_EQ(perfect_power_p(n, true), odd_divisor);
  }
}

// Powers q^k on both sides of the trial levels' sizes (20/21 and 100/101
// limbs), for q just above the largest prime each level must try, a prime the
// trial division reaches at a higher level only, and a large prime, with k
// the largest prime that keeps the size: the tightest exponent the bound on
// k must still admit.
TEST(PerfectPower, TrialLevelsAndTheExponentBound) {
  const xk_limb_t big = large_primes(606, 1)[0];
  for (xk_limb_t q : {prime_above(547), prime_above(3581), xk_limb_t{7951}, prime_above(7951), big}) {
    for (size_t limbs : {size_t{20}, size_t{21}, size_t{100}, size_t{101}}) {
      uint32_t k = 2;
      for (uint32_t j = 2; ref::power(Limbs{q}, j).size() <= limbs; ++j)
        if (ref::is_prime_word(j)) k = j;
      const Limbs p = ref::power(Limbs{q}, k);
      SCOPED_TRACE(std::to_string(q) + "^" + std::to_string(k));
      ASSERT_EQ(perfect_power_p(p), 1);
      ASSERT_EQ(perfect_power_p(p, true), 1);
      ASSERT_EQ(perfect_power_p(ref::mul(p, Limbs{q})), 1);  // q^(k+1), k + 1 even
      ASSERT_EQ(perfect_power_p(ref::mul(p, Limbs{big == q ? 3u : big})), 0);
      ASSERT_EQ(perfect_power_p(ref::add(p, p)), 0);
      ASSERT_EQ(perfect_power_p(ref::sub(p, Limbs{1})), 0);
    }
  }
}

TEST(PerfectPower, LargeExponents) {
  const xk_limb_t q = prime_above(7951);
  struct Case {
    Limbs base;
    uint32_t k;
  };
  const Case cases[] = {{{3}, 1000},    {{3}, 997},     {{557}, 97}, {{q}, 997},
                        {{q}, 2 * 997}, {{q}, 3 * 331}, {{6}, 1009}, {{0xFFFFFFFB}, 101}};
  for (const Case &c : cases) {
    SCOPED_TRACE(ref::hex(c.base) + "^" + std::to_string(c.k));
    const Limbs p = ref::power(c.base, c.k);
    EXPECT_EQ(perfect_power_p(p), 1);
    EXPECT_EQ(perfect_power_p(p, true), std::has_single_bit(c.k) ? 0 : 1);
    EXPECT_EQ(perfect_power_p(ref::add(p, Limbs{1})), 0);
    EXPECT_EQ(perfect_power_p(ref::sub(p, Limbs{1})), 0);
  }
}

// Limb patterns as values: all ones (B^n - 1, one below a power), B^n and
// B^n + 1, and random patterns of up to three limbs against the root check.
TEST(PerfectPower, AdversarialLimbPatterns) {
  ref::Operands ops(607);
  for (size_t n : {1, 2, 5, 20, 21, 100, 101}) {
    SCOPED_TRACE("limbs " + std::to_string(n));
    const Limbs ones(n, 0xFFFFFFFF);
    EXPECT_EQ(perfect_power_p(ones), 0);
    EXPECT_EQ(perfect_power_p(ones, true), 0);
    Limbs bn(n + 1, 0);
    bn.back() = 1;
    EXPECT_EQ(perfect_power_p(bn), 1);
    EXPECT_EQ(perfect_power_p(bn, true), std::has_single_bit(n) ? 0 : 1);  // 2^(32n): an odd k must divide n
    bn[0] = 1;
    EXPECT_EQ(perfect_power_p(bn), 0);
    const Limbs sq = ref::mul(ones, ones);
    EXPECT_EQ(perfect_power_p(sq), 1);
    EXPECT_EQ(perfect_power_p(ref::mul(sq, ones)), 1);
  }
  for (ref::Pattern p : ref::all_patterns)
    for (size_t n : {1, 2, 3}) {
      Limbs a = ops.pattern(p, n);
      a.back() |= 1;
      SCOPED_TRACE(ref::pattern_name(p));
      EXPECT_EQ(perfect_power_p(a) != 0, ref::perfect_power(false, a)) << ref::hex(a);
      EXPECT_EQ(perfect_power_p(a, true) != 0, ref::perfect_power(true, a)) << ref::hex(a);
    }
}

TEST(PerfectPowerSlow, LargePowersAndNonPowers) {
  ref::Operands ops(608);
  for (uint32_t k : {2u, 3u, 7u}) {
    Limbs x = ops.uniform(6000 / k);
    x.back() |= 1;
    x[0] |= 1;
    const Limbs p = ref::power(x, k);
    SCOPED_TRACE(k);
    EXPECT_EQ(perfect_power_p(p), 1);
    EXPECT_EQ(perfect_power_p(ref::add(p, Limbs{2})), 0);
  }
  // A non-power and a power (3001 is prime) free of the trial primes, of
  // about 3000 limbs: every prime exponent up to the bound is tried.
  const std::vector<xk_limb_t> primes = large_primes(610, 2);
  const Limbs q3000 = ref::power(Limbs{primes[0]}, 3000);
  EXPECT_EQ(perfect_power_p(ref::mul(q3000, Limbs{primes[1]})), 0);
  EXPECT_EQ(perfect_power_p(ref::mul(q3000, Limbs{primes[0]})), 1);
  // A random value of 20000 limbs (from its fixed seed) is no power: every
  // prime exponent up to the bound is tried and rejected.
  Limbs r = ops.uniform(20000);
  r.back() |= 1;
  r[0] |= 1;
  EXPECT_EQ(perfect_power_p(r), 0);
}

}  // namespace
