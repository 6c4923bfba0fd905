// Truncating division of integers: the quotient rounds toward zero and the
// remainder takes the sign of the dividend. The magnitudes go to the limb
// entry points (tdiv_qr, or div_q when only the quotient is wanted); this
// layer reads both signs first, sizes the destinations and copies an operand
// to scratch wherever a destination shares its limbs.
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

using oxk::abs_size;
using oxk::normalised_size;

// Copies {p, n} to tp and returns tp. The block comes from the caller, since
// a stack block lives only as long as the frame that asked for it.
inline const xk_limb_t *copied(xk_limb_t *tp, const xk_limb_t *p, xk_size_t n) {
  __oxkn_copyi(tp, p, n);
  return tp;
}

}  // namespace

extern "C" {

// q and r differ; either may be n or d.
void __oxkz_tdiv_qr(xkz_rec *q, xkz_rec *r, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  const xk_size_t nn = abs_size(ns), dn = abs_size(ds);
  if (dn == 0) __oxk_divide_by_zero();
  xk_limb_t *rp = oxk::grow(r, dn);
  if (nn < dn) {
    // |N| < |D|: quotient 0, remainder N. r is written before q, which may be n.
    if (r != n) __oxkn_copyi(rp, n->_xk_d, nn);
    r->_xk_size = ns;
    q->_xk_size = 0;
    return;
  }
  xk_size_t qn = nn - dn + 1;
  xk_limb_t *qp = oxk::grow(q, qn);
  rp = r->_xk_d;
  const xk_limb_t *np = n->_xk_d, *dp = d->_xk_d;

  oxk::TmpMarker marker;
  if (dp == rp || dp == qp) dp = copied(OXK_TMP_LIMBS(marker, dn), dp, dn);
  // The remainder may be written over the dividend, the quotient may not.
  if (np == qp) np = copied(OXK_TMP_LIMBS(marker, nn), np, nn);

  __oxkn_tdiv_qr(qp, rp, 0, np, nn, dp, dn);
  qn -= qp[qn - 1] == 0;
  const xk_size_t rn = normalised_size(rp, dn);
  q->_xk_size = (ns ^ ds) < 0 ? -qn : qn;
  r->_xk_size = ns < 0 ? -rn : rn;
}

void __oxkz_tdiv_q(xkz_rec *q, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  const xk_size_t nn = abs_size(ns), dn = abs_size(ds);
  if (dn == 0) __oxk_divide_by_zero();
  xk_size_t qn = nn - dn + 1;
  if (qn <= 0) {
    q->_xk_size = 0;
    return;
  }
  xk_limb_t *qp = oxk::grow(q, qn);
  const xk_limb_t *np = n->_xk_d, *dp = d->_xk_d;

  oxk::TmpMarker marker;
  if (dp == qp) dp = copied(OXK_TMP_LIMBS(marker, dn), dp, dn);
  // div_q needs nn + 1 limbs of scratch, which may be the dividend itself:
  // when q is n, the copy of N serves as both.
  xk_limb_t *scratch = OXK_TMP_LIMBS(marker, nn + 1);
  if (np == qp) {
    __oxkn_copyi(scratch, np, nn);
    np = scratch;
  }
  __oxkn_div_q(qp, np, nn, dp, dn, scratch);
  qn -= qp[qn - 1] == 0;
  q->_xk_size = (ns ^ ds) < 0 ? -qn : qn;
}

void __oxkz_tdiv_r(xkz_rec *r, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  const xk_size_t nn = abs_size(ns), dn = abs_size(ds);
  if (dn == 0) __oxk_divide_by_zero();
  xk_limb_t *rp = oxk::grow(r, dn);
  if (nn < dn) {
    if (r != n) __oxkn_copyi(rp, n->_xk_d, nn);
    r->_xk_size = ns;
    return;
  }
  const xk_limb_t *np = n->_xk_d, *dp = d->_xk_d;
  oxk::TmpMarker marker;
  xk_limb_t *qp = OXK_TMP_LIMBS(marker, nn - dn + 1);
  if (dp == rp) dp = copied(OXK_TMP_LIMBS(marker, dn), dp, dn);
  __oxkn_tdiv_qr(qp, rp, 0, np, nn, dp, dn);
  const xk_size_t rn = normalised_size(rp, dn);
  r->_xk_size = ns < 0 ? -rn : rn;
}

}  // extern "C"
