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
// Wide x86-64 rows handle four words per round. The four products are formed
// first, each with its own low word already combined with rp (addmul: lo + rp
// and the carry into hi; submul: rp - lo and the borrow into hi). hi + 1
// cannot wrap: hi <= 2^64 - 2 for any 64x64-bit product. Then a single
// add-with-carry chain (subtract-with-borrow for submul) folds each word's hi
// into the next word's low part: round cost is one flag chain of five steps,
// and the only value carried between rounds is the 64-bit word cy.
#pragma once

#include <cstdint>

#include "core/config.hpp"
#include "core/limb.hpp"
#include "oxken.h"

namespace oxk {

enum class RowOp { Mul, AddMul, SubMul };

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

#if OXK_X86_64_ASM
// Rounds of four words (eight limbs); rp and up advance past them. The
// products are all formed before any store, so rp may be up, or for Mul lie
// below it.
template <RowOp Op>
inline uint64_t four_word_rounds(xk_limb_t *&rp, const xk_limb_t *&up, uint64_t rounds, uint64_t w,
                                 uint64_t cy) {
  uint64_t l0, l1, l2, h0, h1, h2;
  if constexpr (Op != RowOp::SubMul) {
    // Mul and AddMul share the round: the word of up at OFF times w in
    // rdx:rax, plus the word of rp at OFF for AddMul (OXK_ROUND_ADD_R); the
    // first three products are kept in l:h, the fourth stays in rdx:rax.
#define OXK_ROUND_PRODUCT(OFF) "movq " OFF "(%[up]), %%rax\n\tmulq %[w]\n\t" OXK_ROUND_ADD_R(OFF)
#define OXK_ROUND_KEEP(L, H) "movq %%rax, %[" L "]\n\tmovq %%rdx, %[" H "]\n\t"
#define OXK_ROUND_ASM                                                                                  \
  __asm__ volatile("1:\n\t" OXK_ROUND_PRODUCT("") OXK_ROUND_KEEP("l0", "h0") OXK_ROUND_PRODUCT("8")     \
                       OXK_ROUND_KEEP("l1", "h1") OXK_ROUND_PRODUCT("16") OXK_ROUND_KEEP("l2", "h2")    \
                           OXK_ROUND_PRODUCT("24")                                                     \
                   "addq %[cy], %[l0]\n\t"                                                            \
                   "adcq %[h0], %[l1]\n\t"                                                            \
                   "adcq %[h1], %[l2]\n\t"                                                            \
                   "adcq %[h2], %%rax\n\t"                                                            \
                   "adcq $0, %%rdx\n\t"                                                               \
                   "movq %[l0], (%[rp])\n\t"                                                          \
                   "movq %[l1], 8(%[rp])\n\t"                                                         \
                   "movq %[l2], 16(%[rp])\n\t"                                                        \
                   "movq %%rax, 24(%[rp])\n\t"                                                        \
                   "movq %%rdx, %[cy]\n\t"                                                            \
                   "leaq 32(%[up]), %[up]\n\t"                                                        \
                   "leaq 32(%[rp]), %[rp]\n\t"                                                        \
                   "decq %[k]\n\t"                                                                    \
                   "jnz 1b\n\t"                                                                       \
                   : [rp] "+r"(rp), [up] "+r"(up), [k] "+r"(rounds), [cy] "+r"(cy), [l0] "=&r"(l0),   \
                     [l1] "=&r"(l1), [l2] "=&r"(l2), [h0] "=&r"(h0), [h1] "=&r"(h1), [h2] "=&r"(h2)    \
                   : [w] "rm"(w)                                                                      \
                   : "rax", "rdx", "cc", "memory")
    if constexpr (Op == RowOp::Mul) {
#define OXK_ROUND_ADD_R(OFF)
      OXK_ROUND_ASM;
#undef OXK_ROUND_ADD_R
    } else {
#define OXK_ROUND_ADD_R(OFF) "addq " OFF "(%[rp]), %%rax\n\tadcq $0, %%rdx\n\t"
      OXK_ROUND_ASM;
#undef OXK_ROUND_ADD_R
    }
#undef OXK_ROUND_ASM
#undef OXK_ROUND_KEEP
#undef OXK_ROUND_PRODUCT
  } else {
    uint64_t l3;
    __asm__ volatile(
        "1:\n\t"
        "movq (%[up]), %%rax\n\t"
        "mulq %[w]\n\t"
        "movq (%[rp]), %[l0]\n\t"
        "subq %%rax, %[l0]\n\t"
        "adcq $0, %%rdx\n\t"
        "movq %%rdx, %[h0]\n\t"
        "movq 8(%[up]), %%rax\n\t"
        "mulq %[w]\n\t"
        "movq 8(%[rp]), %[l1]\n\t"
        "subq %%rax, %[l1]\n\t"
        "adcq $0, %%rdx\n\t"
        "movq %%rdx, %[h1]\n\t"
        "movq 16(%[up]), %%rax\n\t"
        "mulq %[w]\n\t"
        "movq 16(%[rp]), %[l2]\n\t"
        "subq %%rax, %[l2]\n\t"
        "adcq $0, %%rdx\n\t"
        "movq %%rdx, %[h2]\n\t"
        "movq 24(%[up]), %%rax\n\t"
        "mulq %[w]\n\t"
        "movq 24(%[rp]), %[l3]\n\t"
        "subq %%rax, %[l3]\n\t"
        "adcq $0, %%rdx\n\t"
        "subq %[cy], %[l0]\n\t"
        "sbbq %[h0], %[l1]\n\t"
        "sbbq %[h1], %[l2]\n\t"
        "sbbq %[h2], %[l3]\n\t"
        "adcq $0, %%rdx\n\t"
        "movq %[l0], (%[rp])\n\t"
        "movq %[l1], 8(%[rp])\n\t"
        "movq %[l2], 16(%[rp])\n\t"
        "movq %[l3], 24(%[rp])\n\t"
        "movq %%rdx, %[cy]\n\t"
        "leaq 32(%[up]), %[up]\n\t"
        "leaq 32(%[rp]), %[rp]\n\t"
        "decq %[k]\n\t"
        "jnz 1b\n\t"
        : [rp] "+r"(rp), [up] "+r"(up), [k] "+r"(rounds), [cy] "+r"(cy), [l0] "=&r"(l0), [l1] "=&r"(l1),
          [l2] "=&r"(l2), [l3] "=&r"(l3), [h0] "=&r"(h0), [h1] "=&r"(h1), [h2] "=&r"(h2)
        : [w] "rm"(w)
        : "rax", "rdx", "cc", "memory");
  }
  return cy;
}
#endif

#if OXK_X86_64_ASM
// The last words of a row (k >= 1 of them, fewer than four after the
// rounds), one word per step with the carry in rdx; rp and up advance past
// them. The product's low word meets rp (addmul: added, submul: subtracted,
// its carry or borrow into hi) before the incoming carry, as in the rounds.
template <RowOp Op>
inline uint64_t one_word_steps(xk_limb_t *&rp, const xk_limb_t *&up, uint64_t k, uint64_t w, uint64_t cy) {
  uint64_t t;
  if constexpr (Op == RowOp::Mul) {
    __asm__ volatile(
        "1:\n\t"
        "movq (%[up]), %%rax\n\t"
        "mulq %[w]\n\t"
        "addq %[cy], %%rax\n\t"
        "adcq $0, %%rdx\n\t"
        "movq %%rax, (%[rp])\n\t"
        "movq %%rdx, %[cy]\n\t"
        "leaq 8(%[up]), %[up]\n\t"
        "leaq 8(%[rp]), %[rp]\n\t"
        "decq %[k]\n\t"
        "jnz 1b\n\t"
        : [rp] "+r"(rp), [up] "+r"(up), [k] "+r"(k), [cy] "+r"(cy)
        : [w] "rm"(w)
        : "rax", "rdx", "cc", "memory");
    (void)t;
  } else if constexpr (Op == RowOp::AddMul) {
    __asm__ volatile(
        "1:\n\t"
        "movq (%[up]), %%rax\n\t"
        "mulq %[w]\n\t"
        "addq (%[rp]), %%rax\n\t"
        "adcq $0, %%rdx\n\t"
        "addq %[cy], %%rax\n\t"
        "adcq $0, %%rdx\n\t"
        "movq %%rax, (%[rp])\n\t"
        "movq %%rdx, %[cy]\n\t"
        "leaq 8(%[up]), %[up]\n\t"
        "leaq 8(%[rp]), %[rp]\n\t"
        "decq %[k]\n\t"
        "jnz 1b\n\t"
        : [rp] "+r"(rp), [up] "+r"(up), [k] "+r"(k), [cy] "+r"(cy)
        : [w] "rm"(w)
        : "rax", "rdx", "cc", "memory");
    (void)t;
  } else {
    __asm__ volatile(
        "1:\n\t"
        "movq (%[up]), %%rax\n\t"
        "mulq %[w]\n\t"
        "movq (%[rp]), %[t]\n\t"
        "subq %%rax, %[t]\n\t"
        "adcq $0, %%rdx\n\t"
        "subq %[cy], %[t]\n\t"
        "adcq $0, %%rdx\n\t"
        "movq %[t], (%[rp])\n\t"
        "movq %%rdx, %[cy]\n\t"
        "leaq 8(%[up]), %[up]\n\t"
        "leaq 8(%[rp]), %[rp]\n\t"
        "decq %[k]\n\t"
        "jnz 1b\n\t"
        : [rp] "+r"(rp), [up] "+r"(up), [k] "+r"(k), [cy] "+r"(cy), [t] "=&r"(t)
        : [w] "rm"(w)
        : "rax", "rdx", "cc", "memory");
  }
  return cy;
}
#endif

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

#if OXK_X86_64_ASM
// One step of the two-word multiplier loop at byte offset OFF of the
// operands up and rp, against the multiplier words W0, W1. The two products
// come first (mulq clobbers the flags); then r + lo0 and its carry into
// hi0 + lo1 and on into hi1 (hi1 <= 2^64 - 2, so it cannot wrap), then the
// incoming carry (C0, c1) the same way. The new carry is (HI0, c1). The
// square's pass loop uses these steps too.
#define OXK_STEP2_PRODUCTS(OFF, LO, HI0, W0, W1) \
  "movq " OFF "(%[up]), %%rax\n\t"               \
  "mulq " W0 "\n\t"                              \
  "movq %%rax, %[" LO "]\n\t"                    \
  "movq %%rdx, %[" HI0 "]\n\t"                   \
  "movq " OFF "(%[up]), %%rax\n\t"               \
  "mulq " W1 "\n\t"
#define OXK_STEP2_ADD_R(OFF, LO, HI0) \
  "addq " OFF "(%[rp]), %[" LO "]\n\t" \
  "adcq %%rax, %[" HI0 "]\n\t"         \
  "adcq $0, %%rdx\n\t"
#define OXK_STEP2_NO_R(LO, HI0) \
  "addq %%rax, %[" HI0 "]\n\t"  \
  "adcq $0, %%rdx\n\t"
#define OXK_STEP2_CARRY(OFF, LO, HI0, C0) \
  "addq %[" C0 "], %[" LO "]\n\t"         \
  "adcq %[c1], %[" HI0 "]\n\t"            \
  "adcq $0, %%rdx\n\t"                    \
  "movq %[" LO "], " OFF "(%[rp])\n\t"    \
  "movq %%rdx, %[c1]\n\t"

// Any number k >= 1 of steps, two per round; the carry word c0 alternates
// between the registers c0 and b, so no step copies it. An odd k enters the
// round at its second step.
#define OXK_STEP2_LOOP(BODY_A, BODY_B)              \
  "testq $1, %[k]\n\t"                              \
  "jz 1f\n\t"                                       \
  "movq %[c0], %[b]\n\t"                            \
  "leaq -8(%[up]), %[up]\n\t"                       \
  "leaq -8(%[rp]), %[rp]\n\t"                       \
  "jmp 2f\n\t"                                      \
  "1:\n\t" BODY_A "2:\n\t" BODY_B                   \
  "leaq 16(%[up]), %[up]\n\t"                       \
  "leaq 16(%[rp]), %[rp]\n\t"                       \
  "decq %[rounds]\n\t"                              \
  "jnz 1b\n\t"

template <RowOp Op>
inline void step2_loop(xk_limb_t *rp, const xk_limb_t *up, uint64_t k, uint64_t w0, uint64_t w1, uint64_t &c0,
                       uint64_t &c1) {
  uint64_t a, b, rounds = (k + 1) / 2;
  if constexpr (Op == RowOp::Mul) {
    __asm__ volatile(OXK_STEP2_LOOP(
                OXK_STEP2_PRODUCTS("0", "a", "b", "%[w0]", "%[w1]") OXK_STEP2_NO_R("a", "b") OXK_STEP2_CARRY("0", "a", "b", "c0"),
                OXK_STEP2_PRODUCTS("8", "a", "c0", "%[w0]", "%[w1]") OXK_STEP2_NO_R("a", "c0") OXK_STEP2_CARRY("8", "a", "c0", "b"))
            : [rp] "+r"(rp), [up] "+r"(up), [rounds] "+r"(rounds), [c0] "+r"(c0), [c1] "+r"(c1), [a] "=&r"(a),
              [b] "=&r"(b)
            : [w0] "r"(w0), [w1] "r"(w1), [k] "r"(k)
            : "rax", "rdx", "cc", "memory");
  } else {
    __asm__ volatile(OXK_STEP2_LOOP(
                OXK_STEP2_PRODUCTS("0", "a", "b", "%[w0]", "%[w1]") OXK_STEP2_ADD_R("0", "a", "b") OXK_STEP2_CARRY("0", "a", "b", "c0"),
                OXK_STEP2_PRODUCTS("8", "a", "c0", "%[w0]", "%[w1]") OXK_STEP2_ADD_R("8", "a", "c0") OXK_STEP2_CARRY("8", "a", "c0", "b"))
            : [rp] "+r"(rp), [up] "+r"(up), [rounds] "+r"(rounds), [c0] "+r"(c0), [c1] "+r"(c1), [a] "=&r"(a),
              [b] "=&r"(b)
            : [w0] "r"(w0), [w1] "r"(w1), [k] "r"(k)
            : "rax", "rdx", "cc", "memory");
  }
}
#endif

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
