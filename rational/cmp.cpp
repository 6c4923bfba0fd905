// Rational comparisons. a = n1/d1 against b = n2/d2 is the comparison of
// the cross products n1·d2 and n2·d1, which are formed only when the signs,
// the limb counts and then the bit counts of the factors leave the answer
// open: a product of factors of x and y bits has x + y or x + y - 1 bits.
// Only the sign of a result is the answer.
#include <cstdint>

#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "rational/rational.hpp"

namespace {

using oxk::abs_size;

// rp gets the un + vn limbs of {up, un}·{vp, vn}, both non-empty.
void cross_product(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un >= vn) {
    __oxkn_mul(rp, up, un, vp, vn);
  } else {
    __oxkn_mul(rp, vp, vn, up, un);
  }
}

// Bits of the product's factors: the sum of their bit lengths.
int64_t factor_bits(const xkz_rec *x, xk_size_t xn, const xkz_rec *y, xk_size_t yn) {
  return 32 * (static_cast<int64_t>(xn) + yn) - oxk::count_leading_zeros(x->_xk_d[xn - 1]) -
         oxk::count_leading_zeros(y->_xk_d[yn - 1]);
}

}  // namespace

extern "C" {

int __oxkq_cmp(const xkq_rec *a, const xkq_rec *b) {
  const xkz_rec *n1 = &a->_xk_num, *d1 = &a->_xk_den, *n2 = &b->_xk_num, *d2 = &b->_xk_den;
  const xk_size_t n1s = n1->_xk_size, n2s = n2->_xk_size;
  if (n1s == 0) return -n2s;
  if (n2s == 0 || (n1s ^ n2s) < 0) return n1s;
  // Same signs from here: the magnitudes decide, reversed for negatives.
  const xk_size_t nn1 = abs_size(n1s), nn2 = abs_size(n2s), dn1 = d1->_xk_size, dn2 = d2->_xk_size;
  const xk_size_t t1 = nn1 + dn2, t2 = nn2 + dn1;
  if (t1 > t2 + 1) return n1s;
  if (t2 > t1 + 1) return -n1s;
  const int64_t b1 = factor_bits(n1, nn1, d2, dn2), b2 = factor_bits(n2, nn2, d1, dn1);
  if (b1 > b2 + 1) return n1s;
  if (b2 > b1 + 1) return -n1s;

  oxk::TmpMarker marker;
  xk_limb_t *p1 = OXK_TMP_LIMBS(marker, t1 + t2);
  xk_limb_t *p2 = p1 + t1;
  cross_product(p1, n1->_xk_d, nn1, d2->_xk_d, dn2);
  cross_product(p2, n2->_xk_d, nn2, d1->_xk_d, dn1);
  const xk_size_t s1 = t1 - (p1[t1 - 1] == 0), s2 = t2 - (p2[t2 - 1] == 0);
  const int c = s1 != s2 ? s1 - s2 : __oxkn_cmp(p1, p2, s1);
  return n1s < 0 ? -c : c;
}

int __oxkq_cmp_ui(const xkq_rec *a, xk_ulong_t n2, xk_ulong_t d2) {
  if (d2 == 0) __oxk_divide_by_zero();
  const xk_size_t s1 = a->_xk_num._xk_size;
  if (s1 == 0) return n2 != 0 ? -1 : 0;
  if (s1 < 0 || n2 == 0) return s1;
  // a >= B^(s1 - 1 - s2) and n2/d2 < B, a < B^(s1 + 1 - s2) and n2/d2 > 1/B.
  const xk_size_t s2 = a->_xk_den._xk_size;
  if (s2 + 1 < s1) return s1;
  if (s1 + 1 < s2) return -s1;

  oxk::TmpMarker marker;
  xk_limb_t *p1 = OXK_TMP_LIMBS(marker, s1 + 1);
  xk_limb_t *p2 = OXK_TMP_LIMBS(marker, s2 + 1);
  p1[s1] = __oxkn_mul_1(p1, a->_xk_num._xk_d, s1, d2);
  p2[s2] = __oxkn_mul_1(p2, a->_xk_den._xk_d, s2, n2);
  const xk_size_t l1 = s1 + (p1[s1] != 0), l2 = s2 + (p2[s2] != 0);
  return l1 != l2 ? l1 - l2 : __oxkn_cmp(p1, p2, l1);
}

// A zero d2 is a division by zero whatever the signs, as in cmp_ui.
int __oxkq_cmp_si(const xkq_rec *a, xk_slong_t n2, xk_ulong_t d2) {
  if (d2 == 0) __oxk_divide_by_zero();
  const xk_size_t s1 = a->_xk_num._xk_size;
  if (n2 >= 0) return s1 < 0 ? -1 : __oxkq_cmp_ui(a, static_cast<xk_ulong_t>(n2), d2);
  if (s1 >= 0) return 1;
  // Both negative: compare the magnitudes the other way round. |n2| is taken
  // as unsigned, so the most negative n2 gives 0x80000000.
  xkq_rec magnitude = *a;
  magnitude._xk_num._xk_size = -s1;
  return -__oxkq_cmp_ui(&magnitude, 0u - static_cast<xk_ulong_t>(n2), d2);
}

int __oxkq_equal(const xkq_rec *a, const xkq_rec *b) {
  const xkz_rec *n1 = &a->_xk_num, *d1 = &a->_xk_den, *n2 = &b->_xk_num, *d2 = &b->_xk_den;
  if (n1->_xk_size != n2->_xk_size || d1->_xk_size != d2->_xk_size) return 0;
  const xk_size_t nn = abs_size(n1->_xk_size);
  return __oxkn_cmp(n1->_xk_d, n2->_xk_d, nn) == 0 && __oxkn_cmp(d1->_xk_d, d2->_xk_d, d1->_xk_size) == 0;
}

}  // extern "C"
