// Approximate block-wise quotient: the block loop of mu_div_qr, stopped after
// the last block estimate, so that the last block costs one in × in product
// and no product with the divisor. The earlier blocks are exact and the last
// estimate is never above its block and at most 3 below it, so adding 3 to
// the quotient makes it never smaller than the true one and at most 3 larger
// (one more when the divisor was shortened). Only the dividend limbs that
// reach the estimates are read.
#include "core/assert.hpp"
#include "core/limb.hpp"
#include "kernel/mu_impl.hpp"

extern "C" {

xk_size_t __oxkn_mu_divappr_q_choose_in(xk_size_t qn, xk_size_t dn, int k) {
  return oxk::mu::choose_in(qn, dn, k);
}

// Scratch: the partial remainder (dn limbs), then the loop's products as in
// preinv_mu_div_qr. The dividend is not written.
xk_limb_t __oxkn_preinv_mu_divappr_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                     xk_size_t dn, const xk_limb_t *ip, xk_size_t in, xk_limb_t *scratch) {
  using namespace oxk;
  const xk_size_t qn0 = nn - dn;
  xk_size_t qn = qn0;
  np += qn;
  qp += qn;
  xk_limb_t *rp = scratch;
  xk_limb_t *tp = scratch + dn;
  xk_limb_t qh = __oxkn_cmp(np, dp, dn) >= 0;
  if (qh)
    active::sub_n(rp, np, dp, dn, 0);
  else
    active::copyi(rp, np, dn);

  // Invariant: {rp, dn} < D is the remainder of the dividend limbs above np.
  while (qn > 0) {
    if (qn < in) {
      ip += in - qn;
      in = qn;
    }
    np -= in;
    qp -= in;

    __oxkn_mul_n(tp, rp + dn - in, ip, in);
    xk_limb_t cy = active::add_n(qp, tp + in, rp + dn - in, in, 0);
    OXK_ASSERT_ALWAYS(cy == 0);
    qn -= in;
    if (qn == 0) break;

    const mu::Wrap wr = mu::block_product(tp, dp, dn, qp, in, rp);
    if (wr.m != 0) {
      const xk_limb_t cx = wr.cx;
      cy = wr.cy;
      OXK_ASSERT_ALWAYS(cx >= cy);
      mu::finish_product(tp, wr);
    }
    mu::next_remainder(qp, in, rp, np, dp, dn, tp);
  }

  // Make up for the last estimate. A carry out of the qn0 limbs moves into
  // qh; when qh is already 1, the largest quotient the limbs can hold
  // (2·B^qn0 - 1, never below the true one) is the answer.
  if (qn0 > 0 && __oxkn_add_1(qp, qp, qn0, 3) != 0) {
    if (qh == 0)
      qh = 1;
    else
      for (xk_size_t i = 0; i < qn0; ++i) qp[i] = LIMB_MAX;
  }
  return qh;
}

// Scratch: the in-limb inverse, the partial remainder, the products.
xk_size_t __oxkn_mu_divappr_q_itch(xk_size_t nn, xk_size_t dn, int k) {
  const xk_size_t in = oxk::mu::choose_in(nn - dn, dn, k);
  return dn + in + 3 * oxk::mu::wrap_size(dn) + 66;
}

xk_limb_t __oxkn_mu_divappr_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                              xk_size_t dn, xk_limb_t *scratch) {
  const xk_size_t qn = nn - dn;
  // qn quotient limbs depend on the top qn + 1 divisor limbs (and the
  // dividend limbs above the dropped ones) up to an error of one unit.
  if (qn + 1 < dn) {
    const xk_size_t s = dn - (qn + 1);
    np += s;
    nn -= s;
    dp += s;
    dn -= s;
  }
  const xk_size_t in = oxk::mu::choose_in(qn, dn, 0);
  xk_limb_t *ip = scratch;
  if (in > 0) oxk::mu::form_inverse(ip, dp, dn, in, scratch + in);
  return __oxkn_preinv_mu_divappr_q(qp, np, nn, dp, dn, ip, in, scratch + in);
}

}  // extern "C"
