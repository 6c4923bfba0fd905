// Subtraction of a doubled vector, up - 2·vp, in one pass: the doubled limb i
// is vp[i] << 1 with the top bit of vp[i - 1] shifted in. O(n).
#include "core/limb.hpp"
#include "kernel/fused_linear.hpp"

namespace oxk::portable {

xk_limb_t sublsh1_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  xk_limb_t hi = 0, bw = 0;
  // Invariant: rp[0..i) - (hi + bw)·B^i = up[0..i) - 2·vp[0..i).
  for (xk_size_t i = 0; i < n; ++i) {
    const xk_limb_t v = vp[i];
    rp[i] = sub_b(up[i], (v << 1) | hi, bw, bw);
    hi = v >> 31;
  }
  return hi + bw;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

// The words, then the odd top limb with sub_b. Vectors below four limbs take
// the one-limb loop.
xk_limb_t sublsh1_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  if (n < 4) return portable::sublsh1_n(rp, up, vp, n);
  const size_t w = static_cast<size_t>(n) / 2;
  xk_limb_t hi = 0, bw = 0;  // the top bit of the source word below, the borrow
#if OXK_X86_64_ASM
  // Four words per round, then the rest one by one. The round's source words
  // are doubled by a chain of adc, each word added to itself with the top bit
  // of the word below coming in as the carry, then subtracted by a chain of
  // sbb; each chain's carry waits in a register (h, b) while the other runs.
  {
    uint64_t h = 0, b = 0, t0, t1, t2, t3, x;
    size_t rounds = w / 4;
    xk_limb_t *r = rp;
    const xk_limb_t *u = up, *v = vp;
    asm("jrcxz 2f\n"
        "1:\n\t"
        "mov (%[v]), %[t0]\n\t"
        "mov 8(%[v]), %[t1]\n\t"
        "mov 16(%[v]), %[t2]\n\t"
        "mov 24(%[v]), %[t3]\n\t"
        "shr $1, %[h]\n\t" /* CF = h, and h = 0 */
        "adc %[t0], %[t0]\n\t"
        "adc %[t1], %[t1]\n\t"
        "adc %[t2], %[t2]\n\t"
        "adc %[t3], %[t3]\n\t"
        "adc %[h], %[h]\n\t" /* h = CF */
        "shr $1, %[b]\n\t"
        "mov (%[u]), %[x]\n\t"
        "sbb %[t0], %[x]\n\t"
        "mov %[x], (%[r])\n\t"
        "mov 8(%[u]), %[x]\n\t"
        "sbb %[t1], %[x]\n\t"
        "mov %[x], 8(%[r])\n\t"
        "mov 16(%[u]), %[x]\n\t"
        "sbb %[t2], %[x]\n\t"
        "mov %[x], 16(%[r])\n\t"
        "mov 24(%[u]), %[x]\n\t"
        "sbb %[t3], %[x]\n\t"
        "mov %[x], 24(%[r])\n\t"
        "adc %[b], %[b]\n\t"
        "lea 32(%[u]), %[u]\n\t"
        "lea 32(%[v]), %[v]\n\t"
        "lea 32(%[r]), %[r]\n\t"
        "dec %%rcx\n\t"
        "jnz 1b\n"
        "2:\n\t"
        "mov %[rest], %%rcx\n\t"
        "jrcxz 4f\n"
        "3:\n\t"
        "mov (%[v]), %[t0]\n\t"
        "shr $1, %[h]\n\t"
        "adc %[t0], %[t0]\n\t"
        "adc %[h], %[h]\n\t"
        "shr $1, %[b]\n\t"
        "mov (%[u]), %[x]\n\t"
        "sbb %[t0], %[x]\n\t"
        "mov %[x], (%[r])\n\t"
        "adc %[b], %[b]\n\t"
        "lea 8(%[u]), %[u]\n\t"
        "lea 8(%[v]), %[v]\n\t"
        "lea 8(%[r]), %[r]\n\t"
        "dec %%rcx\n\t"
        "jnz 3b\n"
        "4:"
        : [r] "+r"(r), [u] "+r"(u), [v] "+r"(v), [h] "+r"(h), [b] "+r"(b),
          "+c"(rounds), [t0] "=&r"(t0), [t1] "=&r"(t1), [t2] "=&r"(t2), [t3] "=&r"(t3), [x] "=&r"(x)
        : [rest] "r"(w % 4)
        : "cc", "memory");
    hi = static_cast<xk_limb_t>(h);
    bw = static_cast<xk_limb_t>(b);
  }
#else
  for (size_t k = 0; k < w; ++k) {
    const uint64_t v = load_word(vp + 2 * k);
    u128 t = static_cast<u128>(load_word(up + 2 * k)) - ((v << 1) | hi) - bw;
    store_word(rp + 2 * k, static_cast<uint64_t>(t));
    bw = static_cast<xk_limb_t>(t >> 64) & 1;
    hi = static_cast<xk_limb_t>(v >> 63);
  }
#endif
  if (n & 1) {
    const xk_size_t i = n - 1;
    const xk_limb_t v = vp[i];
    rp[i] = sub_b(up[i], (v << 1) | hi, bw, bw);
    hi = v >> 31;
  }
  return hi + bw;
}

}  // namespace oxk::wide
#endif
