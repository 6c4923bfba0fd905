// The word vocabulary of the kernels: two adjacent limbs as one 64-bit word,
// the 128-bit products and add-with-carry steps of the wide bodies, and the
// carry and borrow propagation every unit shares.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/config.hpp"
#include "oxken.h"
#if OXK_X86_64_ASM
#include <x86intrin.h>
#endif

namespace oxk {

// Two adjacent limbs read and written as one 64-bit word (low limb first).
// memcpy keeps this free of alignment and aliasing assumptions; it compiles
// to a single load or store.
inline uint64_t load_word(const xk_limb_t *p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = (w << 32) | (w >> 32);
  return w;
}
inline void store_word(xk_limb_t *p, uint64_t w) {
  if constexpr (std::endian::native == std::endian::big) w = (w << 32) | (w >> 32);
  std::memcpy(p, &w, sizeof w);
}

#if OXK_WIDE
using u128 = unsigned __int128;

// The 128-bit type serves only for products: sums of its halves are written
// out with explicit carries, which compilers turn into add-with-carry chains
// (128-bit sums can end up spilled through memory).
// a * b as (returned high word, lo).
inline uint64_t mul_hi(uint64_t a, uint64_t b, uint64_t &lo) {
  u128 p = static_cast<u128>(a) * b;
  lo = static_cast<uint64_t>(p);
  return static_cast<uint64_t>(p >> 64);
}
// a + b + c with the carry c (0 or 1) in and out.
inline uint64_t add_carry(uint64_t a, uint64_t b, uint64_t &c) {
#if OXK_X86_64_ASM
  unsigned long long s;
  c = _addcarry_u64(static_cast<unsigned char>(c), a, b, &s);
  return s;
#else
  uint64_t s = a + b, t = s + c;
  c = (s < a) | (t < s);
  return t;
#endif
}
// a - b - c with the borrow c (0 or 1) in and out.
inline uint64_t sub_borrow(uint64_t a, uint64_t b, uint64_t &c) {
#if OXK_X86_64_ASM
  unsigned long long d;
  c = _subborrow_u64(static_cast<unsigned char>(c), a, b, &d);
  return d;
#else
  uint64_t d = a - b, t = d - c;
  c = (a < b) | (d < c);
  return t;
#endif
}
#endif

// Carry and borrow propagation with no length bound, for layouts (the Toom
// products and interpolations, the block merges) that guarantee the carry
// dies inside the destination. Adding 0 touches no limb, so p may then be the
// end of the destination.
inline void incr_u(xk_limb_t *p, xk_limb_t c) {
  if (c == 0) return;
  xk_limb_t x = p[0] + c;
  p[0] = x;
  if (x < c)
    while (++*++p == 0) {}
}
inline void decr_u(xk_limb_t *p, xk_limb_t c) {
  if (c == 0) return;
  xk_limb_t x = p[0];
  p[0] = x - c;
  if (x < c)
    while ((*++p)-- == 0) {}
}

// {p, n} += c (Sub: -= c) in place (n >= 0); returns the carry (borrow) out
// of the top limb, for n = 0 whether c is non-zero. Only the limbs that
// change are written.
template <bool Sub>
inline xk_limb_t carry_n(xk_limb_t *p, xk_size_t n, xk_limb_t c) {
  if (n == 0) return c != 0;
  const xk_limb_t x = p[0];
  p[0] = Sub ? x - c : x + c;
  if (Sub ? x >= c : p[0] >= c) return 0;
  for (xk_size_t i = 1; i < n; ++i)
    if (Sub ? p[i]-- != 0 : ++p[i] != 0) return 0;
  return 1;
}
inline xk_limb_t incr_n(xk_limb_t *p, xk_size_t n, xk_limb_t c) { return carry_n<false>(p, n, c); }
inline xk_limb_t decr_n(xk_limb_t *p, xk_size_t n, xk_limb_t c) { return carry_n<true>(p, n, c); }

}  // namespace oxk
