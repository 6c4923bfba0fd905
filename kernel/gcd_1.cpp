// GCD of a limb vector and one limb: one reduction of the vector modulo the
// odd part of the limb, then the binary algorithm on two odd limbs.
//
// The binary loop keeps u and v odd and works on (x - 1)/2, the values with
// their low bit dropped: both then stay below 2^31, so the sign of u - v is
// the top bit of the limb difference, and |u - v|/2 stripped of its zeros is
// again such a halved odd value.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"

namespace {

using oxk::count_trailing_zeros;

// gcd of the odd numbers 2u + 1 and 2v + 1, given u and v.
xk_limb_t binary_gcd_halved(xk_limb_t u, xk_limb_t v) {
  while (u != v) {
    xk_limb_t d = u - v;
    const int c = count_trailing_zeros(d);
    if (static_cast<int32_t>(d) < 0) {  // v stays the smaller of the two
      v = u;
      d = 0 - d;
    }
    u = d >> (c + 1);
  }
  return (v << 1) | 1;
}

}  // namespace

extern "C" xk_limb_t __oxkn_gcd_1(const xk_limb_t *up, xk_size_t size, xk_limb_t v) {
  int zeros = count_trailing_zeros(v);
  v >>= zeros;
  xk_limb_t u;
  if (size >= 2) {
    // The vector's twos count only through its lowest limb; a zero low limb
    // has at least as many as v.
    if (up[0] != 0) zeros = std::min(zeros, count_trailing_zeros(up[0]));
    // Both reductions are zero exactly when v divides U and keep the GCD with
    // the odd v.
    u = size < oxk::MOD_1_ODD_CUTOFF ? __oxkn_modexact_1_odd(up, size, v) : __oxkn_mod_1(up, size, v);
  } else {
    u = up[0];
    const int uzeros = count_trailing_zeros(u);
    u >>= uzeros;
    zeros = std::min(zeros, uzeros);
    if (u < v) std::swap(u, v);
    // Both are odd. A quotient below 2^16 costs fewer binary steps than one
    // division.
    if ((u >> 16) <= v) return binary_gcd_halved(u >> 1, v >> 1) << zeros;
    u %= v;
  }
  if (u == 0) return v << zeros;
  // u may be 2^31: strip its zeros before dropping the low bit.
  return binary_gcd_halved((u >> count_trailing_zeros(u)) >> 1, v >> 1) << zeros;
}
