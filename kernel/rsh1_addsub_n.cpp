// Halved sum and difference, (up ± vp) >> 1, in one pass: the sum of limbs
// i + 1 is formed before result limb i, which takes its low bit. O(n).
#include "core/limb.hpp"
#include "kernel/fused_linear.hpp"

namespace oxk::portable {
namespace {

template <bool Sub>
xk_limb_t rsh1_chain(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  xk_limb_t cy = 0;
  xk_limb_t low = Sub ? sub_b(up[0], vp[0], 0, cy) : add_c(up[0], vp[0], 0, cy);
  // Invariant: rp[0..i-1) holds its result limbs, low is limb i - 1 of the
  // sum and cy the carry out of it; up, vp from limb i on are unchanged.
  for (xk_size_t i = 1; i < n; ++i) {
    xk_limb_t s = Sub ? sub_b(up[i], vp[i], cy, cy) : add_c(up[i], vp[i], cy, cy);
    rp[i - 1] = (low >> 1) | (s << 31);
    low = s;
  }
  rp[n - 1] = low >> 1;
  return cy;
}

}  // namespace

xk_limb_t rsh1add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return rsh1_chain<false>(rp, up, vp, n);
}
xk_limb_t rsh1sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return rsh1_chain<true>(rp, up, vp, n);
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
namespace {

// The inline assembly below is laid out by hand.
// clang-format off
#if OXK_X86_64_ASM
// Words 1..w-1 of the sum: word k is formed with adc (sbb), and result word
// k - 1 is then prev:word shifted right by one bit, four words per round and
// the rest one by one. The shift is a chain of rcr from the top down, the
// low bit of the round's last sum word entering first (bt); it takes the
// carry flag, so the carry of the sum waits in cy between two rounds. rp, up
// and vp point at word 1 on entry; prev is sum word 0 on entry and the last
// sum word on exit.
#define OXK_RSH1_ASM(op)                                                  \
  "jrcxz 2f\n"                                                            \
  "1:\n\t"                                                                \
  "shr $1, %[cy]\n\t" /* CF = cy, and cy = 0 */                           \
  "mov (%[up]), %[t0]\n\t" op " (%[vp]), %[t0]\n\t"                       \
  "mov 8(%[up]), %[t1]\n\t" op " 8(%[vp]), %[t1]\n\t"                     \
  "mov 16(%[up]), %[t2]\n\t" op " 16(%[vp]), %[t2]\n\t"                   \
  "mov 24(%[up]), %[t3]\n\t" op " 24(%[vp]), %[t3]\n\t"                   \
  "adc %[cy], %[cy]\n\t" /* cy = CF */                                    \
  "bt $0, %[t3]\n\t"                                                      \
  "rcr $1, %[t2]\n\t"                                                     \
  "rcr $1, %[t1]\n\t"                                                     \
  "rcr $1, %[t0]\n\t"                                                     \
  "rcr $1, %[prev]\n\t"                                                   \
  "mov %[prev], -8(%[rp])\n\t"                                            \
  "mov %[t0], (%[rp])\n\t"                                                \
  "mov %[t1], 8(%[rp])\n\t"                                               \
  "mov %[t2], 16(%[rp])\n\t"                                              \
  "mov %[t3], %[prev]\n\t"                                                \
  "lea 32(%[up]), %[up]\n\t"                                              \
  "lea 32(%[vp]), %[vp]\n\t"                                              \
  "lea 32(%[rp]), %[rp]\n\t"                                              \
  "dec %%rcx\n\t"                                                         \
  "jnz 1b\n"                                                              \
  "2:\n\t"                                                                \
  "mov %[rest], %%rcx\n\t"                                                \
  "jrcxz 4f\n"                                                            \
  "3:\n\t"                                                                \
  "shr $1, %[cy]\n\t"                                                     \
  "mov (%[up]), %[t0]\n\t" op " (%[vp]), %[t0]\n\t"                       \
  "adc %[cy], %[cy]\n\t"                                                  \
  "bt $0, %[t0]\n\t"                                                      \
  "rcr $1, %[prev]\n\t"                                                   \
  "mov %[prev], -8(%[rp])\n\t"                                            \
  "mov %[t0], %[prev]\n\t"                                                \
  "lea 8(%[up]), %[up]\n\t"                                               \
  "lea 8(%[vp]), %[vp]\n\t"                                               \
  "lea 8(%[rp]), %[rp]\n\t"                                               \
  "dec %%rcx\n\t"                                                         \
  "jnz 3b\n"                                                              \
  "4:"

template <bool Sub>
inline uint64_t rsh1_words(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, size_t w, uint64_t prev,
                           xk_limb_t &cy) {
  uint64_t c = cy, t0, t1, t2, t3;
  size_t rounds = (w - 1) / 4;
  rp += 2, up += 2, vp += 2;
#define OXK_RSH1_OPERANDS                                                                           \
  : [rp] "+r"(rp), [up] "+r"(up), [vp] "+r"(vp), [cy] "+r"(c), [prev] "+r"(prev), "+c"(rounds), \
    [t0] "=&r"(t0), [t1] "=&r"(t1), [t2] "=&r"(t2), [t3] "=&r"(t3)                                \
  : [rest] "r"((w - 1) % 4)                                                                         \
  : "cc", "memory"
  if constexpr (Sub)
    asm(OXK_RSH1_ASM("sbb") OXK_RSH1_OPERANDS);
  else
    asm(OXK_RSH1_ASM("adc") OXK_RSH1_OPERANDS);
#undef OXK_RSH1_OPERANDS
  cy = static_cast<xk_limb_t>(c);
  return prev;
}
#undef OXK_RSH1_ASM
// clang-format on

#else
// The same words in C++, word by word with add_carry (sub_borrow).
template <bool Sub>
inline uint64_t rsh1_words(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, size_t w, uint64_t prev,
                           xk_limb_t &cy) {
  uint64_t c = cy;
  for (size_t k = 1; k < w; ++k) {
    const uint64_t u = load_word(up + 2 * k), v = load_word(vp + 2 * k);
    const uint64_t s = Sub ? sub_borrow(u, v, c) : add_carry(u, v, c);
    store_word(rp + 2 * (k - 1), (prev >> 1) | (s << 63));
    prev = s;
  }
  cy = static_cast<xk_limb_t>(c);
  return prev;
}
#endif

// Sum word 0, then words 1..w-1 and the result words below the last, then
// the odd top limb of the sum, whose low bit goes to the top of the last
// result word. Vectors below four limbs take the one-limb loop.
template <bool Sub>
xk_limb_t rsh1_chain(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  if (n < 4) return Sub ? portable::rsh1sub_n(rp, up, vp, n) : portable::rsh1add_n(rp, up, vp, n);
  const size_t w = static_cast<size_t>(n) / 2;
  uint64_t c = 0;
  const uint64_t s0 =
      Sub ? sub_borrow(load_word(up), load_word(vp), c) : add_carry(load_word(up), load_word(vp), c);
  xk_limb_t cy = static_cast<xk_limb_t>(c);
  const uint64_t last = rsh1_words<Sub>(rp, up, vp, w, s0, cy);
  uint64_t top_bit = 0;
  if (n & 1) {
    const xk_size_t i = n - 1;
    const xk_limb_t s = Sub ? sub_b(up[i], vp[i], cy, cy) : add_c(up[i], vp[i], cy, cy);
    top_bit = static_cast<uint64_t>(s) << 63;
    rp[i] = s >> 1;
  }
  store_word(rp + 2 * (w - 1), (last >> 1) | top_bit);
  return cy;
}

}  // namespace

xk_limb_t rsh1add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return rsh1_chain<false>(rp, up, vp, n);
}
xk_limb_t rsh1sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return rsh1_chain<true>(rp, up, vp, n);
}

}  // namespace oxk::wide
#endif
