// Running difference by a multiplier, the core of exact division by a
// divisor d of B - 1 (bd = (B - 1)/d): one product per limb and a two-limb
// subtraction on the running limb, unrolled by four.
//
// With h = c·bd on entry, d·{qp,un} = {up,un} - c + r·B^un for some
// 0 <= r < d, and the returned running limb is r·bd modulo B.
#include "kernel/div_1.hpp"

extern "C" {

xk_limb_t __oxkn_bdiv_dbm1c(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t bd, xk_limb_t h) {
  auto step = [&](xk_size_t i) {
    xk_limb_t p0, b;
    xk_limb_t p1 = oxk::umul_ppmm(p0, up[i], bd);
    xk_limb_t x = oxk::sub_b(h, p0, 0, b);
    qp[i] = x;
    h = x - p1 - b;
  };
  xk_size_t i = 0;
  for (; i < un % 4; ++i) step(i);
  for (; i < un; i += 4) {
    step(i);
    step(i + 1);
    step(i + 2);
    step(i + 3);
  }
  return h;
}

}  // extern "C"
