// Adding an unsigned word to an integer, subtracting one from it, and
// subtracting an integer from one. Magnitudes of one or two limbs are
// handled as 64-bit words; longer ones go to the one-limb carry kernels.
#include "core/record.hpp"
#include "integer/short.hpp"

namespace {

using oxk::abs_size;

// w = s * (s * u + v) with s = -1 when Negated, else +1: add_ui as it
// stands, and sub_ui as u - v = -((-u) + v). w may be u.
template <bool Negated>
inline void add_word(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) {
  xk_size_t usize = Negated ? -u->_xk_size : u->_xk_size;
  xk_size_t n = abs_size(usize);
  xk_limb_t *wp = oxk::grow(w, n + 1);
  const xk_limb_t *up = u->_xk_d;
  xk_size_t size;

  if (usize == 0) {
    wp[0] = v;
    size = v != 0;
  } else if (usize > 0) {  // magnitudes add
    if (n <= 2) {
      uint64_t uw = oxk::load_short(up, n);
      uint64_t s = uw + v;
      xk_limb_t cy = s < uw;
      wp[0] = static_cast<xk_limb_t>(s);
      wp[1] = static_cast<xk_limb_t>(s >> 32);
      if (n == 2) wp[2] = cy;
      size = cy ? 3 : oxk::short_size(s);
    } else {
      xk_limb_t cy = __oxkn_add_1(wp, up, n, v);
      wp[n] = cy;
      size = n + static_cast<xk_size_t>(cy);
    }
  } else if (n == 1 && up[0] < v) {  // the word is larger: the sign turns
    wp[0] = v - up[0];
    size = 1;
  } else {  // |u| >= v: the magnitude shrinks by v, by at most one limb
    if (n <= 2) {
      uint64_t d = oxk::load_short(up, n) - v;
      wp[0] = static_cast<xk_limb_t>(d);
      wp[1] = static_cast<xk_limb_t>(d >> 32);
      size = -oxk::short_size(d);
    } else {
      __oxkn_sub_1(wp, up, n, v);
      size = -(wp[n - 1] == 0 ? n - 1 : n);
    }
  }
  w->_xk_size = Negated ? -size : size;
}

}  // namespace

extern "C" {

void __oxkz_add_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) { add_word<false>(w, u, v); }

void __oxkz_sub_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) { add_word<true>(w, u, v); }

void __oxkz_ui_sub(xkz_rec *w, xk_ulong_t v, const xkz_rec *u) {
  xk_size_t usize = u->_xk_size;
  if (usize >= 2) {  // u > v: w = -(u - v), which needs no limb above u's
    xk_size_t n = usize;
    xk_limb_t *wp = oxk::grow(w, n);
    __oxkn_sub_1(wp, u->_xk_d, n, v);
    w->_xk_size = -(wp[n - 1] == 0 ? n - 1 : n);
  } else if (usize == 1) {
    xk_limb_t low = u->_xk_d[0];
    if (low > v) {
      w->_xk_d[0] = low - v;
      w->_xk_size = -1;
    } else {
      w->_xk_d[0] = v - low;
      w->_xk_size = v != low;
    }
  } else if (usize == 0) {
    w->_xk_d[0] = v;
    w->_xk_size = v != 0;
  } else {  // u < 0: w = |u| + v
    xk_size_t n = -usize;
    xk_limb_t *wp = oxk::grow(w, n + 1);
    xk_limb_t cy = __oxkn_add_1(wp, u->_xk_d, n, v);
    wp[n] = cy;
    w->_xk_size = n + static_cast<xk_size_t>(cy);
  }
}

}  // extern "C"
