// Removal of a factor from an integer: dest = src / f^k for the largest k.
// Powers f, f^2, f^4, ... divide while they can (k = 2^j - 1), then the
// same powers on the way down add the lower binary digits of k; f = 2 is a
// bit scan and a shift.
#include "core/record.hpp"

extern "C" xk_bitcount_t __oxkz_remove(xkz_rec *dest, const xkz_rec *src, const xkz_rec *f) {
  if (__oxkz_cmp_si(f, 1) <= 0) __oxk_divide_by_zero();
  if (src->_xk_size == 0) {
    __oxkz_set(dest, src);
    return 0;
  }
  if (f->_xk_size == 1 && f->_xk_d[0] == 2) {
    const xk_bitcount_t k = __oxkz_scan1(src, 0);
    __oxkz_fdiv_q_2exp(dest, src, k);
    return k;
  }

  xkz_rec x, rem;
  __oxkz_init(&x);
  __oxkz_init(&rem);
  // powers[i] = f^(2^i). A power is formed only when f^(2^i - 1) divides src,
  // and f >= 3 with |src| below 2^(2^32) keeps i below 32.
  xkz_rec powers[32];
  __oxkz_init_set(&powers[0], f);
  int formed = 1, j = 0;
  __oxkz_set(dest, src);
  // Ascent: dest = src / f^(2^j - 1) after j powers divided.
  for (;;) {
    __oxkz_tdiv_qr(&x, &rem, dest, &powers[j]);
    if (rem._xk_size != 0) break;
    __oxkz_swap(dest, &x);
    ++j;
    if (2 * powers[j - 1]._xk_size - 1 > oxk::abs_size(dest->_xk_size)) break;  // the square exceeds dest
    __oxkz_init(&powers[j]);
    __oxkz_mul(&powers[j], &powers[j - 1], &powers[j - 1]);
    formed = j + 1;
  }
  xk_bitcount_t k = (xk_bitcount_t{1} << j) - 1;
  // Descent: the remaining multiplicity is below 2^j.
  for (int i = j - 1; i >= 0; --i) {
    __oxkz_tdiv_qr(&x, &rem, dest, &powers[i]);
    if (rem._xk_size == 0) {
      __oxkz_swap(dest, &x);
      k += xk_bitcount_t{1} << i;
    }
  }
  for (int i = 0; i < formed; ++i) __oxkz_clear(&powers[i]);
  __oxkz_clear(&x);
  __oxkz_clear(&rem);
  return k;
}
