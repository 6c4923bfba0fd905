// Relative difference |x - y| / x: the difference at the precision of x's
// limbs plus r's, so that it is exact up to r's precision, then one division.
#include "float/float.hpp"

extern "C" void __oxkf_reldiff(xkf_rec *r, const xkf_rec *x, const xkf_rec *y) {
  if (x->_xk_size == 0) return __oxkf_set_ui(r, y->_xk_size != 0 ? 1 : 0);
  oxk::TmpMarker marker;
  const int prec = oxk::abs_size(x->_xk_size) + r->_xk_prec;
  xkf_rec d{prec, 0, 0, OXK_TMP_LIMBS(marker, prec + 1)};
  __oxkf_sub(&d, x, y);
  d._xk_size = oxk::abs_size(d._xk_size);
  __oxkf_div(r, &d, x);
}
