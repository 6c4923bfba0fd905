// Limb-wise bitwise maps shared by com and the logic family. Each step reads
// its limbs before writing them, so exact in-place calls are safe.
#pragma once

#include <cstdint>  // before config.hpp, which tests UINTPTR_MAX
#include <cstring>

#include "core/config.hpp"
#include "oxken.h"

namespace oxk {

// rp[i] = op(up[i], vp[i]), one limb at a time, limb 0 upward. O(n).
template <class Op>
inline void map_limbs(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, Op op) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = op(up[i], vp[i]);
}

#if OXK_WIDE
// Four limbs as one 128-bit vector (SSE2 on x86-64, the baseline there).
using limb_x4 = xk_limb_t __attribute__((vector_size(16)));

inline limb_x4 load_x4(const xk_limb_t *p) {
  limb_x4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store_x4(xk_limb_t *p, limb_x4 v) { std::memcpy(p, &v, sizeof v); }

// The same map eight limbs per step as two vectors, then the last limbs one
// at a time. The op is generic over limbs and vectors. O(n).
template <class Op>
inline void map_limbs_wide(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, Op op) {
  xk_size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    limb_x4 r0 = op(load_x4(up + i), load_x4(vp + i));
    limb_x4 r1 = op(load_x4(up + i + 4), load_x4(vp + i + 4));
    store_x4(rp + i, r0);
    store_x4(rp + i + 4, r1);
  }
  if (i + 4 <= n) {
    store_x4(rp + i, op(load_x4(up + i), load_x4(vp + i)));
    i += 4;
  }
  for (; i < n; ++i) rp[i] = op(up[i], vp[i]);
}
#endif

}  // namespace oxk
