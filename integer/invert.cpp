// Modular inverse of an integer: the cofactor of x in gcd(x, n) = 1, moved
// into [0, |n|).
#include <algorithm>

#include "core/record.hpp"
#include "core/scratch.hpp"

using oxk::abs_size;

extern "C" int __oxkz_invert(xkz_rec *r, const xkz_rec *x, const xkz_rec *n) {
  const xk_size_t xn = abs_size(x->_xk_size), nn = abs_size(n->_xk_size);
  if (xn == 0 || (nn == 1 && n->_xk_d[0] == 1)) return 0;
  // Scratch records for g and s: neither outgrows the larger operand, so
  // neither is ever resized.
  oxk::TmpMarker marker;
  const xk_size_t room = std::max(xn, nn) + 1;
  xkz_rec g{room, 0, OXK_TMP_LIMBS(marker, room)}, s{room, 0, OXK_TMP_LIMBS(marker, room)};
  __oxkz_gcdext(&g, &s, nullptr, x, n);
  if (g._xk_size != 1 || g._xk_d[0] != 1) return 0;
  // s in (-|n|, |n|): a negative s moves up by |n|.
  if (s._xk_size < 0) {
    if (n->_xk_size < 0)
      __oxkz_sub(r, &s, n);
    else
      __oxkz_add(r, &s, n);
  } else {
    __oxkz_set(r, &s);
  }
  return 1;
}
