// Exact division of integers, for divisors known to divide the dividend:
// Hensel division from the low limb up, which needs no quotient estimates
// (divexact for long divisors, divexact_1 for a word, the multiply-by-
// (B - 1)/3 running difference for 3), and the shortcuts of divexact_gcd
// for the divisors a gcd most often leaves: 1, 3, 2^k and 3·2^k.
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "integer/division.hpp"

namespace {

using oxk::abs_size;
using oxk::normalised_size;
using oxk::xkz_divexact_by3;

}  // namespace

namespace oxk {

// 0x55555555 = (B - 1)/3: the running difference by it is exact division by 3.
void xkz_divexact_by3(xkz_rec *q, const xkz_rec *n) {
  const xk_size_t ns = n->_xk_size, nn = abs_size(ns);
  if (nn == 0) {
    q->_xk_size = 0;
    return;
  }
  xk_limb_t *qp = oxk::grow(q, nn);
  __oxkn_bdiv_dbm1c(qp, n->_xk_d, nn, 0x55555555u, 0);
  const xk_size_t qn = nn - (qp[nn - 1] == 0);
  q->_xk_size = ns < 0 ? -qn : qn;
}

}  // namespace oxk

extern "C" {

// D = 0 is outside the contract; it leaves q = 0 rather than reading limbs.
void __oxkz_divexact(xkz_rec *q, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  const xk_size_t nn = abs_size(ns), dn = abs_size(ds);
  if (dn == 0 || nn < dn) {
    q->_xk_size = 0;
    return;
  }
  xk_size_t qn = nn - dn + 1;
  oxk::TmpMarker marker;
  xk_limb_t *qp;
  const bool shared = q == n || q == d;
  if (shared) {
    qp = OXK_TMP_LIMBS(marker, qn);
  } else {
    qp = oxk::grow(q, qn);
  }
  __oxkn_divexact(qp, n->_xk_d, nn, d->_xk_d, dn);
  qn = normalised_size(qp, qn);
  if (shared) __oxkn_copyi(oxk::grow(q, qn), qp, qn);
  q->_xk_size = (ns ^ ds) < 0 ? -qn : qn;
}

void __oxkz_divexact_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d) {
  if (d == 0) __oxk_divide_by_zero();
  const xk_size_t ns = n->_xk_size, nn = abs_size(ns);
  if (nn == 0) {  // no limb to divide: divexact_1 needs at least one
    q->_xk_size = 0;
    return;
  }
  xk_limb_t *qp = oxk::grow(q, nn);
  __oxkn_divexact_1(qp, n->_xk_d, nn, d);
  const xk_size_t qn = nn - (qp[nn - 1] == 0);
  q->_xk_size = ns < 0 ? -qn : qn;
}

// D > 0. A one-limb d = 2^t·o with o = 1 or 3 needs only a shift and at
// most one pass by 3.
void __oxkz_divexact_gcd(xkz_rec *q, const xkz_rec *n, const xkz_rec *d) {
  if (n->_xk_size == 0) {
    q->_xk_size = 0;
    return;
  }
  if (d->_xk_size == 1) {
    xk_limb_t d0 = d->_xk_d[0];
    if (d0 == 1) {
      if (q != n) __oxkz_set(q, n);
      return;
    }
    if (d0 == 3) {
      xkz_divexact_by3(q, n);
      return;
    }
    const int t = oxk::count_trailing_zeros(d0);
    const xk_limb_t o = d0 >> t;
    if (o == 1) {
      __oxkz_tdiv_q_2exp(q, n, static_cast<xk_bitcount_t>(t));
      return;
    }
    if (o == 3) {
      __oxkz_tdiv_q_2exp(q, n, static_cast<xk_bitcount_t>(t));
      xkz_divexact_by3(q, q);
      return;
    }
  }
  __oxkz_divexact(q, n, d);
}

}  // extern "C"
