// Exact division by a limb: Hensel division from the low limb up with the
// binary inverse of the odd part of d, one multiplication and one high
// product per limb (per 64-bit word in the wide body), no division.
//
// The dividend is read shifted right by the trailing zeros of d. Each
// quotient limb is q = (s - c - h)·d⁻¹ modulo B, where h is the high limb of
// the previous q·d and c the borrows of those two subtractions, so that the
// quotient times d reproduces the dividend limb by limb. The result is
// floor({up,un}/2^k)·d⁻¹ mod B^un, the quotient when the division is exact.
#include "kernel/div_1.hpp"

namespace oxk::portable {

void divexact_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t d) {
  const int sh = count_trailing_zeros(d);
  d >>= sh;
  const xk_limb_t inv = binvert_limb(d);
  xk_limb_t c = 0, h = 0;
  // Invariant: limbs below i of the shifted dividend equal {qp, i}·d minus
  // (c + h)·B^i; limb i + 1 is read before quotient limb i is stored.
  for (xk_size_t i = 0; i < un; ++i) {
    xk_limb_t s = up[i] >> sh;
    if (sh != 0 && i + 1 < un) s |= up[i + 1] << (32 - sh);
    xk_limb_t b1, b2, lo;
    xk_limb_t x = sub_b(s, c, 0, b1);
    x = sub_b(x, h, 0, b2);
    c = b1 + b2;
    xk_limb_t q = x * inv;
    qp[i] = q;
    h = umul_ppmm(lo, q, d);
  }
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

void divexact_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t d) {
  const int sh = count_trailing_zeros(d);
  d >>= sh;
  const xk_limb_t inv32 = binvert_limb(d);
  const uint64_t inv = 2 * static_cast<uint64_t>(inv32) - static_cast<uint64_t>(inv32) * inv32 * d;
  // Word j of the shifted dividend: limbs 2j, 2j + 1 shifted right, with the
  // low bits of limb 2j + 2 on top (two shifts, so that sh = 0 shifts by 64).
  auto word = [up, sh](xk_size_t i, xk_limb_t above) {
    return (load_word(up + i) >> sh) | ((static_cast<uint64_t>(above) << 1) << (63 - sh));
  };
  const xk_size_t nw = un / 2;
  uint64_t c = 0, h = 0;
  for (xk_size_t j = 0; j < nw; ++j) {
    xk_size_t i = 2 * j;
    uint64_t s = word(i, i + 2 < un ? up[i + 2] : 0);
    uint64_t x = s - c;
    uint64_t b1 = s < c;
    uint64_t b2 = x < h;
    x -= h;
    c = b1 + b2;
    uint64_t q = x * inv;
    store_word(qp + i, q);
    h = static_cast<uint64_t>((static_cast<u128>(q) * d) >> 64);
  }
  if (un & 1) qp[un - 1] = ((up[un - 1] >> sh) - static_cast<xk_limb_t>(c) - static_cast<xk_limb_t>(h)) * inv32;
}

}  // namespace oxk::wide
#endif

extern "C" {

void __oxkn_divexact_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t d) {
  oxk::active::divexact_1(qp, up, un, d);
}

}  // extern "C"
