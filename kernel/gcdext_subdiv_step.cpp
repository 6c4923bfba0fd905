// One Euclidean step of the extended GCD where the single-limb half-GCD
// cannot progress: a subtraction and a division, as in the plain
// subdivision step, with the cofactors of A carried along.
//
// The cofactors: a = s·u1·A + (...)·B and b = -s·u0·A + (...)·B with
// s = +1, and exchanging a with b also exchanges u0 with u1 and flips s
// (`swapped`). Subtracting q·b from a then adds q·u0 to u1 whatever s is.
// The caller's buffers keep their own meaning: an even number of exchanges
// is none, an odd one pairs the exchanged pointers back up.
#include <utility>

#include "core/limb.hpp"
#include "kernel/gcdext.hpp"

using oxk::normalised_size;

namespace {

// Stores g = {p, n} and the cofactor +-{c, cn} (negated when `negative`).
xk_size_t found(xk_limb_t *gp, xk_size_t *gn, const xk_limb_t *p, xk_size_t n, xk_limb_t *up, xk_size_t *usizep,
                const xk_limb_t *c, xk_size_t cn, bool negative) {
  __oxkn_copyi(gp, p, n);
  *gn = n;
  *usizep = oxk::store_cofactor(up, c, cn, negative);
  return 0;
}

}  // namespace

extern "C" xk_size_t __oxkn_gcdext_subdiv_step(xk_limb_t *gp, xk_size_t *gn, xk_limb_t *up, xk_size_t *usizep,
                                               xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, xk_limb_t *u0,
                                               xk_limb_t *u1, xk_size_t *unp, xk_limb_t *qp, xk_limb_t *tp) {
  xk_size_t an = normalised_size(ap, n), bn = normalised_size(bp, n), un = *unp;
  bool swapped = false;
  // b as the GCD: its cofactor is -s·u0.
  auto b_is_gcd = [&] { return found(gp, gn, bp, bn, up, usizep, u0, un, !swapped); };
  if (an == 0) return b_is_gcd();
  if (bn == 0) return found(gp, gn, ap, an, up, usizep, u1, un, false);

  auto exchange = [&] {
    std::swap(ap, bp);
    std::swap(an, bn);
    std::swap(u0, u1);
    swapped = !swapped;
  };
  auto compare = [&] { return an == bn ? __oxkn_cmp(ap, bp, an) : (an < bn ? -1 : 1); };

  int c = compare();
  if (c == 0) {
    // Nothing exchanged yet: a carries +u1, b carries -u0; the smaller wins.
    const oxk::Cofactor k = oxk::smaller_cofactor(u0, u1, un);
    return found(gp, gn, ap, an, up, usizep, k.p, un, k.negative);
  }
  if (c < 0) exchange();

  __oxkn_sub(ap, ap, an, bp, bn);
  an = normalised_size(ap, an);
  const xk_limb_t cy = __oxkn_add_n(u1, u1, u0, un);
  u1[un] = cy;
  un += cy != 0;

  c = compare();
  if (c == 0) return b_is_gcd();
  if (c < 0) exchange();

  __oxkn_tdiv_qr(qp, ap, 0, ap, an, bp, bn);
  if (normalised_size(ap, bn) == 0) return b_is_gcd();

  // u1 += q·u0.
  const xk_size_t u0n = normalised_size(u0, un);
  if (u0n > 0) {
    xk_size_t qn = an - bn + 1;
    qn -= qp[qn - 1] == 0;
    if (qn >= u0n)
      __oxkn_mul(tp, qp, qn, u0, u0n);
    else
      __oxkn_mul(tp, u0, u0n, qp, qn);
    xk_size_t tn = qn + u0n;
    if (tn >= un) {
      const xk_limb_t carry = __oxkn_add(u1, tp, tn, u1, un);
      if (carry != 0)
        u1[tn++] = carry;
      else
        tn -= u1[tn - 1] == 0;  // the product's top limb may be zero
      un = tn;
    } else {
      const xk_limb_t carry = __oxkn_add(u1, u1, un, tp, tn);
      u1[un] = carry;
      un += carry != 0;
    }
  }
  *unp = un;
  return bn;
}
