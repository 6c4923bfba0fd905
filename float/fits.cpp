// Range tests of floats for the machine integer types: the value truncated
// toward zero must lie in the type's range. A value below one in magnitude
// has exponent 0 or less; one integer limb means exponent 1.
#include "float/float.hpp"

namespace {

// The integer limb of a value of exponent 1: its top limb, of weight 1.
xk_limb_t integer_limb(const oxk::FView &v) { return v.d[v.n - 1]; }

int fits_signed(const xkf_rec *u, xk_limb_t max_positive) {
  const oxk::FView v = oxk::view_of(u);
  if (v.n == 0 || v.exp <= 0) return 1;
  if (v.exp > 1) return 0;
  return integer_limb(v) <= (v.negative ? max_positive + 1 : max_positive);
}

int fits_unsigned(const xkf_rec *u, xk_limb_t max) {
  const oxk::FView v = oxk::view_of(u);
  if (v.n == 0) return 1;
  if (v.negative) return 0;
  if (v.exp <= 0) return 1;
  return v.exp == 1 && integer_limb(v) <= max;
}

}  // namespace

extern "C" {

int __oxkf_fits_sint_p(const xkf_rec *u) { return fits_signed(u, 0x7FFFFFFF); }
int __oxkf_fits_slong_p(const xkf_rec *u) { return fits_signed(u, 0x7FFFFFFF); }
int __oxkf_fits_sshort_p(const xkf_rec *u) { return fits_signed(u, 0x7FFF); }
int __oxkf_fits_uint_p(const xkf_rec *u) { return fits_unsigned(u, 0xFFFFFFFF); }
int __oxkf_fits_ulong_p(const xkf_rec *u) { return fits_unsigned(u, 0xFFFFFFFF); }
int __oxkf_fits_ushort_p(const xkf_rec *u) { return fits_unsigned(u, 0xFFFF); }

}  // extern "C"
