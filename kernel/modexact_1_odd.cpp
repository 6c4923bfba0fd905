// Remainder test for an odd limb without a quotient: Hensel reduction from
// the low limb up, one multiplication by the binary inverse and one high
// product per limb (per 64-bit word in the wide body), no division.
//
// Each step subtracts the running borrow c and the high limb h of the
// previous q·d from the dividend limb s, and takes q = (s - c - h)·d⁻¹, so that
// q·d matches the difference in its low limb: after n limbs
//   {up,n} - c_in = Q·d - (c + h)·B^n  with 0 <= Q < B^n,
// and the returned c + h is the one r in [0, d] with {up,n} - c_in + r·B^n ≡ 0
// (mod d); it is d only when c_in > {up,n} and d divides the difference.
#include "kernel/div_1.hpp"

namespace oxk::portable {

xk_limb_t modexact_1c_odd(const xk_limb_t *up, xk_size_t un, xk_limb_t d, xk_limb_t c) {
  const xk_limb_t inv = binvert_limb(d);
  xk_limb_t h = 0;
  for (xk_size_t i = 0; i < un; ++i) {
    xk_limb_t b1, b2, lo;
    xk_limb_t x = sub_b(up[i], c, 0, b1);
    x = sub_b(x, h, 0, b2);
    c = b1 + b2;
    h = umul_ppmm(lo, x * inv, d);
  }
  return c + h;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t modexact_1c_odd(const xk_limb_t *up, xk_size_t un, xk_limb_t d, xk_limb_t c) {
  const xk_limb_t inv32 = binvert_limb(d);
  const uint64_t inv = 2 * static_cast<uint64_t>(inv32) - static_cast<uint64_t>(inv32) * inv32 * d;
  uint64_t cy = c, h = 0;
  xk_size_t i = 0;
  for (; i + 2 <= un; i += 2) {
    uint64_t s = load_word(up + i);
    uint64_t x = s - cy;
    uint64_t b1 = s < cy;
    uint64_t b2 = x < h;
    x -= h;
    cy = b1 + b2;
    h = static_cast<uint64_t>((static_cast<u128>(x * inv) * d) >> 64);
  }
  // h < d and cy <= 1 (or the incoming c) fit a limb for the odd top limb.
  xk_limb_t c32 = static_cast<xk_limb_t>(cy), h32 = static_cast<xk_limb_t>(h);
  if (i < un) {
    xk_limb_t b1, b2, lo;
    xk_limb_t x = sub_b(up[i], c32, 0, b1);
    x = sub_b(x, h32, 0, b2);
    c32 = b1 + b2;
    h32 = umul_ppmm(lo, x * inv32, d);
  }
  return c32 + h32;
}

}  // namespace oxk::wide
#endif

extern "C" {

xk_limb_t __oxkn_modexact_1c_odd(const xk_limb_t *up, xk_size_t un, xk_limb_t d, xk_limb_t c) {
  return oxk::active::modexact_1c_odd(up, un, d, c);
}

xk_limb_t __oxkn_modexact_1_odd(const xk_limb_t *up, xk_size_t un, xk_limb_t d) {
  return oxk::active::modexact_1c_odd(up, un, d, 0);
}

}  // extern "C"
