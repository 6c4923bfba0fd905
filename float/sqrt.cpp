// Float square root: the p-limb integer root of the operand's top
// 2p - (e mod 2) limbs, so that the exponent e of the operand halves exactly;
// the remainder is never formed.
#include "float/float.hpp"

namespace oxk {

void sqrt_view(xkf_rec *r, const FView &u) {
  if (u.n == 0) return store_float(r, nullptr, 0, 0, false);
  if (u.negative) __oxk_sqrt_of_negative();
  const xk_size_t p = r->_xk_prec;
  const int64_t odd = u.exp & 1;
  const auto tn = static_cast<xk_size_t>(2 * p - odd);
  TmpMarker marker;
  xk_limb_t *np = OXK_TMP_LIMBS(marker, tn);
  window_copy(np, tn, u.exp - tn, u);
  __oxkn_sqrtrem(r->_xk_d, nullptr, np, tn);
  store_float(r, r->_xk_d, p, static_cast<xk_exponent_t>((u.exp + odd) / 2), false);
}

}  // namespace oxk

extern "C" {

void __oxkf_sqrt(xkf_rec *r, const xkf_rec *u) { oxk::sqrt_view(r, oxk::view_of(u)); }

void __oxkf_sqrt_ui(xkf_rec *r, xk_ulong_t a) {
  const xk_limb_t limb = a;
  oxk::sqrt_view(r, oxk::word_view(&limb));
}

}  // extern "C"
