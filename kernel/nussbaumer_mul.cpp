// Full product at FFT sizes: a product modulo B^rn - 1 with rn >= an + bn,
// so that nothing wraps; rn is rounded for a deep split of the modulus.
#include "core/scratch.hpp"
#include "kernel/linear.hpp"
#include "oxken.h"

// pp[0..an+bn) = a b (a square when ap = bp and an = bn); an >= bn >= 1.
extern "C" void __oxkn_nussbaumer_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                      xk_size_t bn) {
  const xk_size_t rn = __oxkn_mulmod_bnm1_next_size(an + bn);
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, 3 * rn + 66);  // result, then 2 rn + 66 of scratch
  if (ap == bp && an == bn)
    __oxkn_sqrmod_bnm1(tp, rn, ap, an, tp + rn);
  else
    __oxkn_mulmod_bnm1(tp, rn, ap, an, bp, bn, tp + rn);
  oxk::active::copyi(pp, tp, an + bn);
}
