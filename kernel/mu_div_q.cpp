// Exact block-wise quotient: the quotient with one guard limb below it by the
// approximate block division, which is never too small and only a few units
// too large. A guard limb large enough proves the limbs above it exact; only
// when it is small is the quotient multiplied back and compared with the
// dividend, and then it is exact or one too large. The quotient, the inverse
// and the dividend windows are temporaries of its own; the scratch serves
// the divisions.
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/mu_impl.hpp"
#include "kernel/mul_kernels.hpp"

namespace {

// qh·B^qn + {tq, qn} is the quotient or one more: compare its product with
// D against the dividend and store the quotient in qp. pp: nn limbs.
xk_limb_t check_quotient(xk_limb_t *qp, const xk_limb_t *tq, xk_limb_t qh, const xk_limb_t *np, xk_size_t nn,
                         const xk_limb_t *dp, xk_size_t dn, xk_limb_t *pp) {
  using namespace oxk;
  const xk_size_t qn = nn - dn;
  mul_longer_first(pp, tq, qn, dp, dn);
  const xk_limb_t cy = qh ? active::add_n(pp + qn, pp + qn, dp, dn, 0) : 0;
  if (cy != 0 || __oxkn_cmp(pp, np, nn) > 0) return qh - __oxkn_sub_1(qp, tq, qn, 1);
  active::copyi(qp, tq, qn);
  return qh;
}

}  // namespace

extern "C" {

// Both forms below fit: the approximate division of at most 2·dn + 1 limbs
// by at most dn needs dn + 3·m + 66 limbs (the inverse is a temporary of its
// own), and the divisions of the quotient-and-remainder form less.
xk_size_t __oxkn_mu_div_q_itch(xk_size_t nn, xk_size_t dn, int k) {
  const xk_size_t qr = __oxkn_mu_div_qr_itch(nn, dn, k);
  const xk_size_t appr = __oxkn_mu_divappr_q_itch(nn, dn, k);
  return qr > appr ? qr : appr;
}

xk_limb_t __oxkn_mu_div_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                          xk_limb_t *scratch) {
  using namespace oxk;
  const xk_size_t qn = nn - dn;
  if (qn == 0) return __oxkn_cmp(np, dp, dn) >= 0;

  TmpMarker marker;
  xk_limb_t *tq = OXK_TMP_LIMBS(marker, qn + 1);  // the quotient above a guard limb

  if (qn < dn) {
    // The top qn + 1 quotient limbs of N·B by D come from the top 2·qn + 2
    // limbs of N·B and the top qn + 1 limbs of D. With qn + 1 = dn these are
    // the whole dividend above a zero limb.
    const xk_size_t an = 2 * qn + 2, dt = qn + 1;
    const xk_limb_t *ap;
    if (nn >= an) {
      ap = np + (nn - an);
    } else {
      xk_limb_t *xp = OXK_TMP_LIMBS(marker, an);
      xp[0] = 0;
      active::copyi(xp + 1, np, nn);
      ap = xp;
    }
    const xk_limb_t *dt_p = dp + dn - dt;
    const xk_size_t in = mu::choose_in(qn + 1, dt, 0);
    xk_limb_t *ip = OXK_TMP_LIMBS(marker, in);
    mu::form_inverse(ip, dt_p, dt, in, scratch);
    xk_limb_t qh = __oxkn_preinv_mu_divappr_q(tq, ap, an, dt_p, dt, ip, in, scratch);
    if (tq[0] >= 7) {
      active::copyi(qp, tq + 1, qn);
      return qh;
    }
    xk_limb_t *pp = OXK_TMP_LIMBS(marker, nn);
    return check_quotient(qp, tq + 1, qh, np, nn, dp, dn, pp);
  }

  // qn >= dn: the top qn - dn quotient limbs exactly, by blocks of in_qr;
  // then the low dn limbs and a guard limb from the remainder followed by
  // the low dividend limbs and a zero limb, approximately, by blocks of
  // in_appr. One inverse of the larger size serves both: its top limbs are
  // an inverse of the smaller size.
  const xk_size_t in_appr = mu::choose_in(dn + 1, dn, 0);
  const xk_size_t in_qr = qn == dn ? 0 : mu::choose_in(qn - dn, dn, 0);
  const xk_size_t in = in_qr > in_appr ? in_qr : in_appr;
  xk_limb_t *ip = OXK_TMP_LIMBS(marker, in);
  mu::form_inverse(ip, dp, dn, in, scratch);

  xk_limb_t *xp = OXK_TMP_LIMBS(marker, 2 * dn + 1);  // zero limb, low dividend limbs, remainder
  xk_limb_t qh =
      __oxkn_preinv_mu_div_qr(tq + dn + 1, xp + dn + 1, np + dn, qn, dp, dn, ip + (in - in_qr), in_qr, scratch);
  xp[0] = 0;
  active::copyi(xp + 1, np, dn);
  if (__oxkn_preinv_mu_divappr_q(tq, xp, 2 * dn + 1, dp, dn, ip + (in - in_appr), in_appr, scratch) != 0)
    for (xk_size_t i = 0; i <= dn; ++i) tq[i] = LIMB_MAX;
  if (tq[0] > 4) {
    active::copyi(qp, tq + 1, qn);
    return qh;
  }
  xk_limb_t *pp = OXK_TMP_LIMBS(marker, nn);
  return check_quotient(qp, tq + 1, qh, np, nn, dp, dn, pp);
}

}  // extern "C"
