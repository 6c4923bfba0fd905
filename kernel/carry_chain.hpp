// The wide carry chain shared by add_n and sub_n: two limbs per step as one
// 64-bit word, with the processor's carry flag carried from word to word
// (adc/sbb on x86-64), and the odd top limb alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/config.hpp"
#include "core/limb.hpp"
#include "oxken.h"

namespace oxk {

// The inline assembly below is laid out by hand.
// clang-format off
#if OXK_X86_64_ASM
// Sub = false: rp = up + vp + cy over w words (2w limbs); true: up - vp - cy.
// Four words per round, then the w mod 4 left one word per step. The carry
// lives in CF throughout: the pointers advance with lea and the counters
// count down with dec, neither of which writes CF; jrcxz tests a count
// without touching the flags. Returns the carry (borrow) out.
#define OXK_CHAIN_ASM(op)                                                  \
  "shr $1, %[cy]\n\t" /* CF = cy, and cy = 0 */                            \
  "jrcxz 2f\n"                                                             \
  "1:\n\t"                                                                 \
  "mov (%[up]), %[t0]\n\t"                                                 \
  "mov 8(%[up]), %[t1]\n\t" op " (%[vp]), %[t0]\n\t" op " 8(%[vp]), %[t1]\n\t" \
  "mov %[t0], (%[rp])\n\t"                                                 \
  "mov %[t1], 8(%[rp])\n\t"                                                \
  "mov 16(%[up]), %[t0]\n\t"                                               \
  "mov 24(%[up]), %[t1]\n\t" op " 16(%[vp]), %[t0]\n\t" op " 24(%[vp]), %[t1]\n\t" \
  "mov %[t0], 16(%[rp])\n\t"                                               \
  "mov %[t1], 24(%[rp])\n\t"                                               \
  "lea 32(%[up]), %[up]\n\t"                                               \
  "lea 32(%[vp]), %[vp]\n\t"                                               \
  "lea 32(%[rp]), %[rp]\n\t"                                               \
  "dec %%rcx\n\t"                                                          \
  "jnz 1b\n"                                                               \
  "2:\n\t"                                                                 \
  "mov %[rest], %%rcx\n\t"                                                 \
  "jrcxz 4f\n"                                                             \
  "3:\n\t"                                                                 \
  "mov (%[up]), %[t0]\n\t" op " (%[vp]), %[t0]\n\t"                        \
  "mov %[t0], (%[rp])\n\t"                                                 \
  "lea 8(%[up]), %[up]\n\t"                                                \
  "lea 8(%[vp]), %[vp]\n\t"                                                \
  "lea 8(%[rp]), %[rp]\n\t"                                                \
  "dec %%rcx\n\t"                                                          \
  "jnz 3b\n"                                                               \
  "4:\n\t"                                                                 \
  "adc %[cy], %[cy]" /* cy = CF */

template <bool Sub>
inline xk_limb_t chain_words(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, size_t w, xk_limb_t cy) {
  uint64_t c = cy, t0, t1;
  size_t rounds = w / 4;
#define OXK_CHAIN_OPERANDS                                                                        \
  : [rp] "+r"(rp), [up] "+r"(up), [vp] "+r"(vp), [cy] "+r"(c), "+c"(rounds), [t0] "=&r"(t0), \
    [t1] "=&r"(t1)                                                                                \
  : [rest] "r"(w % 4)                                                                             \
  : "cc", "memory"
  if constexpr (Sub)
    asm(OXK_CHAIN_ASM("sbb") OXK_CHAIN_OPERANDS);
  else
    asm(OXK_CHAIN_ASM("adc") OXK_CHAIN_OPERANDS);
#undef OXK_CHAIN_OPERANDS
  return static_cast<xk_limb_t>(c);
}
#undef OXK_CHAIN_ASM
// clang-format on

#elif OXK_WIDE
// The same chain in C++, word by word with add_carry (sub_borrow).
template <bool Sub>
inline xk_limb_t chain_words(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, size_t w, xk_limb_t cy) {
  uint64_t c = cy;
  for (size_t k = 0; k < w; ++k) {
    const uint64_t u = load_word(up + 2 * k), v = load_word(vp + 2 * k);
    store_word(rp + 2 * k, Sub ? sub_borrow(u, v, c) : add_carry(u, v, c));
  }
  return static_cast<xk_limb_t>(c);
}
#endif

#if OXK_WIDE
// The whole wide body: the words, then the odd top limb with add_c/sub_b.
// Vectors below four limbs take the one-limb loop of the portable body.
template <bool Sub>
inline xk_limb_t carry_chain(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cy) {
  size_t w = static_cast<size_t>(n) / 2;
  cy = chain_words<Sub>(rp, up, vp, w, cy);
  if (n & 1) {
    xk_size_t i = n - 1;
    rp[i] = Sub ? sub_b(up[i], vp[i], cy, cy) : add_c(up[i], vp[i], cy, cy);
  }
  return cy;
}
#endif

}  // namespace oxk
