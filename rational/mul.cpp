// Product of rationals by the gcds of the crossed parts: with
// g1 = gcd(a.num, b.den) and g2 = gcd(b.num, a.den) the reduced factors
// give a canonical product directly, and the gcds are of parts half the
// size of the product's. A square needs no gcd at all.
#include "rational/rational.hpp"

extern "C" void __oxkq_mul(xkq_rec *q, const xkq_rec *a, const xkq_rec *b) {
  using namespace oxk;
  const xkz_rec *an = &a->_xk_num, *ad = &a->_xk_den, *bn = &b->_xk_num, *bd = &b->_xk_den;
  if (a == b) {
    __oxkz_mul(&q->_xk_num, an, an);
    __oxkz_mul(&q->_xk_den, ad, ad);
    return;
  }
  if (an->_xk_size == 0 || bn->_xk_size == 0) {
    set_zero(q);
    return;
  }
  TmpMarker marker;
  GcdPair p1, p2;
  divide_by_gcd(p1, an, bd, OXK_TMP_LIMBS(marker, divide_by_gcd_itch(an, bd)));
  divide_by_gcd(p2, bn, ad, OXK_TMP_LIMBS(marker, divide_by_gcd_itch(bn, ad)));
  // The numerators are read before q's numerator is written, and q's
  // denominator only reads denominators, so q may be a or b.
  __oxkz_mul(&q->_xk_num, p1.x, p2.x);
  __oxkz_mul(&q->_xk_den, p1.y, p2.y);
}
