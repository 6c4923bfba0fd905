// Float power by a word: right-to-left binary powering, every square and
// product truncated to the destination's precision.
#include "float/float.hpp"

extern "C" void __oxkf_pow_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a) {
  // The running square t lives in scratch at r's precision; it takes u
  // before r is written, so r may be u.
  oxk::TmpMarker marker;
  const int p = r->_xk_prec;
  xkf_rec t{p, 0, 0, OXK_TMP_LIMBS(marker, p + 1)};
  __oxkf_set(&t, u);
  if ((a & 1) != 0)
    __oxkf_set(r, &t);
  else
    __oxkf_set_ui(r, 1);
  while ((a >>= 1) != 0) {
    __oxkf_mul(&t, &t, &t);
    if ((a & 1) != 0) __oxkf_mul(r, r, &t);
  }
}
