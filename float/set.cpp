// Float assignment: copies between records (keeping the destination's
// p + 1 top limbs), machine words, and the initialising forms.
#include "float/float.hpp"

namespace {

void set_word(xkf_rec *r, xk_limb_t magnitude, bool negative) {
  r->_xk_d[0] = magnitude;
  oxk::store_float(r, r->_xk_d, magnitude != 0 ? 1 : 0, 1, negative);
}

}  // namespace

extern "C" {

void __oxkf_set(xkf_rec *r, const xkf_rec *u) { oxk::set_view_top(r, oxk::view_of(u), u->_xk_size < 0); }

void __oxkf_set_ui(xkf_rec *r, xk_ulong_t v) { set_word(r, v, false); }

void __oxkf_set_si(xkf_rec *r, xk_slong_t v) {
  // The magnitude is taken as unsigned, so the most negative value gives
  // 0x80000000 without overflow.
  const xk_limb_t m = static_cast<xk_limb_t>(v);
  set_word(r, v < 0 ? 0u - m : m, v < 0);
}

void __oxkf_init_set(xkf_rec *r, const xkf_rec *u) {
  __oxkf_init(r);
  __oxkf_set(r, u);
}

void __oxkf_init_set_ui(xkf_rec *r, xk_ulong_t v) {
  __oxkf_init(r);
  __oxkf_set_ui(r, v);
}

void __oxkf_init_set_si(xkf_rec *r, xk_slong_t v) {
  __oxkf_init(r);
  __oxkf_set_si(r, v);
}

}  // extern "C"
