// Small carry helpers shared by the FFT, wrapped and low-half product units.
#pragma once

#include <cstdint>  // before linear.hpp: the build configuration tests UINTPTR_MAX
#include <cstring>

#include "kernel/linear.hpp"

namespace oxk::fft {

// {p, n} += v in place (n >= 0); returns the carry out of the top limb.
inline xk_limb_t incr(xk_limb_t *p, xk_size_t n, xk_limb_t v) {
  if (n == 0) return v != 0;
  xk_limb_t s = p[0] + v;
  p[0] = s;
  if (s >= v) return 0;
  return propagate_1<false>(p + 1, p + 1, n - 1);
}

// {p, n} -= v in place (n >= 0); returns the borrow out of the top limb.
inline xk_limb_t decr(xk_limb_t *p, xk_size_t n, xk_limb_t v) {
  if (n == 0) return v != 0;
  xk_limb_t u = p[0];
  p[0] = u - v;
  if (u >= v) return 0;
  return propagate_1<true>(p + 1, p + 1, n - 1);
}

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
    if (decr(r, m, static_cast<xk_limb_t>(t))) return incr(r, m, 1);
  } else if (t < 0) {
    // r + |t| passed B^m: the excess stands for B^m = -1, one less.
    if (incr(r, m, static_cast<xk_limb_t>(-t))) {
      if (decr(r, m, 1)) {  // r was 0: the value is -1 = B^m
        zero(r, m);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace oxk::fft
