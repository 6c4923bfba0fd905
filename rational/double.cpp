// Rationals and doubles. get_d divides a numerator cut or padded to three
// limbs more than the denominator, which leaves a quotient of 65 to 128
// bits whose top 53 the limb-vector conversion keeps: floor(floor(N/B^k)/D)
// = floor(N/(B^k·D)), so cutting the numerator never changes the truncated
// result. set_d is exact: the double's limbs over a power of B, with the
// common factors of two removed.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/assert.hpp"
#include "core/limb.hpp"
#include "rational/rational.hpp"

extern "C" {

double __oxkq_get_d(const xkq_rec *a) {
  const xk_size_t nsize = a->_xk_num._xk_size;
  if (nsize == 0) return 0.0;
  const xk_size_t nn = oxk::abs_size(nsize), dn = a->_xk_den._xk_size;
  const xk_size_t un = dn + 3;
  oxk::TmpMarker marker;
  const xk_limb_t *up = a->_xk_num._xk_d;
  if (nn >= un) {
    up += nn - un;
  } else {
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, un);
    __oxkn_zero(tp, un - nn);
    __oxkn_copyi(tp + (un - nn), up, nn);
    up = tp;
  }
  xk_limb_t qp[4];
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, dn);
  __oxkn_tdiv_qr(qp, rp, 0, up, un, a->_xk_den._xk_d, dn);
  const xk_size_t qn = qp[3] == 0 ? 3 : 4;
  // Beyond 2^20 bits either way the double is infinite or zero; the bound
  // keeps the exponent within 32 bits for parts of any size.
  const int64_t exp = std::clamp<int64_t>(32 * (static_cast<int64_t>(nn) - un), -(int64_t{1} << 20),
                                          int64_t{1} << 20);
  return __oxkn_get_d(qp, qn, nsize, static_cast<xk_slong_t>(exp));
}

void __oxkq_set_d(xkq_rec *q, double d) {
  if (std::isnan(d) || std::isinf(d)) __oxk_invalid_operation();
  if (d == 0) {
    oxk::set_zero(q);
    return;
  }
  // |d| = (r[2]·B² + r[1]·B + r[0])·B^(e - 3), r[2] non-zero.
  xk_limb_t r[3];
  const int e = __oxk_extract_double(r, std::fabs(d));
  xkz_rec *num = &q->_xk_num, *den = &q->_xk_den;
  xk_size_t nn;
  if (e >= 3 || (e == 2 && r[0] == 0)) {
    // An integer: the limbs above e - 3 zero limbs (r[1], r[2] for e = 2).
    nn = e;
    xk_limb_t *np = oxk::grow(num, nn);
    if (e == 2) {
      np[0] = r[1];
      np[1] = r[2];
    } else {
      __oxkn_zero(np, e - 3);
      np[e - 3] = r[0];
      np[e - 2] = r[1];
      np[e - 1] = r[2];
    }
    oxk::set_one(den);
  } else {
    // The limbs from the lowest non-zero one, k of them, over B^(k - e).
    const xk_limb_t *low = r;
    nn = 3;
    for (; low[0] == 0; ++low) --nn;
    xk_size_t dn = nn - e + 1;
    OXK_ASSERT_ALWAYS(dn > 0);
    xk_limb_t *np = oxk::grow(num, nn);
    xk_limb_t *dp = oxk::grow(den, dn);
    __oxkn_copyi(np, low, nn);
    __oxkn_zero(dp, dn - 1);
    dp[dn - 1] = 1;
    // A denominator above 1 is a power of B: the numerator's factors of two
    // (fewer than 32, its low limb is not zero) cancel.
    if (dn > 1) {
      const int t = oxk::count_trailing_zeros(np[0]);
      if (t != 0) {
        __oxkn_rshift(np, np, nn, t);
        nn -= np[nn - 1] == 0;
        __oxkn_rshift(dp, dp, dn, t);
        dn -= dp[dn - 1] == 0;
      }
    }
    den->_xk_size = dn;
  }
  num->_xk_size = d < 0 ? -nn : nn;
}

}  // extern "C"
