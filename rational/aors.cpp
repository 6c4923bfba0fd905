// Sum and difference of rationals by the gcd of the denominators. With
// g = gcd(a.den, b.den) the cross products use only the cofactors a.den/g
// and b.den/g, and the result's common factor divides g, so the second gcd
// is h = gcd(v, g) with the small g rather than with the whole new
// denominator: canonical a and b give a canonical result.
#include <algorithm>

#include "rational/rational.hpp"

namespace {

using oxk::is_one;
using oxk::limbs_of;

using IntegerOp = void (*)(xkz_rec *, const xkz_rec *, const xkz_rec *);

// q = f(a, b) for f the integer sum or difference. The numerators are read
// only before q's numerator is written and the denominators only before
// its denominator, which is formed last, so q may be a or b.
void add_or_sub(xkq_rec *q, const xkq_rec *a, const xkq_rec *b, IntegerOp f) {
  const xkz_rec *an = &a->_xk_num, *ad = &a->_xk_den, *bn = &b->_xk_num, *bd = &b->_xk_den;
  const xk_size_t ann = limbs_of(an), adn = ad->_xk_size, bnn = limbs_of(bn), bdn = bd->_xk_size;
  oxk::TmpMarker marker;
  xkz_rec g = OXK_TMP_RECORD(marker, std::max(adn, bdn) + 1);
  __oxkz_gcd(&g, ad, bd);

  if (is_one(&g)) {
    // Coprime denominators: (an·bd ± bn·ad) / (ad·bd) is already reduced.
    xkz_rec t = OXK_TMP_RECORD(marker, ann + bdn);
    xkz_rec u = OXK_TMP_RECORD(marker, bnn + adn);
    __oxkz_mul(&t, an, bd);
    __oxkz_mul(&u, bn, ad);
    f(&q->_xk_num, &t, &u);
    __oxkz_mul(&q->_xk_den, ad, bd);
    return;
  }

  // An exact quotient by g never has more limbs than its dividend.
  xkz_rec ad_g = OXK_TMP_RECORD(marker, adn);
  xkz_rec bd_g = OXK_TMP_RECORD(marker, bdn);
  __oxkz_divexact_gcd(&ad_g, ad, &g);
  __oxkz_divexact_gcd(&bd_g, bd, &g);
  xkz_rec t = OXK_TMP_RECORD(marker, ann + bd_g._xk_size);
  xkz_rec u = OXK_TMP_RECORD(marker, bnn + ad_g._xk_size);
  __oxkz_mul(&t, an, &bd_g);
  __oxkz_mul(&u, bn, &ad_g);
  xkz_rec *v = &q->_xk_num;
  f(v, &t, &u);

  xkz_rec h = OXK_TMP_RECORD(marker, std::max(limbs_of(v), g._xk_size) + 1);
  __oxkz_gcd(&h, v, &g);
  if (is_one(&h)) {
    __oxkz_mul(&q->_xk_den, bd, &ad_g);
    return;
  }
  // v = 0 gives h = g, and then both cofactors are 1.
  __oxkz_divexact_gcd(v, v, &h);
  xkz_rec bd_h = OXK_TMP_RECORD(marker, bdn);
  __oxkz_divexact_gcd(&bd_h, bd, &h);
  __oxkz_mul(&q->_xk_den, &bd_h, &ad_g);
}

}  // namespace

extern "C" {

void __oxkq_add(xkq_rec *q, const xkq_rec *a, const xkq_rec *b) { add_or_sub(q, a, b, __oxkz_add); }
void __oxkq_sub(xkq_rec *q, const xkq_rec *a, const xkq_rec *b) { add_or_sub(q, a, b, __oxkz_sub); }

}  // extern "C"
