// Shared pieces of the float conversions: the digit estimates of a precision,
// the truncated power of a base, and the test that decides whether digits
// (or limbs) computed with a bounded error are the exact ones.
//
// A conversion between a float and base-b digits scales by b^k. Powers of b
// are only kept to m limbs (the rest would cost time and change nothing but
// the last places), so a scaled result Y is off from the exact X by at most
// some E units of its last place. The leading places of Y are those of X
// when the guard places below them, read as a number G of g places, satisfy
// E <= G <= radix^g - 1 - E: no error of E or less moves X across a multiple
// of radix^g. Otherwise the conversion runs again with twice the limbs; an
// exact power and an exact product give E = 0, so the retries end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oxken.h"

namespace oxk {

// The most base-b digits a float of p limbs carries: trunc(32·(p - 1)·
// log_b 2), in double precision.
size_t float_max_digits(int prec, int base);

// A truncated power P·B^d of a base b: P·B^d <= b^k, and P·B^d = b^k when
// exact is set.
struct TruncatedPower {
  xk_size_t n;  // limbs of P, at most the limit m; P's top limb is non-zero
  int64_t d;    // the limb offset
  bool exact;
};

// Left-to-right binary powering of b's odd part o that keeps the top m
// limbs after every square and every multiply by o, then the shift by b's
// power of 2: b^k into rp (P left there). rp and tp hold 2m + 2 limbs each.
// A power of 2 is exact in one limb. Each cut loses less than B^(1-m) of
// the value and a square doubles the relative error gathered so far; at most
// two cuts a bit of k and one after the shift give
// P·B^d >= b^k·(1 - 2^(bits(k) + 1)·B^(1-m)).
TruncatedPower pow_1_highpart(xk_limb_t *rp, xk_limb_t b, uint64_t k, xk_size_t m, xk_limb_t *tp);

// {rp, un + vn} = {up, un}·{vp, vn}, the longer operand first for the
// product; returns the normalised size.
xk_size_t scaling_product(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);

// floor({np, nn}·B^c / {dp, dn}) into qp (room for nn + c - dn + 1 limbs,
// nn + c >= dn); returns the normalised size. A negative c cuts N's low
// limbs first, which keeps the quotient the floor of the exact one.
xk_size_t scaling_quotient(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, int64_t c, const xk_limb_t *dp,
                           xk_size_t dn);

// An upper bound, in units of the last limb of a result of yn limbs, of the
// error of a product or quotient of an operand cut to m_limbs limbs
// (m_cut set) and a truncated power of limit m with k's bit count kbits:
// 1 + 2·B^yn·(B^(1-m_limbs) + 2·2^(kbits + 1)·B^(1-m)), 0 when nothing was
// cut.
// Saturates at 2^31 (a bound that large always fails the guard test).
uint64_t conversion_error(xk_size_t yn, bool m_cut, xk_size_t m_limbs, const TruncatedPower &power, uint64_t k,
                          xk_size_t m);

// The guard test above on g places at `at(0) .. at(g - 1)`, most significant
// first, in the given radix (at most 2^32).
template <class At>
bool guard_places_decide(At at, size_t g, uint64_t radix, uint64_t e) {
  if (e == 0) return true;
  // The guard number and its complement, each followed until it reaches e;
  // e <= 2^31 keeps value·radix + place within 64 bits.
  uint64_t low = 0, high = 0;
  bool low_enough = false, high_enough = false;
  for (size_t i = 0; i < g && !(low_enough && high_enough); ++i) {
    const uint64_t place = at(i);
    if (!low_enough) low_enough = (low = low * radix + place) >= e;
    if (!high_enough) high_enough = (high = high * radix + (radix - 1 - place)) >= e;
  }
  return low_enough && high_enough;
}

}  // namespace oxk
