// Product of an integer and a power of two: the magnitude shifted up by
// whole limbs and a bit count, top limb first so that w may be u.
#include "core/record.hpp"

extern "C" void __oxkz_mul_2exp(xkz_rec *w, const xkz_rec *u, xk_bitcount_t cnt) {
  xk_size_t usize = u->_xk_size, n = oxk::abs_size(usize);
  if (n == 0) {
    w->_xk_size = 0;
    return;
  }
  // q < 2^27 and n < 2^27, so m + 1 stays within an xk_size_t; the growth
  // stops any size beyond the record limit.
  const xk_size_t q = static_cast<xk_size_t>(cnt / 32);
  const unsigned r = cnt % 32;
  xk_size_t m = n + q;
  xk_limb_t *wp = oxk::grow(w, m + 1);
  const xk_limb_t *up = u->_xk_d;
  if (r != 0) {
    xk_limb_t cy = __oxkn_lshift(wp + q, up, n, r);
    if (cy != 0) wp[m++] = cy;
  } else if (q != 0 || wp != up) {
    __oxkn_copyd(wp + q, up, n);
  }
  for (xk_size_t i = 0; i < q; ++i) wp[i] = 0;
  w->_xk_size = usize < 0 ? -m : m;
}
