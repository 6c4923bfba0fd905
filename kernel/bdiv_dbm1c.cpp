// Running difference by a multiplier, the core of exact division by a
// divisor d of B - 1 (bd = (B - 1)/d): one product per limb and a two-limb
// subtraction on the running limb, unrolled by four.
//
// With h = c·bd on entry, d·{qp,un} = {up,un} - c + r·B^un for some
// 0 <= r < d, and the returned running limb is r·bd modulo B.
//
// On 64-bit hosts, when bd·d = B - 1 exactly and h = c·bd with c < d (the
// exact divisions by 3, 15 and 255 of the Toom interpolations), the same
// quotient comes two limbs per step: in base X = B^2 the multiplier is
// (X - 1)/d = bd·(B + 1) and the running word c·bd·(B + 1), whose low limb
// is the running limb. The chain through the running word is one subtract
// and one subtract-with-borrow per word, the product off it. Any other bd
// or h keeps the limb recurrence, whose results are defined for every input.
#include "kernel/div_1.hpp"

namespace {

// One limb of the recurrence: qp = h - low(u·bd), h = qp - high(u·bd) - borrow.
inline void limb_step(xk_limb_t *qp, xk_limb_t u, xk_limb_t bd, xk_limb_t &h) {
  xk_limb_t p0, b;
  xk_limb_t p1 = oxk::umul_ppmm(p0, u, bd);
  xk_limb_t x = oxk::sub_b(h, p0, 0, b);
  *qp = x;
  h = x - p1 - b;
}

#if OXK_WIDE
// True when the word recurrence gives the limb recurrence's results.
inline bool exact_multiplier(xk_limb_t bd, xk_limb_t h) {
  if (bd == 0 || oxk::LIMB_MAX % bd != 0) return false;
  return h == 0 || (h % bd == 0 && h / bd < oxk::LIMB_MAX / bd);
}

// Requires un >= 2.
xk_limb_t dbm1_words(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t bd, xk_limb_t h) {
  const uint64_t bdw = bd * 0x100000001ull;
  uint64_t hw = h * 0x100000001ull;
  const xk_size_t words = un / 2;
#if OXK_X86_64_ASM
  // The borrow of the subtraction of the low product word is the flag the
  // subtract-with-borrow of the high word takes.
  const xk_limb_t *u = up;
  xk_limb_t *q = qp;
  uint64_t k = static_cast<uint64_t>(words);
  asm volatile(
      "1:\n\t"
      "movq (%[u]), %%rax\n\t"
      "mulq %[bdw]\n\t"
      "subq %%rax, %[h]\n\t"
      "movq %[h], (%[q])\n\t"
      "sbbq %%rdx, %[h]\n\t"
      "leaq 8(%[u]), %[u]\n\t"
      "leaq 8(%[q]), %[q]\n\t"
      "decq %[k]\n\t"
      "jnz 1b"
      : [u] "+r"(u), [q] "+r"(q), [k] "+r"(k), [h] "+r"(hw)
      : [bdw] "r"(bdw)
      : "rax", "rdx", "cc", "memory");
#else
  for (xk_size_t k = 0; k < words; ++k) {
    const oxk::u128 p = static_cast<oxk::u128>(oxk::load_word(up + 2 * k)) * bdw;
    const uint64_t p0 = static_cast<uint64_t>(p), p1 = static_cast<uint64_t>(p >> 64);
    const uint64_t x = hw - p0;
    oxk::store_word(qp + 2 * k, x);
    hw = x - p1 - (hw < p0);
  }
#endif
  h = static_cast<xk_limb_t>(hw);
  if (un & 1) limb_step(qp + un - 1, up[un - 1], bd, h);
  return h;
}
#endif

}  // namespace

extern "C" {

xk_limb_t __oxkn_bdiv_dbm1c(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t bd, xk_limb_t h) {
#if OXK_WIDE
  // From a few limbs on, the word recurrence pays for the check.
  if (un >= 8 && exact_multiplier(bd, h)) return dbm1_words(qp, up, un, bd, h);
#endif
  xk_size_t i = 0;
  for (; i < un % 4; ++i) limb_step(qp + i, up[i], bd, h);
  for (; i < un; i += 4) {
    limb_step(qp + i, up[i], bd, h);
    limb_step(qp + i + 1, up[i + 1], bd, h);
    limb_step(qp + i + 2, up[i + 2], bd, h);
    limb_step(qp + i + 3, up[i + 3], bd, h);
  }
  return h;
}

}  // extern "C"
