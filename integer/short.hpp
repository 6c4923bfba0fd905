// Magnitudes of at most two limbs held as one 64-bit word: the integer
// layer's small-operand paths work on these without calling a kernel.
#pragma once

#include <cstdint>

#include "core/limb.hpp"

namespace oxk {

// The value of {p, n} for n in 0..2; reads no limb at or above n.
inline uint64_t load_short(const xk_limb_t *p, xk_size_t n) {
  if (n == 2) return load_word(p);
  return n == 1 ? p[0] : 0;
}

// Limb count of a value below B^2 (0, 1 or 2).
inline xk_size_t short_size(uint64_t w) {
  return w == 0 ? 0 : (w >> 32 != 0 ? 2 : 1);
}

// Sets the signed size of w to n, negated when negative is true.
inline void set_signed_size(xkz_rec *w, xk_size_t n, bool negative) {
  w->_xk_size = negative ? -n : n;
}

}  // namespace oxk
