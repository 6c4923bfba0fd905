// The MULQ bodies of the wide rows on x86-64: the rows of the multiply-by-
// limb kernels (four words per round, then one word per step), the two-word
// multiplier rows of the schoolbook product, and the passes of the wide
// square (kernel/sqr_basecase.cpp), as inline assembly. Included by
// kernel/mul_row.hpp where OXK_X86_64_ASM holds, after RowOp; its macros end
// with it.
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

#include "oxken.h"

// The inline assembly below is laid out by hand.
// clang-format off
namespace oxk::wide {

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
    // The word of rp at OFF less the product's low word, into L; the borrow
    // joins the high word in rdx.
#define OXK_ROUND_SUB_PRODUCT(OFF, L) \
  "movq " OFF "(%[up]), %%rax\n\tmulq %[w]\n\tmovq " OFF "(%[rp]), %[" L "]\n\tsubq %%rax, %[" L "]\n\tadcq $0, %%rdx\n\t"
    uint64_t l3;
    __asm__ volatile(
        "1:\n\t" OXK_ROUND_SUB_PRODUCT("", "l0") "movq %%rdx, %[h0]\n\t" OXK_ROUND_SUB_PRODUCT("8", "l1")
        "movq %%rdx, %[h1]\n\t" OXK_ROUND_SUB_PRODUCT("16", "l2") "movq %%rdx, %[h2]\n\t"
        OXK_ROUND_SUB_PRODUCT("24", "l3")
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
#undef OXK_ROUND_SUB_PRODUCT
  }
  return cy;
}

// The last words of a row (k >= 1 of them, fewer than four after the
// rounds), one word per step with the carry in rdx; rp and up advance past
// them. The product's low word meets rp (addmul: added, submul: subtracted,
// its carry or borrow into hi) before the incoming carry, as in the rounds.
template <RowOp Op>
inline uint64_t one_word_steps(xk_limb_t *&rp, const xk_limb_t *&up, uint64_t k, uint64_t w, uint64_t cy) {
  // The product in rdx:rax, then STEP leaves the new word in W and the carry
  // in rdx.
#define OXK_STEPS_ASM(STEP, W, ...)                                                                   \
  __asm__ volatile("1:\n\t"                                                                           \
                   "movq (%[up]), %%rax\n\t"                                                          \
                   "mulq %[w]\n\t" STEP "movq " W ", (%[rp])\n\t"                                     \
                   "movq %%rdx, %[cy]\n\t"                                                            \
                   "leaq 8(%[up]), %[up]\n\t"                                                         \
                   "leaq 8(%[rp]), %[rp]\n\t"                                                         \
                   "decq %[k]\n\t"                                                                    \
                   "jnz 1b\n\t"                                                                       \
                   : [rp] "+r"(rp), [up] "+r"(up), [k] "+r"(k), [cy] "+r"(cy)__VA_ARGS__               \
                   : [w] "rm"(w)                                                                      \
                   : "rax", "rdx", "cc", "memory")
  if constexpr (Op == RowOp::Mul) {
    OXK_STEPS_ASM("addq %[cy], %%rax\n\tadcq $0, %%rdx\n\t", "%%rax");
  } else if constexpr (Op == RowOp::AddMul) {
    OXK_STEPS_ASM("addq (%[rp]), %%rax\n\tadcq $0, %%rdx\n\taddq %[cy], %%rax\n\tadcq $0, %%rdx\n\t", "%%rax");
  } else {
    uint64_t t;
    OXK_STEPS_ASM("movq (%[rp]), %[t]\n\tsubq %%rax, %[t]\n\tadcq $0, %%rdx\n\tsubq %[cy], %[t]\n\tadcq $0, %%rdx\n\t",
                  "%[t]", , [t] "=&r"(t));
  }
#undef OXK_STEPS_ASM
  return cy;
}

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

// An odd top limb u of the multiplicand joining a pass of the two-word
// multiplier (w0, w1) (kernel/mul_basecase.cpp): c0 + c1 X + u (w0 + w1 X),
// plus the limb *r for AddMul, as (c0, c1) and the returned top word, which stays below
// 2^32 (the sum is the exact rest of the pass, below B^5). One flag chain per
// product.
template <RowOp Op>
inline uint64_t odd_limb_of_pass(uint64_t u, uint64_t w0, uint64_t w1, const xk_limb_t *r, uint64_t &c0,
                                 uint64_t &c1) {
  uint64_t c2;
  __asm__("xorl %k[c2], %k[c2]\n\t"
          "movq %[u], %%rax\n\t"
          "mulq %[w0]\n\t"
          "addq %%rax, %[c0]\n\t"
          "adcq %%rdx, %[c1]\n\t"
          "adcq $0, %[c2]\n\t"
          "movq %[u], %%rax\n\t"
          "mulq %[w1]\n\t"
          "addq %%rax, %[c1]\n\t"
          "adcq %%rdx, %[c2]\n\t"
          : [c0] "+r"(c0), [c1] "+r"(c1), [c2] "=&r"(c2)
          : [u] "r"(u), [w0] "r"(w0), [w1] "r"(w1)
          : "rax", "rdx", "cc");
  if constexpr (Op == RowOp::AddMul)
    __asm__("addq %[r], %[c0]\n\t"
            "adcq $0, %[c1]\n\t"
            "adcq $0, %[c2]\n\t"
            : [c0] "+r"(c0), [c1] "+r"(c1), [c2] "+r"(c2)
            : [r] "r"(static_cast<uint64_t>(*r))
            : "cc");
  return c2;
}

