// Quotient of rationals by the gcds of the like parts: with
// g1 = gcd(a.num, b.num) and g2 = gcd(b.den, a.den),
// a/b = ((a.num/g1)·(b.den/g2)) / ((b.num/g1)·(a.den/g2)), reduced, with
// the sign of b.num moved up from the denominator.
#include <algorithm>

#include "rational/rational.hpp"

extern "C" void __oxkq_div(xkq_rec *q, const xkq_rec *a, const xkq_rec *b) {
  using namespace oxk;
  const xkz_rec *an = &a->_xk_num, *ad = &a->_xk_den, *bn = &b->_xk_num, *bd = &b->_xk_den;
  if (bn->_xk_size == 0) __oxk_divide_by_zero();
  if (an->_xk_size == 0) {
    set_zero(q);
    return;
  }
  const xk_size_t ann = limbs_of(an), adn = ad->_xk_size, bnn = limbs_of(bn), bdn = bd->_xk_size;
  TmpMarker marker;
  xkz_rec g1 = OXK_TMP_RECORD(marker, std::max(ann, bnn) + 1);
  xkz_rec g2 = OXK_TMP_RECORD(marker, std::max(bdn, adn) + 1);
  __oxkz_gcd(&g1, an, bn);
  __oxkz_gcd(&g2, bd, ad);
  xkz_rec an_t = OXK_TMP_RECORD(marker, ann), bn_t = OXK_TMP_RECORD(marker, bnn);
  xkz_rec bd_t = OXK_TMP_RECORD(marker, bdn), ad_t = OXK_TMP_RECORD(marker, adn);
  const xkz_rec *an_g = divided(&an_t, an, &g1), *bn_g = divided(&bn_t, bn, &g1);
  const xkz_rec *bd_g = divided(&bd_t, bd, &g2), *ad_g = divided(&ad_t, ad, &g2);
  // The new numerator waits in scratch: when q is b, writing the new
  // denominator overwrites b.den, which the numerator needs.
  const xk_size_t tn = abs_size(an_g->_xk_size) + bd_g->_xk_size;
  xkz_rec t = OXK_TMP_RECORD(marker, tn);
  __oxkz_mul(&t, an_g, bd_g);
  __oxkz_mul(&q->_xk_den, bn_g, ad_g);
  __oxkz_set(&q->_xk_num, &t);
  if (q->_xk_den._xk_size < 0) {
    q->_xk_num._xk_size = -q->_xk_num._xk_size;
    q->_xk_den._xk_size = -q->_xk_den._xk_size;
  }
}
