// Integer record helpers: the record size limit and the growth convention.
#pragma once

#include <cstdint>

#include "oxken.h"

namespace oxk {

// A record holds at most 2^27 - 1 limbs, so that its bit counts fit 32 bits.
constexpr uint64_t RECORD_MAX_LIMBS = 134217727;

// Prints "oxk: overflow in xkz type" and aborts.
[[noreturn]] void record_overflow();

inline void check_record_limbs(uint64_t limbs) {
  if (limbs > RECORD_MAX_LIMBS) record_overflow();
}

// Limbs needed for a record of the given bit capacity (1 for 0 bits).
inline uint64_t limbs_for_bits(xk_bitcount_t bits) {
  return bits == 0 ? 1 : (static_cast<uint64_t>(bits) - 1) / 32 + 1;
}

// Makes room for n limbs and returns the (possibly moved) limb pointer; the
// caller re-reads the limb pointers of every operand that may be z.
inline xk_limb_t *grow(xkz_rec *z, xk_size_t n) {
  if (z->_xk_alloc < n) __oxkz_realloc(z, n);
  return z->_xk_d;
}

inline xk_size_t abs_size(xk_size_t s) { return s < 0 ? -s : s; }

}  // namespace oxk