// The last pass of the wide square, round by round: words 2j.. of rp become
// twice themselves plus the squares of the digits d[j], d[j+1], .. (two words
// each), limb 0 upward. Two carry chains run through it, the doubling (each word added to
// itself) and the sum, held between rounds in cd and ca as 0 or -1 (sbb r, r
// keeps a carry so, add r, r brings it back): mulq clobbers the flags, so a
// round of two digits forms both squares first.
#define OXK_SQR_ROUND(R, O0, O1, O2, O3, U, U0, U1, S0, S1, S2, S3, L, H) \
  "movq " U0 "(" U "), %%rax\n\t"                                  \
  "mulq %%rax\n\t"                                                 \
  "movq %%rax, %[" L "]\n\t"                                       \
  "movq %%rdx, %[" H "]\n\t"                                       \
  "movq " U1 "(" U "), %%rax\n\t"                                  \
  "mulq %%rax\n\t"                                                 \
  "movq " O0 "(" R "), %[" S0 "]\n\t"                                   \
  "movq " O1 "(" R "), %[" S1 "]\n\t"                                   \
  "movq " O2 "(" R "), %[" S2 "]\n\t"                                  \
  "movq " O3 "(" R "), %[" S3 "]\n\t"                                  \
  "addq %[cd], %[cd]\n\t"                                          \
  "adcq %[" S0 "], %[" S0 "]\n\t"                                  \
  "adcq %[" S1 "], %[" S1 "]\n\t"                                  \
  "adcq %[" S2 "], %[" S2 "]\n\t"                                  \
  "adcq %[" S3 "], %[" S3 "]\n\t"                                  \
  "sbbq %[cd], %[cd]\n\t"                                          \
  "addq %[ca], %[ca]\n\t"                                          \
  "adcq %[" L "], %[" S0 "]\n\t"                                   \
  "adcq %[" H "], %[" S1 "]\n\t"                                   \
  "adcq %%rax, %[" S2 "]\n\t"                                      \
  "adcq %%rdx, %[" S3 "]\n\t"                                      \
  "sbbq %[ca], %[ca]\n\t"                                          \
  "movq %[" S0 "], " O0 "(" R ")\n\t"                                   \
  "movq %[" S1 "], " O1 "(" R ")\n\t"                                   \
  "movq %[" S2 "], " O2 "(" R ")\n\t"                                  \
  "movq %[" S3 "], " O3 "(" R ")\n\t"

// Rounds >= 1 rounds of the last pass from rp (word 2j) and up (digit j),
// the carries in cd and ca as 0 or -1.
inline void double_add_square_rounds(xk_limb_t *rp, const xk_limb_t *up, uint64_t rounds, uint64_t &cd,
                                     uint64_t &ca) {
  uint64_t s0, s1, s2, s3, l, h;
  xk_limb_t *r = rp;
  const xk_limb_t *u = up;
  __asm__ volatile(
      "1:\n\t" OXK_SQR_ROUND("%[rp]", "0", "8", "16", "24", "%[up]", "0", "8", "s0", "s1", "s2", "s3", "l", "h")
      "leaq 16(%[up]), %[up]\n\t"
      "leaq 32(%[rp]), %[rp]\n\t"
      "decq %[k]\n\t"
      "jnz 1b\n\t"
      : [rp] "+r"(r), [up] "+r"(u), [k] "+r"(rounds), [cd] "+r"(cd), [ca] "+r"(ca), [s0] "=&r"(s0),
        [s1] "=&r"(s1), [s2] "=&r"(s2), [s3] "=&r"(s3), [l] "=&r"(l), [h] "=&r"(h)
      :
      : "rax", "rdx", "cc", "memory");
}

