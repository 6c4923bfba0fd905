// Steps shared by the Toom interpolation routines: shift-and-subtract and
// the exact divisions by small constants (3, 15 and 255 through the (B-1)/d
// multiplier, any other constant through exact division by a limb).
#pragma once

#include "core/word.hpp"
#include "oxken.h"

namespace oxk::toom {

// {dp, n} -= {up, n} << s (1 <= s <= 31) through the n-limb buffer ws.
// Returns the bits shifted out of the top plus the borrow, so that the caller
// completes dp - up*2^s by subtracting the result at dp + n.
inline xk_limb_t sublsh_n(xk_limb_t *dp, const xk_limb_t *up, xk_size_t n, unsigned s, xk_limb_t *ws) {
  xk_limb_t h = __oxkn_lshift(ws, up, n, s);
  return h + __oxkn_sub_n(dp, dp, ws, n);
}

// In-place exact divisions modulo B^n (the 2-adic quotient): the true quotient
// when d divides the value; for odd d also the quotient of a negative value
// held modulo B^n, again modulo B^n.
inline void divexact_by3(xk_limb_t *p, xk_size_t n) { __oxkn_bdiv_dbm1c(p, p, n, 0x55555555u, 0); }
inline void divexact_by15(xk_limb_t *p, xk_size_t n) { __oxkn_bdiv_dbm1c(p, p, n, 0x11111111u, 0); }
inline void divexact_by255(xk_limb_t *p, xk_size_t n) { __oxkn_bdiv_dbm1c(p, p, n, 0x01010101u, 0); }
inline void divexact(xk_limb_t *p, xk_size_t n, xk_limb_t d) { __oxkn_divexact_1(p, p, n, d); }

// After an exact division by 2^k times an odd number, the k top bits of the
// quotient are not those of a negative quotient held modulo B^n. A quotient
// far below B^n in magnitude is negative exactly when some bit of `probe`
// (the k top bits and the one below) is set; `fill` (the k top bits) then
// restores its sign extension.
inline void restore_sign_bits(xk_limb_t &top, xk_limb_t probe, xk_limb_t fill) {
  if (top & probe) top |= fill;
}

// Recomposition of the 12- and 16-point routines. A solved pair value v =
// c(2j+1) + c(2j+2)*B^n of 3n + 1 limbs is added at p = rp + (2j+1)n, over
// a product area in which p[0, n) holds the top of the coefficient below,
// p[2n, 3n) the bottom of the pair value lying in place above, and p[n, 2n)
// is free but for p[n]: that is the top limb of the pair value in place below
// when `top_below` is set, and free otherwise.
inline void add_pair(xk_limb_t *p, const xk_limb_t *v, xk_size_t n, bool top_below) {
  xk_limb_t cy = __oxkn_add_n(p, p, v, n);
  if (top_below) {
    p[n] += cy;  // the top limb of a pair value is small: no carry out
    cy = __oxkn_add_1(p + n, v + n, n, p[n]);
  } else {
    cy = __oxkn_add_1(p + n, v + n, n, cy);
  }
  cy = __oxkn_add_nc(p + 2 * n, p + 2 * n, v + 2 * n, n, cy);
  incr_u(p + 3 * n, cy + v[3 * n]);
}

// The last pair value, added at p over the top limb p[n] of the pair value in
// place below. Without a top coefficient the product ends top_len limbs after
// p + n; with one, that coefficient lies at p + 2n with top_len limbs.
inline void add_last_pair(xk_limb_t *p, const xk_limb_t *v, xk_size_t n, xk_size_t top_len, bool has_top) {
  p[n] += __oxkn_add_n(p, p, v, n);
  if (!has_top) {
    __oxkn_add_1(p + n, v + n, top_len, p[n]);
    return;
  }
  xk_limb_t cy = __oxkn_add_1(p + n, v + n, n, p[n]);
  if (top_len > n)
    incr_u(p + 3 * n, __oxkn_add_nc(p + 2 * n, p + 2 * n, v + 2 * n, n, cy) + v[3 * n]);
  else
    __oxkn_add_nc(p + 2 * n, p + 2 * n, v + 2 * n, top_len, cy);
}

}  // namespace oxk::toom
