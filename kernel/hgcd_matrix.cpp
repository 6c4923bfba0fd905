// The limb-vector matrix of the half-GCD: its layout, its product with a
// second such matrix, and its application to operands of which only the
// high limbs were reduced.
#include "core/assert.hpp"
#include "kernel/hgcd.hpp"

using oxk::mul_longer_first;

// The identity for n-limb operands: four entries of cap = (n + 1)/2 + 1
// limbs at p, cleared, and size 1. Every limb above an entry's size stays
// zero from here on, which keeps the smaller entries padded for free.
extern "C" void __oxkn_hgcd_matrix_init(hgcd_matrix_rec *M, xk_size_t n, xk_limb_t *p) {
  const xk_size_t cap = (n + 1) / 2 + 1;
  M->cap = cap;
  M->size = 1;
  __oxkn_zero(p, 4 * cap);
  M->entry[0][0] = p;
  M->entry[0][1] = p + cap;
  M->entry[1][0] = p + 2 * cap;
  M->entry[1][1] = p + 3 * cap;
  M->entry[0][0][0] = 1;
  M->entry[1][1][0] = 1;
}

// a and b have n limbs; their limbs from p up are already M^-1 of the
// original high parts, the low p limbs are the original low parts lo_a, lo_b.
// With M^-1 = (m11 -m01; -m10 m00):
//   a := a·B^p + m11·lo_a - m01·lo_b,   b := b·B^p - m10·lo_a + m00·lo_b.
// The results are non-negative (the reduction of the high parts leaves room
// for the low parts' perturbation), so the signed carries ah, bh end at 0 or
// at a true top limb. Needs p + size <= n, room for n + 1 limbs in a and b,
// and 2·(p + size) limbs of scratch. Returns the new size of a and b.
extern "C" xk_size_t __oxkn_hgcd_matrix_adjust(const hgcd_matrix_rec *M, xk_size_t n, xk_limb_t *ap, xk_limb_t *bp,
                                               xk_size_t p, xk_limb_t *tp) {
  const xk_size_t size = M->size;
  OXK_ASSERT_ALWAYS(p + size <= n);
  xk_limb_t *const t0 = tp, *const t1 = tp + p + size;

  mul_longer_first(t0, M->entry[1][1], size, ap, p);  // m11·lo_a
  mul_longer_first(t1, M->entry[1][0], size, ap, p);  // m10·lo_a

  __oxkn_copyi(ap, t0, p);
  xk_limb_t ah = __oxkn_add(ap + p, ap + p, n - p, t0 + p, size);

  mul_longer_first(t0, M->entry[0][1], size, bp, p);  // m01·lo_b
  ah -= __oxkn_sub(ap, ap, n, t0, p + size);

  mul_longer_first(t0, M->entry[0][0], size, bp, p);  // m00·lo_b
  __oxkn_copyi(bp, t0, p);
  xk_limb_t bh = __oxkn_add(bp + p, bp + p, n - p, t0 + p, size);
  bh -= __oxkn_sub(bp, bp, n, t1, p + size);

  if ((ah | bh) != 0) {
    ap[n] = ah;
    bp[n] = bh;
    return n + 1;
  }
  return n - ((ap[n - 1] | bp[n - 1]) == 0);
}

// M := M·M1. M's entries receive M.size + M1.size + 1 limbs, which its cap
// must allow; the two top limbs of the product may be zero in all four.
extern "C" void __oxkn_hgcd_matrix_mul(hgcd_matrix_rec *M, const hgcd_matrix_rec *M1, xk_limb_t *tp) {
  OXK_ASSERT_ALWAYS(M->size + M1->size < M->cap);
  xk_limb_t *const e00 = M->entry[0][0], *const e01 = M->entry[0][1], *const e10 = M->entry[1][0],
                   *const e11 = M->entry[1][1];
  __oxkn_matrix22_mul(e00, e01, e10, e11, M->size, M1->entry[0][0], M1->entry[0][1], M1->entry[1][0],
                      M1->entry[1][1], M1->size, tp);
  auto zero_at = [&](xk_size_t k) { return (e00[k] | e01[k] | e10[k] | e11[k]) == 0; };
  xk_size_t k = M->size + M1->size;
  if (zero_at(k)) {
    --k;
    if (zero_at(k)) --k;
  }
  M->size = zero_at(k) ? k : k + 1;
}
