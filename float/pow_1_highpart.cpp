// Truncated powers of a limb for the float conversions, and the digit and
// error bounds that go with them. The power squares and multiplies from the
// top bit of the exponent down and keeps only the top m limbs of each
// square: O(M(m) log k) whatever the size of b^k.
#include <bit>
#include <cmath>

#include "core/limb.hpp"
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
  if ((b & (b - 1)) == 0) {
    // b = 2^j: b^k = 2^(jk mod 32)·B^(jk div 32).
    const uint64_t bits = k * static_cast<uint64_t>(count_trailing_zeros(b));
    rp[0] = xk_limb_t{1} << (bits % 32);
    return {1, static_cast<int64_t>(bits / 32), true};
  }
  if (k == 0) {
    rp[0] = 1;
    return {1, 0, true};
  }
  // Invariant: {p, r} (top limb non-zero, r <= m) times B^d is the power
  // of b for the bits of k above the current one, cut from below. p lies in
  // buf[cur]; each square goes to the other buffer (at most 2m limbs, the
  // multiply's carry included).
  xk_limb_t *buf[2] = {rp, tp};
  int cur = 0;
  xk_limb_t *p = rp;
  p[0] = b;
  xk_size_t r = 1;
  int64_t d = 0;
  bool exact = true;
  for (int bit = 62 - std::countl_zero(k); bit >= 0; --bit) {
    xk_limb_t *sq = buf[1 - cur];
    __oxkn_sqr(sq, p, r);
    r = 2 * r - (sq[2 * r - 1] == 0);
    d *= 2;
    keep_top(sq, r, d, exact, m);
    if ((k >> bit) & 1) {
      const xk_limb_t cy = __oxkn_mul_1(sq, sq, r, b);
      if (cy != 0) sq[r++] = cy;
      keep_top(sq, r, d, exact, m);
    }
    p = sq;
    cur = 1 - cur;
  }
  if (p != rp) __oxkn_copyi(rp, p, r);
  return {r, d, exact};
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
