// Shared steps of the middle Toom products (5x2, 6x2, 4x3, 5x3, 6x3, 4x4 and
// the Toom-4 squaring): their piece sizes and scratch sizes, the evaluation
// of a two- or three-piece second operand, the Horner sum at 1/2 and the
// product of the two top pieces.
#pragma once

#include "core/cutoffs.hpp"
#include "kernel/toom_impl.hpp"
#include "oxken.h"

namespace oxk::toom_mid {

using oxk::MUL_TOOM22_CUTOFF;
using oxk::MUL_TOOM33_CUTOFF;
using oxk::MUL_TOOM44_CUTOFF;
using oxk::SQR_TOOM2_CUTOFF;
using oxk::SQR_TOOM3_CUTOFF;
using oxk::SQR_TOOM4_CUTOFF;

// ---- Piece sizes: ceil(x / k) is written (x - 1) / k + 1 ----

constexpr xk_size_t ceil_div(xk_size_t x, xk_size_t k) { return (x - 1) / k + 1; }

constexpr xk_size_t toom52_piece(xk_size_t an, xk_size_t bn) {
  return 2 * an < 5 * bn ? ceil_div(bn, 2) : ceil_div(an, 5);
}
constexpr xk_size_t toom62_piece(xk_size_t an, xk_size_t bn) {
  return an < 3 * bn ? ceil_div(bn, 2) : ceil_div(an, 6);
}
constexpr xk_size_t toom43_piece(xk_size_t an, xk_size_t bn) {
  return 3 * an < 4 * bn ? ceil_div(bn, 3) : ceil_div(an, 4);
}
constexpr xk_size_t toom53_piece(xk_size_t an, xk_size_t bn) {
  return 3 * an < 5 * bn ? ceil_div(bn, 3) : ceil_div(an, 5);
}
constexpr xk_size_t toom63_piece(xk_size_t an, xk_size_t bn) {
  return an < 2 * bn ? ceil_div(bn, 3) : ceil_div(an, 6);
}
constexpr xk_size_t toom44_piece(xk_size_t an) { return ceil_div(an, 4); }

// ---- Scratch, in limbs, that each member needs when called directly ----
//
// The products at the points other than 0, 1 and infinity are each below
// B^(2n+1), so they are written one after another 2n + 1 limbs apart: the
// zero top limb of one (n+1)-limb product is overwritten by the low limb of
// the next. Four such products take 8n + 5 limbs, three take 6n + 4.

// 5x2: three products (6n + 4), B(1) (n + 1) and |B(-1)| (n).
constexpr xk_size_t toom52_mul_itch(xk_size_t an, xk_size_t bn) { return 8 * toom52_piece(an, bn) + 5; }
// 6x2: four products and the 7-point interpolation's buffer of 2n + 1.
constexpr xk_size_t toom62_mul_itch(xk_size_t an, xk_size_t bn) { return 10 * toom62_piece(an, bn) + 6; }
// 4x3: three products and B(1).
constexpr xk_size_t toom43_mul_itch(xk_size_t an, xk_size_t bn) { return 7 * toom43_piece(an, bn) + 5; }
// 5x3: four products and the interpolation's buffer.
constexpr xk_size_t toom53_mul_itch(xk_size_t an, xk_size_t bn) { return 10 * toom53_piece(an, bn) + 6; }
// 6x3: two pair values and one product buffer, 3n + 1 limbs each.
constexpr xk_size_t toom63_mul_itch(xk_size_t an, xk_size_t bn) { return 9 * toom63_piece(an, bn) + 3; }

// Toom-4 and the Toom-4 squaring recurse directly into the members: four
// products (8n + 5), then the scratch of the recursive product on n + 1
// limbs or the interpolation's buffer of 2n + 1 limbs, whichever is larger.
// From the Toom-4 cut-off upward this is below the dispatch's 3an + 32.
constexpr xk_size_t toom44_mul_itch(xk_size_t an);
constexpr xk_size_t toom44_rec_itch(xk_size_t m) {
  return m < MUL_TOOM22_CUTOFF   ? 0
         : m < MUL_TOOM33_CUTOFF ? oxk::toom::toom22_mul_itch(m, m)
         : m < MUL_TOOM44_CUTOFF ? oxk::toom::toom33_mul_itch(m)
                                 : toom44_mul_itch(m);
}
constexpr xk_size_t toom44_mul_itch(xk_size_t an) {
  const xk_size_t n = (an - 1) / 4 + 1;
  const xk_size_t rec = toom44_rec_itch(n + 1);
  return 8 * n + 5 + (rec > 2 * n + 1 ? rec : 2 * n + 1);
}
constexpr xk_size_t toom4_sqr_itch(xk_size_t an);
constexpr xk_size_t toom4_sqr_rec_itch(xk_size_t m) {
  return m < SQR_TOOM2_CUTOFF   ? 0
         : m < SQR_TOOM3_CUTOFF ? oxk::toom::toom2_sqr_itch(m)
         : m < SQR_TOOM4_CUTOFF ? oxk::toom::toom3_sqr_itch(m)
                                : toom4_sqr_itch(m);
}
constexpr xk_size_t toom4_sqr_itch(xk_size_t an) {
  const xk_size_t n = (an - 1) / 4 + 1;
  const xk_size_t rec = toom4_sqr_rec_itch(n + 1);
  return 8 * n + 5 + (rec > 2 * n + 1 ? rec : 2 * n + 1);
}

// ---- Vector helpers ----

inline bool is_zero(const xk_limb_t *p, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

// {minus, L} = |x - y|, then {plus, L} = x + y (plus may be x; the sum must
// fit). Returns -1 when x < y, else 0.
inline int sum_and_difference(xk_limb_t *plus, xk_limb_t *minus, const xk_limb_t *x, const xk_limb_t *y,
                              xk_size_t L) {
  int neg = 0;
  if (__oxkn_cmp(x, y, L) < 0) {
    __oxkn_sub_n(minus, y, x, L);
    neg = -1;
  } else {
    __oxkn_sub_n(minus, x, y, L);
  }
  __oxkn_add_n(plus, x, y, L);
  return neg;
}

// {rp, n + 1} = {up, n} + ({vp, t} << sh), 1 <= t <= n, 1 <= sh <= 31, with
// tp as a buffer of t + 1 limbs. The caller keeps the sum below B^(n+1).
inline void add_shifted(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, const xk_limb_t *vp, xk_size_t t,
                        unsigned sh, xk_limb_t *tp) {
  tp[t] = __oxkn_lshift(tp, vp, t, sh);
  if (t < n)
    rp[n] = __oxkn_add(rp, up, n, tp, t + 1);
  else
    rp[n] = tp[n] + __oxkn_add_n(rp, up, tp, n);
}

// Horner sum at 1/2, scaled to an integer: {hp, n + 1} = sum ai 2^(k-i) over
// the pieces a0 .. a(k-1) of n limbs and ak of top_len limbs, k >= 1. The
// value stays below 2^(k+1) B^n.
inline void horner_half(xk_limb_t *hp, const xk_limb_t *ap, unsigned k, xk_size_t n, xk_size_t top_len) {
  hp[n] = __oxkn_lshift(hp, ap, n, 1);
  for (unsigned i = 1; i < k; ++i) {
    hp[n] += __oxkn_add_n(hp, hp, ap + i * n, n);
    __oxkn_lshift(hp, hp, n + 1, 1);
  }
  __oxkn_add(hp, hp, n + 1, ap + k * n, top_len);
}

// ---- Second operand of two pieces: b0 of n limbs, b1 of t limbs ----

// {bp1, n + 1} = b0 + b1 and {bm1, n} = |b0 - b1|. Returns -1 when b0 < b1.
inline int eval2_pm1(xk_limb_t *bp1, xk_limb_t *bm1, const xk_limb_t *bp, xk_size_t n, xk_size_t t) {
  const int neg = oxk::toom::abs_sub(bm1, bp, n, bp + n, t) ? -1 : 0;
  bp1[n] = __oxkn_add(bp1, bp, n, bp + n, t);
  return neg;
}

// {bp2, n + 1} = b0 + 2b1 = B(1) + b1 and {bm2, n + 1} = |b0 - 2b1| = |B(-1) - b1|,
// from the values at +-1 and the sign of B(-1). Returns -1 when b0 < 2b1.
inline int eval2_pm2(xk_limb_t *bp2, xk_limb_t *bm2, const xk_limb_t *bp1, const xk_limb_t *bm1, int neg1,
                     const xk_limb_t *b1, xk_size_t n, xk_size_t t) {
  __oxkn_add(bp2, bp1, n + 1, b1, t);  // below 3B^n: no carry out
  if (neg1) {                          // b0 - 2b1 = -(|B(-1)| + b1)
    bm2[n] = __oxkn_add(bm2, bm1, n, b1, t);
    return -1;
  }
  bm2[n] = 0;
  if ((t == n || is_zero(bm1 + t, n - t)) && __oxkn_cmp(bm1, b1, t) < 0) {
    __oxkn_sub_n(bm2, b1, bm1, t);
    if (t < n) __oxkn_zero(bm2 + t, n - t);
    return -1;
  }
  __oxkn_sub(bm2, bm1, n, b1, t);
  return 0;
}

// ---- Second operand of three pieces: b0, b1 of n limbs, b2 of t limbs ----

// {bp1, n + 1} = b0 + b1 + b2 and {bm1, n + 1} = |b0 - b1 + b2|, by comparing
// b0 + b2 with b1. Returns -1 when B(-1) < 0.
inline int eval3_pm1(xk_limb_t *bp1, xk_limb_t *bm1, const xk_limb_t *bp, xk_size_t n, xk_size_t t) {
  const xk_limb_t *b1 = bp + n;
  bp1[n] = __oxkn_add(bp1, bp, n, bp + 2 * n, t);  // T = b0 + b2
  int neg = 0;
  if (bp1[n] != 0 || __oxkn_cmp(bp1, b1, n) >= 0) {
    bm1[n] = bp1[n] - __oxkn_sub_n(bm1, bp1, b1, n);
  } else {
    __oxkn_sub_n(bm1, b1, bp1, n);
    bm1[n] = 0;
    neg = -1;
  }
  bp1[n] += __oxkn_add_n(bp1, bp1, b1, n);
  return neg;
}

// The even sum b0 + 2^(2c) b2 into {even, n + 1} and the odd sum 2^c b1 into
// {odd, n + 1}, c = 1 or 2; tp is a buffer of t + 1 limbs. The caller then forms
// B(+-2^c) = even +- odd.
inline void eval3_parts(xk_limb_t *even, xk_limb_t *odd, const xk_limb_t *bp, xk_size_t n, xk_size_t t, unsigned c,
                        xk_limb_t *tp) {
  add_shifted(even, bp, n, bp + 2 * n, t, 2 * c, tp);
  odd[n] = __oxkn_lshift(odd, bp + n, n, c);
}

// {bp2, n + 1} = b0 + 2b1 + 4b2 and {bm2, n + 1} = |b0 - 2b1 + 4b2|; tp holds
// n + 1 limbs. Returns -1 when B(-2) < 0.
inline int eval3_pm2(xk_limb_t *bp2, xk_limb_t *bm2, const xk_limb_t *bp, xk_size_t n, xk_size_t t,
                     xk_limb_t *tp) {
  eval3_parts(bp2, tp, bp, n, t, 1, bm2);  // even sum in bp2, odd sum in tp
  return sum_and_difference(bp2, bm2, bp2, tp, n + 1);
}

// ---- The product at infinity ----

// {rp, s + t} = {ap, s} * {bp, t} through the dispatch, longer operand first.
inline void mul_tops(xk_limb_t *rp, const xk_limb_t *ap, xk_size_t s, const xk_limb_t *bp, xk_size_t t) {
  if (s > t)
    __oxkn_mul(rp, ap, s, bp, t);
  else if (s < t)
    __oxkn_mul(rp, bp, t, ap, s);
  else
    __oxkn_mul_n(rp, ap, bp, s);
}

}  // namespace oxk::toom_mid
