// Float record helpers: the precision model (limbs from bits, with the record
// limit), signed sizes, and the store of a mantissa window into a record.
#pragma once

#include <cstdint>

#include "core/record.hpp"

namespace oxk {

// p = ceil(max(53, bits) / 32) + 1 limbs, computed in 64 bits so that bit
// counts near 2^32 cannot wrap into a tiny block. The block of p + 1 limbs
// must respect the record limit.
inline int float_prec_from_bits(xk_bitcount_t bits) {
  const uint64_t b = bits < 53 ? 53 : bits;
  const uint64_t p = (b + 63) / 32;
  check_record_limbs(p + 1);
  return static_cast<int>(p);
}

inline xk_limb_t *allocate_float_limbs(int prec) {
  return static_cast<xk_limb_t *>((*__oxk_allocate_func)((static_cast<size_t>(prec) + 1) * sizeof(xk_limb_t)));
}

// Stores the n limbs at sp (normalised: sp[n - 1] != 0, or n == 0) as r's
// mantissa with the exponent and the sign of negative; zero becomes size 0,
// exponent 0. sp may lie anywhere in r's block: the copy runs upwards.
inline void store_float(xkf_rec *r, const xk_limb_t *sp, xk_size_t n, xk_exponent_t exp, bool negative) {
  if (n == 0) {
    r->_xk_size = 0;
    r->_xk_exp = 0;
    return;
  }
  if (sp != r->_xk_d) __oxkn_copyi(r->_xk_d, sp, n);
  r->_xk_size = negative ? -n : n;
  r->_xk_exp = exp;
}

// Copies the top min(|u|, p_r + 1) limbs of u into r with u's exponent and
// the given sign; r may be u.
inline void set_float_top(xkf_rec *r, const xkf_rec *u, bool negative) {
  const xk_size_t un = abs_size(u->_xk_size);
  const xk_size_t n = un < r->_xk_prec + 1 ? un : r->_xk_prec + 1;
  store_float(r, u->_xk_d + (un - n), n, u->_xk_exp, negative);
}

}  // namespace oxk
