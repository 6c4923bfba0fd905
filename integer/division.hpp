// Internal helpers of the integer division family: the floor and ceiling
// quotient and remainder by a power of two, and exact division by 3. They
// are shared by the exported forms and by the rational layer and stay out
// of the shared object's interface.
#pragma once

#include "oxken.h"

extern "C" {

// w = U / 2^b rounded toward +infinity (dir = 1) or -infinity (dir = -1).
OXK_HIDDEN void __oxkz_cfdiv_q_2exp(xkz_rec *w, const xkz_rec *u, xk_bitcount_t b, int dir);
// w = U - 2^b * (the quotient above): in (-2^b, 0] for dir = 1, [0, 2^b) for dir = -1.
OXK_HIDDEN void __oxkz_cfdiv_r_2exp(xkz_rec *w, const xkz_rec *u, xk_bitcount_t b, int dir);
}  // extern "C"

namespace oxk {

// q = N / 3 for N divisible by 3 (any sign, zero included).
OXK_HIDDEN void xkz_divexact_by3(xkz_rec *q, const xkz_rec *n);

// A record over scratch limbs holding a copy of z (or nothing): the division
// forms read it as a source, or pass it as a destination that never needs to
// grow beyond `alloc` limbs. It must not be cleared or reallocated.
inline xkz_rec scratch_record(xk_limb_t *limbs, xk_size_t alloc, const xkz_rec *z = nullptr) {
  xkz_rec t;
  t._xk_alloc = alloc;
  t._xk_size = 0;
  t._xk_d = limbs;
  if (z != nullptr) {
    xk_size_t n = z->_xk_size < 0 ? -z->_xk_size : z->_xk_size;
    __oxkn_copyi(limbs, z->_xk_d, n);
    t._xk_size = z->_xk_size;
  }
  return t;
}

}  // namespace oxk
