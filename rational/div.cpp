// Quotient of rationals by the gcds of the like parts: with
// g1 = gcd(a.num, b.num) and g2 = gcd(a.den, b.den),
// a/b = ((a.num/g1)·(b.den/g2)) / ((b.num/g1)·(a.den/g2)), reduced, with
// the sign of b.num moved up from the denominator.
#include "rational/rational.hpp"

extern "C" void __oxkq_div(xkq_rec *q, const xkq_rec *a, const xkq_rec *b) {
  using namespace oxk;
  const xkz_rec *an = &a->_xk_num, *ad = &a->_xk_den, *bn = &b->_xk_num, *bd = &b->_xk_den;
  if (bn->_xk_size == 0) __oxk_divide_by_zero();
  if (an->_xk_size == 0) {
    set_zero(q);
    return;
  }
  TmpMarker marker;
  GcdPair p1, p2;
  divide_by_gcd(p1, an, bn, OXK_TMP_LIMBS(marker, divide_by_gcd_itch(an, bn)));
  divide_by_gcd(p2, ad, bd, OXK_TMP_LIMBS(marker, divide_by_gcd_itch(ad, bd)));
  // The new numerator waits in scratch: when q is b, writing the new
  // denominator overwrites b.den, which the numerator needs.
  const xk_size_t tn = abs_size(p1.x->_xk_size) + p2.y->_xk_size;
  xkz_rec t = OXK_TMP_RECORD(marker, tn);
  __oxkz_mul(&t, p1.x, p2.y);
  __oxkz_mul(&q->_xk_den, p1.y, p2.x);
  __oxkz_set(&q->_xk_num, &t);
  if (q->_xk_den._xk_size < 0) {
    q->_xk_num._xk_size = -q->_xk_num._xk_size;
    q->_xk_den._xk_size = -q->_xk_den._xk_size;
  }
}
