// Inline helpers shared by the Toom-Cook products and the product dispatch:
// short carry chains and comparisons, bounded carry propagation, the absolute
// difference of two pieces, the Toom-2
// interpolation (shared by the product and the squaring), and the piece sizes
// and scratch of the small members when they are called directly.
#pragma once

#include <cstdint>

#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "core/word.hpp"
#include "kernel/carry_chain.hpp"
#include "kernel/linear.hpp"
#include "oxken.h"

namespace oxk::toom {

// The carry chains of the small members, inline: their vectors are a few
// words long, where a call and its dispatch cost as much as the chain itself.
inline xk_limb_t add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
#if OXK_WIDE
  if (n >= 4) return carry_chain<false>(rp, up, vp, n, 0);
#endif
  return portable::add_n(rp, up, vp, n, 0);
}
inline xk_limb_t sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
#if OXK_WIDE
  if (n >= 4) return carry_chain<true>(rp, up, vp, n, 0);
#endif
  return portable::sub_n(rp, up, vp, n, 0);
}
// True when up[0..n) < vp[0..n).
inline bool less_n(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  while (n > 0) {
    --n;
    if (up[n] != vp[n]) return up[n] < vp[n];
  }
  return false;
}
// rp[0..n) = up[0..n) + vp[0..m) (1 <= m <= n); returns the carry out.
inline xk_limb_t add_nm(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, const xk_limb_t *vp, xk_size_t m) {
  xk_limb_t cy = add_n(rp, up, vp, m);
  xk_size_t i = m;
  for (; cy != 0 && i < n; ++i) {
    rp[i] = up[i] + 1;
    cy = rp[i] == 0;
  }
  if (rp != up)
    for (; i < n; ++i) rp[i] = up[i];
  return cy;
}
// rp[0..n) += up[0..m) in place (m <= n); returns the carry out of limb n.
inline xk_limb_t add_in_place(xk_limb_t *rp, xk_size_t n, const xk_limb_t *up, xk_size_t m) {
  xk_limb_t cy = add_n(rp, rp, up, m);
  for (xk_size_t i = m; cy != 0 && i < n; ++i) cy = ++rp[i] == 0;
  return cy;
}

// rp[0..n) = |a0 - a1| where a0 has n limbs and a1 has m limbs (1 <= m <= n);
// returns true when a1 > a0. When a0 has no non-zero limb at or above limb m,
// the low m limbs decide the order and only they are subtracted (the limbs
// above are zeroed), which keeps a difference of unequal pieces at m limbs.
inline bool abs_sub(xk_limb_t *rp, const xk_limb_t *a0, xk_size_t n, const xk_limb_t *a1, xk_size_t m) {
  if (m == n) {
    if (less_n(a0, a1, n)) {
      sub_n(rp, a1, a0, n);
      return true;
    }
    sub_n(rp, a0, a1, n);
    return false;
  }
  bool high_zero = true;
  for (xk_size_t i = m; i < n; ++i)
    if (a0[i] != 0) {
      high_zero = false;
      break;
    }
  if (high_zero && less_n(a0, a1, m)) {
    sub_n(rp, a1, a0, m);
    __oxkn_zero(rp + m, n - m);
    return true;
  }
  __oxkn_sub(rp, a0, n, a1, m);
  return false;
}

