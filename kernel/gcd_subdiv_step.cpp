// One Euclidean step on two limb vectors where the single-limb half-GCD
// cannot progress (very unequal or nearly equal operands): a subtraction,
// then a division of the larger by the smaller.
#include <utility>

#include "core/limb.hpp"

using oxk::normalised_size;

namespace {

xk_size_t found(xk_limb_t *gp, xk_size_t *gn, const xk_limb_t *p, xk_size_t n) {
  __oxkn_copyi(gp, p, n);
  *gn = n;
  return 0;
}

// Puts the larger of a and b first; returns false when they are equal.
bool order(xk_limb_t *&ap, xk_size_t &an, xk_limb_t *&bp, xk_size_t &bn) {
  int c = an == bn ? __oxkn_cmp(ap, bp, an) : (an < bn ? -1 : 1);
  if (c < 0) {
    std::swap(ap, bp);
    std::swap(an, bn);
  }
  return c != 0;
}

}  // namespace

// Returns the new common size of a and b, or 0 with the GCD in gp, *gn.
extern "C" xk_size_t __oxkn_gcd_subdiv_step(xk_limb_t *gp, xk_size_t *gn, xk_limb_t *ap, xk_limb_t *bp,
                                            xk_size_t n, xk_limb_t *tp) {
  xk_size_t an = normalised_size(ap, n), bn = normalised_size(bp, n);
  if (an == 0) return found(gp, gn, bp, bn);
  if (bn == 0) return found(gp, gn, ap, an);
  if (!order(ap, an, bp, bn)) return found(gp, gn, ap, an);

  // The subtraction first: a quotient of 1 is the most common one.
  __oxkn_sub(ap, ap, an, bp, bn);
  an = normalised_size(ap, an);
  if (!order(ap, an, bp, bn)) return found(gp, gn, ap, an);

  __oxkn_tdiv_qr(tp, ap, 0, ap, an, bp, bn);
  if (normalised_size(ap, bn) == 0) return found(gp, gn, bp, bn);
  return bn;
}
