// Next prime: a sieve over a window of candidates p, p + 2, p + 4, ... by the
// odd primes below 2^16 (2^20 for the largest starts), from the residues of
// the window's start p, which stays fixed while the window is scanned; the
// survivors go to Miller-Rabin in increasing order, and the next window
// starts past the scanned one.
//
// The cost is one exponentiation per survivor, and the survivors of a sieve
// to the bound z are a fraction 2e^-γ/ln z ≈ 1.12/ln z of the odd
// candidates (Mertens), so a deeper sieve pays while its residues (one
// division of p per pair of primes) cost less than the exponentiations it
// saves: the depth grows with the size. A start below 2^32 is sieved by every
// prime up to the square root of the window's top, which leaves exactly the
// primes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "kernel/small_primes.hpp"

namespace {

constexpr int SIEVE_PRIMES = 6541;  // the odd primes below 2^16
constexpr auto sieve_primes = oxk::first_odd_primes<uint16_t, SIEVE_PRIMES, 65536>();
static_assert(sieve_primes[SIEVE_PRIMES - 1] == 65521);

constexpr uint32_t DEEP_BOUND = 1u << 20;  // the deepest sieve for the largest starts

constexpr xk_ulong_t NEXTPRIME_INCR_LIMIT = 0x10000;  // a window spans offsets below this at most
constexpr int NEXTPRIME_REPS = 10;                    // Miller-Rabin rounds for a survivor

// Half the window's width (the number of candidates) for a start of `bits`
// bits: some twenty times the mean gap between primes there, ln 2^bits.
xk_ulong_t window_candidates(xk_bitcount_t bits) { return std::min<xk_ulong_t>(NEXTPRIME_INCR_LIMIT, 16 * bits) / 2; }

// The sieve depth for a start of `bits` bits beyond the word range: the
// number of primes below 2^16, and the bound on the deeper ones (bits³/2^13,
// at most 2^20; they start to pay at about 1024 bits), so that the residues of
// the start cost less than the exponentiations they save.
int sieve_depth(xk_bitcount_t bits) { return static_cast<int>(std::min<xk_bitcount_t>(SIEVE_PRIMES, 6 * bits)); }
uint32_t deep_bound(xk_bitcount_t bits) {
  const uint64_t b = std::min<xk_bitcount_t>(bits, 4096);  // 4096³/2^13 is past the cap already
  return static_cast<uint32_t>(std::min<uint64_t>(DEEP_BOUND, b * b * b >> 13));
}

// The number of sieve primes q with q² <= top (top < 65537²).
int primes_to_root(uint64_t top) {
  const auto end = std::upper_bound(sieve_primes.begin(), sieve_primes.end(), top, [](uint64_t t, uint16_t q) {
    return t < uint64_t{q} * q;
  });
  return static_cast<int>(end - sieve_primes.begin());
}

// residues[i] = {np, nn} mod the i-th sieve prime, one division per run of
// primes whose product fits a limb.
void fill_residues(uint16_t *residues, const xk_limb_t *np, xk_size_t nn, int count) {
  for (int i = 0; i < count;) {
    xk_limb_t product = sieve_primes[i];
    int j = i + 1;
    while (j < count && product <= oxk::LIMB_MAX / sieve_primes[j]) product *= sieve_primes[j++];
    const xk_limb_t r = __oxkn_mod_1(np, nn, product);
    for (; i < j; ++i) residues[i] = static_cast<uint16_t>(r % sieve_primes[i]);
  }
}

// The first j with start + 2j ≡ 0 (mod q) for r = start mod q: j ≡ -r/2,
// which is (q - r)/2 for an odd r and q - r/2 for an even one.
xk_ulong_t first_multiple(xk_ulong_t q, xk_ulong_t r) { return r == 0 ? 0 : (r & 1) ? (q - r) / 2 : q - r / 2; }

// Marks composite[j] for the candidates start + 2j (j < half) that a sieve
// prime divides; for a start below 2^32 (word_start, of value small_start)
// a sieve prime among the candidates stays unmarked.
void sieve_window(unsigned char *composite, xk_ulong_t half, const uint16_t *residues, int count,
                  bool word_start, uint64_t small_start) {
  std::memset(composite, 0, half);
  for (int i = 0; i < count; ++i) {
    const xk_ulong_t q = sieve_primes[i];
    xk_ulong_t j = first_multiple(q, residues[i]);
    if (word_start && small_start + 2 * j == q) j += q;
    for (; j < half; j += q) composite[j] = 1;
  }
}

// Marks the candidates that a prime from 2^16 up to `bound` divides: one
// residue each, and at most one candidate, since the window is narrower. The
// primes come from segments of odd numbers struck out by the table primes,
// in the block `segment` of `half` bytes (the window's size).
void sieve_window_deep(unsigned char *composite, xk_ulong_t half, const xk_limb_t *np, xk_size_t nn,
                       uint32_t bound, unsigned char *segment) {
  for (uint32_t lo = 65537; lo < bound; lo += 2 * half) {
    // segment[i] stands for lo + 2i.
    const uint32_t hi = std::min<uint32_t>(bound, lo + 2 * half);
    const xk_ulong_t len = (hi - lo + 1) / 2;
    std::memset(segment, 0, len);
    for (int i = 0; uint32_t{sieve_primes[i]} * sieve_primes[i] < hi; ++i) {
      const uint32_t p = sieve_primes[i];
      uint32_t m = (lo + p - 1) / p * p;
      if (m % 2 == 0) m += p;
      for (; m < hi; m += 2 * p) segment[(m - lo) / 2] = 1;
    }
    for (xk_ulong_t i = 0; i < len; ++i) {
      if (segment[i] != 0) continue;
      const xk_ulong_t q = lo + 2 * i;
      const xk_ulong_t j = first_multiple(q, __oxkn_mod_1(np, nn, q));
      if (j < half) composite[j] = 1;
    }
  }
}

}  // namespace

