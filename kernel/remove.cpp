// Removal of a factor from a limb vector: W = U / V^k for the largest k
// (up to a cap) with V^k | U, for an odd V > 1. Exact Hensel divisions by
// V, V^2, V^4, ... while they divide (k = 2^j - 1), then by the same powers
// on the way down, each where it still divides: the binary digits of k.
#include <cstdint>
#include <utility>

#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/remove.hpp"

namespace {

// Q' = {qp, qn} / {dp, dn} into q2 when D divides Q, true then; the dividend
// gets a zero limb at qp[qn], so the quotient has qn - dn + 1 limbs. Each
// division takes the Hensel division's scratch for its own sizes.
bool divides(xk_limb_t *q2, xk_limb_t *rp, xk_limb_t *qp, xk_size_t &qn, const xk_limb_t *dp, xk_size_t dn) {
  qp[qn] = 0;
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, __oxkn_bdiv_qr_itch(qn + 1, dn));
  __oxkn_bdiv_qr(q2, rp, qp, qn + 1, dp, dn, tp);
  // N = Q·D + B^(qn + 1 - dn)·(R - r·B^dn) with N < B^qn: R = 0 exactly when
  // D divides N (then r = 0 too).
  if (oxk::normalised_size(rp, dn) != 0) return false;
  qn = qn - dn + (q2[qn - dn] != 0);
  return true;
}

}  // namespace

namespace oxk {

xk_bitcount_t remove(xk_limb_t *wp, xk_size_t *wn, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp,
                     xk_size_t vn, xk_bitcount_t cap, xk_limb_t *tp) {
  xk_limb_t *rp = tp, *powers = rp + un, *qp = powers + (un + 32), *q2 = qp + (un + 1);
  __oxkn_copyi(qp, up, un);
  xk_size_t qn = un;

  const xk_limb_t *pp[32];
  xk_size_t pn[32];
  xk_limb_t *next = powers;
  const xk_limb_t *p = vp;
  xk_size_t n = vn;
  int j = 0;
  // Ascent: after j divisions Q = U / V^(2^j - 1).
  while (qn >= n && (uint64_t{2} << j) - 1 <= cap) {
    if (!divides(q2, rp, qp, qn, p, n)) break;
    std::swap(qp, q2);
    pp[j] = p;
    pn[j] = n;
    ++j;
    if ((uint64_t{2} << j) - 1 > cap || 2 * n - 1 > qn) break;
    __oxkn_sqr(next, p, n);
    p = next;
    n = 2 * n - (next[2 * n - 1] == 0);
    next += n;
  }
  xk_bitcount_t k = static_cast<xk_bitcount_t>((uint64_t{1} << j) - 1);
  // Descent: the lower binary digits of the remaining multiplicity.
  for (int i = j - 1; i >= 0; --i) {
    if (qn < pn[i] || k + (uint64_t{1} << i) > cap) continue;
    if (divides(q2, rp, qp, qn, pp[i], pn[i])) {
      std::swap(qp, q2);
      k += xk_bitcount_t{1} << i;
    }
  }
  __oxkn_copyi(wp, qp, qn);
  *wn = qn;
  return k;
}

}  // namespace oxk

extern "C" xk_bitcount_t __oxkn_remove(xk_limb_t *wp, xk_size_t *wn, const xk_limb_t *up, xk_size_t un,
                                       const xk_limb_t *vp, xk_size_t vn, xk_bitcount_t cap) {
  oxk::TmpMarker marker;
  return oxk::remove(wp, wn, up, un, vp, vn, cap, OXK_TMP_LIMBS(marker, oxk::remove_itch(un)));
}
