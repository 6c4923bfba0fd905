// The step that closes every Toom evaluation at a pair of opposite points.
#pragma once

#include "oxken.h"

namespace oxk::toom {

// From the two parity-class sums P (in xp) and Q (in tp), len limbs each:
// xm = |P - Q| and xp = P + Q. Returns -1 when P < Q, else 0.
inline int combine_classes(xk_limb_t *xp, xk_limb_t *xm, const xk_limb_t *tp, xk_size_t len) {
  int neg = __oxkn_cmp(xp, tp, len) < 0 ? -1 : 0;
  if (neg)
    __oxkn_sub_n(xm, tp, xp, len);
  else
    __oxkn_sub_n(xm, xp, tp, len);
  __oxkn_add_n(xp, xp, tp, len);
  return neg;
}

}  // namespace oxk::toom