extern "C" {

void __oxkz_nextprime(xkz_rec *p, const xkz_rec *n) {
  if (__oxkz_cmp_ui(n, 2) < 0) return __oxkz_set_ui(p, 2);
  xkz_rec start;
  __oxkz_init(&start);
  __oxkz_add_ui(&start, n, 1);
  if ((start._xk_d[0] & 1) == 0) __oxkz_add_ui(&start, &start, 1);

  oxk::TmpMarker marker;
  const xk_ulong_t most = NEXTPRIME_INCR_LIMIT / 2;
  auto *composite = static_cast<unsigned char *>(OXK_TMP_ALLOC(marker, most));
  auto *segment = static_cast<unsigned char *>(OXK_TMP_ALLOC(marker, most));
  auto *residues = static_cast<uint16_t *>(OXK_TMP_ALLOC(marker, SIEVE_PRIMES * sizeof(uint16_t)));
  for (;;) {
    const xk_size_t sn = start._xk_size;
    const xk_bitcount_t bits = 32 * static_cast<xk_bitcount_t>(sn) - oxk::count_leading_zeros(start._xk_d[sn - 1]);
    const xk_ulong_t half = window_candidates(bits);
    const bool word_start = sn == 1;
    const uint64_t small_start = start._xk_d[0];
    const int count = word_start ? primes_to_root(small_start + 2 * (half - 1)) : sieve_depth(bits);
    fill_residues(residues, start._xk_d, sn, count);
    sieve_window(composite, half, residues, count, word_start, small_start);
    if (!word_start) sieve_window_deep(composite, half, start._xk_d, sn, deep_bound(bits), segment);
    for (xk_ulong_t j = 0; j < half; ++j) {
      if (composite[j] != 0) continue;
      __oxkz_add_ui(p, &start, 2 * j);
      if (word_start || __oxkz_millerrabin(p, NEXTPRIME_REPS)) return __oxkz_clear(&start);
    }
    __oxkz_add_ui(&start, &start, 2 * half);
  }
}

}  // extern "C"
