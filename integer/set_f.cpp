// Integer from a float, truncated toward zero: the float's integer limbs,
// with zero limbs below when its mantissa ends above the units.
#include "core/record.hpp"

extern "C" void __oxkz_set_f(xkz_rec *z, const xkf_rec *f) {
  const xk_size_t fn = oxk::abs_size(f->_xk_size);
  const xk_exponent_t e = fn == 0 ? 0 : f->_xk_exp;
  if (e <= 0) {
    z->_xk_size = 0;
    return;
  }
  xk_limb_t *zp = oxk::grow(z, e);
  if (fn < e) {
    __oxkn_zero(zp, e - fn);
    __oxkn_copyi(zp + (e - fn), f->_xk_d, fn);
  } else {
    __oxkn_copyi(zp, f->_xk_d + (fn - e), e);
  }
  z->_xk_size = f->_xk_size < 0 ? -e : e;
}
