// Product of 2x2 matrices of limb vectors, R := R·M, for the half-GCD: eight
// products by rows, or seven by Strassen's scheme when both entry sizes reach
// MATRIX22_MUL_STRASSEN_CUTOFF (one product fewer for some linear passes).
//
// R = (r0 r1; r2 r3) has rn-limb entries and M = (m0 m1; m2 m3) mn-limb ones;
// every r entry has room for rn + mn + 1 limbs and receives exactly that many.
//
// The seven products, with differences kept as a magnitude and a sign:
//   P1 = r1·m2                        P5 = r2·(m1 - m2 + m3 - m0)
//   P2 = r0·m0                        P6 = (r0 - r1 + r2 - r3)·m1
//   P3 = (r3 - r2)·(m3 - m2)          P7 = (r1 + r3)·(m1 + m3)
//   P4 = (r1 - r2 + r3)·(m1 - m2 + m3)
// give, with Q = P1 + P4,
//   r0' = P1 + P2            r1' = Q - P3 + P6
//   r2' = P7 - (Q + P5)      r3' = P7 - (Q - P3).
// Bounds: each signed factor has a magnitude below 2·B^rn (r side) or 2·B^mn
// (m side), so it fits one limb more than its entries with a top limb of 0
// or 1; every product, partial sum and result is below 5·B^(rn+mn) and fits
// rn + mn + 1 limbs, so no carry ever leaves them.
#include <utility>

#include "kernel/hgcd.hpp"

using oxk::mul_longer_first;

namespace {

// |a - b| into rp over n limbs; returns 1 when a < b. rp may be a or b.
int abs_sub_n(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n) {
  if (__oxkn_cmp(ap, bp, n) < 0) {
    __oxkn_sub_n(rp, bp, ap, n);
    return 1;
  }
  __oxkn_sub_n(rp, ap, bp, n);
  return 0;
}

// (-1)^as·a + (-1)^bs·b as a magnitude over n limbs and its sign. The caller
// leaves a spare top limb, so a sum of like signs never carries out.
int add_signed_n(xk_limb_t *rp, const xk_limb_t *ap, int as, const xk_limb_t *bp, int bs, xk_size_t n) {
  if (as != bs) return as ^ abs_sub_n(rp, ap, bp, n);
  __oxkn_add_n(rp, ap, bp, n);
  return as;
}

// rp[0..xn+yn+1) = x·y, where x has xn limbs and a top limb xh, y has yn limbs
// and a top limb yh; the caller knows the product fits xn + yn + 1 limbs.
void mul_with_tops(xk_limb_t *rp, const xk_limb_t *xp, xk_size_t xn, xk_limb_t xh, const xk_limb_t *yp,
                   xk_size_t yn, xk_limb_t yh) {
  mul_longer_first(rp, xp, xn, yp, yn);
  rp[xn + yn] = 0;
  if (xh != 0) rp[xn + yn] += __oxkn_addmul_1(rp + xn, yp, yn, xh);
  if (yh != 0) rp[xn + yn] += __oxkn_addmul_1(rp + yn, xp, xn, yh);
  rp[xn + yn] += xh * yh;
}

// rp[0..n] = (-1)^as·a + b with a of n + 1 limbs (top limb included) and b of
// n limbs; returns the sign.
int add_signed_unsigned(xk_limb_t *rp, const xk_limb_t *ap, int as, const xk_limb_t *bp, xk_size_t n) {
  if (as == 0) {
    rp[n] = ap[n] + __oxkn_add_n(rp, ap, bp, n);
    return 0;
  }
  if (ap[n] == 0) {
    rp[n] = 0;
    return 1 ^ abs_sub_n(rp, ap, bp, n);
  }
  // |a| >= B^n > b: the difference stays negative.
  rp[n] = ap[n] - __oxkn_sub_n(rp, ap, bp, n);
  return 1;
}

void matrix22_mul_schoolbook(xk_limb_t *r0, xk_limb_t *r1, xk_limb_t *r2, xk_limb_t *r3, xk_size_t rn,
                             const xk_limb_t *m0, const xk_limb_t *m1, const xk_limb_t *m2, const xk_limb_t *m3,
                             xk_size_t mn, xk_limb_t *tp) {
  xk_limb_t *const copy = tp, *const p0 = tp + rn, *const p1 = p0 + rn + mn;
  const xk_size_t pn = rn + mn;
  // Each row (x, y) becomes (x·m0 + y·m2, x·m1 + y·m3).
  for (auto [x, y] : {std::pair{r0, r1}, std::pair{r2, r3}}) {
    __oxkn_copyi(copy, x, rn);
    mul_longer_first(p0, x, rn, m0, mn);
    mul_longer_first(p1, y, rn, m3, mn);
    mul_longer_first(x, y, rn, m2, mn);
    mul_longer_first(y, copy, rn, m1, mn);
    x[pn] = __oxkn_add_n(x, x, p0, pn);
    y[pn] = __oxkn_add_n(y, y, p1, pn);
  }
}

}  // namespace

