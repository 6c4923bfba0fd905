// Scratch of the factor removal on limb vectors, shared with its tests.
#pragma once

#include "oxken.h"

namespace oxk {

// The remainder (the largest divisor, at most un limbs), the powers V^(2^i)
// and two quotient buffers of un + 1 limbs (each division takes its dividend
// with a zero limb above it). The powers fit un + 32 limbs: when V^(2^j) is
// formed, Q = U / V^(2^j - 1) has qn limbs, the j stored powers of sizes s_i
// satisfy sum s_i - (j - 1) + qn - 1 <= un, and the square takes 2·s_(j-1)
// <= qn + 1 limbs, so the area in use is at most un + j + 1 with j <= 31.
constexpr xk_size_t remove_itch(xk_size_t un) { return un + (un + 32) + 2 * (un + 1); }

// __oxkn_remove with the scratch given.
xk_bitcount_t remove(xk_limb_t *wp, xk_size_t *wn, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp,
                     xk_size_t vn, xk_bitcount_t cap, xk_limb_t *tp);

}  // namespace oxk