// The Toom-2 interpolation in place. On entry pp[0..2n) = c0 = a0 b0 and
// pp[2n..2n+len) = c2 = a1 b1 (n <= len <= 2n), vm1 = |(a0 - a1)(b0 - b1)| (2n
// limbs), negative when vm1_neg. H = high(c0) + low(c2) is formed once and
// lands at both middle positions: pp[n..2n) = H + low(c0), pp[2n..3n) =
// H + high(c2); then vm1 is subtracted (added when negative) over pp[n..3n).
// The carries k2 (at limb 2n) and k1 (at limb 3n, possibly -1) go in last; a
// carry out of k2's run meets k1 = -1 and cancels, so neither run leaves pp.
inline void toom2_interpolate(xk_limb_t *pp, xk_size_t n, xk_size_t len, const xk_limb_t *vm1, bool vm1_neg) {
  xk_limb_t k1 = add_n(pp + 2 * n, pp + n, pp + 2 * n, n);
  xk_limb_t k2 = k1 + add_n(pp + n, pp + 2 * n, pp, n);
  if (len > n) k1 += add_in_place(pp + 2 * n, n, pp + 3 * n, len - n);
  bool k1_neg = false;
  if (vm1_neg) {
    k1 += add_n(pp + n, pp + n, vm1, 2 * n);
  } else {
    const xk_limb_t bw = sub_n(pp + n, pp + n, vm1, 2 * n);
    if (bw > k1)
      k1_neg = true;  // k1 = 0 and a borrow: k1 becomes -1
    else
      k1 -= bw;
  }
  incr_n(pp + 2 * n, len, k2);
  if (k1_neg)
    decr_n(pp + 3 * n, len - n, 1);
  else
    incr_n(pp + 3 * n, len - n, k1);
}

// Scratch of the Toom-2 product of an by bn limbs (the product at -1, 2n limbs,
// at each level of the recursion, plus a Toom-3x2 of the top pieces when the
// operands differ in length). Balanced operands stay balanced at every level.
constexpr xk_size_t toom22_mul_itch(xk_size_t an, xk_size_t bn) { return an == bn ? 2 * (an + 32) : 3 * an + 64; }
// Scratch of the Toom-2 squaring of an limbs.
constexpr xk_size_t toom2_sqr_itch(xk_size_t an) { return 2 * (an + 32); }

// Piece size of the Toom-3x2 product, and its scratch: the four values at
// +-1 and the product at 1 with the odd and even sums that replace them.
constexpr xk_size_t toom32_piece(xk_size_t an, xk_size_t bn) {
  return 2 * an < 3 * bn ? (bn - 1) / 2 + 1 : (an - 1) / 3 + 1;
}
constexpr xk_size_t toom32_mul_itch(xk_size_t an, xk_size_t bn) { return 5 * toom32_piece(an, bn) + 3; }
// True when both top pieces of the Toom-3x2 split are non-empty and at most n
// limbs, which holds for length ratios between about 1 and 3.
constexpr bool toom32_fits(xk_size_t an, xk_size_t bn) {
  if (an < 3 || bn < 2) return false;
  const xk_size_t n = toom32_piece(an, bn);
  return an > 2 * n && an - 2 * n <= n && bn > n && bn - n <= n;
}

// Piece size of the Toom-4x2 product, and its scratch: the products at -1 and 2.
// The evaluation values live in the member's own frame.
constexpr xk_size_t toom42_piece(xk_size_t an, xk_size_t bn) {
  return an < 2 * bn ? (bn - 1) / 2 + 1 : (an - 1) / 4 + 1;
}
constexpr xk_size_t toom42_mul_itch(xk_size_t an, xk_size_t bn) { return 4 * toom42_piece(an, bn) + 3; }

// Scratch of the Toom-3 product and squaring as the dispatch hands it down.
constexpr xk_size_t toom33_mul_itch(xk_size_t an) { return 5 * an / 2 + 32; }
constexpr xk_size_t toom3_sqr_itch(xk_size_t an) { return 5 * an / 2 + 32; }

// Calls member(args..., ws) with ws a scratch block of itch limbs, from a
// marker of this call's own: the dispatchers' way to run a member.
template <class Member, class... Args>
inline void call_with_scratch(xk_size_t itch, Member member, Args... args) {
  TmpMarker marker;
  member(args..., OXK_TMP_LIMBS(marker, itch));
}

