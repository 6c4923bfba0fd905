// Float record lifecycle and the precision model: initialisation with the
// default or a given precision, release, precision changes and swapping.
#include <cstdarg>
#include <cstdint>

#include "float/float.hpp"

extern "C" {

void __oxkf_init(xkf_rec *f) {
  const int prec = __oxk_default_fp_limb_precision;
  f->_xk_prec = prec;
  f->_xk_size = 0;
  f->_xk_exp = 0;
  f->_xk_d = oxk::allocate_float_limbs(prec);
}

void __oxkf_init2(xkf_rec *f, xk_bitcount_t bits) {
  const int prec = oxk::float_prec_from_bits(bits);
  f->_xk_prec = prec;
  f->_xk_size = 0;
  f->_xk_exp = 0;
  f->_xk_d = oxk::allocate_float_limbs(prec);
}

void __oxkf_inits(xkf_rec *f, ...) {
  va_list ap;
  va_start(ap, f);
  for (; f != nullptr; f = va_arg(ap, xkf_rec *)) __oxkf_init(f);
  va_end(ap);
}

void __oxkf_clear(xkf_rec *f) {
  (*__oxk_free_func)(f->_xk_d, (static_cast<size_t>(f->_xk_prec) + 1) * sizeof(xk_limb_t));
}

void __oxkf_clears(xkf_rec *f, ...) {
  va_list ap;
  va_start(ap, f);
  for (; f != nullptr; f = va_arg(ap, xkf_rec *)) __oxkf_clear(f);
  va_end(ap);
}

void __oxkf_set_default_prec(xk_bitcount_t bits) {
  __oxk_default_fp_limb_precision = oxk::float_prec_from_bits(bits);
}

xk_bitcount_t __oxkf_get_default_prec(void) {
  return static_cast<xk_bitcount_t>(32 * (__oxk_default_fp_limb_precision - 1));
}

xk_bitcount_t __oxkf_get_prec(const xkf_rec *f) { return static_cast<xk_bitcount_t>(32 * (f->_xk_prec - 1)); }

// A shorter block keeps the value's top p + 1 limbs: they move to the bottom
// before the block shrinks, so the reallocation keeps them.
void __oxkf_set_prec(xkf_rec *f, xk_bitcount_t bits) {
  const int prec = oxk::float_prec_from_bits(bits);
  const int old = f->_xk_prec;
  if (prec == old) return;
  f->_xk_prec = prec;
  const xk_size_t size = f->_xk_size;
  const xk_size_t n = oxk::abs_size(size);
  if (n > prec + 1) {
    __oxkn_copyi(f->_xk_d, f->_xk_d + (n - (prec + 1)), prec + 1);
    f->_xk_size = size < 0 ? -(prec + 1) : prec + 1;
  }
  f->_xk_d = static_cast<xk_limb_t *>(
      (*__oxk_reallocate_func)(f->_xk_d, (static_cast<size_t>(old) + 1) * sizeof(xk_limb_t),
                               (static_cast<size_t>(prec) + 1) * sizeof(xk_limb_t)));
}

void __oxkf_set_prec_raw(xkf_rec *f, xk_bitcount_t bits) { f->_xk_prec = oxk::float_prec_from_bits(bits); }

size_t __oxkf_size(const xkf_rec *f) { return static_cast<size_t>(oxk::abs_size(f->_xk_size)); }

void __oxkf_swap(xkf_rec *f, xkf_rec *g) {
  const xkf_rec t = *f;
  *f = *g;
  *g = t;
}

}  // extern "C"
