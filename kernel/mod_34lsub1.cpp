// A limb congruent to a limb vector modulo 2^24 - 1, not fully reduced: since
// B³ ≡ 1, limbs are summed in three accumulators (weights 1, 2^8, 2^16) with
// the carries out of the top one counted, then the four parts are folded.
#include "core/limb.hpp"

extern "C" {

xk_limb_t __oxkn_mod_34lsub1(const xk_limb_t *up, xk_size_t un) {
  const xk_limb_t m24 = 0xFFFFFF;
  if (un == 1) return up[0];
  if (un == 2) {
    xk_limb_t a0 = up[0], a1 = up[1];
    return (a0 >> 24) + (a0 & m24) + (a1 >> 16) + ((a1 & 0xFFFF) << 8);
  }
  xk_limb_t a0 = up[0], a1 = up[1], a2 = up[2], c = 0;
  // Adds (x2, x1, x0) to (a2, a1, a0), counting the carry out of a2 in c.
  auto add3 = [&](xk_limb_t x0, xk_limb_t x1, xk_limb_t x2) {
    xk_limb_t cy;
    a0 = oxk::add_c(a0, x0, 0, cy);
    a1 = oxk::add_c(a1, x1, cy, cy);
    a2 = oxk::add_c(a2, x2, cy, cy);
    c += cy;
  };
  xk_size_t i = 3;
  for (; i + 3 <= un; i += 3) add3(up[i], up[i + 1], up[i + 2]);
  if (i + 2 == un) add3(up[i], up[i + 1], 0);
  else if (i + 1 == un) add3(up[i], 0, 0);
  return (a0 >> 24) + (a0 & m24) + (c >> 24) + (c & m24) + (a1 >> 16) + ((a1 & 0xFFFF) << 8) + (a2 >> 8) +
         ((a2 & 0xFF) << 16);
}

}  // extern "C"
