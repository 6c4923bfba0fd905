// Schoolbook square rp[0..2n) = up^2 with about half the products of the
// general product: each cross product of two digits is formed once, their sum
// S doubled, and the squares of the digits added. O(n^2 / 2). Requires
// n >= 1; rp does not overlap up.
//
// With digits d[0..m) of base X (limbs in the portable body, words of two
// limbs in the wide body):
//   up^2 = 2 S + sum_i d[i]^2 X^(2i),   S = sum_{i<j} d[i] d[j] X^(i+j).
// Row i of S, d[i] times d[i+1..m), starts at digit 2i+1 and its high digit
// lands at digit i+m, one past what the rows below it wrote. S is below
// X^(2m-1), so 2 S fits the result and the last pass (S doubled, limb 0
// upward, merged with the addition of the squares) carries nothing out of
// the top. The wide body takes the rows in pairs and an odd n as an even
// square plus one row (see below).
#include "kernel/mul_kernels.hpp"
#include "kernel/mul_row.hpp"

namespace oxk::portable {

void sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  if (n == 1) {
    rp[1] = umul_ppmm(rp[0], up[0], up[0]);
    return;
  }
  // S in rp[1..2n-1).
  rp[n] = row<RowOp::Mul>(rp + 1, up + 1, n - 1, up[0], 0);
  for (xk_size_t i = 1; i + 2 <= n; ++i)
    rp[i + n] = row<RowOp::AddMul>(rp + 2 * i + 1, up + i + 1, n - i - 1, up[i], 0);
  rp[0] = 0;
  rp[2 * n - 1] = 0;
  // Invariant: rp[0..2i) + c * B^(2i) = (2 S + sum_{k<i} up[k]^2 B^(2k)) mod B^(2i),
  // and sb is the top bit of rp[2i-1] as S left it.
  xk_limb_t sb = 0;
  uint64_t c = 0;
  for (xk_size_t i = 0; i < n; ++i) {
    uint64_t sq = static_cast<uint64_t>(up[i]) * up[i];
    xk_limb_t s0 = rp[2 * i], s1 = rp[2 * i + 1];
    c += static_cast<uint64_t>((s0 << 1) | sb) + static_cast<xk_limb_t>(sq);
    rp[2 * i] = static_cast<xk_limb_t>(c);
    c = (c >> 32) + static_cast<uint64_t>((s1 << 1) | (s0 >> 31)) + (sq >> 32);
    rp[2 * i + 1] = static_cast<xk_limb_t>(c);
    c >>= 32;
    sb = s1 >> 31;
  }
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
namespace {

// The last pass on `digits` digits from rp (word 2j) and up (digit j): the
// words become twice themselves plus the squares of the digits, limb 0
// upward, with the carries of the doubling and of the sum in cd and ca (0 or
// -1 between the asm rounds, bits in the digit loop).
inline void double_add_squares(xk_limb_t *rp, const xk_limb_t *up, xk_size_t digits, uint64_t &cd, uint64_t &ca) {
  xk_size_t i = 0;
#if OXK_X86_64_ASM
  if (digits >= 2) {
    double_add_square_rounds(rp, up, static_cast<uint64_t>(digits / 2), cd, ca);
    i = digits & ~xk_size_t{1};
  }
#endif
  // Digit by digit: the carries as bits.
  uint64_t bit = cd & 1, c = ca & 1;
  for (; i < digits; ++i) {
    uint64_t lo, hi = mul_hi(load_word(up + 2 * i), load_word(up + 2 * i), lo);
    uint64_t s0 = load_word(rp + 4 * i), s1 = load_word(rp + 4 * i + 2);
    store_word(rp + 4 * i, add_carry((s0 << 1) | bit, lo, c));
    store_word(rp + 4 * i + 2, add_carry((s1 << 1) | (s0 >> 63), hi, c));
    bit = s1 >> 63;
  }
  cd = 0 - bit;
  ca = 0 - c;
}

// Square of m words (2m limbs) into rp[0..4m), digits d[i] of base X = 2^64:
//   up^2 = 2 S + sum_i d[i]^2 X^(2i),  S = sum_{i<j} d[i] d[j] X^(i+j).
// The passes build S (below X^(2m-1)) in words 1..2m-2, and a last pass
// doubles it and adds the squares.
//
// Rows i and i+1 of S form one pass (i even): d[i] d[i+1] at word 2i+1,
// then the k = m-i-2 steps of the two-word-multiplier rows d[i+2..m) *
// (d[i] + d[i+1] X) from word 2i+2, whose two-word high part lands at words
// m+i, m+i+1: one past what pass i-2 wrote, so it is stored and no carry
// runs further. Pass 0 stores throughout. With m even the top row m-2 is
// left alone at the end: d[m-2] d[m-1] at words 2m-3, 2m-2.
//
// No pass after pass i touches words below 2i+5, so the last pass can run
// behind the passes, a round of two digits per pass, instead of as a tail
// after them; the pass loop does so.
void sqr_words(xk_limb_t *rp, const xk_limb_t *up, xk_size_t m) {
  auto d = [up](xk_size_t i) { return load_word(up + 2 * i); };
  auto word = [rp](xk_size_t i) { return rp + 2 * i; };
  uint64_t lo, hi, cd = 0, ca = 0;
  if (m == 1) {
    hi = mul_hi(d(0), d(0), lo);
    store_word(rp, lo);
    store_word(rp + 2, hi);
    return;
  }
  store_word(word(0), 0);
  store_word(word(2 * m - 1), 0);
  // Invariant: after the pass for rows i-2, i-1, words 1..m+i-1 hold the
  // rows 0..i-1 of S, no higher word is written, and the last pass has gone
  // through the digits below `done`.
  xk_size_t i = 0, done = 0;
  if (m >= 3) {
    uint64_t c0 = mul_hi(d(0), d(1), lo), c1 = 0;
    store_word(word(1), lo);
    row2<RowOp::Mul>(word(2), up + 4, m - 2, d(0), d(1), c0, c1);
    store_word(word(m), c0);
    store_word(word(m + 1), c1);
    i = 2;
  }
  if (i + 3 <= m) {
#if OXK_X86_64_ASM
    if (m & 1)
      sqr_passes<true>(rp, up, i, m - i - 2, cd, ca);
    else
      sqr_passes<false>(rp, up, i, m - i - 2, cd, ca);
    i = (m & 1) ? m - 1 : m - 2;
    done = i - 2;
#else
    for (; i + 3 <= m; i += 2) {
      uint64_t c = 0, plo, phi = mul_hi(d(i), d(i + 1), plo), c1 = 0;
      store_word(word(2 * i + 1), add_carry(load_word(word(2 * i + 1)), plo, c));
      uint64_t c0 = phi + c;  // phi <= X - 2
      row2<RowOp::AddMul>(word(2 * i + 2), up + 2 * i + 4, m - i - 2, d(i), d(i + 1), c0, c1);
      store_word(word(m + i), c0);
      store_word(word(m + i + 1), c1);
    }
#endif
  }
  if (i == m - 2) {
    // The top row alone, on word 2m-3 (unwritten when m = 2) and word 2m-2.
    uint64_t c = 0;
    hi = mul_hi(d(i), d(i + 1), lo);
    store_word(word(2 * m - 3), add_carry(m == 2 ? 0 : load_word(word(2 * m - 3)), lo, c));
    store_word(word(2 * m - 2), hi + c);
  }
  // The last pass through the remaining digits.
  double_add_squares(word(2 * done), up + 2 * done, m - done, cd, ca);
}

}  // namespace

void sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  if (n == 1) {
    store_word(rp, static_cast<uint64_t>(up[0]) * up[0]);
    return;
  }
  sqr_words(rp, up, n / 2);
  if (n & 1) {
    // up = e + t B^(n-1) with e even-length: up^2 = e^2 + 2 t e B^(n-1) + t^2 B^(2n-2).
    uint64_t t = up[n - 1];
    uint64_t c = row<RowOp::AddMul>(rp + n - 1, up, n - 1, 2 * t, 0);
    store_word(rp + 2 * n - 2, c + t * t);
  }
}

}  // namespace oxk::wide
#endif

extern "C" void __oxkn_sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
#if OXK_ADX
  if (oxk::adx::has_mulx_adx()) return oxk::adx::sqr_basecase(rp, up, n);
#endif
  oxk::active::sqr_basecase(rp, up, n);
}
