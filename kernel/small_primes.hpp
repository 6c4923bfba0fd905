// The first odd primes in increasing order, made at compile time by a sieve
// of Eratosthenes over the odd numbers below Bound (the Count-th odd prime
// must lie below it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace oxk {

template <typename T, std::size_t Count, uint32_t Bound>
constexpr std::array<T, Count> first_odd_primes() {
  std::array<bool, Bound / 2> composite{};  // entry i stands for 2i + 1
  std::array<T, Count> primes{};
  std::size_t found = 0;
  for (uint32_t i = 1; i < Bound / 2 && found < Count; ++i) {
    if (composite[i]) continue;
    const uint32_t p = 2 * i + 1;
    primes[found++] = static_cast<T>(p);
    for (uint64_t m = uint64_t{p} * p / 2; m < Bound / 2; m += p) composite[m] = true;
  }
  return found == Count ? primes : throw "the bound holds fewer primes";
}

}  // namespace oxk
