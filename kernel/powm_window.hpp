// The sliding window over the exponent bits shared by powm and powlo: runs of
// zero bits cost one squaring each, and every window of up to w bits is
// trimmed to end on a one bit, so that only the odd powers b^(2i+1) are
// needed (entry i of the table).
#pragma once

#include "core/limb.hpp"

namespace oxk {

// The bits bi - 1 down to bi - nbits of e (nbits <= 10 <= bi), as a number.
inline xk_limb_t exponent_bits(const xk_limb_t *ep, xk_limb_t bi, int nbits) {
  const xk_limb_t lo = bi - static_cast<xk_limb_t>(nbits), i = lo / 32, off = lo % 32;
  xk_limb_t r = ep[i] >> off;
  if (off + static_cast<xk_limb_t>(nbits) > 32) r |= ep[i + 1] << (32 - off);
  return r & ((xk_limb_t{1} << nbits) - 1);
}

// Bit length of the exponent {ep, en}, ep[en - 1] != 0.
inline xk_limb_t exponent_bit_length(const xk_limb_t *ep, xk_size_t en) {
  return 32 * static_cast<xk_limb_t>(en) - static_cast<xk_limb_t>(count_leading_zeros(ep[en - 1]));
}

// Walks the eb bits of e (eb >= 2) with windows of up to w bits:
// first(i) sets the accumulator to entry i, square() squares it and
// multiply(i) multiplies it by entry i.
template <class First, class Square, class Multiply>
void sliding_window(const xk_limb_t *ep, xk_limb_t eb, int w, First first, Square square, Multiply multiply) {
  xk_limb_t ebi, window;
  if (eb < static_cast<xk_limb_t>(w)) {
    window = exponent_bits(ep, eb, static_cast<int>(eb));
    ebi = 0;
  } else {
    window = exponent_bits(ep, eb, w);
    ebi = eb - static_cast<xk_limb_t>(w);
  }
  int t = count_trailing_zeros(window);
  window >>= t;
  ebi += static_cast<xk_limb_t>(t);
  first(window >> 1);
  // Invariant: the accumulator is b raised to the bits of e above bit ebi.
  while (ebi != 0) {
    while ((ep[(ebi - 1) / 32] >> ((ebi - 1) % 32) & 1) == 0) {
      square();
      if (--ebi == 0) return;
    }
    int width = w;
    if (ebi < static_cast<xk_limb_t>(w)) width = static_cast<int>(ebi);
    window = exponent_bits(ep, ebi, width);
    ebi -= static_cast<xk_limb_t>(width);
    t = count_trailing_zeros(window);
    ebi += static_cast<xk_limb_t>(t);
    width -= t;
    window >>= t;
    for (int k = 0; k < width; ++k) square();
    multiply(window >> 1);
  }
}

}  // namespace oxk
