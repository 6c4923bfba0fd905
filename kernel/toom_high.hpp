// Shared pieces of the Toom-6 and Toom-8 products and squarings: the choice
// of piece counts from the operand ratio, and the direct recursion into the
// smaller members for the pointwise products (no trip through the dispatch).
#pragma once

#include <cstdint>

#include "core/cutoffs.hpp"
#include "oxken.h"

namespace oxk::toom_high {

// How an an-limb and a bn-limb operand are cut: pieces of n limbs, degrees
// deg_a and deg_b (so deg_a + 1 and deg_b + 1 pieces), top pieces of s and t
// limbs, and whether the product has an even number of coefficients, the top
// one then computed directly as the product of the two top pieces.
// pieces_a and pieces_b are the counts chosen from the ratio, before a top
// piece that came out empty is given up.
struct Split {
  unsigned pieces_a, pieces_b;
  xk_size_t n;
  xk_size_t s, t;
  unsigned deg_a, deg_b;
  int has_top;
};

// The piece size for p pieces of the first operand and q of the second: the
// operand that needs the larger pieces sets n. With has_top, a top piece that
// comes out empty drops its operand's degree by one; the piece below becomes
// the (full) top piece and the product loses its top coefficient.
inline Split split_pieces(xk_size_t an, xk_size_t bn, unsigned p, unsigned q) {
  Split sp;
  sp.pieces_a = p;
  sp.pieces_b = q;
  const int64_t a = an, b = bn;
  if (a * q < b * p)
    sp.n = (bn - 1) / static_cast<xk_size_t>(q) + 1;
  else
    sp.n = (an - 1) / static_cast<xk_size_t>(p) + 1;
  sp.deg_a = p - 1;
  sp.deg_b = q - 1;
  sp.s = an - static_cast<xk_size_t>(sp.deg_a) * sp.n;
  sp.t = bn - static_cast<xk_size_t>(sp.deg_b) * sp.n;
  sp.has_top = static_cast<int>((p + q) & 1);
  if (sp.has_top) {
    if (sp.s <= 0) {
      sp.has_top = 0;
      --sp.deg_a;
      sp.s += sp.n;
    } else if (sp.t <= 0) {
      sp.has_top = 0;
      --sp.deg_b;
      sp.t += sp.n;
    }
  }
  return sp;
}

// Toom-6 piece counts: 6x6 for nearly balanced operands, then 7x6, 7x5, 8x5,
// 8x4 and 9x4 as the ratio an/bn grows (limits 18/17, 119/90, 126/85, 34/18
// and 36/17).
inline Split toom6h_split(xk_size_t an, xk_size_t bn) {
  const int64_t a = an, b = bn;
  if (17 * a < 18 * b) return split_pieces(an, bn, 6, 6);
  if (90 * a < 119 * b) return split_pieces(an, bn, 7, 6);
  if (85 * a < 126 * b) return split_pieces(an, bn, 7, 5);
  if (18 * a < 34 * b) return split_pieces(an, bn, 8, 5);
  if (17 * a < 36 * b) return split_pieces(an, bn, 8, 4);
  return split_pieces(an, bn, 9, 4);
}

// Toom-8 piece counts: 8x8 for equal lengths and ratios below 21/20 (against
// half of bn, rounded down), then 9x8, 9x7, 10x7, 10x6, 11x6 and 11x5.
inline Split toom8h_split(xk_size_t an, xk_size_t bn) {
  const int64_t a = an, b = bn, bh = bn / 2;
  if (an == bn || 10 * a < 21 * bh) {
    Split sp;
    sp.pieces_a = sp.pieces_b = 8;
    sp.n = (an - 1) / 8 + 1;
    sp.s = an - 7 * sp.n;
    sp.t = bn - 7 * sp.n;
    sp.deg_a = sp.deg_b = 7;
    sp.has_top = 0;
    return sp;
  }
  if (13 * a < 16 * b) return split_pieces(an, bn, 9, 8);
  if (10 * a < 27 * bh) return split_pieces(an, bn, 9, 7);
  if (10 * a < 33 * bh) return split_pieces(an, bn, 10, 7);
  if (4 * a < 7 * b) return split_pieces(an, bn, 10, 6);
  if (6 * a < 13 * b) return split_pieces(an, bn, 11, 6);
  return split_pieces(an, bn, 11, 5);
}

// The pointwise products of Toom-6: two m-limb values by Toom-2, -3, -4 or -6.
inline void toom6h_mul_rec(xk_limb_t *pp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t m, xk_limb_t *ws) {
  if (m < MUL_TOOM33_CUTOFF)
    __oxkn_toom22_mul(pp, ap, m, bp, m, ws);
  else if (m < MUL_TOOM44_CUTOFF)
    __oxkn_toom33_mul(pp, ap, m, bp, m, ws);
  else if (m < MUL_TOOM6H_CUTOFF)
    __oxkn_toom44_mul(pp, ap, m, bp, m, ws);
  else
    __oxkn_toom6h_mul(pp, ap, m, bp, m, ws);
}

// The pointwise products of Toom-8: as for Toom-6, and Toom-8 from its own
// cut-off.
inline void toom8h_mul_rec(xk_limb_t *pp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t m, xk_limb_t *ws) {
  if (m < MUL_TOOM8H_CUTOFF)
    toom6h_mul_rec(pp, ap, bp, m, ws);
  else
    __oxkn_toom8h_mul(pp, ap, m, bp, m, ws);
}

// The pointwise squares of Toom-8: Toom-2, -3, -4, -6 or -8 squaring by the
// squaring cut-offs.
inline void toom8_sqr_rec(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t m, xk_limb_t *ws) {
  if (m < SQR_TOOM3_CUTOFF)
    __oxkn_toom2_sqr(pp, ap, m, ws);
  else if (m < SQR_TOOM4_CUTOFF)
    __oxkn_toom3_sqr(pp, ap, m, ws);
  else if (m < SQR_TOOM6_CUTOFF)
    __oxkn_toom4_sqr(pp, ap, m, ws);
  else if (m < SQR_TOOM8_CUTOFF)
    __oxkn_toom6_sqr(pp, ap, m, ws);
  else
    __oxkn_toom8_sqr(pp, ap, m, ws);
}

}  // namespace oxk::toom_high
