// Subtraction of a vn-limb vector from an un-limb one (un >= vn >= 0): sub_n
// on the low vn limbs, then the borrow propagated through the rest; rp may
// be up or vp. Returns 1 when up < vp. O(vn) plus the borrow run.
#include "kernel/linear.hpp"

extern "C" xk_limb_t __oxkn_sub(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp,
                                xk_size_t vn) {
  xk_limb_t bw = vn == 0 ? 0 : oxk::active::sub_n(rp, up, vp, vn, 0);
  if (bw) return oxk::propagate_1<true>(rp + vn, up + vn, un - vn);
  if (rp != up) oxk::active::copyi(rp + vn, up + vn, un - vn);
  return 0;
}
