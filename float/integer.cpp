// Integer parts of floats: truncation, ceiling and floor (the integer limbs
// of the top p + 1, plus one toward the direction when a dropped limb is
// non-zero), and the integer test.
#include "core/limb.hpp"
#include "float/float.hpp"

extern "C" {

void __oxkf_trunc(xkf_rec *r, const xkf_rec *u) { __oxkf_ceil_or_floor(r, u, 0); }

void __oxkf_ceil(xkf_rec *r, const xkf_rec *u) { __oxkf_ceil_or_floor(r, u, 1); }

void __oxkf_floor(xkf_rec *r, const xkf_rec *u) { __oxkf_ceil_or_floor(r, u, -1); }

// dir 1 rounds up, -1 down, 0 toward zero.
void __oxkf_ceil_or_floor(xkf_rec *r, const xkf_rec *u, int dir) {
  const oxk::FView v = oxk::view_of(u);
  const int sign = v.n == 0 ? 0 : v.negative ? -1 : 1;
  const bool away = dir != 0 && sign == dir;  // magnitude rounds up
  if (v.n == 0 || (v.exp <= 0 && !away)) return oxk::store_float(r, nullptr, 0, 0, false);
  xk_limb_t *rp = r->_xk_d;
  if (v.exp <= 0) {
    rp[0] = 1;
    return oxk::store_float(r, rp, 1, 1, v.negative);
  }
  const int64_t p1 = static_cast<int64_t>(r->_xk_prec) + 1;
  const int64_t lim = v.exp < p1 ? v.exp : p1;
  const xk_size_t keep = v.n < lim ? v.n : static_cast<xk_size_t>(lim);
  const xk_size_t dropped = v.n - keep;
  // Read the dropped limbs before r, which may be u, is written.
  const bool inexact = away && dropped > 0 && oxk::normalised_size(v.d, dropped) != 0;
  oxk::store_float(r, v.d + dropped, keep, static_cast<xk_exponent_t>(v.exp), v.negative);
  if (inexact && __oxkn_add_1(rp, rp, keep, 1) != 0) {
    rp[0] = 1;
    oxk::store_float(r, rp, 1, static_cast<xk_exponent_t>(v.exp + 1), v.negative);
  }
}

int __oxkf_integer_p(const xkf_rec *u) {
  const oxk::FView v = oxk::view_of(u);
  if (v.n == 0) return 1;
  if (v.exp <= 0) return 0;
  if (v.n <= v.exp) return 1;
  return oxk::normalised_size(v.d, static_cast<xk_size_t>(v.n - v.exp)) == 0;
}

}  // extern "C"
