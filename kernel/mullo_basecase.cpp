// Schoolbook low product: the n low limbs of an n-by-n product, one row per
// multiplier limb, each row one limb shorter, about n^2/2 limb products.
#include "kernel/mul_kernels.hpp"
#include "oxken.h"

// rp[0..n) = up vp mod B^n; n >= 1; rp overlaps neither operand.
extern "C" void __oxkn_mullo_basecase(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  oxk::active::mul_1(rp, up, n, vp[0], 0);
  // Invariant: rp[0..n) = up vp[0..i) mod B^n.
  for (xk_size_t i = 1; i < n; ++i) oxk::active::addmul_1(rp + i, up, n - i, vp[i], 0);
}
