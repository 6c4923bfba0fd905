// Float division: p + 1 quotient limbs of the dividend, extended with zero
// limbs (or cut) so that it has p limbs more than the divisor, by the whole
// divisor; the remainder is never formed. A word divisor or dividend is a
// one-limb view, so div_ui and ui_div are the same division.
#include "float/float.hpp"

namespace oxk {

void divide_views(xkf_rec *r, const FView &u, const FView &v) {
  if (v.n == 0) __oxk_divide_by_zero();
  if (u.n == 0) return store_float(r, nullptr, 0, 0, false);
  const xk_size_t p = r->_xk_prec;
  const xk_size_t nn = p + v.n;

  // The dividend's window starts nn limbs below u's top: zero limbs below u
  // when u is short, u's low limbs ignored when it is long. It is copied in
  // any case, as the quotient kernel wants nn + 1 limbs of scratch anyway.
  TmpMarker marker;
  xk_limb_t *np = OXK_TMP_LIMBS(marker, nn + 1);
  window_copy(np, nn, u.exp - nn, u);
  const xk_limb_t *dp = v.d;
  if (shares_block(r, v)) {
    xk_limb_t *t = OXK_TMP_LIMBS(marker, v.n);
    __oxkn_copyi(t, v.d, v.n);
    dp = t;
  }
  xk_limb_t *qp = r->_xk_d;
  __oxkn_div_q(qp, np, nn, dp, v.n, np);
  store_stripped(r, qp, p + 1, u.exp - v.exp + 1, u.negative != v.negative);
}

}  // namespace oxk

extern "C" {

void __oxkf_div(xkf_rec *r, const xkf_rec *u, const xkf_rec *v) {
  oxk::divide_views(r, oxk::view_of(u), oxk::view_of(v));
}

void __oxkf_div_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a) {
  const xk_limb_t limb = a;
  oxk::divide_views(r, oxk::view_of(u), oxk::word_view(&limb));
}

void __oxkf_ui_div(xkf_rec *r, xk_ulong_t a, const xkf_rec *v) {
  const xk_limb_t limb = a;
  oxk::divide_views(r, oxk::word_view(&limb), oxk::view_of(v));
}

}  // extern "C"
