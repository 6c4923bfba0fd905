// Integers read as infinite two's complement straight from sign and
// magnitude, limb by limb, with no padded copy. For -m with m > 0 and z the
// lowest non-zero limb of m, limb i of the two's complement is 0 below z,
// -m[z] mod B at z, NOT m[i] above z and all ones above the magnitude: the
// limbs of NOT (m - 1), with the borrow of m - 1 confined to limbs 0..z.
// The same map turns a negative two's-complement result back into its
// magnitude, so no carry chain is needed in either direction.
#pragma once

#include "core/limb.hpp"
#include "oxken.h"

namespace oxk {

// Index of the lowest non-zero limb of p; p must hold one.
inline xk_size_t lowest_nonzero(const xk_limb_t *p) {
  xk_size_t i = 0;
  while (p[i] == 0) ++i;
  return i;
}

// Whether any of the limbs p[0..n) is non-zero.
inline bool any_nonzero(const xk_limb_t *p, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i)
    if (p[i] != 0) return true;
  return false;
}

// An integer seen as infinite two's complement. Sizes are read once, when
// the view is made; p is refreshed by the caller after a destination that
// may be this operand grows.
struct Twos {
  const xk_limb_t *p;
  xk_size_t n;         // limbs of the magnitude
  xk_size_t z;         // lowest non-zero limb when negative, else 0
  bool negative;

  // Limb i of the two's complement, for any i >= 0.
  xk_limb_t limb(xk_size_t i) const {
    if (!negative) return i < n ? p[i] : 0;
    if (i < z) return 0;
    if (i == z) return 0 - p[z];
    return i < n ? ~p[i] : LIMB_MAX;
  }
  // The limb every limb at and above n equals: 0, or all ones.
  xk_limb_t beyond() const { return negative ? LIMB_MAX : 0; }
  // From this limb on, limb i is m[i] (non-negative) or NOT m[i].
  xk_size_t steady() const { return negative ? z + 1 : 0; }
};

inline Twos twos_of(const xkz_rec *u) {
  xk_size_t size = u->_xk_size;
  Twos t{u->_xk_d, size < 0 ? -size : size, 0, size < 0};
  if (t.negative) t.z = lowest_nonzero(t.p);
  return t;
}

}  // namespace oxk
