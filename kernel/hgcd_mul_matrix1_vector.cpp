// Products of a single-limb matrix with a pair of n-limb vectors: the row
// vector (a, b)·M1, which extends a matrix by one hgcd2 step, and M1^-1·(a; b),
// which applies the step to the operands. Four multiply-by-limb passes each.
#include "oxken.h"

// rp = m00·a + m10·b and, in place, bp = m01·a + m11·b, each with its carry
// limb at index n; returns n + 1 when either carry limb is non-zero, else n.
// rp overlaps neither a nor b.
extern "C" xk_size_t __oxkn_hgcd_mul_matrix1_vector(const hgcd_matrix1_rec *M1, xk_limb_t *rp, const xk_limb_t *ap,
                                                    xk_limb_t *bp, xk_size_t n) {
  xk_limb_t ah = __oxkn_mul_1(rp, ap, n, M1->m00);
  ah += __oxkn_addmul_1(rp, bp, n, M1->m10);
  xk_limb_t bh = __oxkn_mul_1(bp, bp, n, M1->m11);
  bh += __oxkn_addmul_1(bp, ap, n, M1->m01);
  rp[n] = ah;
  bp[n] = bh;
  return n + ((ah | bh) != 0);
}

// rp = m11·a - m01·b and, in place, bp = m00·b - m10·a. The caller knows both
// results are non-negative and fit n limbs, so the borrows out are dropped.
// Returns n - 1 when both results have a zero limb at n - 1, else n. rp
// overlaps neither a nor b.
extern "C" xk_size_t __oxkn_hgcd_mul_matrix1_inverse_vector(const hgcd_matrix1_rec *M1, xk_limb_t *rp,
                                                            const xk_limb_t *ap, xk_limb_t *bp, xk_size_t n) {
  __oxkn_mul_1(rp, ap, n, M1->m11);
  __oxkn_submul_1(rp, bp, n, M1->m01);
  __oxkn_mul_1(bp, bp, n, M1->m00);
  __oxkn_submul_1(bp, ap, n, M1->m10);
  return n - ((rp[n - 1] | bp[n - 1]) == 0);
}
