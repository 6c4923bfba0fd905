// Double-width product of two limbs: the low limb through lo, the high one
// returned.
#include "core/limb.hpp"

extern "C" xk_limb_t __oxkn_umul_ppmm(xk_limb_t *lo, xk_limb_t u, xk_limb_t v) {
  return oxk::umul_ppmm(*lo, u, v);
}
