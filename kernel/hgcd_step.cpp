// One reduction step of the half-GCD that keeps the operands above s limbs:
// hgcd2 on the leading limbs where it can progress, else one subtraction and
// one division of the full operands.
//
// The leading parts handed to hgcd2 are the top 64 bits of the pair, shifted
// by the leading zeros of the larger top limb, except when n = s + 1: there
// the two top limbs are taken unshifted, so that a matrix that keeps the
// two-limb values at 2·B or more keeps the full operands at B^s or more.
//
// The subtraction path handles what hgcd2 leaves: leading parts nearly equal
// or of very different sizes. It skips the equal top limbs, subtracts the
// smaller operand once and then divides, each time checking that the result
// keeps more than s limbs. When the top limbs differ by one above a run of
// zero limbs in the larger against all-one limbs in the smaller, the
// difference loses the whole run; the run is measured first, so that the
// step gives up (returns 0) rather than fall to s limbs or below.
#include <algorithm>
#include <utility>

#include "core/limb.hpp"
#include "kernel/hgcd.hpp"

namespace {

using oxk::normalised_size;

// M := M·(1 1; 0 1) for col = 1 or M·(1 0; 1 1) for col = 0: column col
// becomes the sum of both columns, carries at index size.
void record_subtraction(hgcd_matrix_rec *M, int col) {
  const xk_size_t size = M->size;
  xk_limb_t c0 = __oxkn_add_n(M->entry[0][col], M->entry[0][0], M->entry[0][1], size);
  xk_limb_t c1 = __oxkn_add_n(M->entry[1][col], M->entry[1][0], M->entry[1][1], size);
  M->entry[0][col][size] = c0;
  M->entry[1][col][size] = c1;
  M->size += (c0 | c1) != 0;
}

// Column col += q·(column 1 - col) for the quotient {qp, qn}, qn >= 1; the
// products go to tp. With a divisor of bn > s limbs, q < B^(n - bn + 1) and
// q times an entry stays below the bound of the entries, B^(n0 - bn + 1) for
// operands of n0 limbs at entry (s = n0/2 + 1), so the quotient and one
// product take n + n0 - 2s + 1 <= n limbs.
void record_quotient(hgcd_matrix_rec *M, int col, const xk_limb_t *qp, xk_size_t qn, xk_limb_t *tp) {
  const xk_size_t size = M->size;
  if (qn == 1) {
    xk_limb_t c0 = __oxkn_addmul_1(M->entry[0][col], M->entry[0][1 - col], size, qp[0]);
    xk_limb_t c1 = __oxkn_addmul_1(M->entry[1][col], M->entry[1][1 - col], size, qp[0]);
    M->entry[0][col][size] = c0;
    M->entry[1][col][size] = c1;
    M->size += (c0 | c1) != 0;
    return;
  }
  xk_size_t new_size = size;
  for (int row = 0; row < 2; ++row) {
    const xk_limb_t *other = M->entry[row][1 - col];
    xk_limb_t *e = M->entry[row][col];
    const xk_size_t on = normalised_size(other, size);
    if (on == 0) continue;
    oxk::mul_longer_first(tp, qp, qn, other, on);
    xk_size_t pn = qn + on;
    pn -= tp[pn - 1] == 0;
    // The sum fits the cap, so only a non-zero carry is stored: the limb
    // above it is zero already.
    xk_limb_t cy;
    xk_size_t len;
    if (pn >= size) {
      cy = __oxkn_add(e, tp, pn, e, size);
      len = pn;
    } else {
      cy = __oxkn_add(e, e, size, tp, pn);
      len = size;
    }
    if (cy != 0) e[len++] = cy;
    new_size = std::max(new_size, len);
  }
  M->size = new_size;
}

xk_size_t subtraction_step(xk_size_t n, xk_limb_t *ap, xk_limb_t *bp, xk_size_t s, hgcd_matrix_rec *M,
                           xk_limb_t *tp) {
  xk_size_t an = n;
  while (an > s && ap[an - 1] == bp[an - 1]) --an;
  if (an == s) return 0;

  // Make a the larger; col is the column of M that its reduction updates.
  int col = 1;
  if (ap[an - 1] < bp[an - 1]) {
    std::swap(ap, bp);
    col = 0;
  }
  xk_size_t bn = normalised_size(bp, n);
  if (bn <= s) return 0;

  // a := a - b. Limbs from an up are equal and cancel; a keeps its stale
  // copy of them, but only its low an limbs count from here on.
  if (ap[an - 1] == bp[an - 1] + 1) {
    // a = (x + 1, 0, ..., 0, lo_a) and b = (x, B-1, ..., B-1, lo_b) from
    // limb an - 1 down to limb k: a - b = B^k + lo_a - lo_b.
    xk_size_t k = an - 1;
    while (k > s && ap[k - 1] == 0 && bp[k - 1] == oxk::LIMB_MAX) --k;
    if (__oxkn_cmp(ap, bp, k) < 0) {
      if (k == s) return 0;  // a - b < B^s
      __oxkn_sub_n(ap, ap, bp, k);
      an = k;
    } else {
      __oxkn_sub_n(ap, ap, bp, k);
      ap[k] = 1;
      an = k + 1;
    }
  } else {
    __oxkn_sub_n(ap, ap, bp, an);
  }
  record_subtraction(M, col);

  if (an < bn || (an == bn && __oxkn_cmp(ap, bp, an) < 0)) {
    std::swap(ap, bp);
    std::swap(an, bn);
    col ^= 1;
  }

  // a = q·b + r, r over a's low bn limbs.
  xk_size_t qn = an - bn + 1;
  __oxkn_tdiv_qr(tp, ap, 0, ap, an, bp, bn);
  qn -= tp[qn - 1] == 0;
  an = bn;
  while (an > s && ap[an - 1] == 0) --an;
  if (an <= s) {
    // r fell to s limbs: keep one b in it, a := r + b, and take one off q.
    xk_limb_t cy = __oxkn_add(ap, bp, bn, ap, an);
    if (cy != 0) {
      ap[bn] = cy;
      bp[bn] = 0;
      ++bn;
    }
    __oxkn_sub_1(tp, tp, qn, 1);
    qn -= tp[qn - 1] == 0;
  }
  if (qn > 0) record_quotient(M, col, tp, qn, tp + qn);
  return bn;
}

}  // namespace

