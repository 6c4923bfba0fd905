// 64-bit machine words in and out of integers: the _ui/_si functions take
// 32-bit words on every host, these take int64_t and uint64_t through the
// two low limbs.
#include <cstdint>

#include "core/record.hpp"

using oxk::abs_size;

namespace {

// w = (-1)^negative · m, through at most two limbs.
void set_magnitude(xkz_rec *w, uint64_t m, bool negative) {
  const xk_size_t n = m == 0 ? 0 : m >> 32 == 0 ? 1 : 2;
  if (n != 0) {
    xk_limb_t *wp = oxk::grow(w, n);
    wp[0] = static_cast<xk_limb_t>(m);
    if (n == 2) wp[1] = static_cast<xk_limb_t>(m >> 32);
  }
  w->_xk_size = negative ? -n : n;
}

// The low 64 bits of |u|.
uint64_t low_magnitude(const xkz_rec *u) {
  const xk_size_t n = abs_size(u->_xk_size);
  if (n == 0) return 0;
  const uint64_t lo = u->_xk_d[0];
  return n == 1 ? lo : lo | static_cast<uint64_t>(u->_xk_d[1]) << 32;
}

}  // namespace

extern "C" {

void __oxkz_set_u64(xkz_rec *w, uint64_t v) { set_magnitude(w, v, false); }

void __oxkz_set_s64(xkz_rec *w, int64_t v) {
  // The magnitude is taken as unsigned, so INT64_MIN gives 2^63 without overflow.
  const uint64_t m = static_cast<uint64_t>(v);
  set_magnitude(w, v < 0 ? 0 - m : m, v < 0);
}

void __oxkz_init_set_u64(xkz_rec *w, uint64_t v) {
  __oxkz_init(w);
  __oxkz_set_u64(w, v);
}

void __oxkz_init_set_s64(xkz_rec *w, int64_t v) {
  __oxkz_init(w);
  __oxkz_set_s64(w, v);
}

uint64_t __oxkz_get_u64(const xkz_rec *u) { return low_magnitude(u); }

int64_t __oxkz_get_s64(const xkz_rec *u) {
  // As __oxkz_get_si: values outside the range keep their low 63 bits and the
  // sign of u, and a magnitude of 2^63 gives INT64_MIN exactly.
  const uint64_t low = low_magnitude(u);
  if (u->_xk_size >= 0) return static_cast<int64_t>(low & INT64_MAX);
  return -1 - static_cast<int64_t>((low - 1) & INT64_MAX);
}

int __oxkz_fits_u64_p(const xkz_rec *u) { return u->_xk_size >= 0 && u->_xk_size <= 2; }

int __oxkz_fits_s64_p(const xkz_rec *u) {
  const xk_size_t size = u->_xk_size;
  if (abs_size(size) > 2) return 0;
  const uint64_t m = low_magnitude(u);
  return size >= 0 ? m <= static_cast<uint64_t>(INT64_MAX) : m <= static_cast<uint64_t>(INT64_MAX) + 1;
}

}  // extern "C"
