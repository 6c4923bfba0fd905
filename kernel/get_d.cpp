// Limb vector times a power of 2 to a double, truncated toward zero: the 53
// bits from the leading one, placed by the binary exponent of that bit.
#include <cstdint>
#include <cstring>

#include "core/limb.hpp"

extern "C" double __oxkn_get_d(const xk_limb_t *up, xk_size_t n, xk_size_t sign, xk_slong_t exp) {
  if (n == 0) return 0.0;
  const uint64_t sign_bit = sign < 0 ? uint64_t{1} << 63 : 0;
  const int c = oxk::count_leading_zeros(up[n - 1]);
  // The exponent of the leading one bit, in 64-bit arithmetic: 32n + exp
  // overflows 32 bits for large n or negative exp.
  const int64_t e = static_cast<int64_t>(exp) + 32 * static_cast<int64_t>(n) - c - 1;
  uint64_t bits;
  if (e > 1023) {
    bits = sign_bit | (uint64_t{0x7FF} << 52);
  } else if (e <= -1075) {
    bits = 0;
  } else {
    // The 64 bits from the leading one down (zeros below the last limb).
    uint64_t w = static_cast<uint64_t>(up[n - 1]) << (32 + c);
    if (n >= 2) w |= static_cast<uint64_t>(up[n - 2]) << c;
    if (n >= 3 && c > 0) w |= up[n - 3] >> (32 - c);
    const uint64_t mant = w >> 11;
    if (e >= -1022)
      bits = sign_bit | (static_cast<uint64_t>(e + 1023) << 52) | (mant & ((uint64_t{1} << 52) - 1));
    else
      bits = sign_bit | (mant >> (-1022 - e));
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
