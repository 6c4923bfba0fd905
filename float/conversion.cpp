// The pieces of the float conversions: truncated powers of a limb, the
// products and quotients that scale by them, and the digit and error bounds
// that go with them. The power squares and multiplies from the top bit of
// the exponent down and keeps only the top m limbs of each square:
// O(M(m) log k) whatever the size of b^k.
#include <bit>
#include <cmath>

#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "float/conversion.hpp"

namespace oxk {

size_t float_max_digits(int prec, int base) {
  return static_cast<size_t>(32.0 * static_cast<double>(prec - 1) * __oxkn_bases[base].digits_per_bit);
}

namespace {

// Drops the limbs of {p, r} below its top m (when r > m), moving the offset
// up; a dropped non-zero limb makes the power inexact.
void keep_top(xk_limb_t *&p, xk_size_t &r, int64_t &d, bool &exact, xk_size_t m) {
  if (r <= m) return;
  const xk_size_t s = r - m;
  for (xk_size_t i = 0; i < s && exact; ++i) exact = p[i] == 0;
  p += s;
  d += s;
  r = m;
}

}  // namespace

TruncatedPower pow_1_highpart(xk_limb_t *rp, xk_limb_t b, uint64_t k, xk_size_t m, xk_limb_t *tp) {
  // b = 2^j·o with o odd: o^k is powered and 2^(jk) joins it as a shift,
  // so that the zero low bits of b^k are never computed.
  const auto j = static_cast<unsigned>(count_trailing_zeros(b));
  const xk_limb_t o = b >> j;
  const uint64_t bits = k * j;
  rp[0] = 1;
  xk_size_t r = 1;
  int64_t d = static_cast<int64_t>(bits / 32);
  bool exact = true;
  if (o != 1 && k != 0) {
    // Invariant: {p, r} (top limb non-zero, r <= m) times B^d' is the power
    // of o for the bits of k above the current one, cut from below. p lies
    // in buf[cur]; each square goes to the other buffer (at most 2m limbs,
    // the multiply's carry included).
    xk_limb_t *buf[2] = {rp, tp};
    int cur = 0;
    xk_limb_t *p = rp;
    p[0] = o;
    int64_t dd = 0;
    for (int bit = 62 - std::countl_zero(k); bit >= 0; --bit) {
      xk_limb_t *sq = buf[1 - cur];
      __oxkn_sqr(sq, p, r);
      r = 2 * r - (sq[2 * r - 1] == 0);
      dd *= 2;
      keep_top(sq, r, dd, exact, m);
      if ((k >> bit) & 1) {
        const xk_limb_t cy = __oxkn_mul_1(sq, sq, r, o);
        if (cy != 0) sq[r++] = cy;
        keep_top(sq, r, dd, exact, m);
      }
      p = sq;
      cur = 1 - cur;
    }
    if (p != rp) __oxkn_copyi(rp, p, r);
    d += dd;
  }
  if (bits % 32 != 0) {
    const xk_limb_t cy = __oxkn_lshift(rp, rp, r, static_cast<unsigned>(bits % 32));
    if (cy != 0) rp[r++] = cy;
    xk_limb_t *p = rp;
    keep_top(p, r, d, exact, m);
    if (p != rp) __oxkn_copyi(rp, p, r);
  }
  return {r, d, exact};
}

xk_size_t scaling_product(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un >= vn)
    __oxkn_mul(rp, up, un, vp, vn);
  else
    __oxkn_mul(rp, vp, vn, up, un);
  return normalised_size(rp, un + vn);
}

xk_size_t scaling_quotient(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, int64_t c, const xk_limb_t *dp,
                           xk_size_t dn) {
  const auto tn = static_cast<xk_size_t>(nn + c);
  TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, tn + 1);
  if (c >= 0) {
    __oxkn_zero(tp, static_cast<xk_size_t>(c));
    __oxkn_copyi(tp + c, np, nn);
  } else {
    __oxkn_copyi(tp, np - c, tn);
  }
  __oxkn_div_q(qp, tp, tn, dp, dn, tp);
  return normalised_size(qp, tn - dn + 1);
}

uint64_t conversion_error(xk_size_t yn, bool m_cut, xk_size_t m_limbs, const TruncatedPower &power, uint64_t k,
                          xk_size_t m) {
  if (!m_cut && power.exact) return 0;
  double e = 1.0;
  if (m_cut) e += std::ldexp(1.0, 1 + 32 * (yn + 1 - m_limbs));
  if (!power.exact) e += std::ldexp(1.0, 3 + static_cast<int>(std::bit_width(k)) + 32 * (yn + 1 - m));
  constexpr double limit = 2147483648.0;
  return e >= limit ? static_cast<uint64_t>(limit) : static_cast<uint64_t>(std::ceil(e));
}

}  // namespace oxk
