// A finite non-negative double as a three-limb fraction 0.r[2]r[1]r[0] times
// B^e (r[2] non-zero): the 64-bit mantissa with its top bit set, aligned to
// a limb boundary of the exponent.
#include <cstdint>
#include <cstring>

#include "oxken.h"

extern "C" int __oxk_extract_double(xk_limb_t *rp, double d) {
  if (d == 0) {
    rp[0] = rp[1] = rp[2] = 0;
    return 0;
  }
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  uint64_t m;
  if (biased == 0) {
    // Subnormal: no hidden one; normalise from exponent 1.
    biased = 1;
    m = frac << 11;
    while ((m >> 63) == 0) {
      m <<= 1;
      --biased;
    }
  } else {
    m = (frac | (uint64_t{1} << 52)) << 11;
  }
  // d = m · 2^(x - 64); the offset keeps the division and remainder of
  // negative exponents on the floor side.
  const int x = biased - 1022;
  const int q = (x + 2048) / 32;
  const int r = (x + 2048) % 32;
  const auto hi = static_cast<xk_limb_t>(m >> 32);
  const auto lo = static_cast<xk_limb_t>(m);
  if (r != 0) {
    rp[2] = hi >> (32 - r);
    rp[1] = (hi << r) | (lo >> (32 - r));
    rp[0] = lo << r;
    return q - 63;
  }
  rp[2] = hi;
  rp[1] = lo;
  rp[0] = 0;
  return q - 64;
}
