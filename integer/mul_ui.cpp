// Product of an integer and a machine word, unsigned or signed: one pass of
// the multiply-by-limb kernel, in place when the destination is the source.
#include "core/record.hpp"

namespace {

// w = u * m, negated when negate is true; m is the word's magnitude.
void mul_word(xkz_rec *w, const xkz_rec *u, xk_limb_t m, bool negate) {
  xk_size_t usize = u->_xk_size, n = oxk::abs_size(usize);
  if (n == 0 || m == 0) {
    w->_xk_size = 0;
    return;
  }
  xk_limb_t *wp = oxk::grow(w, n + 1);
  xk_limb_t cy = __oxkn_mul_1(wp, u->_xk_d, n, m);
  wp[n] = cy;
  xk_size_t size = n + (cy != 0);
  w->_xk_size = (usize < 0) != negate ? -size : size;
}

}  // namespace

extern "C" {

void __oxkz_mul_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) { mul_word(w, u, v, false); }

// |v| is taken as unsigned, so the most negative word gives 2^31.
void __oxkz_mul_si(xkz_rec *w, const xkz_rec *u, xk_slong_t v) {
  xk_limb_t m = static_cast<xk_limb_t>(v);
  mul_word(w, u, v < 0 ? 0u - m : m, v < 0);
}

}  // extern "C"