// The scratch the product dispatch (mul_n, sqr, mul) hands to the larger
// members, bounds on their own needs over the sizes it calls them at (the
// tests check each against the member's exact need):
// Toom-4 and the Toom-4 squaring of an limbs (the longer operand);
constexpr xk_size_t toom44_dispatch_itch(xk_size_t an) { return 3 * an + 32; }
// Toom-6 and Toom-8 of an by bn limbs, balanced (by the size) or near-balanced
// (by the sum of the sizes), and the Toom-6 and Toom-8 squarings: the
// member's own slots for pieces of n limbs and the scratch of its pointwise
// products of n + 1 limbs (high_rec_itch), or the bound that covers the
// interpolation, whichever is larger. The pointwise products take the
// algorithm the cut-offs give them, so the first term follows the table.
constexpr xk_size_t high_rec_itch(xk_size_t m);
constexpr xk_size_t high_sqr_rec_itch(xk_size_t m);
constexpr xk_size_t larger(xk_size_t a, xk_size_t b) { return a > b ? a : b; }
constexpr xk_size_t toom6h_dispatch_itch(xk_size_t an, xk_size_t bn) {
  const xk_size_t n = an == bn ? (an - 1) / 6 + 1 : (an + bn) / 10 + 1;
  return larger(an == bn ? 2 * an + 284 : 12 * ((an + bn) / 10) + 296, 10 * n + 4 + high_rec_itch(n + 1));
}
constexpr xk_size_t toom8h_dispatch_itch(xk_size_t an, xk_size_t bn) {
  const xk_size_t n = an == bn ? (an - 1) / 8 + 1 : (an + bn) / 14 + 1;
  return larger(an == bn ? 15 * an / 8 + 332 : 15 * ((an + bn) / 14 + 1) + 332, 13 * n + 5 + high_rec_itch(n + 1));
}
constexpr xk_size_t toom6_sqr_dispatch_itch(xk_size_t an) {
  const xk_size_t n = (an - 1) / 6 + 1;
  return larger(2 * an + 254, 9 * n + 3 + high_sqr_rec_itch(n + 1));
}
constexpr xk_size_t toom8_sqr_dispatch_itch(xk_size_t an) {
  const xk_size_t n = (an - 1) / 8 + 1;
  return larger(15 * an / 8 + 323, 12 * n + 4 + high_sqr_rec_itch(n + 1));
}
// Bounds on the scratch of a pointwise product (square) of at most m limbs
// inside Toom-6 and Toom-8: each member's need rises with its size, so the
// largest size of each member's range up to m bounds that member.
constexpr xk_size_t high_rec_itch(xk_size_t m) {
  auto upto = [m](xk_size_t cutoff) { return m < cutoff ? m : cutoff - 1; };
  xk_size_t r = toom22_mul_itch(upto(MUL_TOOM33_CUTOFF), upto(MUL_TOOM33_CUTOFF));
  if (m >= MUL_TOOM33_CUTOFF) r = larger(r, toom33_mul_itch(upto(MUL_TOOM44_CUTOFF)));
  if (m >= MUL_TOOM44_CUTOFF) r = larger(r, toom44_dispatch_itch(upto(MUL_TOOM6H_CUTOFF)));
  if (m >= MUL_TOOM6H_CUTOFF) r = larger(r, toom6h_dispatch_itch(upto(MUL_TOOM8H_CUTOFF), upto(MUL_TOOM8H_CUTOFF)));
  if (m >= MUL_TOOM8H_CUTOFF) r = larger(r, toom8h_dispatch_itch(m, m));
  return r;
}
constexpr xk_size_t high_sqr_rec_itch(xk_size_t m) {
  auto upto = [m](xk_size_t cutoff) { return m < cutoff ? m : cutoff - 1; };
  xk_size_t r = toom2_sqr_itch(upto(SQR_TOOM3_CUTOFF));
  if (m >= SQR_TOOM3_CUTOFF) r = larger(r, toom3_sqr_itch(upto(SQR_TOOM4_CUTOFF)));
  if (m >= SQR_TOOM4_CUTOFF) r = larger(r, toom44_dispatch_itch(upto(SQR_TOOM6_CUTOFF)));
  if (m >= SQR_TOOM6_CUTOFF) r = larger(r, toom6_sqr_dispatch_itch(upto(SQR_TOOM8_CUTOFF)));
  if (m >= SQR_TOOM8_CUTOFF) r = larger(r, toom8_sqr_dispatch_itch(m));
  return r;
}
// and the members of the unbalanced cases (Toom-3x2, -4x2, -4x3, -5x3, -6x3
// and the blocks of 2vn limbs), by the shorter operand's vn limbs.
constexpr xk_size_t unbalanced_dispatch_itch(xk_size_t vn) { return 16 * vn + 104; }

}  // namespace oxk::toom
