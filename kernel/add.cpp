// Addition of a vn-limb vector to an un-limb one (un >= vn >= 0): add_n on
// the low vn limbs, then the carry propagated through the rest; rp may be up
// or vp. O(vn) plus the carry run.
#include "kernel/linear.hpp"

extern "C" xk_limb_t __oxkn_add(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp,
                                xk_size_t vn) {
  xk_limb_t cy = vn == 0 ? 0 : oxk::active::add_n(rp, up, vp, vn, 0);
  if (cy) return oxk::propagate_1<false>(rp + vn, up + vn, un - vn);
  if (rp != up) oxk::active::copyi(rp + vn, up + vn, un - vn);
  return 0;
}
