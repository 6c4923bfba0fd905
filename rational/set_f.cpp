// Rational from a float, exactly: the mantissa over a power of two (its
// trailing zero bits cancelled), or the mantissa times a power of B over 1.
#include <cstdint>

#include "core/limb.hpp"
#include "rational/rational.hpp"

extern "C" void __oxkq_set_f(xkq_rec *q, const xkf_rec *f) {
  xkz_rec *num = &q->_xk_num, *den = &q->_xk_den;
  const xk_limb_t *fp = f->_xk_d;
  xk_size_t s = oxk::abs_size(f->_xk_size);
  if (s == 0) return oxk::set_zero(q);
  while (fp[0] == 0) ++fp, --s;
  const bool negative = f->_xk_size < 0;
  // Limb counts in 64 bits: s - x for an exponent near the bottom of its
  // range does not fit 32 bits, and must end through the record limit.
  const int64_t x = f->_xk_exp;
  if (x >= s) {
    oxk::check_record_limbs(static_cast<uint64_t>(x));
    const auto xn = static_cast<xk_size_t>(x);
    xk_limb_t *np = oxk::grow(num, xn);
    __oxkn_zero(np, xn - s);
    __oxkn_copyi(np + (xn - s), fp, s);
    num->_xk_size = negative ? -xn : xn;
    oxk::set_one(den);
    return;
  }
  const uint64_t k = static_cast<uint64_t>(s - x);
  oxk::check_record_limbs(k + 1);
  const auto kn = static_cast<xk_size_t>(k);
  const int t = oxk::count_trailing_zeros(fp[0]);
  xk_limb_t *np = oxk::grow(num, s);
  xk_size_t nn = s;
  xk_limb_t *dp = oxk::grow(den, kn + 1);
  __oxkn_zero(dp, kn + 1);
  if (t == 0) {
    __oxkn_copyi(np, fp, s);
    dp[kn] = 1;
    den->_xk_size = kn + 1;
  } else {
    __oxkn_rshift(np, fp, s, static_cast<unsigned>(t));
    if (np[nn - 1] == 0) --nn;
    dp[kn - 1] = oxk::LIMB_HIGHBIT >> (t - 1);
    den->_xk_size = kn;
  }
  num->_xk_size = negative ? -nn : nn;
}
