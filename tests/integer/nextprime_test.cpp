// Next prime: examples, every start below 2·10^5 and around the primes near
// 2^32 against a sieve, and large starts against the tests' own strong
// probable-prime check, with every odd number skipped shown composite, across
// gaps wider than the scan window.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "prime_oracle.hpp"
#include "support/operands.hpp"
#include "support/primes.hpp"

namespace {

using namespace ptest;
using ref::CountedTest;

using NextPrime = CountedTest;

uint64_t value64(const Z &z) {
  return __oxkz_getlimbn(&z.rec(), 0) | static_cast<uint64_t>(__oxkz_getlimbn(&z.rec(), 1)) << 32;
}

TEST_F(NextPrime, Examples) {
  struct Case {
    const char *n, *p;
  };
  const std::vector<Case> cases = {
      {"-1099511627776", "2"}, {"-5", "2"}, {"0", "2"}, {"1", "2"}, {"2", "3"}, {"3", "5"}, {"7", "11"},
      {"8", "11"}, {"13", "17"}, {"118", "127"}, {"1000003", "1000033"}, {"4294967290", "4294967291"},
      {"4294967291", "4294967311"}, {"4294967295", "4294967311"}, {"18446744073709551557", "18446744073709551629"},
      {"18446744073709551616", "18446744073709551629"},  // 2^64 -> 2^64 + 13
  };
  for (const Case &c : cases) {
    Z n, p, want;
    set_text(n, c.n);
    set_text(want, c.p);
    __oxkz_nextprime(p.get(), n.get());
    EXPECT_EQ(__oxkz_cmp(p.get(), want.get()), 0) << c.n;
    EXPECT_TRUE(itest::sound(p.rec()));
    __oxkz_nextprime(n.get(), n.get());  // p = n
    EXPECT_EQ(__oxkz_cmp(n.get(), want.get()), 0) << c.n << " in place";
  }
}

// Every start in [lo, hi) gives the first sieve prime above it.
void expect_sieve_range(uint64_t lo, uint64_t hi, uint64_t step) {
  const auto primes = ref::primes_between(lo, hi + 400);
  size_t next = 0;
  Z n, p;
  for (uint64_t v = lo; v < hi; v += step) {
    while (primes[next] <= v) ++next;
    set_u64(n, v);
    __oxkz_nextprime(p.get(), n.get());
    ASSERT_EQ(value64(p), primes[next]) << v;
  }
}

TEST_F(NextPrime, SmallStartsMatchASieve) { expect_sieve_range(0, 200000, 1); }

TEST_F(NextPrime, StartsNearTheTopOfTheWordMatchASieve) {
  expect_sieve_range(4294967296ull - 100000, 4294967296ull + 200, 13);
}

// n < p with p prime by the oracle and every odd number in (n, p) composite.
void expect_next_prime_of(const Z &n, const Z &p) {
  ASSERT_GT(__oxkz_cmp(&p.rec(), &n.rec()), 0);
  ASSERT_TRUE(oracle_prime(&p.rec()));
  Z c;
  __oxkz_add_ui(c.get(), &n.rec(), 1);
  if (__oxkz_tstbit(c.get(), 0) == 0) __oxkz_add_ui(c.get(), c.get(), 1);
  for (; __oxkz_cmp(c.get(), &p.rec()) < 0; __oxkz_add_ui(c.get(), c.get(), 2)) {
    ASSERT_FALSE(oracle_prime(c.get())) << "skipped a prime " << itest::show(c.value());
  }
}

TEST_F(NextPrime, LargeStartsSkipNoPrime) {
  ref::Operands gen(2027);
  SCOPED_TRACE(gen.trace());
  for (xk_bitcount_t bits : {33u, 64u, 65u, 96u, 128u, 200u, 256u, 512u}) {
    for (int iter = 0; iter < 3; ++iter) {
      const size_t limbs = (bits + 31) / 32;
      itest::Signed s = itest::make_signed(gen.any(limbs), false);
      s.mag.resize(limbs);
      s.mag[limbs - 1] &= 0xFFFFFFFFu >> (32 * limbs - bits);
      s.mag[limbs - 1] |= 1u << ((bits - 1) % 32);
      Z n(s), p;
      __oxkz_nextprime(p.get(), n.get());
      expect_next_prime_of(n, p);
      // Just below the prime found: one and two less give it again.
      for (xk_ulong_t below : {1u, 2u}) {
        Z m, q;
        __oxkz_sub_ui(m.get(), p.get(), below);
        __oxkz_nextprime(q.get(), m.get());
        EXPECT_EQ(__oxkz_cmp(q.get(), p.get()), 0) << bits << " bits, " << below << " below";
      }
    }
  }
}

// Record gaps between primes, wider than the window the start's size gets
// (16 offsets per bit), so that the scan moves on to a second window.
TEST_F(NextPrime, GapsWiderThanTheScanWindow) {
  struct Gap {
    const char *prime;
    unsigned gap;
  };
  for (const Gap &g : {Gap{"1693182318746371", 1132}, Gap{"43841547845541059", 1184},
                       Gap{"6787988999657777797", 1510}, Gap{"18361375334787046697", 1550}}) {
    Z n, p, want;
    set_text(n, g.prime);
    ASSERT_GT(g.gap, 16 * __oxkz_sizeinbase(n.get(), 2));
    __oxkz_add_ui(want.get(), n.get(), g.gap);
    __oxkz_nextprime(p.get(), n.get());
    EXPECT_EQ(__oxkz_cmp(p.get(), want.get()), 0) << g.prime;
    expect_next_prime_of(n, p);
  }
}

}  // namespace