extern "C" void __oxkn_matrix22_mul_strassen(xk_limb_t *r0, xk_limb_t *r1, xk_limb_t *r2, xk_limb_t *r3,
                                             xk_size_t rn, const xk_limb_t *m0, const xk_limb_t *m1,
                                             const xk_limb_t *m2, const xk_limb_t *m3, xk_size_t mn,
                                             xk_limb_t *tp) {
  const xk_size_t pn = rn + mn + 1;  // every product and result
  xk_limb_t *const s = tp;           // rn + 1 limbs
  xk_limb_t *const t = s + rn + 1;   // mn + 1 limbs
  xk_limb_t *const u0 = t + mn + 1;  // pn limbs
  xk_limb_t *const u1 = u0 + pn;     // pn limbs

  mul_with_tops(u0, r1, rn, 0, m2, mn, 0);  // u0 = P1

  // r3 := r3 - r2; r1 := r1 - r2 + r3; s := r0 - r1 + r2 - r3, each rn + 1 limbs.
  int r3s = abs_sub_n(r3, r3, r2, rn);
  r1[rn] = 0;
  r3[rn] = 0;
  int r1s = add_signed_n(r1, r1, 0, r3, r3s, rn + 1);
  r0[rn] = 0;
  int ss = add_signed_n(s, r0, 0, r1, r1s ^ 1, rn + 1);

  mul_with_tops(u1, r0, rn, 0, m0, mn, 0);  // u1 = P2
  r0[pn - 1] = __oxkn_add_n(r0, u0, u1, pn - 1);  // r0' = P1 + P2

  int ts = abs_sub_n(t, m3, m2, mn);  // t = m3 - m2
  t[mn] = 0;
  mul_with_tops(u1, r3, rn, 0, t, mn, 0);  // u1 = P3
  const int p3s = r3s ^ ts;

  ts = add_signed_unsigned(t, t, ts, m1, mn);  // t = m1 - m2 + m3
  mul_with_tops(r3, r1, rn, r1[rn], t, mn, t[mn]);  // r3 = P4
  const int qs = add_signed_n(r3, u0, 0, r3, r1s ^ ts, pn);  // r3 = Q = P1 + P4

  ts = add_signed_unsigned(t, t, ts ^ 1, m0, mn) ^ 1;  // t = m1 - m2 + m3 - m0
  mul_with_tops(u0, r2, rn, 0, t, mn, t[mn]);  // u0 = P5, sign ts

  r2[rn] = 0;
  add_signed_n(r1, r1, r1s, r2, 0, rn + 1);  // r1 = r1 + r3 (original values), non-negative

  const int q5s = add_signed_n(r2, r3, qs, u0, ts, pn);        // r2 = Q + P5
  const int q3s = add_signed_n(r3, r3, qs, u1, p3s ^ 1, pn);   // r3 = Q - P3

  mul_with_tops(u0, s, rn, s[rn], m1, mn, 0);  // u0 = P6, sign ss
  t[mn] = __oxkn_add_n(t, m1, m3, mn);        // t = m1 + m3
  mul_with_tops(u1, r1, rn, r1[rn], t, mn, t[mn]);  // u1 = P7

  add_signed_n(r1, r3, q3s, u0, ss, pn);      // r1' = Q - P3 + P6
  add_signed_n(r3, u1, 0, r3, q3s ^ 1, pn);   // r3' = P7 - (Q - P3)
  add_signed_n(r2, u1, 0, r2, q5s ^ 1, pn);   // r2' = P7 - (Q + P5)
}

extern "C" void __oxkn_matrix22_mul(xk_limb_t *r0, xk_limb_t *r1, xk_limb_t *r2, xk_limb_t *r3, xk_size_t rn,
                                    const xk_limb_t *m0, const xk_limb_t *m1, const xk_limb_t *m2,
                                    const xk_limb_t *m3, xk_size_t mn, xk_limb_t *tp) {
  if (rn >= oxk::MATRIX22_MUL_STRASSEN_CUTOFF && mn >= oxk::MATRIX22_MUL_STRASSEN_CUTOFF)
    __oxkn_matrix22_mul_strassen(r0, r1, r2, r3, rn, m0, m1, m2, m3, mn, tp);
  else
    matrix22_mul_schoolbook(r0, r1, r2, r3, rn, m0, m1, m2, m3, mn, tp);
}

extern "C" xk_size_t __oxkn_matrix22_mul_itch(xk_size_t rn, xk_size_t mn) { return oxk::matrix22_mul_itch(rn, mn); }
