// Exact schoolbook quotient: the approximate quotient loop, then the products
// it ignored subtracted from the top of the partial remainder until the sign
// of the true remainder is known. Since the approximation is exact or one too
// large, a negative remainder means exactly one decrement, and a top limb n1
// of at least dn proves it non-negative at once (the ignored products are
// below dn units of the top limb). The low remainder limbs are never formed.
#include "core/assert.hpp"
#include "kernel/div_impl.hpp"

extern "C" xk_limb_t __oxkn_sbpi1_div_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                        xk_size_t dn, xk_limb_t dinv) {
  const xk_size_t qn = nn - dn;
  xk_limb_t *const np0 = np;
  const oxk::div::ApproxState st = oxk::div::divappr_loop(qp, np, nn, dp, dn, dinv);
  np = st.wp;
  xk_limb_t n1 = st.n1;
  OXK_ASSERT_ALWAYS(np[1] == n1);
  np = np0;
  xk_limb_t qh = st.qh;
  if ((static_cast<xk_limb_t>(dn) & st.flag) <= n1) return qh;

  // The remainder's top limbs are n1 = np[dn-1] and x = np[dn-2]. Quotient
  // limb j < dt - 2 ignored its product with the k = dt - 2 - j lowest limbs
  // of the divisor as used; that product lies in the k limbs below x.
  const xk_size_t dt = st.dn;
  if (dt > 2) {
    const xk_limb_t *du = st.dp;
    xk_limb_t *nu = st.np;  // nu[dt-2] is x
    xk_limb_t x = nu[dt - 2];
    for (xk_size_t j = dt - 3; j >= 0; --j) {
      const xk_size_t k = dt - 2 - j;
      xk_limb_t cy = oxk::active::submul_1(nu + j, du, k, qp[j], 0);
      if (x < cy) {
        if (n1 == 0) {
          cy = __oxkn_sub_1(qp, qp, qn, 1);
          OXK_ASSERT_ALWAYS(cy == 0);
          return qh;
        }
        --n1;
      }
      x -= cy;
    }
    nu[dt - 2] = x;
  }
  if (dn <= qn + 1) return qh;

  // The divisor was shortened: the s = dn - qn - 1 dropped low limbs still
  // multiply the whole quotient qh·B^qn + {qp, qn}.
  const xk_size_t s = dn - qn - 1;
  if (qh) {
    if (oxk::active::sub_n(np + qn, np + qn, dp, s, 0)) {
      if (n1 == 0) return qn == 0 ? 0 : qh - __oxkn_sub_1(qp, qp, qn, 1);
      --n1;
    }
  }
  if (qn == 0) return qh;
  for (xk_size_t j = s - 1; j >= 0; --j) {
    xk_limb_t cy = oxk::active::submul_1(np + j, qp, qn, dp[j], 0);
    if (__oxkn_sub_1(np + qn + j, np + qn + j, dn - 1 - qn - j, cy)) {
      if (n1 == 0) return qh - __oxkn_sub_1(qp, qp, qn, 1);
      --n1;
    }
  }
  return qh;
}
