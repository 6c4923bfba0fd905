// Linear passes that fuse two: an addition or subtraction and the halving of
// its result, and a subtraction of a doubled vector. Each reads every source
// limb once and writes every destination limb once; their results are those
// of the two separate passes, bit for bit.
#pragma once

#include <cstdint>  // before config.hpp, which tests UINTPTR_MAX

#include "kernel/paths.hpp"

// clang-format off
OXK_DECLARE_KERNELS(
  // rp = ((up + vp) mod B^n) >> 1 over n >= 1 limbs, limb 0 first; in place
  // with either source. The top bit of the result is zero: the carry out of
  // the sum is returned, not shifted in. rsh1sub_n: up - vp and its borrow.
  xk_limb_t rsh1add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  xk_limb_t rsh1sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);

  // rp = up - 2·vp over n >= 1 limbs, limb 0 first; in place with either
  // source. Returns vp[n-1] >> 31 plus the borrow (0, 1 or 2), what the
  // caller subtracts at rp + n to complete the difference.
  xk_limb_t sublsh1_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
)
// clang-format on
