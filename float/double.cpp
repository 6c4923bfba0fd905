// Floats and doubles. set_d is exact: a double is three limbs of the float's
// own form, 0.r[2]r[1]r[0] times B^e. get_d truncates toward zero and reads
// only the top three limbs, which hold every bit a double keeps. O(1) but
// for the comparison, which may scan zero limbs.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "oxken.h"

namespace oxk {
namespace {

// Beyond 2^20 bits either way of the top limbs a double is infinite or zero,
// so the bit exponent handed to the limb conversion is clamped to that: a
// limb exponent of 2^26 or more would not fit 32 bits as a bit count.
constexpr int64_t DOUBLE_EXP_CLAMP = int64_t{1} << 20;

}  // namespace
}  // namespace oxk

extern "C" {

void __oxkf_set_d(xkf_rec *f, double d) {
  if (std::isnan(d) || std::isinf(d)) __oxk_invalid_operation();
  if (d == 0) {
    f->_xk_size = 0;
    f->_xk_exp = 0;
    return;
  }
  f->_xk_exp = __oxk_extract_double(f->_xk_d, std::fabs(d));
  f->_xk_size = d < 0 ? -3 : 3;
}

void __oxkf_init_set_d(xkf_rec *f, double d) {
  __oxkf_init(f);
  __oxkf_set_d(f, d);
}

double __oxkf_get_d(const xkf_rec *f) {
  const xk_size_t size = f->_xk_size;
  if (size == 0) return 0.0;
  const xk_size_t n = oxk::abs_size(size);
  const xk_size_t k = n < 3 ? n : 3;
  const int64_t exp = std::clamp<int64_t>(32 * (static_cast<int64_t>(f->_xk_exp) - k), -oxk::DOUBLE_EXP_CLAMP,
                                          oxk::DOUBLE_EXP_CLAMP);
  // A result below the smallest subnormal keeps f's sign: -0.0 for a
  // negative f.
  const double d = __oxkn_get_d(f->_xk_d + (n - k), k, size, static_cast<xk_slong_t>(exp));
  return d == 0 ? std::copysign(0.0, static_cast<double>(size)) : d;
}

// The bit exponent 32·exp - c reaches 2^36 in magnitude and saturates at the
// ends of the 32-bit range; the mantissa is always non-negative.
double __oxkf_get_d_2exp(xk_slong_t *exp, const xkf_rec *f) {
  const xk_size_t size = f->_xk_size;
  if (size == 0) {
    *exp = 0;
    return 0.0;
  }
  const xk_size_t n = oxk::abs_size(size);
  const xk_size_t k = n < 3 ? n : 3;
  const xk_limb_t *top = f->_xk_d + (n - k);
  const int c = oxk::count_leading_zeros(top[k - 1]);
  *exp = static_cast<xk_slong_t>(
      std::clamp<int64_t>(32 * static_cast<int64_t>(f->_xk_exp) - c, INT32_MIN, INT32_MAX));
  return __oxkn_get_d(top, k, 0, c - 32 * k);
}

int __oxkf_cmp_d(const xkf_rec *f, double d) {
  if (std::isnan(d)) __oxk_invalid_operation();
  if (std::isinf(d)) return d > 0 ? -1 : 1;
  if (d == 0) return f->_xk_size;
  xk_limb_t limbs[3];
  const xkf_rec t{2, d < 0 ? -3 : 3, __oxk_extract_double(limbs, std::fabs(d)), limbs};
  return __oxkf_cmp(f, &t);
}

}  // extern "C"
