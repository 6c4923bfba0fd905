// Product of rationals by the gcds of the crossed parts: with
// g1 = gcd(a.num, b.den) and g2 = gcd(b.num, a.den) the reduced factors
// give a canonical product directly, and the gcds are of parts half the
// size of the product's. A square needs no gcd at all.
#include <algorithm>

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
  const xk_size_t ann = limbs_of(an), adn = ad->_xk_size, bnn = limbs_of(bn), bdn = bd->_xk_size;
  TmpMarker marker;
  xkz_rec g1 = OXK_TMP_RECORD(marker, std::max(ann, bdn) + 1);
  xkz_rec g2 = OXK_TMP_RECORD(marker, std::max(bnn, adn) + 1);
  __oxkz_gcd(&g1, an, bd);
  __oxkz_gcd(&g2, bn, ad);
  xkz_rec an_t = OXK_TMP_RECORD(marker, ann), bd_t = OXK_TMP_RECORD(marker, bdn);
  xkz_rec bn_t = OXK_TMP_RECORD(marker, bnn), ad_t = OXK_TMP_RECORD(marker, adn);
  const xkz_rec *an_g = divided(&an_t, an, &g1), *bd_g = divided(&bd_t, bd, &g1);
  const xkz_rec *bn_g = divided(&bn_t, bn, &g2), *ad_g = divided(&ad_t, ad, &g2);
  // The numerators are read before q's numerator is written, and q's
  // denominator only reads denominators, so q may be a or b.
  __oxkz_mul(&q->_xk_num, an_g, bn_g);
  __oxkz_mul(&q->_xk_den, bd_g, ad_g);
}
