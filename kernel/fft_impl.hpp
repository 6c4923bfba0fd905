// Helpers shared by the FFT and wrapped product units: zeroing, and the
// reduction of a signed carry modulo B^m + 1.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/word.hpp"
#include "oxken.h"

namespace oxk::fft {

inline void zero(xk_limb_t *p, xk_size_t n) {
  if (n > 0) std::memset(p, 0, static_cast<size_t>(n) * sizeof *p);
}

// Folds a signed multiple of B^m into {r, m}: the value r + t B^m is reduced
// modulo B^m + 1 (where B^m = -1), so it equals r - t. The canonical residue,
// 0 ... B^m, is left in {r, m} and the returned top limb (0, or 1 for B^m
// itself, whose low limbs are then all zero). Requires |t| < B.
inline xk_limb_t settle_modF(xk_limb_t *r, xk_size_t m, int64_t t) {
  if (t > 0) {
    // r - t wrapped below 0: add the modulus, B^m + 1, i.e. one more.
    if (decr_n(r, m, static_cast<xk_limb_t>(t))) return incr_n(r, m, 1);
  } else if (t < 0) {
    // r + |t| passed B^m: the excess stands for B^m = -1, one less.
    if (incr_n(r, m, static_cast<xk_limb_t>(-t))) {
      if (decr_n(r, m, 1)) {  // r was 0: the value is -1 = B^m
        zero(r, m);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace oxk::fft
