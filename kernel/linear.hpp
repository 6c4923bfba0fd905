// Bodies of the linear limb-vector kernels (see kernel/paths.hpp).
#pragma once

#include "kernel/paths.hpp"

OXK_DECLARE_KERNELS(
  // rp = up + vp + cy over n limbs (cy in {0,1}); returns the carry out.
  xk_limb_t add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cy);
  // rp = up - vp - bw over n limbs (bw in {0,1}); returns the borrow out.
  xk_limb_t sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bw);
)
