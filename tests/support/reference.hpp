// Reference limb arithmetic: one limb at a time with 64-bit accumulators,
// simple enough to be obviously right. Every fast path is checked against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "oxken.h"

namespace ref {

using Limbs = std::vector<xk_limb_t>;

// rp = up + vp + cy over n limbs; returns the carry out.
xk_limb_t add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cy = 0);
// rp = up - vp - bw over n limbs; returns the borrow out.
xk_limb_t sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bw = 0);
// rp = up << cnt over n limbs (0 < cnt < 32); returns the bits shifted out.
xk_limb_t lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt);
// rp = up >> cnt over n limbs; returns the bits shifted out, in the high bits.
xk_limb_t rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt);
// rp = up * v + cin over n limbs; returns the high limb.
xk_limb_t mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin = 0);
// rp += up * v + cin over n limbs; returns the carry limb.
xk_limb_t addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin = 0);
// rp -= up * v + cin over n limbs; returns the borrow limb.
xk_limb_t submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin = 0);
// rp[0..un+vn) = up * vp, row by row.
void mul(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
// Unsigned comparison of two n-limb vectors: -1, 0 or 1.
int cmp(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
// Number of one bits.
xk_bitcount_t popcount(const xk_limb_t *up, xk_size_t n);

// Whole-number helpers on normalised vectors (no high zero limbs).
Limbs normalised(Limbs a);
Limbs add(const Limbs &a, const Limbs &b);
Limbs sub(const Limbs &a, const Limbs &b);  // requires a >= b
Limbs mul(const Limbs &a, const Limbs &b);
int cmp(const Limbs &a, const Limbs &b);
Limbs from_u64(uint64_t v);
// Hexadecimal text, for failure messages.
std::string hex(const Limbs &a);

}  // namespace ref
