// Float from an integer: the integer's top p + 1 limbs with exponent its
// limb count, truncated toward zero. O(p).
#include "float/float.hpp"

extern "C" void __oxkf_set_z(xkf_rec *f, const xkz_rec *z) {
  using namespace oxk;
  const xk_size_t n = abs_size(z->_xk_size);
  const xk_size_t keep = n < f->_xk_prec + 1 ? n : f->_xk_prec + 1;
  store_float(f, z->_xk_d + (n - keep), keep, n, z->_xk_size < 0);
}
