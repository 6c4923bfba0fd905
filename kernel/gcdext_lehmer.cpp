// Lehmer's extended GCD on two n-limb vectors: the reduction of the plain
// Lehmer loop, with the cofactor pair (u0, u1) of A carried along
// (a = u1·A - (...)·B, b = -u0·A + (...)·B), finished by the one-limb
// extended GCD.
#include <cstdint>
#include <utility>

#include "core/assert.hpp"
#include "core/limb.hpp"
#include "kernel/gcd.hpp"
#include "kernel/gcdext.hpp"

extern "C" xk_size_t __oxkn_gcdext_lehmer_n(xk_limb_t *gp, xk_limb_t *up, xk_size_t *usize, xk_limb_t *ap,
                                            xk_limb_t *bp, xk_size_t n, xk_limb_t *tp) {
  xk_limb_t *u0 = tp, *u1 = tp + (n + 1), *u2 = tp + 2 * (n + 1), *buffer = tp + 3 * (n + 1);
  __oxkn_zero(tp, 3 * (n + 1));
  u1[0] = 1;
  xk_size_t un = 1;

  while (n >= 2) {
    const oxk::LeadingLimbs t = oxk::leading_limbs(ap, bp, n);
    hgcd_matrix1_rec M1;
    if (__oxkn_hgcd2(t.ah, t.al, t.bh, t.bl, &M1)) {
      // (a; b) := M1^-1·(a; b) and (u0, u1) := (u0, u1)·M1.
      n = __oxkn_hgcd_mul_matrix1_inverse_vector(&M1, buffer, ap, bp, n);
      std::swap(ap, buffer);
      un = __oxkn_hgcd_mul_matrix1_vector(&M1, u2, u0, u1, un);
      std::swap(u0, u2);
    } else {
      xk_size_t gn;
      n = __oxkn_gcdext_subdiv_step(gp, &gn, up, usize, ap, bp, n, u0, u1, &un, buffer, u2);
      if (n == 0) return gn;
    }
  }

  OXK_ASSERT_ALWAYS(ap[0] > 0);
  OXK_ASSERT_ALWAYS(bp[0] > 0);
  if (ap[0] == bp[0]) {
    gp[0] = ap[0];
    const oxk::Cofactor k = oxk::smaller_cofactor(u0, u1, un);
    *usize = oxk::store_cofactor(up, k.p, un, k.negative);
    return 1;
  }
  xk_slong_t s, t;
  gp[0] = __oxkn_gcdext_1(&s, &t, ap[0], bp[0]);
  if (s == 0) {
    *usize = oxk::store_cofactor(up, u0, un, true);
  } else if (t == 0) {
    *usize = oxk::store_cofactor(up, u1, un, false);
  } else {
    // g = s·a + t·b with s and t of opposite signs, so the cofactor of A is
    // s·u1 - t·u0 = sign(s)·(|s|·u1 + |t|·u0). |s|, |t| < 2^31 and u0, u1 <
    // B^un, so the sum is below B^(un + 1): the two carries never overflow.
    const auto magnitude = [](xk_slong_t x) { return x < 0 ? 0u - static_cast<xk_limb_t>(x) : static_cast<xk_limb_t>(x); };
    xk_limb_t cy = __oxkn_mul_1(up, u1, un, magnitude(s));
    cy += __oxkn_addmul_1(up, u0, un, magnitude(t));
    up[un] = cy;
    const xk_size_t size = oxk::normalised_size(up, un + 1);
    *usize = s < 0 ? -size : size;
  }
  return 1;
}
