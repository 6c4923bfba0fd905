// Bit scans of integers as infinite two's complement: the first 1 (scan1)
// or 0 (scan0) bit at or above a start bit, or 0xFFFFFFFF when there is
// none. One pass upward from the start limb through the two's-complement
// view; a negative operand's view needs only whether a lower limb of the
// magnitude is non-zero, which is tracked as the scan goes.
#include "core/record.hpp"
#include "integer/twos.hpp"

namespace {

constexpr xk_bitcount_t NO_BIT = 0xFFFFFFFF;

// Seeks a 1 bit in the two's complement XOR flip: flip is 0 for scan1 and
// all ones for scan0.
xk_bitcount_t scan(const xkz_rec *u, xk_bitcount_t bit, xk_limb_t flip) {
  xk_size_t size = u->_xk_size, n = oxk::abs_size(size);
  bool negative = size < 0;
  // Above the magnitude every bit is 0 (u >= 0) or 1 (u < 0).
  bool found_beyond = ((negative ? oxk::LIMB_MAX : 0) ^ flip) != 0;
  xk_size_t i = static_cast<xk_size_t>(bit / 32);
  if (i >= n) return found_beyond ? bit : NO_BIT;

  const xk_limb_t *up = u->_xk_d;
  bool lower_nonzero = negative && oxk::any_nonzero(up, i);
  xk_limb_t keep = oxk::LIMB_MAX << (bit % 32);  // bits below the start never count
  for (; i < n; ++i) {
    xk_limb_t limb = up[i];
    if (negative) {
      xk_limb_t m = limb;
      limb = lower_nonzero ? ~m : 0 - m;
      lower_nonzero = lower_nonzero || m != 0;
    }
    xk_limb_t x = (limb ^ flip) & keep;
    if (x != 0) return 32 * static_cast<xk_bitcount_t>(i) + static_cast<xk_bitcount_t>(oxk::count_trailing_zeros(x));
    keep = oxk::LIMB_MAX;
  }
  return found_beyond ? 32 * static_cast<xk_bitcount_t>(n) : NO_BIT;
}

}  // namespace

extern "C" {

xk_bitcount_t __oxkz_scan0(const xkz_rec *u, xk_bitcount_t bit) { return scan(u, bit, oxk::LIMB_MAX); }
xk_bitcount_t __oxkz_scan1(const xkz_rec *u, xk_bitcount_t bit) { return scan(u, bit, 0); }

}  // extern "C"
