// Remainder of a limb vector by any non-zero limb, the method chosen by the
// divisor's top bits and the length: hardware division for a few limbs, the
// reciprocal for a few more, then the folding forms (mod_1_1p, mod_1s_2p,
// mod_1s_4p) whose loops have no division at all.
#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"

extern "C" {

xk_limb_t __oxkn_mod_1(const xk_limb_t *up, xk_size_t un, xk_limb_t d) {
  if (un == 0) return 0;
  if (d & oxk::LIMB_HIGHBIT) {
    if (un >= oxk::MOD_1_NORM_1P_CUTOFF) {
      xk_limb_t cps[4];
      __oxkn_mod_1_1p_cps(cps, d);
      return __oxkn_mod_1_1p(up, un, d, cps);
    }
    xk_limb_t r = up[un - 1];
    if (r >= d) r -= d;
    if (un < oxk::MOD_1_NORM_INVERSE_CUTOFF) {
      for (xk_size_t i = un - 2; i >= 0; --i) oxk::udiv_qrnnd_hw(r, r, up[i], d);
    } else {
      xk_limb_t v = __oxkn_invert_limb(d);
      for (xk_size_t i = un - 2; i >= 0; --i) oxk::udiv_qrnnd_preinv(r, r, up[i], d, v);
    }
    return r;
  }
  if (un < oxk::MOD_1_UNNORM_1P_CUTOFF) {
    xk_limb_t r = 0;
    if (up[un - 1] < d) {
      r = up[--un];
      if (un == 0) return r;
    }
    for (xk_size_t i = un - 1; i >= 0; --i) oxk::udiv_qrnnd_hw(r, r, up[i], d);
    return r;
  }
  if (un < oxk::MOD_1_UNNORM_1S_CUTOFF) {
    xk_limb_t cps[4];
    __oxkn_mod_1_1p_cps(cps, d);
    return __oxkn_mod_1_1p(up, un, d << cps[1], cps);
  }
  if (d < (xk_limb_t{1} << 30)) {
    xk_limb_t cps[7];
    __oxkn_mod_1s_4p_cps(cps, d);
    return __oxkn_mod_1s_4p(up, un, d << cps[1], cps);
  }
  xk_limb_t cps[5];
  __oxkn_mod_1s_2p_cps(cps, d);
  return __oxkn_mod_1s_2p(up, un, d << cps[1], cps);
}

xk_limb_t __oxkn_preinv_mod_1(const xk_limb_t *up, xk_size_t un, xk_limb_t d, xk_limb_t dinv) {
  xk_limb_t r = up[un - 1];
  if (r >= d) r -= d;
  for (xk_size_t i = un - 2; i >= 0; --i) oxk::udiv_qrnnd_preinv(r, r, up[i], d, dinv);
  return r;
}

}  // extern "C"
