// Sum and difference of rationals by the gcd of the denominators. With
// g = gcd(a.den, b.den) the cross products use only the cofactors a.den/g
// and b.den/g, and the result's common factor divides g, so the second gcd
// is h = gcd(v, g) with the small g rather than with the whole new
// denominator: canonical a and b give a canonical result.
#include <algorithm>

#include "rational/rational.hpp"

namespace {

using IntegerOp = void (*)(xkz_rec *, const xkz_rec *, const xkz_rec *);

// q = f(a, b) for f the integer sum or difference. The numerators are read
// only before q's numerator is written and the denominators only before
// its denominator, which is formed last, so q may be a or b.
void add_or_sub(xkq_rec *q, const xkq_rec *a, const xkq_rec *b, IntegerOp f) {
  using namespace oxk;
  const xkz_rec *an = &a->_xk_num, *ad = &a->_xk_den, *bn = &b->_xk_num, *bd = &b->_xk_den;
  TmpMarker marker;
  GcdPair p;
  divide_by_gcd(p, ad, bd, OXK_TMP_LIMBS(marker, divide_by_gcd_itch(ad, bd)));
  xkz_rec t = OXK_TMP_RECORD(marker, limbs_of(an) + p.y->_xk_size);
  xkz_rec u = OXK_TMP_RECORD(marker, limbs_of(bn) + p.x->_xk_size);
  __oxkz_mul(&t, an, p.y);
  __oxkz_mul(&u, bn, p.x);
  xkz_rec *v = &q->_xk_num;
  f(v, &t, &u);

  if (!is_one(&p.g)) {
    xkz_rec h = OXK_TMP_RECORD(marker, std::max(limbs_of(v), p.g._xk_size) + 1);
    __oxkz_gcd(&h, v, &p.g);
    if (!is_one(&h)) {
      // v = 0 gives h = g, and then both cofactors are 1.
      __oxkz_divexact_gcd(v, v, &h);
      xkz_rec bd_h = OXK_TMP_RECORD(marker, bd->_xk_size);
      __oxkz_divexact_gcd(&bd_h, bd, &h);
      __oxkz_mul(&q->_xk_den, &bd_h, p.x);
      return;
    }
  }
  __oxkz_mul(&q->_xk_den, bd, p.x);
}

}  // namespace

extern "C" {

void __oxkq_add(xkq_rec *q, const xkq_rec *a, const xkq_rec *b) { add_or_sub(q, a, b, __oxkz_add); }
void __oxkq_sub(xkq_rec *q, const xkq_rec *a, const xkq_rec *b) { add_or_sub(q, a, b, __oxkz_sub); }

}  // extern "C"
