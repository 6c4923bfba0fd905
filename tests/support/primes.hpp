// Reference primes: a plain sieve of Eratosthenes over a range of words, and
// primality of a word by trial division. Slow and obviously right.
#pragma once

#include <cstdint>
#include <vector>

namespace ref {

// The primes p with lo <= p < hi (hi <= 2^32 + 2^16), in increasing order:
// every multiple of every prime up to sqrt(hi) is struck out of the range.
std::vector<uint64_t> primes_between(uint64_t lo, uint64_t hi);

// Exact primality by trial division by 2 and the odd numbers up to sqrt(v).
bool is_prime_word(uint64_t v);

}  // namespace ref
