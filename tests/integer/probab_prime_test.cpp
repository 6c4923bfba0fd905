// Probable-primality: the three answers on examples, every integer up to 10^6
// and its negative against a sieve, the ranges above the exact limit and
// across 2^32, known large primes, composites that fool weak tests, and the
// answers of Miller-Rabin, which its fixed base sequence pins.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "prime_oracle.hpp"
#include "support/operands.hpp"
#include "support/primes.hpp"

namespace {

using namespace ptest;
using ref::CountedTest;

using ProbabPrime = CountedTest;

struct TextCase {
  const char *n;
  int expected;
};

TEST_F(ProbabPrime, ExamplesGiveCertainProbableOrComposite) {
  const std::vector<TextCase> cases = {
      {"2", 2},        {"1", 0},          {"0", 0},       {"-1", 0},      {"-2", 2},
      {"-7", 2},       {"999983", 2},     {"1000000", 0}, {"1000003", 1}, {"-1000003", 1},
      {"1000004", 0},  {"3000009", 0},    // 3·1000003, caught by the product test
      {"1000070001221", 0},               // 1000033·1000037: no factor below 31
      {"4294967291", 1}, {"4294967311", 1}, {"18446744073709551557", 1},  // largest primes below 2^32, 2^64; first above 2^32
  };
  for (const TextCase &c : cases) {
    Z n;
    set_text(n, c.n);
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), c.expected) << c.n;
  }
}

TEST_F(ProbabPrime, MersennePrimesAndTheirNeighbours) {
  for (xk_bitcount_t e : {61u, 89u, 107u, 127u, 521u, 607u, 1279u}) {
    Z n;
    set_power_of_two(n, e, -1);
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), 1) << "2^" << e << " - 1";
    __oxkz_neg(n.get(), n.get());
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), 1) << "-(2^" << e << " - 1)";
    set_power_of_two(n, e, 1);  // divisible by 3
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), 0) << "2^" << e << " + 1";
    set_power_of_two(n, e);
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), 0) << "2^" << e;
  }
  Z m;
  set_power_of_two(m, 67, -1);  // 193707721 · 761838257287
  EXPECT_EQ(__oxkz_probab_prime_p(m.get(), 25), 0);
}

TEST_F(ProbabPrime, EveryIntegerUpToTheExactLimitAndItsNegative) {
  const auto primes = ref::primes_between(0, 1000001);
  std::vector<bool> prime(1000001, false);
  for (uint64_t p : primes) prime[p] = true;
  Z n;
  for (xk_ulong_t v = 0; v <= 1000000; ++v) {
    __oxkz_set_ui(n.get(), v);
    ASSERT_EQ(__oxkz_probab_prime_p(n.get(), 1), prime[v] ? 2 : 0) << v;
    __oxkz_neg(n.get(), n.get());
    ASSERT_EQ(__oxkz_probab_prime_p(n.get(), 1), prime[v] ? 2 : 0) << "-" << v;
  }
}

// Above 10^6 the answers are probable: 1 for each prime, 0 for the rest.
TEST_F(ProbabPrime, RangesAboveTheExactLimitAndAcross2To32MatchASieve) {
  struct Range {
    uint64_t lo, hi;
  };
  for (const Range &r : {Range{1000001, 1100000}, Range{4294917296, 4295017296}}) {
    const auto primes = ref::primes_between(r.lo, r.hi);
    size_t next = 0;
    Z n;
    for (uint64_t v = r.lo; v < r.hi; ++v) {
      const bool prime = next < primes.size() && primes[next] == v;
      next += prime;
      set_u64(n, v);
      ASSERT_EQ(__oxkz_probab_prime_p(n.get(), 10), prime ? 1 : 0) << v;
    }
  }
}

// Chernick's (6k + 1)(12k + 1)(18k + 1), a Carmichael number when the three
// factors are prime (they are for these k).
void set_chernick(Z &n, uint64_t k) {
  Z f;
  set_u64(n, 6 * k + 1);
  for (uint64_t m : {12 * k + 1, 18 * k + 1}) {
    EXPECT_TRUE(oracle_prime((set_u64(f, m), f.get()))) << m;
    __oxkz_mul(n.get(), n.get(), f.get());
  }
}

