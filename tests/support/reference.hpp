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
// The limb count of a as the library's size type.
inline xk_size_t size_of(const Limbs &a) { return static_cast<xk_size_t>(a.size()); }
// a with high zero limbs added (or limbs dropped) to n limbs.
inline Limbs resized(Limbs a, size_t n) {
  a.resize(n, 0);
  return a;
}
Limbs add(const Limbs &a, const Limbs &b);
Limbs sub(const Limbs &a, const Limbs &b);  // requires a >= b
Limbs mul(const Limbs &a, const Limbs &b);
int cmp(const Limbs &a, const Limbs &b);
Limbs from_u64(uint64_t v);
// Hexadecimal text, for failure messages.
std::string hex(const Limbs &a);

}  // namespace ref

// Linear primitives, one limb (or one bit) at a time.
namespace ref {

// rp = up + v (up - v) over n limbs, every limb written; returns the carry.
xk_limb_t add_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
xk_limb_t sub_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
// rp = 0 - up mod B^n; returns 1 unless up is zero.
xk_limb_t neg(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
// rp[i] = ~up[i].
void com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
// The eight bitwise logic functions: rp[i] = up[i] OP vp[i].
void and_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
void andn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
void nand_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
void ior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
void iorn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
void nior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
void xor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
void xnor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
// lshift with every result limb complemented; returns the bits shifted out.
xk_limb_t lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt);
// Number of bit positions where up and vp differ.
xk_bitcount_t hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
// Index of the first 1 (0) bit at or above bit, tested bit by bit.
xk_bitcount_t scan1(const xk_limb_t *up, xk_bitcount_t bit);
xk_bitcount_t scan0(const xk_limb_t *up, xk_bitcount_t bit);

}  // namespace ref
