// Extended GCD of two limb vectors: one division brings them to the same
// size, then the extended Lehmer loop finishes.
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/gcdext.hpp"

using oxk::normalised_size;

// A and B are destroyed. gp has n limbs, up n + 1.
extern "C" xk_size_t __oxkn_gcdext(xk_limb_t *gp, xk_limb_t *up, xk_size_t *usizep, xk_limb_t *ap, xk_size_t an,
                                   xk_limb_t *bp, xk_size_t n) {
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, oxk::gcdext_itch(an, n));
  if (an > n) {
    // g = s·(A mod B) + t·B = s·A + (t - s·q)·B: the cofactor of A stands.
    __oxkn_tdiv_qr(tp, ap, 0, ap, an, bp, n);
    if (normalised_size(ap, n) == 0) {
      __oxkn_copyi(gp, bp, n);
      *usizep = 0;
      return n;
    }
  }
  return __oxkn_gcdext_lehmer_n(gp, up, usizep, ap, bp, n, tp);
}
