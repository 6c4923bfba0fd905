// One row of a schoolbook product: rp[0..n) = up[0..n) * w + cy, or that
// product added to or subtracted from rp[0..n), limb 0 upward. The
// multiply-by-limb kernels are single rows; the basecase product and square
// are built from rows. Inline so that no row costs a call per limb.
//
// Portable rows take one limb at a time with 64-bit products. Wide rows take
// two limbs as one 64-bit word x and form x * w with one 64x64-bit product;
// w may be one limb (the _1 kernels) or two limbs (two rows of the schoolbook
// product at once, so that one product does the work of four limb products).
//
// On x86-64 the wide rows run the MULQ bodies of kernel/mul_row_mulq.hpp.
#pragma once

#include <cstdint>

#include "core/config.hpp"
#include "core/limb.hpp"
#include "oxken.h"

namespace oxk {
enum class RowOp { Mul, AddMul, SubMul };
}  // namespace oxk

#if OXK_X86_64_ASM
#include "kernel/mul_row_mulq.hpp"
#endif

namespace oxk {

namespace portable {

// One-limb row with a one-limb multiplier; returns the high (carry or borrow)
// limb. Invariant: the limbs done so far plus cy * B^i are the exact row.
template <RowOp Op>
inline xk_limb_t row(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy) {
  for (xk_size_t i = 0; i < n; ++i) {
    uint64_t p = static_cast<uint64_t>(up[i]) * v + cy;  // <= B(B-1)
    if constexpr (Op == RowOp::Mul) {
      rp[i] = static_cast<xk_limb_t>(p);
      cy = static_cast<xk_limb_t>(p >> 32);
    } else if constexpr (Op == RowOp::AddMul) {
      p += rp[i];  // <= B^2 - 1
      rp[i] = static_cast<xk_limb_t>(p);
      cy = static_cast<xk_limb_t>(p >> 32);
    } else {
      xk_limb_t lo = static_cast<xk_limb_t>(p), r = rp[i];
      // p >> 32 == B - 1 only when lo == 0, so cy stays a limb.
      cy = static_cast<xk_limb_t>(p >> 32) + (r < lo);
      rp[i] = r - lo;
    }
  }
  return cy;
}

}  // namespace portable

#if OXK_WIDE
namespace wide {

// One 64-bit word step of a wide row; cy is the word carried in and out.
// hi + 1 cannot wrap: hi <= 2^64 - 2 for any 64x64-bit product.
template <RowOp Op>
inline void word_step(xk_limb_t *rp, const xk_limb_t *up, uint64_t w, uint64_t &cy) {
  uint64_t lo, hi = mul_hi(load_word(up), w, lo), c = 0;
  lo = add_carry(lo, cy, c);
  hi += c;
  if constexpr (Op == RowOp::AddMul) {
    c = 0;
    lo = add_carry(lo, load_word(rp), c);
    hi += c;
  } else if constexpr (Op == RowOp::SubMul) {
    c = 0;
    lo = sub_borrow(load_word(rp), lo, c);
    hi += c;
  }
  store_word(rp, lo);
  cy = hi;
}

// The single top limb of an odd-length row against a word multiplier;
// returns the carry or borrow out, shifted down by one limb (below 2^64).
template <RowOp Op>
inline uint64_t limb_step(xk_limb_t *rp, const xk_limb_t *up, uint64_t w, uint64_t cy) {
  uint64_t lo, hi = mul_hi(*up, w, lo), c = 0;  // hi < 2^32
  lo = add_carry(lo, cy, c);
  hi += c;
  if constexpr (Op == RowOp::AddMul) {
    c = 0;
    lo = add_carry(lo, *rp, c);
    hi += c;
  }
  uint64_t out = (lo >> 32) | (hi << 32);
  if constexpr (Op == RowOp::SubMul) {
    xk_limb_t l = static_cast<xk_limb_t>(lo), r = *rp;
    *rp = r - l;
    return out + (r < l);
  } else {
    *rp = static_cast<xk_limb_t>(lo);
    return out;
  }
}

// Two-word step of a two-word multiplier: one word u of the multiplicand, the
// word r it lands on (Mul: none), and the carry (c0, c1) of two words.
//   r + u w0 + c0 + (u w1 + c1) X < X^3, X = 2^64,
// so the new carry, everything above this word, again fits two words.
template <RowOp Op>
inline uint64_t word_step2(const xk_limb_t *rp, uint64_t u, uint64_t w0, uint64_t w1, uint64_t &c0, uint64_t &c1) {
  uint64_t lo0, hi0 = mul_hi(u, w0, lo0), lo1, hi1 = mul_hi(u, w1, lo1), c = 0;
  if constexpr (Op == RowOp::AddMul) lo0 = add_carry(lo0, load_word(rp), c);
  hi0 = add_carry(hi0, lo1, c);
  hi1 += c;
  c = 0;
  lo0 = add_carry(lo0, c0, c);
  c0 = add_carry(hi0, c1, c);
  c1 = hi1 + c;
  return lo0;
}

// Two rows at once: rp[0..2k) (k words) op= up[0..2k) * (w0 + w1 X) +
// (c0 + c1 X), limb 0 upward; on return (c0, c1) is the part above word k.
// Only Mul and AddMul; rp is disjoint from up. Requires k >= 1.
template <RowOp Op>
inline void row2(xk_limb_t *rp, const xk_limb_t *up, xk_size_t k, uint64_t w0, uint64_t w1, uint64_t &c0,
                 uint64_t &c1) {
  static_assert(Op != RowOp::SubMul);
#if OXK_X86_64_ASM
  step2_loop<Op>(rp, up, static_cast<uint64_t>(k), w0, w1, c0, c1);
#else
  // Invariant: the words done so far plus (c0 + c1 X) X^i are the exact rows.
  for (; k > 0; --k, rp += 2, up += 2) store_word(rp, word_step2<Op>(rp, load_word(up), w0, w1, c0, c1));
#endif
}

// Wide row against a word multiplier w (one or two limbs); returns the part
// of the result above limb n, which is below 2^64 for every operation here
// (below B when w is one limb). cy is below 2^64.
template <RowOp Op>
inline uint64_t row(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, uint64_t w, uint64_t cy) {
  xk_size_t words = n >> 1;
#if OXK_X86_64_ASM
  if (words >= 4) {
    cy = four_word_rounds<Op>(rp, up, static_cast<uint64_t>(words >> 2), w, cy);
    words &= 3;
  }
#endif
#if OXK_X86_64_ASM
  if (words > 0) cy = one_word_steps<Op>(rp, up, static_cast<uint64_t>(words), w, cy);
#else
  // Invariant: the words done so far plus cy * 2^(64 i) are the exact row.
  for (; words > 0; --words, rp += 2, up += 2) word_step<Op>(rp, up, w, cy);
#endif
  if (n & 1) cy = limb_step<Op>(rp, up, w, cy);
  return cy;
}

}  // namespace wide
#endif

}  // namespace oxk
