// Montgomery reduction as __oxkn_redc_1 with a branch-free final
// correction: m is subtracted under a mask (subcnd_n) when the sum carried,
// so that nothing depends on the values. Returns that subtraction's borrow.
#include "kernel/powm_kernels.hpp"

extern "C" xk_limb_t __oxkn_redc_1_sec(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n,
                                       xk_limb_t mi) {
#if OXK_ADX
  const xk_limb_t cy = oxk::adx::has_mulx_adx() ? oxk::adx::redc_1(rp, up, mp, n, mi)
                                                : oxk::active::redc_1(rp, up, mp, n, mi);
#else
  const xk_limb_t cy = oxk::active::redc_1(rp, up, mp, n, mi);
#endif
  return __oxkn_subcnd_n(rp, rp, mp, n, cy);
}
