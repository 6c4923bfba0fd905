// Float from a rational: the quotient of the numerator, shifted to dn + p
// limbs, by the denominator gives p + 1 limbs (the top one possibly zero),
// truncated toward zero. Cutting low numerator limbs keeps the quotient the
// floor of the exact one, so the result is exact to its last limb. One
// division of dn + p by dn limbs.
#include "core/scratch.hpp"
#include "float/float.hpp"

extern "C" void __oxkf_set_q(xkf_rec *f, const xkq_rec *q) {
  using namespace oxk;
  const xk_size_t nsize = q->_xk_num._xk_size;
  if (nsize == 0) {
    store_float(f, nullptr, 0, 0, false);
    return;
  }
  const xk_size_t nn = abs_size(nsize), dn = q->_xk_den._xk_size, p = f->_xk_prec;
  const xk_size_t t = dn + p;
  TmpMarker marker;
  const xk_limb_t *np = q->_xk_num._xk_d;
  if (t > nn) {
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, t);
    __oxkn_zero(tp, t - nn);
    __oxkn_copyi(tp + (t - nn), np, nn);
    np = tp;
  } else {
    np += nn - t;
  }
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, dn);
  xk_limb_t *qp = f->_xk_d;
  __oxkn_tdiv_qr(qp, rp, 0, np, t, q->_xk_den._xk_d, dn);
  const xk_size_t c = qp[p] == 0 ? 1 : 0;
  store_float(f, qp, p + 1 - c, nn - dn + 1 - c, nsize < 0);
}
