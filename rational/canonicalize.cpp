// Canonical form of a rational: both parts divided by their greatest common
// divisor, the sign moved to the numerator, zero as 0/1.
#include <algorithm>

#include "rational/rational.hpp"

extern "C" void __oxkq_canonicalize(xkq_rec *q) {
  using namespace oxk;
  xkz_rec *num = &q->_xk_num, *den = &q->_xk_den;
  if (den->_xk_size == 0) __oxk_divide_by_zero();
  TmpMarker marker;
  const xk_size_t gn = std::max(limbs_of(num), limbs_of(den)) + 1;
  xkz_rec g = OXK_TMP_RECORD(marker, gn);
  __oxkz_gcd(&g, num, den);
  // gcd(0, d) = |d|, so a zero numerator leaves the denominator at 1.
  if (!is_one(&g)) {
    __oxkz_divexact_gcd(num, num, &g);
    __oxkz_divexact_gcd(den, den, &g);
  }
  if (den->_xk_size < 0) {
    num->_xk_size = -num->_xk_size;
    den->_xk_size = -den->_xk_size;
  }
}
