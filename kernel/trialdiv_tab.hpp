// The trial-division tables: the odd primes from 3 to 7951 with the two
// constants of a multiplicative divisibility test, and the runs of
// consecutive primes whose products the residue kernel mod_1s_4p reduces by.
//
// Divisibility without division: for an odd p with inverse i = p⁻¹ mod 2^32,
// the map r -> r·i mod 2^32 sends the multiples 0, p, 2p, ... of p below 2^32
// to 0, 1, 2, ..., floor((2^32 - 1)/p) and every other limb above that, so p
// divides r exactly when r·i mod 2^32 <= limit = floor((2^32 - 1)/p).
//
// The rows are formed greedily from 3 upward: a run takes the next prime while
// its product d stays below 2^31 and the residues of B^1 ... B^5 modulo d sum
// to less than 2^32, the bound under which mod_1s_4p's 64-bit accumulator
// cannot overflow even for a 31-bit d.
#pragma once

#include <array>
#include <cstdint>

#include "kernel/small_primes.hpp"
#include "oxken.h"

namespace oxk {

inline constexpr int TRIALDIV_PRIMES = 1004;  // the odd primes 3 ... 7951
inline constexpr int TRIALDIV_ROWS = 463;

struct TrialdivPrime {
  xk_limb_t inverse;  // p⁻¹ mod 2^32
  xk_limb_t limit;    // floor((2^32 - 1)/p)
};

struct TrialdivRow {
  xk_limb_t product;     // d, the product of the run's primes
  xk_limb_t cps[7];      // mod_1s_4p's constants for d: reciprocal of d·2^s, s, B^k mod d for k = 1 ... 5
  xk_limb_t first_count; // index of the run's first prime (low 24 bits), primes in the run (high 8 bits)
};

inline constexpr int row_first(const TrialdivRow &row) { return static_cast<int>(row.first_count & 0xFFFFFF); }
inline constexpr int row_count(const TrialdivRow &row) { return static_cast<int>(row.first_count >> 24); }

inline constexpr std::array<xk_limb_t, TRIALDIV_PRIMES> trialdiv_primes =
    first_odd_primes<xk_limb_t, TRIALDIV_PRIMES, 7952>();
static_assert(trialdiv_primes[TRIALDIV_PRIMES - 1] == 7951);

// The residues of B^1 ... B^5 modulo d.
constexpr std::array<xk_limb_t, 5> limb_power_residues(xk_limb_t d) {
  std::array<xk_limb_t, 5> b{};
  uint64_t r = 1;
  for (auto &bk : b) bk = static_cast<xk_limb_t>(r = (r << 32) % d);
  return b;
}

constexpr bool residues_fit(xk_limb_t d) {
  uint64_t sum = 0;
  for (xk_limb_t bk : limb_power_residues(d)) sum += bk;
  return sum < (uint64_t{1} << 32);
}

constexpr TrialdivRow make_row(xk_limb_t d, int first, int count) {
  TrialdivRow row{};
  row.product = d;
  int s = 0;
  while ((d << s) < 0x80000000u) ++s;
  const xk_limb_t dn = d << s;
  // The reciprocal floor((B² - 1)/dn) - B = floor(((B - 1 - dn)·B + B - 1)/dn).
  row.cps[0] = static_cast<xk_limb_t>(((uint64_t{~dn} << 32) | 0xFFFFFFFFu) / dn);
  row.cps[1] = static_cast<xk_limb_t>(s);
  const auto b = limb_power_residues(d);
  for (int k = 0; k < 5; ++k) row.cps[2 + k] = b[k];
  row.first_count = static_cast<xk_limb_t>(first) | static_cast<xk_limb_t>(count) << 24;
  return row;
}

constexpr std::array<TrialdivRow, TRIALDIV_ROWS> make_trialdiv_rows() {
  std::array<TrialdivRow, TRIALDIV_ROWS> rows{};
  int i = 0, r = 0;
  while (i < TRIALDIV_PRIMES) {
    const int first = i;
    uint64_t d = trialdiv_primes[i++];
    while (i < TRIALDIV_PRIMES) {
      const uint64_t next = d * trialdiv_primes[i];
      if (next >= 0x80000000u || !residues_fit(static_cast<xk_limb_t>(next))) break;
      d = next;
      ++i;
    }
    rows[r++] = make_row(static_cast<xk_limb_t>(d), first, i - first);  // a 464th row fails to compile
  }
  return rows;
}

constexpr std::array<TrialdivPrime, TRIALDIV_PRIMES> make_trialdiv_primes() {
  std::array<TrialdivPrime, TRIALDIV_PRIMES> tab{};
  for (int i = 0; i < TRIALDIV_PRIMES; ++i) {
    const xk_limb_t p = trialdiv_primes[i];
    xk_limb_t x = p;  // correct to 3 bits; each Newton step doubles that
    for (int k = 0; k < 4; ++k) x *= 2 - p * x;
    tab[i] = {x, 0xFFFFFFFFu / p};
  }
  return tab;
}

extern const std::array<TrialdivPrime, TRIALDIV_PRIMES> oxk_primes_dtab;
extern const std::array<TrialdivRow, TRIALDIV_ROWS> oxk_primes_ptab;

}  // namespace oxk
