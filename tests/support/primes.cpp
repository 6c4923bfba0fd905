/*
 * Sieves [lo, hi) in one segment, after a smaller sieve has found the primes up to about sqrt(hi).
 */
#include "support/primes.hpp"

namespace ref {

std::vector<uint64_t> primes_between(uint64_t lo, uint64_t hi) {
  uint64_t root = 0;
  while ((root + 1) * (root + 1) < hi) ++root;
  std::vector<bool> small(root + 1, true);  // small[i]: i has no divisor in [2, sqrt(i)]
  std::vector<bool> composite(hi > lo ? hi - lo : 0, false);
  for (uint64_t p = 2; p <= root; ++p) {
    if (!small[p]) continue;
    for (uint64_t m = p * p; m <= root; m += p) small[m] = false;
    // Multiples below p * p have a smaller prime factor; for lo = 50, p = 7 striking starts at 56.
    uint64_t m = lo <= p * p ? p * p : (lo + p - 1) / p * p;
    for (; m < hi; m += p) composite[m - lo] = true;
  }
  std::vector<uint64_t> primes;
  for (uint64_t v = lo < 2 ? 2 : lo; v < hi; ++v) {
    if (!composite[v - lo]) primes.push_back(v);
  }
  return primes;
}

bool is_prime_word(uint64_t v) {
  if (v < 4) return v >= 2;
  if (v % 2 == 0) return false;
  // Dividing avoids the overflow that d * d could reach.
  for (uint64_t d = 3; d <= v / d; d += 2) {
    if (v % d == 0) return false;
  }
  return true;
}

}  // namespace ref
