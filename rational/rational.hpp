// Shared pieces of the rational functions: integer records over scratch
// limbs for the greatest common divisors, cofactors and products of the
// parts, the gcd-and-cofactors step of the arithmetic, and the one-limb
// value 1 that decides its shortcuts.
#pragma once

#include "core/record.hpp"
#include "core/scratch.hpp"
#include "oxken.h"

namespace oxk {

// An empty integer record over n >= 1 scratch limbs. The integer functions
// grow a destination only when it has fewer limbs than their result can
// need, so a record sized for the worst case is never handed to the hooks.
inline xkz_rec scratch_record(xk_limb_t *limbs, xk_size_t n) { return xkz_rec{n, 0, limbs}; }

// Limbs of a part as a count, at least 1 so that a scratch record never has
// an empty block.
inline xk_size_t limbs_of(const xkz_rec *z) {
  const xk_size_t n = abs_size(z->_xk_size);
  return n > 0 ? n : 1;
}

inline bool is_one(const xkz_rec *z) { return z->_xk_size == 1 && z->_xk_d[0] == 1; }

inline void set_one(xkz_rec *z) {
  grow(z, 1)[0] = 1;
  z->_xk_size = 1;
}

// x/g for a g > 0 that divides x: x itself when g is 1, otherwise the exact
// quotient in tmp, which has at least |x| limbs.
inline const xkz_rec *divided(xkz_rec *tmp, const xkz_rec *x, const xkz_rec *g) {
  if (is_one(g)) return x;
  __oxkz_divexact_gcd(tmp, x, g);
  return tmp;
}

// g = gcd(x, y) and the cofactors x/g and y/g, which are x and y themselves
// when g is 1. The records live on scratch of divide_by_gcd_itch limbs; x
// and y may point into the pair, so it is never copied.
struct GcdPair {
  xkz_rec g, x_g, y_g;
  const xkz_rec *x, *y;
  GcdPair() = default;
  GcdPair(const GcdPair &) = delete;
  GcdPair &operator=(const GcdPair &) = delete;
};

// The gcd needs max(|x|, |y|) + 1 limbs, each quotient its dividend's.
inline xk_size_t divide_by_gcd_itch(const xkz_rec *x, const xkz_rec *y) {
  const xk_size_t xn = limbs_of(x), yn = limbs_of(y);
  return (xn > yn ? xn : yn) + 1 + xn + yn;
}

inline void divide_by_gcd(GcdPair &p, const xkz_rec *x, const xkz_rec *y, xk_limb_t *tp) {
  const xk_size_t xn = limbs_of(x), yn = limbs_of(y), gn = (xn > yn ? xn : yn) + 1;
  p.g = scratch_record(tp, gn);
  p.x_g = scratch_record(tp + gn, xn);
  p.y_g = scratch_record(tp + gn + xn, yn);
  __oxkz_gcd(&p.g, x, y);
  p.x = divided(&p.x_g, x, &p.g);
  p.y = divided(&p.y_g, y, &p.g);
}

// 0/1, the canonical zero.
inline void set_zero(xkq_rec *q) {
  q->_xk_num._xk_size = 0;
  set_one(&q->_xk_den);
}

}  // namespace oxk

// A scratch integer record of n limbs in the calling function's frame (or a
// heap chunk of the marker above the stack limit).
#define OXK_TMP_RECORD(marker, n) ::oxk::scratch_record(OXK_TMP_LIMBS(marker, n), n)
