// Integers and doubles: conversion both ways by truncation toward zero, and
// comparison. A double is split into three limbs and a limb exponent (the
// float record's convention, a fraction 0.r[2]r[1]r[0] times B^e), so that
// it meets an integer limb against limb. O(1) but for the zero limbs that
// set_d writes and the comparisons may scan.
#include <cmath>

#include "core/limb.hpp"
#include "core/record.hpp"

namespace oxk {
namespace {

// Sign of {up, n} - d for a normalised {up, n} with n >= 1 and a finite d >= 1.
int cmp_magnitude(const xk_limb_t *up, xk_size_t n, double d) {
  xk_limb_t r[3];
  const int e = __oxk_extract_double(r, d);
  if (n != e) return n > e ? 1 : -1;
  // Both have e limbs above the fraction point: compare the double's three
  // limbs with the integer's top three, as far as the integer reaches.
  xk_size_t i = n - 1;
  for (int j = 2; j >= 0; --j, --i) {
    if (i < 0) {
      // The integer ran out; any non-zero fraction limb makes d larger.
      for (; j >= 0; --j)
        if (r[j] != 0) return -1;
      return 0;
    }
    if (up[i] != r[j]) return up[i] > r[j] ? 1 : -1;
  }
  for (; i >= 0; --i)
    if (up[i] != 0) return 1;
  return 0;
}

}  // namespace
}  // namespace oxk

extern "C" {

double __oxkz_get_d(const xkz_rec *z) {
  const xk_size_t size = z->_xk_size;
  if (size == 0) return 0.0;
  return __oxkn_get_d(z->_xk_d, oxk::abs_size(size), size, 0);
}

// The 53 bits of the result all come from the top three limbs (the top limb
// holds at least one), so only those are converted: the exponent passed down
// then stays within 96 even for the largest records, where -t would not fit
// a 32-bit exponent.
double __oxkz_get_d_2exp(xk_slong_t *exp, const xkz_rec *z) {
  const xk_size_t size = z->_xk_size;
  if (size == 0) {
    *exp = 0;
    return 0.0;
  }
  const xk_size_t n = oxk::abs_size(size);
  const xk_size_t k = n < 3 ? n : 3;
  const xk_limb_t *top = z->_xk_d + (n - k);
  const int top_bits = 32 * k - oxk::count_leading_zeros(top[k - 1]);
  const uint64_t t = 32 * static_cast<uint64_t>(n - k) + static_cast<uint64_t>(top_bits);
  *exp = static_cast<xk_slong_t>(t);
  return __oxkn_get_d(top, k, size, -top_bits);
}

void __oxkz_set_d(xkz_rec *z, double d) {
  if (std::isnan(d) || std::isinf(d)) __oxk_invalid_operation();
  xk_limb_t r[3];
  const int e = __oxk_extract_double(r, std::fabs(d));
  if (e <= 0) {
    z->_xk_size = 0;
    return;
  }
  // The limbs below the fraction point are dropped: truncation toward zero.
  xk_limb_t *rp = oxk::grow(z, e);
  switch (e) {
    case 1:
      rp[0] = r[2];
      break;
    case 2:
      rp[0] = r[1];
      rp[1] = r[2];
      break;
    default:
      __oxkn_zero(rp, e - 3);
      rp[e - 3] = r[0];
      rp[e - 2] = r[1];
      rp[e - 1] = r[2];
      break;
  }
  z->_xk_size = d < 0 ? -e : e;
}

void __oxkz_init_set_d(xkz_rec *z, double d) {
  __oxkz_init(z);
  __oxkz_set_d(z, d);
}

int __oxkz_cmp_d(const xkz_rec *z, double d) {
  if (std::isnan(d)) __oxk_invalid_operation();
  if (std::isinf(d)) return d > 0 ? -1 : 1;
  const xk_size_t size = z->_xk_size;
  if (d == 0.0) return size;
  if (size == 0) return d < 0 ? 1 : -1;
  if (size > 0 && d < 0) return 1;
  if (size < 0 && d > 0) return -1;
  const double m = std::fabs(d);
  const int c = m < 1.0 ? 1 : oxk::cmp_magnitude(z->_xk_d, oxk::abs_size(size), m);
  return size < 0 ? -c : c;
}

int __oxkz_cmpabs_d(const xkz_rec *z, double d) {
  if (std::isnan(d)) __oxk_invalid_operation();
  if (std::isinf(d)) return -1;
  const xk_size_t size = z->_xk_size;
  if (d == 0.0) return size != 0 ? 1 : 0;
  if (size == 0) return -1;
  const double m = std::fabs(d);
  return m < 1.0 ? 1 : oxk::cmp_magnitude(z->_xk_d, oxk::abs_size(size), m);
}

}  // extern "C"
