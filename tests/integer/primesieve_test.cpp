// The incremental prime sieve: the first primes in order, every prime up to
// 10^7 across the 1024-wide blocks against a plain sieve, and the last blocks
// below 2^32, after which it returns 0.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "oxken.h"
#include "support/primes.hpp"

namespace {

// Enumerates from the block whose base is the first odd number 3 + 1024k at
// or below `from`: the record is left as if the block below had just been
// used up (a fresh record for from < 1027).
void start_sieve_at(oxk_primesieve_rec &ps, uint64_t from) {
  __oxk_init_primesieve(&ps);
  if (from < 1027) return;
  const uint64_t base = 3 + (from - 3) / 1024 * 1024;
  ps.base = static_cast<xk_ulong_t>(base - 1024);
}

void expect_enumeration(uint64_t from, uint64_t to) {
  oxk_primesieve_rec ps;
  start_sieve_at(ps, from);
  const uint64_t base = from < 1027 ? 0 : 3 + (from - 3) / 1024 * 1024;
  const auto primes = ref::primes_between(base, to);
  for (size_t i = 0; i < primes.size(); ++i) {
    ASSERT_EQ(__oxk_nextprime(&ps), primes[i]) << "prime " << i << " from " << base;
  }
}

TEST(PrimeSieve, FreshSieveStartsAtTwo) {
  oxk_primesieve_rec ps;
  __oxk_init_primesieve(&ps);
  EXPECT_EQ(ps.base, 0u);
  EXPECT_EQ(ps.root, 0u);
  EXPECT_EQ(ps.next, 512u);
  EXPECT_EQ(ps.sieve[512], 0);
  for (xk_ulong_t p : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u}) EXPECT_EQ(__oxk_nextprime(&ps), p);
}

TEST(PrimeSieve, EveryPrimeToTenMillionAcrossBlockBoundaries) { expect_enumeration(0, 10000000); }

TEST(PrimeSieve, BlocksAboveTheSquareOfEachPrime) {
  // Starting blocks where the root passes a prime: 65521² is the last below 2^32.
  for (uint64_t p : {3ull, 31ull, 1021ull, 65519ull, 65521ull}) expect_enumeration(p * p - 2048, p * p + 4096);
}

TEST(PrimeSieve, TopOfTheWordRangeThenZero) {
  expect_enumeration(4294000000ull, 4294967296ull);
  oxk_primesieve_rec ps;
  start_sieve_at(ps, 4294967000ull);
  xk_ulong_t last = 0, p;
  while ((p = __oxk_nextprime(&ps)) != 0) last = p;
  EXPECT_EQ(last, 4294967291u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(__oxk_nextprime(&ps), 0u);
}

}  // namespace
