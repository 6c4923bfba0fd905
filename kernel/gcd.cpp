// GCD of two limb vectors: one division brings them to the same size, then
// the Lehmer loop finishes.
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/gcd.hpp"

using oxk::normalised_size;

// U and V are destroyed; gp may be up or vp.
extern "C" xk_size_t __oxkn_gcd(xk_limb_t *gp, xk_limb_t *up, xk_size_t usize, xk_limb_t *vp, xk_size_t n) {
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, oxk::gcd_itch(usize, n));
  if (usize > n) {
    __oxkn_tdiv_qr(tp, up, 0, up, usize, vp, n);
    if (normalised_size(up, n) == 0) {
      __oxkn_copyi(gp, vp, n);
      return n;
    }
  }
  return __oxkn_gcd_lehmer_n(gp, up, vp, n, tp);
}