// Passes i, i+2, .. for rows i, i+1 and up (see sqr_words), kr of them, the
// first with k = m-i-2 steps, all of the parity of k: d[i] d[i+1] added at
// word 2i+1, the k steps of the rows d[i+2..m) * (d[i] + d[i+1] X) from word
// 2i+2 (the multiplier words read from up), the two-word carry stored at
// words m+i, m+i+1, and then the round of the last pass for digits i-2,
// i-1, whose words 2i-4..2i-1 no pass after pass i-2 touches. (Its own
// digits' round right after a pass would load words the pass has only just
// stored, which costs more than it saves.) An odd k enters the step round at
// its second step.
#define OXK_SQR_PASSES(ODD_ENTRY)                                                                          \
  "3:\n\t"                                                                                                 \
  "movq (%[upi]), %%rax\n\t"                                                                               \
  "mulq 8(%[upi])\n\t"                                                                                     \
  "addq %%rax, -8(%[rs])\n\t"                                                                              \
  "adcq $0, %%rdx\n\t"                                                                                     \
  "movq %%rdx, %[c0]\n\t"                                                                                  \
  "xorl %k[c1], %k[c1]\n\t"                                                                                \
  "movq %[rs], %[rp]\n\t"                                                                                  \
  "leaq 16(%[upi]), %[up]\n\t"                                                                             \
  "movq %[kr], %[rounds]\n\t" ODD_ENTRY                                                                    \
  "1:\n\t" OXK_STEP2_PRODUCTS("0", "a", "b", "(%[upi])", "8(%[upi])") OXK_STEP2_ADD_R("0", "a", "b")            \
      OXK_STEP2_CARRY("0", "a", "b", "c0")                                                                   \
  "2:\n\t" OXK_STEP2_PRODUCTS("8", "a", "c0", "(%[upi])", "8(%[upi])") OXK_STEP2_ADD_R("8", "a", "c0")          \
      OXK_STEP2_CARRY("8", "a", "c0", "b")                                                                   \
  "leaq 16(%[up]), %[up]\n\t"                                                                              \
  "leaq 16(%[rp]), %[rp]\n\t"                                                                              \
  "decq %[rounds]\n\t"                                                                                     \
  "jnz 1b\n\t"                                                                                             \
  "movq %[c0], (%[rp])\n\t"                                                                                \
  "movq %[c1], 8(%[rp])\n\t"                                                                               \
  OXK_SQR_ROUND("%[rs]", "-48", "-40", "-32", "-24", "%[upi]", "-16", "-8", "a", "b", "c0", "c1", "rp", "up")                                    \
  "addq $16, %[upi]\n\t"                                                                                   \
  "addq $32, %[rs]\n\t"                                                                                    \
  "decq %[kr]\n\t"                                                                                         \
  "jnz 3b\n\t"

template <bool Odd>
[[gnu::always_inline]] inline void sqr_passes(xk_limb_t *rp, const xk_limb_t *up, xk_size_t i, xk_size_t k, uint64_t &cd, uint64_t &ca) {
  const xk_limb_t *upi = up + 2 * i, *u;
  xk_limb_t *rs = rp + 4 * i + 4, *r;
  uint64_t kr = static_cast<uint64_t>(k + 1) / 2, rounds, c0, c1, a, b;
  if constexpr (Odd) {
    __asm__ volatile(OXK_SQR_PASSES("movq %[c0], %[b]\n\t"
                                    "leaq -8(%[up]), %[up]\n\t"
                                    "leaq -8(%[rp]), %[rp]\n\t"
                                    "jmp 2f\n\t")
                     : [upi] "+r"(upi), [rs] "+r"(rs), [kr] "+r"(kr), [rp] "=&r"(r), [up] "=&r"(u),
                       [rounds] "=&r"(rounds), [c0] "=&r"(c0), [c1] "=&r"(c1), [a] "=&r"(a), [b] "=&r"(b),
                       [cd] "+r"(cd), [ca] "+r"(ca)
                     :
                     : "rax", "rdx", "cc", "memory");
  } else {
    __asm__ volatile(OXK_SQR_PASSES("")
                     : [upi] "+r"(upi), [rs] "+r"(rs), [kr] "+r"(kr), [rp] "=&r"(r), [up] "=&r"(u),
                       [rounds] "=&r"(rounds), [c0] "=&r"(c0), [c1] "=&r"(c1), [a] "=&r"(a), [b] "=&r"(b),
                       [cd] "+r"(cd), [ca] "+r"(ca)
                     :
                     : "rax", "rdx", "cc", "memory");
  }
}
#undef OXK_SQR_PASSES
#undef OXK_SQR_ROUND
#undef OXK_STEP2_LOOP
#undef OXK_STEP2_CARRY
#undef OXK_STEP2_NO_R
#undef OXK_STEP2_ADD_R
#undef OXK_STEP2_PRODUCTS

}  // namespace oxk::wide
// clang-format on
