// Shared pieces of the half-GCD units: the scratch and storage sizes, the one
// reduction step that the Lehmer loop and the recursion both run, and the
// product helper that puts the longer operand first.
//
// The invariant of every unit: (a_in; b_in) = M·(a; b) for the operands a_in,
// b_in at entry, the current a, b and the accumulated matrix M, which has
// non-negative entries and determinant 1. A step that reduces a by q·b
// multiplies M on the right by (1 q; 0 1), one that reduces b by q·a by
// (1 0; q 1).
#pragma once

#include "core/cutoffs.hpp"
#include "oxken.h"

namespace oxk {

// Limbs of storage for a matrix serving n-limb operands: four entries of
// cap = (n + 1)/2 + 1 limbs each. A matrix that keeps n-limb operands above
// s = n/2 + 1 limbs has entries below B^(n - s), two limbs fewer than cap:
// room for the carry limbs of a step and the top limbs of a product that
// normalisation strips again.
constexpr xk_size_t hgcd_matrix_limbs(xk_size_t n) { return 4 * ((n + 1) / 2 + 1); }

// Scratch of the half-GCD for n-limb operands. Below the cut-off the Lehmer
// loop needs n limbs (the copy of a in a step). Above it a call needs n limbs
// for a step, 2·(p + size) <= 3n/2 + 4 for an adjustment, 3·(M.size +
// M1.size) + 5 for the matrix product, and during its second recursive call
// that call's matrix (n + O(1) limbs) beside the call's own scratch:
// need(n) <= n + O(1) + max(need(n/2), 3n/2 + O(1)), about 2.5n. The bound
// 20·ceil(n/4) + 22 per level of halving down to the cut-off + the cut-off
// is twice that.
constexpr xk_size_t hgcd_itch(xk_size_t n) {
  if (n < HGCD_RECURSIVE_CUTOFF) return n;
  xk_size_t k = 0;
  for (xk_size_t levels = (n - 1) / (HGCD_RECURSIVE_CUTOFF - 1); levels > 0; levels >>= 1) ++k;
  return 20 * ((n + 3) / 4) + 22 * k + HGCD_RECURSIVE_CUTOFF;
}

// Scratch of the 2x2 matrix product with rn-limb and mn-limb entries: the
// seven-product scheme keeps two signed sums of rn + 1 and mn + 1 limbs and
// two products of rn + mn + 1; the schoolbook scheme a copy of one entry and
// two products of rn + mn.
constexpr xk_size_t matrix22_mul_strassen_itch(xk_size_t rn, xk_size_t mn) { return 3 * (rn + mn) + 5; }
constexpr xk_size_t matrix22_mul_itch(xk_size_t rn, xk_size_t mn) {
  return rn >= MATRIX22_MUL_STRASSEN_CUTOFF && mn >= MATRIX22_MUL_STRASSEN_CUTOFF ? matrix22_mul_strassen_itch(rn, mn)
                                                                                 : 3 * rn + 2 * mn;
}

// One reduction step of n-limb operands (n > s, a or b with a non-zero top
// limb) that never lets their size fall to s limbs or below: a two-limb
// hgcd2 step where the leading limbs allow it, otherwise one subtraction and
// one division. Updates M and returns the new size, or 0 when no step is
// possible (a, b and M unchanged). Scratch: n limbs.
xk_size_t hgcd_step(xk_size_t n, xk_limb_t *ap, xk_limb_t *bp, xk_size_t s, hgcd_matrix_rec *M, xk_limb_t *tp);

// rp[0..un+vn) = u·v for any un, vn >= 1, the longer operand first.
inline void mul_longer_first(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un >= vn)
    __oxkn_mul(rp, up, un, vp, vn);
  else
    __oxkn_mul(rp, vp, vn, up, un);
}

}  // namespace oxk
