// Reading an integer back as machine words and limbs, and the range
// predicates, which look only at the signed size and limb 0.
#include "core/record.hpp"

using oxk::abs_size;

extern "C" {

xk_ulong_t __oxkz_get_ui(const xkz_rec *u) { return u->_xk_size != 0 ? u->_xk_d[0] : 0; }

xk_slong_t __oxkz_get_si(const xkz_rec *u) {
  xk_size_t size = u->_xk_size;
  if (size == 0) return 0;
  xk_limb_t low = u->_xk_d[0];
  // Values outside the long range keep their low 31 bits and the sign of u;
  // for u < 0 this is -1 - ((low - 1) mod 2^31), which gives -2^31 exactly
  // for a magnitude of 2^31.
  if (size > 0) return static_cast<xk_slong_t>(low & 0x7FFFFFFFu);
  return -1 - static_cast<xk_slong_t>((low - 1) & 0x7FFFFFFFu);
}

xk_limb_t __oxkz_getlimbn(const xkz_rec *u, xk_size_t i) {
  return i >= 0 && i < abs_size(u->_xk_size) ? u->_xk_d[i] : 0;
}

size_t __oxkz_size(const xkz_rec *u) { return static_cast<size_t>(abs_size(u->_xk_size)); }

int __oxkz_fits_ulong_p(const xkz_rec *u) { return u->_xk_size == 0 || u->_xk_size == 1; }

int __oxkz_fits_uint_p(const xkz_rec *u) { return __oxkz_fits_ulong_p(u); }

int __oxkz_fits_ushort_p(const xkz_rec *u) {
  return u->_xk_size == 0 || (u->_xk_size == 1 && u->_xk_d[0] <= 0xFFFFu);
}

int __oxkz_fits_slong_p(const xkz_rec *u) {
  xk_size_t size = u->_xk_size;
  return size == 0 || (size == 1 && u->_xk_d[0] <= 0x7FFFFFFFu) || (size == -1 && u->_xk_d[0] <= 0x80000000u);
}

int __oxkz_fits_sint_p(const xkz_rec *u) { return __oxkz_fits_slong_p(u); }

int __oxkz_fits_sshort_p(const xkz_rec *u) {
  xk_size_t size = u->_xk_size;
  return size == 0 || (size == 1 && u->_xk_d[0] <= 0x7FFFu) || (size == -1 && u->_xk_d[0] <= 0x8000u);
}

}  // extern "C"
