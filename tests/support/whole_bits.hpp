// Bit-level helpers on whole numbers (normalised ref::Limbs): length, single
// bits, shifts and truncation, one bit at a time where that is clearest.
#pragma once

#include <bit>
#include <cstdint>

#include "support/reference.hpp"

namespace ref {

inline uint64_t bit_length(const Limbs &a) {
  Limbs n = normalised(a);
  return n.empty() ? 0 : 32 * (n.size() - 1) + std::bit_width(n.back());
}

inline bool test_bit(const Limbs &a, uint64_t i) { return i / 32 < a.size() && (a[i / 32] >> (i % 32) & 1) != 0; }

inline void set_bit(Limbs &a, uint64_t i) {
  if (a.size() <= i / 32) a.resize(i / 32 + 1, 0);
  a[i / 32] |= xk_limb_t{1} << (i % 32);
}

// floor(a / 2^bits).
inline Limbs shr(const Limbs &a, uint64_t bits) {
  Limbs r;
  for (uint64_t i = bits, n = bit_length(a); i < n; ++i)
    if (test_bit(a, i)) set_bit(r, i - bits);
  return r;
}

// a mod 2^bits.
inline Limbs low_bits(Limbs a, uint64_t bits) {
  if (a.size() > (bits + 31) / 32) a.resize((bits + 31) / 32);
  if (bits % 32 != 0 && a.size() == (bits + 31) / 32) a.back() &= (xk_limb_t{1} << (bits % 32)) - 1;
  return normalised(a);
}

// 2^bits.
inline Limbs pow2(uint64_t bits) {
  Limbs r;
  set_bit(r, bits);
  return r;
}

}  // namespace ref
