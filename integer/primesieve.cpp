// Incremental sieve of Eratosthenes over the primes below 2^32: blocks of 1024
// consecutive numbers, of which the 512 odd ones get a byte each, marked by 3,
// 5, 7 and the numbers prime to 210 up to the square root of the block's top.
// Positions are formed in 64 bits, so that the blocks at the top of the 32-bit
// range neither wrap nor mark the wrong bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "oxken.h"

namespace {

constexpr int BLOCK_BYTES = 512;  // the block covers base ... base + 1022
constexpr uint64_t WORD_TOP = 0xFFFFFFFFu;
// The base of the block that holds 2^32 - 1: the last one.
constexpr xk_ulong_t LAST_BASE = 3 + 2 * BLOCK_BYTES * ((WORD_TOP - 3) / (2 * BLOCK_BYTES));

// The gaps between consecutive integers prime to 210, starting at 11.
constexpr unsigned char addtab[48] = {2, 4, 2, 4, 6, 2, 6, 4, 2, 4, 6, 6, 2, 6, 4, 2, 6, 4, 6, 8, 4, 2, 4, 2,
                                      4, 8, 6, 4, 6, 2, 4, 6, 2, 6, 6, 4, 2, 4, 6, 2, 6, 4, 2, 4, 2, 10, 2, 10};

constexpr bool wheel_closes() {
  unsigned sum = 0, x = 11;
  for (unsigned char gap : addtab) {
    if ((x % 2) * (x % 3) * (x % 5) * (x % 7) == 0) return false;
    sum += gap;
    x += gap;
  }
  return sum == 210;
}
static_assert(wheel_closes());

// Sieves the block at ps->base and restarts the scan at its first byte.
void fill_block(oxk_primesieve_rec *ps) {
  unsigned char *sieve = ps->sieve;
  const uint64_t base = ps->base;
  const uint64_t top = std::min(base + 2 * BLOCK_BYTES - 2, WORD_TOP);
  const int last = static_cast<int>((top - base) / 2);  // bytes past it stand for numbers above 2^32 - 1
  std::memset(sieve, 0, last + 1);
  std::memset(sieve + last + 1, 1, BLOCK_BYTES - 1 - last);
  uint64_t root = ps->root;
  while ((root + 1) * (root + 1) <= top) ++root;
  ps->root = static_cast<xk_ulong_t>(root);

  int k = 0;
  for (uint64_t p = 3; p <= root; p += p < 7 ? 2 : p == 7 ? 4 : addtab[k++ % 48]) {
    // base + 2i ≡ 0 (mod p) for i ≡ -(base + p)/2 (mod p); p itself stays.
    uint64_t i = (base + p) / 2 % p;
    i = i == 0 ? 0 : p - i;
    if (base + 2 * i <= p) i += p;
    for (; i < BLOCK_BYTES; i += p) sieve[i] = 1;
  }
  ps->next = 0;
}

}  // namespace

extern "C" {

void __oxk_init_primesieve(oxk_primesieve_rec *ps) {
  ps->base = 0;
  ps->root = 0;
  ps->next = BLOCK_BYTES;
  ps->sieve[BLOCK_BYTES] = 0;
}

xk_ulong_t __oxk_nextprime(oxk_primesieve_rec *ps) {
  for (;;) {
    xk_ulong_t j = ps->next;
    while (ps->sieve[j] != 0) ++j;  // the zero sentinel stops the scan at 512
    if (j < BLOCK_BYTES) {
      ps->next = j + 1;
      return ps->base + 2 * j;
    }
    if (ps->base < 3) {  // a fresh sieve: 2, then the block from 3
      ps->base = 3;
      fill_block(ps);
      return 2;
    }
    if (ps->base >= LAST_BASE) return 0;  // past 4294967291, the last prime below 2^32
    ps->base += 2 * BLOCK_BYTES;
    fill_block(ps);
  }
}

}  // extern "C"