xk_size_t oxk::hgcd_step(xk_size_t n, xk_limb_t *ap, xk_limb_t *bp, xk_size_t s, hgcd_matrix_rec *M,
                         xk_limb_t *tp) {
  const xk_limb_t mask = ap[n - 1] | bp[n - 1];
  xk_limb_t ah, al, bh, bl;
  if (n == s + 1) {
    if (mask < 4) return subtraction_step(n, ap, bp, s, M, tp);
    ah = ap[n - 1];
    al = ap[n - 2];
    bh = bp[n - 1];
    bl = bp[n - 2];
  } else if (mask & LIMB_HIGHBIT) {
    ah = ap[n - 1];
    al = ap[n - 2];
    bh = bp[n - 1];
    bl = bp[n - 2];
  } else {
    const int c = count_leading_zeros(mask);
    ah = (ap[n - 1] << c) | (ap[n - 2] >> (LIMB_BITS - c));
    al = (ap[n - 2] << c) | (ap[n - 3] >> (LIMB_BITS - c));
    bh = (bp[n - 1] << c) | (bp[n - 2] >> (LIMB_BITS - c));
    bl = (bp[n - 2] << c) | (bp[n - 3] >> (LIMB_BITS - c));
  }

  hgcd_matrix1_rec M1;
  if (!__oxkn_hgcd2(ah, al, bh, bl, &M1)) return subtraction_step(n, ap, bp, s, M, tp);

  // M := M·M1, row by row.
  __oxkn_copyi(tp, M->entry[0][0], M->size);
  xk_size_t n0 = __oxkn_hgcd_mul_matrix1_vector(&M1, M->entry[0][0], tp, M->entry[0][1], M->size);
  __oxkn_copyi(tp, M->entry[1][0], M->size);
  xk_size_t n1 = __oxkn_hgcd_mul_matrix1_vector(&M1, M->entry[1][0], tp, M->entry[1][1], M->size);
  M->size = std::max(n0, n1);

  // (a; b) := M1^-1·(a; b).
  __oxkn_copyi(tp, ap, n);
  return __oxkn_hgcd_mul_matrix1_inverse_vector(&M1, ap, tp, bp, n);
}