TEST_F(ProbabPrime, CompositesThatFoolWeakTestsAreComposite) {
  const std::vector<const char *> composites = {
      // Strong pseudoprimes to every prime base up to 7, 11, 13, 17, 23, 37, 41.
      "3215031751", "2152302898747", "3474749660383", "341550071728321", "3825123056546413051",
      "318665857834031151167461", "3317044064679887385961981",
      // Carmichael numbers.
      "561", "41041", "825265", "321197185", "29341", "75361", "252601",
      // Squares of primes, and the product of the two primes above 10^6 next to each other.
      "1000006000009", "18446744030759878681", "5316911983139663487003542222693990401",
      "1000003000002000002100",  // even, far above the limit
      // Factors just above the trial division by the primes below the bit length.
      "67000201", "1000066001089", "340282366920938463463374607431768211457"};  // 67·1000003, 1000033², the Fermat number 2^128 + 1
  for (const char *text : composites) {
    Z n;
    set_text(n, text);
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), 0) << text;
  }
  for (uint64_t k : {300170ull, 1073742435ull, 1099511628756ull}) {
    Z n;
    set_chernick(n, k);
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), 0) << "Chernick k = " << k;
    EXPECT_EQ(__oxkz_millerrabin(n.get(), 0), 1) << "Chernick k = " << k << " passes the Fermat test";
  }
}

TEST_F(ProbabPrime, ProductsOfTwo512BitPrimes) {
  ref::Operands gen(512);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 3; ++iter) {
    Z p, q, start;
    for (Z *f : {&p, &q}) {
      itest::Signed s = itest::make_signed(gen.uniform(16), false);
      s.mag[15] |= 0x80000000u;
      start.assign(s);
      __oxkz_nextprime(f->get(), start.get());
      ASSERT_TRUE(oracle_prime(f->get()));
      EXPECT_EQ(__oxkz_probab_prime_p(f->get(), 25), 1);
    }
    Z n;
    __oxkz_mul(n.get(), p.get(), q.get());
    EXPECT_EQ(__oxkz_probab_prime_p(n.get(), 25), 0);
  }
}

// Around the cut-offs of the two remainders (the product of 3 ... 29 by
// preinv_mod_1 below 23 limbs, the products of larger primes by modexact
// below 22): odd operands of every pattern times a small prime are caught
// before any exponentiation would be needed, and the primes after them pass.
TEST_F(ProbabPrime, SmallFactorsAreFoundAtTheRemainderCutoffs) {
  ref::Operands gen(2223);
  SCOPED_TRACE(gen.trace());
  constexpr size_t odd = oxk::MOD_1_ODD_CUTOFF, preinv = oxk::PREINV_MOD_1_CUTOFF;
  for (size_t n : {size_t{2}, odd - 1, odd, preinv - 1, preinv, preinv + 1}) {
    for (ref::Pattern pattern : ref::all_patterns) {
      itest::Signed u = itest::make_signed(gen.pattern(pattern, n), false);
      u.mag.resize(n);
      u.mag[0] |= 1;
      u.mag[n - 1] |= 0x80000000u;
      Z un(u), prime;
      for (xk_ulong_t q : {3u, 29u, 31u, 37u, 53u, 59u, 701u}) {
        Z qz, m;
        __oxkz_set_ui(qz.get(), q);
        __oxkz_mul(m.get(), un.get(), qz.get());
        EXPECT_EQ(__oxkz_probab_prime_p(m.get(), 25), 0) << n << " limbs, " << ref::pattern_name(pattern) << " times " << q;
      }
      __oxkz_nextprime(prime.get(), un.get());
      EXPECT_EQ(__oxkz_probab_prime_p(prime.get(), 25), 1) << n << " limbs, " << ref::pattern_name(pattern);
    }
  }
}

TEST(MillerRabin, OddNumbersFromFiveAreAnsweredCorrectly) {
  Z n;
  for (xk_ulong_t v = 5; v < 20000; v += 2) {
    __oxkz_set_ui(n.get(), v);
    ASSERT_EQ(__oxkz_millerrabin(n.get(), 10), ref::is_prime_word(v) ? 1 : 0) << v;
  }
}

// The bases come from a default-seeded state made afresh on each call: these
// Fermat pseudoprimes to base 210 meet a strong liar in the first one or two
// bases, or none, and another base sequence would change these answers.
TEST(MillerRabin, AnswersOfFewRoundsArePinned) {
  struct Pin {
    xk_ulong_t n;
    int reps0, reps1, reps2;
  };
  const std::vector<Pin> pins = {
      {1152271, 1, 1, 0}, {1537381, 1, 1, 0}, {1803601, 1, 1, 0}, {1943521, 1, 1, 1},
      {2237017, 1, 1, 0}, {16661633, 1, 1, 1}, {29341, 1, 0, 0}, {28813573, 1, 0, 0},
  };
  for (const Pin &pin : pins) {
    Z n;
    __oxkz_set_ui(n.get(), pin.n);
    ASSERT_FALSE(ref::is_prime_word(pin.n)) << pin.n;
    for (int round = 0; round < 2; ++round) {  // the same answers on a second call
      EXPECT_EQ(__oxkz_millerrabin(n.get(), 0), pin.reps0) << pin.n;
      EXPECT_EQ(__oxkz_millerrabin(n.get(), 1), pin.reps1) << pin.n;
      EXPECT_EQ(__oxkz_millerrabin(n.get(), 2), pin.reps2) << pin.n;
    }
  }
}

}  // namespace
