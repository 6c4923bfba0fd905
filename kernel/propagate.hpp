// Carry and borrow propagation with no length bound, for layouts (the Toom
// products and interpolations) that guarantee the carry dies inside the
// destination.
#pragma once

#include "oxken.h"

namespace oxk::toom {

// Adds c at p[0] and carries upward until the carry is absorbed. Adding 0
// touches no limb, so p may then be the end of the destination.
inline void incr_u(xk_limb_t *p, xk_limb_t c) {
  if (c == 0) return;
  xk_limb_t x = p[0] + c;
  p[0] = x;
  if (x < c)
    while (++*++p == 0) {
    }
}

// Subtracts c at p[0] and borrows upward until the borrow is absorbed.
inline void decr_u(xk_limb_t *p, xk_limb_t c) {
  if (c == 0) return;
  xk_limb_t x = p[0];
  p[0] = x - c;
  if (x < c)
    while ((*++p)-- == 0) {
    }
}

}  // namespace oxk::toom
