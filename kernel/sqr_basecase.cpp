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
  for (xk_size_t i = 1; i + 2 <= n; ++i) rp[i + n] = row<RowOp::AddMul>(rp + 2 * i + 1, up + i + 1, n - i - 1, up[i], 0);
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

// The last pass, round by round: words 2j.. of rp become twice themselves
// plus the squares of the digits d[j], d[j+1], .. (two words each), limb 0
// upward. Two carry chains run through it, the doubling (each word added to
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

// The last pass on `digits` digits from rp (word 2j) and up (digit j).
inline void double_add_squares(xk_limb_t *rp, const xk_limb_t *up, xk_size_t digits, uint64_t &cd, uint64_t &ca) {
  xk_size_t i = 0;
#if OXK_X86_64_ASM
  if (digits >= 2) {
    uint64_t s0, s1, s2, s3, l, h, rounds = static_cast<uint64_t>(digits / 2);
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

#if OXK_X86_64_ASM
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
inline void sqr_passes(xk_limb_t *rp, const xk_limb_t *up, xk_size_t i, xk_size_t k, uint64_t &cd, uint64_t &ca) {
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
#endif
#undef OXK_SQR_ROUND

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
  oxk::active::sqr_basecase(rp, up, n);
}
