// Integer assignment: copies between records, machine words, swapping,
// initialising assignment, negation and absolute value.
#include <cstdint>

#include "core/record.hpp"

using oxk::abs_size;

namespace {

// Copies the n limbs of u into w, growing w first; nothing moves when w is u.
void copy_magnitude(xkz_rec *w, const xkz_rec *u, xk_size_t n) {
  if (w == u) return;
  xk_limb_t *wp = oxk::grow(w, n);
  __oxkn_copyi(wp, u->_xk_d, n);
}

void set_word(xkz_rec *w, xk_limb_t magnitude, xk_size_t sign) {
  w->_xk_d[0] = magnitude;
  w->_xk_size = magnitude != 0 ? sign : 0;
}

}  // namespace

extern "C" {

void __oxkz_set(xkz_rec *w, const xkz_rec *u) {
  xk_size_t usize = u->_xk_size;
  copy_magnitude(w, u, abs_size(usize));
  w->_xk_size = usize;
}

void __oxkz_set_ui(xkz_rec *w, xk_ulong_t v) { set_word(w, v, 1); }

void __oxkz_set_si(xkz_rec *w, xk_slong_t v) {
  // The magnitude is taken as unsigned, so the most negative value gives
  // 0x80000000 without overflow.
  xk_limb_t m = static_cast<xk_limb_t>(v);
  set_word(w, v < 0 ? 0u - m : m, v < 0 ? -1 : 1);
}

void __oxkz_swap(xkz_rec *u, xkz_rec *v) {
  xkz_rec t = *u;
  *u = *v;
  *v = t;
}

void __oxkz_init_set(xkz_rec *w, const xkz_rec *u) {
  xk_size_t usize = u->_xk_size;
  xk_size_t n = abs_size(usize);
  // u may come from a caller that built its record by hand: the new record
  // obeys the record limit like every other one.
  oxk::check_record_limbs(static_cast<uint32_t>(n));
  xk_size_t alloc = n > 0 ? n : 1;
  w->_xk_d = static_cast<xk_limb_t *>((*__oxk_allocate_func)(static_cast<size_t>(alloc) * sizeof(xk_limb_t)));
  w->_xk_alloc = alloc;
  __oxkn_copyi(w->_xk_d, u->_xk_d, n);
  w->_xk_size = usize;
}

void __oxkz_init_set_ui(xkz_rec *w, xk_ulong_t v) {
  __oxkz_init(w);
  set_word(w, v, 1);
}

void __oxkz_init_set_si(xkz_rec *w, xk_slong_t v) {
  __oxkz_init(w);
  __oxkz_set_si(w, v);
}

void __oxkz_neg(xkz_rec *w, const xkz_rec *u) {
  xk_size_t usize = u->_xk_size;
  copy_magnitude(w, u, abs_size(usize));
  w->_xk_size = -usize;
}

void __oxkz_abs(xkz_rec *w, const xkz_rec *u) {
  xk_size_t n = abs_size(u->_xk_size);
  copy_magnitude(w, u, n);
  w->_xk_size = n;
}

}  // extern "C"
