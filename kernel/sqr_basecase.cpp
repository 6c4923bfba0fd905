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
#if OXK_ADX
  if (oxk::adx::has_mulx_adx()) return oxk::adx::sqr_basecase(rp, up, n);
#endif
  oxk::active::sqr_basecase(rp, up, n);
}

#if OXK_ADX
namespace oxk::adx {
namespace {

// The square again on digits d[0..D) of base X = 2^64 (words of two limbs;
// for odd n the top digit is the single top limb), with the doubling folded
// into the multipliers so that no last pass over 2 S is needed. With b[i]
// the top bit of d[i] (b[-1] = 0) and e[i] = 2 d[i] + b[i-1] mod X, the word
// i of 2 up, row i adds
//   d[i] (d[i] + b[i-1]) X^(2i) + e[i] X^i (d[i+1] X^(i+1) + .. + d[D-1] X^(D-1)).
// The terms b[i-1] d[i] X^(2i) make up for the bit b[i-1] that e[i] carries
// but 2 d[i-1] lost, and the sum of all rows is up^2. After rows 0..i, with
// A = d[0..i] and H = d[i+1..D) in place,
//   P = A^2 + (2A mod X^(i+1)) H < X^(2i+2) + (X^(i+1) - 1)(X^D - X^(i+1)) < X^(D+i+1),
// so row i, at words 2i..D+i, stores its top word D+i (no earlier row wrote
// it) and no carry runs above it.
//
// A row is one chain of steps, word c += lo(e[i] d[j]) + hi(e[i] d[j-1]):
// OF carries the addition of the word already in rp (adox), CF that of the
// high word of the step below (adcx), so the two run side by side and the
// row has no serial step besides them. Its head forms d[i] (d[i] + b[i-1])
// with one product: d[i] + b[i-1] wraps only for d[i] = X - 1, b[i-1] = 1,
// where the square is (X - 1) X and mulx of the wrapped 0 needs only its high
// word set to d[i]. e[i] is then (d[i] + b[i-1]) + d[i]. The low word of the
// square meets word 2i, its high word joins the first step at word 2i+1. At
// the end hi + OF + CF fits the top word (P above).
//
// The rows are straight-line code for the M-digit square, M-1 rows with
// products; a square of D <= M digits is its last D-1 rows with the bases
// moved down by M-D digits (row k of M serves row k-(M-D) of D: its length
// and its columns agree), entered through a switch. The top digit is held in
// a register, so that an odd top limb is read with a 4-byte load. The last
// row has no products (C++ after the rows).
constexpr int M = 20;

#define OXK_ADX_SQR_HEAD                   \
  "movq 8*%c[k](%[U]), %[d]\n\t"           \
  "movq %[d], %%rdx\n\t"                   \
  "addq %[b], %%rdx\n\t"                   \
  "mulxq %[d], %[lo], %[ha]\n\t"           \
  "cmovcq %[d], %[ha]\n\t"                 \
  "leaq (%%rdx,%[d]), %%rdx\n\t"           \
  "shrxq %[c63], %[d], %[b]\n\t"           \
  "xorl %k[z], %k[z]\n\t"                  \
  "adoxq 16*%c[k](%[RR]), %[lo]\n\t"       \
  "movq %[lo], 16*%c[k](%[R])\n\t"         \
  ".set .Loxkj, %c[k]+1\n\t"
// A step on digit .Loxkj from memory, the previous high word in HP.
#define OXK_ADX_SQR_STEP(HP, HN)                 \
  "mulxq 8*.Loxkj(%[U]), %[lo], %[" HN "]\n\t" \
  "adoxq 8*%c[k]+8*.Loxkj(%[RR]), %[lo]\n\t"   \
  "adcxq %[" HP "], %[lo]\n\t"                 \
  "movq %[lo], 8*%c[k]+8*.Loxkj(%[R])\n\t"     \
  ".set .Loxkj, .Loxkj+1\n\t"
// The step on the top digit (in a register), then the top word of the row.
#define OXK_ADX_SQR_TOP(HP, HN)                    \
  "mulxq %[top], %[lo], %[" HN "]\n\t"           \
  "adoxq 8*%c[k]+8*%c[m1](%[RR]), %[lo]\n\t"     \
  "adcxq %[" HP "], %[lo]\n\t"                   \
  "movq %[lo], 8*%c[k]+8*%c[m1](%[R])\n\t"       \
  "adoxq %[z], %[" HN "]\n\t"                    \
  "adcxq %[z], %[" HN "]\n\t"                    \
  "movq %[" HN "], 8*%c[k]+8*%c[m1]+8(%[R])\n\t"
#define OXK_ADX_SQR_ROW(TAIL)                                                                                  \
  __asm__ volatile(OXK_ADX_SQR_HEAD ".rept %c[pairs]\n\t" OXK_ADX_SQR_STEP("ha", "hb")                        \
                       OXK_ADX_SQR_STEP("hb", "ha") ".endr\n\t" TAIL                                           \
                   : [b] "+r"(b), [d] "=&r"(d), [lo] "=&r"(lo), [ha] "=&r"(ha), [hb] "=&r"(hb), [z] "=&r"(z) \
                   : [U] "r"(u), [RR] "r"(rr), [R] "r"(r), [top] "r"(top), [c63] "r"(uint64_t{63}),          \
                     [k] "n"(K), [m1] "n"(M - 1), [pairs] "n"((M - 2 - K) / 2)                                 \
                   : "rdx", "cc", "memory")

// Row k of the M-digit square: d[k] from u (8 k bytes up), the words it adds
// to from rr, the sums to r; b is b[k-1] in and b[k] out. rr is r but for the
// first row of a square, which adds to words of zeros here: zeroing rp first
// measured a quarter slower at 20 limbs, the first row's loads waiting on the
// zeroing stores and every later row on the first.
alignas(64) constexpr uint64_t zeros[M] = {};

template <int K>
inline void row(uint64_t u, uint64_t rr, uint64_t r, uint64_t top, uint64_t &b) {
  static_assert(K >= 0 && K <= M - 2);
  uint64_t d, lo, ha, hb, z;
  // M-2-K steps on memory digits; the last one leaves its high word in ha
  // for an even count, in hb for an odd one.
  if constexpr ((M - 2 - K) % 2 == 0)
    OXK_ADX_SQR_ROW(OXK_ADX_SQR_TOP("ha", "hb"));
  else
    OXK_ADX_SQR_ROW(OXK_ADX_SQR_STEP("ha", "hb") OXK_ADX_SQR_TOP("hb", "ha"));
}
#undef OXK_ADX_SQR_ROW
#undef OXK_ADX_SQR_TOP
#undef OXK_ADX_SQR_STEP
#undef OXK_ADX_SQR_HEAD

// Squares of at most W_MAX + 1 = 11 digits keep the words that later rows
// still add to in registers instead: before row k, slots a0..a(W-1),
// W = M-k, hold words 2k..M+k-1 (M-digit terms); the row stores its two
// final words 2k, 2k+1 and leaves words 2k+2..M+k in slots a0..a(W-2), the
// new word of slot t landing in the register of old slot t, whose word the
// step has just consumed. No word goes through memory between rows. The
// first row (b[-1] = 0) adds to nothing: one chain, each product's high word
// put straight into the next slot. b[k-1] is read back from d[k-1] in each
// head, and the top digit from its copy at word 2M-2 (2D-2 of the square),
// which only the last row overwrites. A row of N slots takes N + 5
// registers (with x, h, rdx and the two pointers): eleven digits, rows of
// ten slots, need all fifteen, which GCC frees for one function when told to
// omit its frame pointer, even in builds that keep frame pointers elsewhere
// (but not under AddressSanitizer, which keeps it regardless); elsewhere the
// square of eleven digits takes the memory rows.
constexpr int W_MAX = 10;
#if defined(__OPTIMIZE__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define OXK_ADX_WINDOW_DIGITS 11
#define OXK_ADX_WINDOW_ATTRIBUTES gnu::noinline, gnu::optimize("omit-frame-pointer")
#else
#define OXK_ADX_WINDOW_DIGITS 10
#define OXK_ADX_WINDOW_ATTRIBUTES gnu::noinline
#endif
#define OXK_ADX_W_DIG(T) "8*%c[k]+16+8*" #T "(%[U])"
#define OXK_ADX_W_TOPDIG "8*%c[m2](%[R])"
// The square term of row k, d[k] (d[k] + b[k-1]), in x:h, e[k] in rdx, and
// CF and OF cleared.
#define OXK_ADX_W_DIAG                    \
  "movq 8*%c[k](%[U]), %%rdx\n\t"       \
  "movq 8*%c[k]-8(%[U]), %[x]\n\t"      \
  "shrq $63, %[x]\n\t"                  \
  "addq %[x], %%rdx\n\t"                \
  "mulxq 8*%c[k](%[U]), %[x], %[h]\n\t" \
  "cmovcq 8*%c[k](%[U]), %[h]\n\t"      \
  "addq 8*%c[k](%[U]), %%rdx\n\t"       \
  "testq %%rdx, %%rdx\n\t"
// Row onto the window: head, word 2k+1 (digit DIG1), then steps.
#define OXK_ADX_W_HEAD(DIG1)               \
  OXK_ADX_W_DIAG                           \
  "adoxq %[x], %[a0]\n\t"                \
  "movq %[a0], 16*%c[k](%[R])\n\t"       \
  "adcxq %[h], %[a1]\n\t"                \
  "mulxq " DIG1 ", %[a0], %[h]\n\t"      \
  "adoxq %[a1], %[a0]\n\t"               \
  "movq %[a0], 16*%c[k]+8(%[R])\n\t"
// Step t: word 2k+2+t = old slot t+2 + lo(e d[k+2+t]) + the high word before.
#define OXK_ADX_W_STEP(DIG, T, T2)      \
  "adcxq %[h], %[a" #T2 "]\n\t"         \
  "mulxq " DIG ", %[a" #T "], %[h]\n\t" \
  "adoxq %[a" #T2 "], %[a" #T "]\n\t"
#define OXK_ADX_W_END(LAST) \
  "movl $0, %k[x]\n\t"      \
  "adcxq %[x], %[h]\n\t"    \
  "adoxq %[x], %[h]\n\t"    \
  "movq %[h], %[a" #LAST "]\n\t"
// The first row, on one chain (CF): word 2k+1 = hi(d^2) + lo(e d[k+1]).
#define OXK_ADX_F_HEAD(DIG1)                 \
  "movq 8*%c[k](%[U]), %%rdx\n\t"   \
  "mulxq %%rdx, %[x], %[h]\n\t"              \
  "addq %%rdx, %%rdx\n\t"                    \
  "movq %[x], 16*%c[k](%[R])\n\t"            \
  "testq %%rdx, %%rdx\n\t"                   \
  "mulxq " DIG1 ", %[x], %[a0]\n\t"          \
  "adcxq %[x], %[h]\n\t"                     \
  "movq %[h], 16*%c[k]+8(%[R])\n\t"
#define OXK_ADX_F_STEP(DIG, T, T1)       \
  "mulxq " DIG ", %[x], %[a" #T1 "]\n\t" \
  "adcxq %[x], %[a" #T "]\n\t"
#define OXK_ADX_F_END(LAST) \
  "movl $0, %k[x]\n\t"      \
  "adcxq %[x], %[a" #LAST "]\n\t"
// The steps on digits k+2 .. k+1+n of memory.
#define OXK_ADX_W_STEPS0
#define OXK_ADX_W_STEPS1 OXK_ADX_W_STEPS0 OXK_ADX_W_STEP(OXK_ADX_W_DIG(0), 0, 2)
#define OXK_ADX_W_STEPS2 OXK_ADX_W_STEPS1 OXK_ADX_W_STEP(OXK_ADX_W_DIG(1), 1, 3)
#define OXK_ADX_W_STEPS3 OXK_ADX_W_STEPS2 OXK_ADX_W_STEP(OXK_ADX_W_DIG(2), 2, 4)
#define OXK_ADX_W_STEPS4 OXK_ADX_W_STEPS3 OXK_ADX_W_STEP(OXK_ADX_W_DIG(3), 3, 5)
#define OXK_ADX_W_STEPS5 OXK_ADX_W_STEPS4 OXK_ADX_W_STEP(OXK_ADX_W_DIG(4), 4, 6)
#define OXK_ADX_W_STEPS6 OXK_ADX_W_STEPS5 OXK_ADX_W_STEP(OXK_ADX_W_DIG(5), 5, 7)
#define OXK_ADX_W_STEPS7 OXK_ADX_W_STEPS6 OXK_ADX_W_STEP(OXK_ADX_W_DIG(6), 6, 8)
#define OXK_ADX_F_STEPS2 OXK_ADX_F_STEP(OXK_ADX_W_DIG(0), 0, 1) OXK_ADX_F_STEP(OXK_ADX_W_DIG(1), 1, 2)
#define OXK_ADX_F_STEPS3 OXK_ADX_F_STEPS2 OXK_ADX_F_STEP(OXK_ADX_W_DIG(2), 2, 3)
#define OXK_ADX_F_STEPS4 OXK_ADX_F_STEPS3 OXK_ADX_F_STEP(OXK_ADX_W_DIG(3), 3, 4)
#define OXK_ADX_F_STEPS5 OXK_ADX_F_STEPS4 OXK_ADX_F_STEP(OXK_ADX_W_DIG(4), 4, 5)
#define OXK_ADX_F_STEPS6 OXK_ADX_F_STEPS5 OXK_ADX_F_STEP(OXK_ADX_W_DIG(5), 5, 6)
#define OXK_ADX_F_STEPS7 OXK_ADX_F_STEPS6 OXK_ADX_F_STEP(OXK_ADX_W_DIG(6), 6, 7)
#define OXK_ADX_F_STEPS8 OXK_ADX_F_STEPS7 OXK_ADX_F_STEP(OXK_ADX_W_DIG(7), 7, 8)
// Row k of W = M-k slots: N = W-3 steps on memory digits, the step on the
// top digit, the top word to slot W-2 (or, for the first row, to slot W-2
// through the carry).
#define OXK_ADX_W_ROW(N, N2, LAST) \
  OXK_ADX_W_HEAD(OXK_ADX_W_DIG(-1)) OXK_ADX_W_STEPS##N OXK_ADX_W_STEP(OXK_ADX_W_TOPDIG, N, N2) OXK_ADX_W_END(LAST)
#define OXK_ADX_F_ROW(N, N1, LAST) \
  OXK_ADX_F_HEAD(OXK_ADX_W_DIG(-1)) OXK_ADX_F_STEPS##N OXK_ADX_F_STEP(OXK_ADX_W_TOPDIG, N, N1) OXK_ADX_F_END(LAST)
// The slots a0 .. a(N-1) of a row, N + 5 registers in all (with x, h, rdx
// and the two pointers).
#define OXK_ADX_A1 [a0] "+r"(w[0])
#define OXK_ADX_A2 OXK_ADX_A1, [a1] "+r"(w[1])
#define OXK_ADX_A3 OXK_ADX_A2, [a2] "+r"(w[2])
#define OXK_ADX_A4 OXK_ADX_A3, [a3] "+r"(w[3])
#define OXK_ADX_A5 OXK_ADX_A4, [a4] "+r"(w[4])
#define OXK_ADX_A6 OXK_ADX_A5, [a5] "+r"(w[5])
#define OXK_ADX_A7 OXK_ADX_A6, [a6] "+r"(w[6])
#define OXK_ADX_A8 OXK_ADX_A7, [a7] "+r"(w[7])
#define OXK_ADX_A9 OXK_ADX_A8, [a8] "+r"(w[8])
#define OXK_ADX_A10 OXK_ADX_A9, [a9] "+r"(w[9])
#define OXK_ADX_W_ASM(SLOTS, BODY)                                              \
  __asm__ volatile(BODY                                                         \
                   : OXK_ADX_A##SLOTS, [x] "=&r"(x), [h] "=&r"(h)               \
                   : [U] "r"(u), [R] "r"(r), [k] "n"(K), [m2] "n"(2 * M - 2)  \
                   : "rdx", "cc", "memory")

// Row k of the M-digit square on the window w (First: the first row of the
// square, which starts it).
template <int K, bool First>
[[gnu::always_inline]] inline void window_row(uint64_t u, uint64_t r, uint64_t (&w)[W_MAX]) {
  constexpr int W = M - K;
  static_assert(W >= (First ? 5 : 2) && W <= W_MAX + (First ? 1 : 0));
  uint64_t x, h;
  if constexpr (First && W == 5)
    OXK_ADX_W_ASM(4, OXK_ADX_F_ROW(2, 3, 3));
  else if constexpr (First && W == 6)
    OXK_ADX_W_ASM(5, OXK_ADX_F_ROW(3, 4, 4));
  else if constexpr (First && W == 7)
    OXK_ADX_W_ASM(6, OXK_ADX_F_ROW(4, 5, 5));
  else if constexpr (First && W == 8)
    OXK_ADX_W_ASM(7, OXK_ADX_F_ROW(5, 6, 6));
  else if constexpr (First && W == 9)
    OXK_ADX_W_ASM(8, OXK_ADX_F_ROW(6, 7, 7));
  else if constexpr (First && W == 10)
    OXK_ADX_W_ASM(9, OXK_ADX_F_ROW(7, 8, 8));
  else if constexpr (First && W == 11)
    OXK_ADX_W_ASM(10, OXK_ADX_F_ROW(8, 9, 9));
  else if constexpr (W == 2)
    OXK_ADX_W_ASM(2, OXK_ADX_W_HEAD(OXK_ADX_W_TOPDIG) OXK_ADX_W_END(0));
  else if constexpr (W == 3)
    OXK_ADX_W_ASM(3, OXK_ADX_W_ROW(0, 2, 1));
  else if constexpr (W == 4)
    OXK_ADX_W_ASM(4, OXK_ADX_W_ROW(1, 3, 2));
  else if constexpr (W == 5)
    OXK_ADX_W_ASM(5, OXK_ADX_W_ROW(2, 4, 3));
  else if constexpr (W == 6)
    OXK_ADX_W_ASM(6, OXK_ADX_W_ROW(3, 5, 4));
  else if constexpr (W == 7)
    OXK_ADX_W_ASM(7, OXK_ADX_W_ROW(4, 6, 5));
  else if constexpr (W == 8)
    OXK_ADX_W_ASM(8, OXK_ADX_W_ROW(5, 7, 6));
  else if constexpr (W == 9)
    OXK_ADX_W_ASM(9, OXK_ADX_W_ROW(6, 8, 7));
  else if constexpr (W == 10)
    OXK_ADX_W_ASM(10, OXK_ADX_W_ROW(7, 9, 8));
}

// Row 9 of the M-digit square after rows in memory: it adds to the words
// 18..28 that the rows before left in rp, stores its final words 18 and 19
// and leaves words 20..29 in the ten slots, for rows 10.. on the window. Like
// a first row, each step puts its product's high word straight into the next
// slot; the low word and the word from rp join it on the CF and OF chains.
#if OXK_ADX_WINDOW_DIGITS == 11
#define OXK_ADX_T_MEM(T) "16*%c[k]+16+8*" #T "(%[R])"
#define OXK_ADX_T_STEP(DIG, T, T1)       \
  "mulxq " DIG ", %[x], %[a" #T1 "]\n\t" \
  "adcxq %[x], %[a" #T "]\n\t"           \
  "adoxq " OXK_ADX_T_MEM(T) ", %[a" #T "]\n\t"
[[gnu::always_inline]] inline void transition_row(uint64_t u, uint64_t r, uint64_t (&w)[W_MAX]) {
  constexpr int K = 9;
  uint64_t x, h;
  OXK_ADX_W_ASM(10, OXK_ADX_W_DIAG
                    "adoxq 16*%c[k](%[R]), %[x]\n\t"
                    "movq %[x], 16*%c[k](%[R])\n\t"
                    "mulxq " OXK_ADX_W_DIG(-1) ", %[x], %[a0]\n\t"
                    "adcxq %[h], %[x]\n\t"
                    "adoxq 16*%c[k]+8(%[R]), %[x]\n\t"
                    "movq %[x], 16*%c[k]+8(%[R])\n\t"
                    OXK_ADX_T_STEP(OXK_ADX_W_DIG(0), 0, 1) OXK_ADX_T_STEP(OXK_ADX_W_DIG(1), 1, 2)
                    OXK_ADX_T_STEP(OXK_ADX_W_DIG(2), 2, 3) OXK_ADX_T_STEP(OXK_ADX_W_DIG(3), 3, 4)
                    OXK_ADX_T_STEP(OXK_ADX_W_DIG(4), 4, 5) OXK_ADX_T_STEP(OXK_ADX_W_DIG(5), 5, 6)
                    OXK_ADX_T_STEP(OXK_ADX_W_DIG(6), 6, 7) OXK_ADX_T_STEP(OXK_ADX_W_DIG(7), 7, 8)
                    OXK_ADX_T_STEP(OXK_ADX_W_TOPDIG, 8, 9)
                    "movl $0, %k[x]\n\t"
                    "adcxq %[x], %[a9]\n\t"
                    "adoxq %[x], %[a9]\n\t");
}
#undef OXK_ADX_T_STEP
#undef OXK_ADX_T_MEM
#endif
#undef OXK_ADX_W_ASM
#undef OXK_ADX_A10
#undef OXK_ADX_A9
#undef OXK_ADX_A8
#undef OXK_ADX_A7
#undef OXK_ADX_A6
#undef OXK_ADX_A5
#undef OXK_ADX_A4
#undef OXK_ADX_A3
#undef OXK_ADX_A2
#undef OXK_ADX_A1
#undef OXK_ADX_F_ROW
#undef OXK_ADX_W_ROW
#undef OXK_ADX_F_STEPS8
#undef OXK_ADX_F_STEPS7
#undef OXK_ADX_F_STEPS6
#undef OXK_ADX_F_STEPS5
#undef OXK_ADX_F_STEPS4
#undef OXK_ADX_F_STEPS3
#undef OXK_ADX_F_STEPS2
#undef OXK_ADX_W_STEPS7
#undef OXK_ADX_W_STEPS6
#undef OXK_ADX_W_STEPS5
#undef OXK_ADX_W_STEPS4
#undef OXK_ADX_W_STEPS3
#undef OXK_ADX_W_STEPS2
#undef OXK_ADX_W_STEPS1
#undef OXK_ADX_W_STEPS0
#undef OXK_ADX_F_END
#undef OXK_ADX_F_STEP
#undef OXK_ADX_F_HEAD
#undef OXK_ADX_W_END
#undef OXK_ADX_W_STEP
#undef OXK_ADX_W_HEAD
#undef OXK_ADX_W_DIAG
#undef OXK_ADX_W_TOPDIG
#undef OXK_ADX_W_DIG

// The last row: d[D-1] (d[D-1] + b[D-2]) + word 2D-2 (window slot 0), on
// words 2D-2, 2D-1 (for odd n only word 2D-2 exists, and the high word is 0).
inline void last_row(xk_limb_t *w2, const xk_limb_t *up, xk_size_t n, uint64_t top, uint64_t a0) {
  const uint64_t b = load_word(up + 2 * ((n + 1) / 2 - 2)) >> 63;
  u128 t = static_cast<u128>(top) * (static_cast<u128>(top) + b) + a0;
  store_word(w2, static_cast<uint64_t>(t));
  if (!(n & 1)) store_word(w2 + 2, static_cast<uint64_t>(t >> 64));
}

// The square of D = ceil(n/2) = 5..OXK_ADX_WINDOW_DIGITS digits, all on the
// window.
[[OXK_ADX_WINDOW_ATTRIBUTES]] void sqr_window(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  const int digits = static_cast<int>((n + 1) / 2), s = M - digits;
  const uint64_t r = reinterpret_cast<uintptr_t>(rp) - 16 * static_cast<uint64_t>(s);
  const uint64_t u = reinterpret_cast<uintptr_t>(up) - 8 * static_cast<uint64_t>(s);
  xk_limb_t *w2 = rp + 4 * (digits - 1);
  const uint64_t top = (n & 1) ? up[n - 1] : load_word(up + n - 2);
  store_word(w2, top);
  uint64_t w[W_MAX] = {};
  static_assert(M == 20 && W_MAX == 10, "one case per first row");
  switch (s) {
#define OXK_ADX_W_CASE(K, NEXT)     \
  case K:                           \
    window_row<K, true>(u, r, w);   \
    goto NEXT;
#if OXK_ADX_WINDOW_DIGITS == 11
    OXK_ADX_W_CASE(9, r10)
#endif
    OXK_ADX_W_CASE(10, r11) OXK_ADX_W_CASE(11, r12) OXK_ADX_W_CASE(12, r13)
    OXK_ADX_W_CASE(13, r14) OXK_ADX_W_CASE(14, r15) OXK_ADX_W_CASE(15, r16)
#undef OXK_ADX_W_CASE
    default:
      return;
  }
#if OXK_ADX_WINDOW_DIGITS == 11
r10:
  window_row<10, false>(u, r, w);
#endif
r11:
  window_row<11, false>(u, r, w);
r12:
  window_row<12, false>(u, r, w);
r13:
  window_row<13, false>(u, r, w);
r14:
  window_row<14, false>(u, r, w);
r15:
  window_row<15, false>(u, r, w);
r16:
  window_row<16, false>(u, r, w);
  window_row<17, false>(u, r, w);
  window_row<18, false>(u, r, w);
  last_row(w2, up, n, top, w[0]);
}

// The square of D = ceil(n/2) = OXK_ADX_WINDOW_DIGITS + 1 .. M digits: its
// rows up to 8 of M in memory, the rest on the window where the fifteen
// registers are to be had (the transition row passes the words over in
// registers: 47.5 against 54.9 ns at 24 limbs, where loading the window
// back from rp measured slower than staying in memory), else in memory.
[[OXK_ADX_WINDOW_ATTRIBUTES]] void sqr_digits(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  const int digits = static_cast<int>((n + 1) / 2);
  const int s = M - digits;
  const uint64_t u = reinterpret_cast<uintptr_t>(up) - 8 * static_cast<uint64_t>(s);
  const uint64_t r = reinterpret_cast<uintptr_t>(rp) - 16 * static_cast<uint64_t>(s);
  // The top digit in a register (its single limb for odd n).
  const uint64_t top = (n & 1) ? up[n - 1] : load_word(up + n - 2);
  // The first row adds to words of zeros instead (see row()).
  uint64_t rr = reinterpret_cast<uintptr_t>(zeros) - 16 * static_cast<uint64_t>(s), b = 0;
  static_assert(M == 20, "one case per first row");
  switch (s) {
#define OXK_ADX_SQR_CASE(K)   \
  case K:                     \
    row<K>(u, rr, r, top, b); \
    rr = r;                   \
    [[fallthrough]];
    OXK_ADX_SQR_CASE(0) OXK_ADX_SQR_CASE(1) OXK_ADX_SQR_CASE(2) OXK_ADX_SQR_CASE(3) OXK_ADX_SQR_CASE(4)
    OXK_ADX_SQR_CASE(5) OXK_ADX_SQR_CASE(6) OXK_ADX_SQR_CASE(7)
#if OXK_ADX_WINDOW_DIGITS == 11
    case 8:
      row<8>(u, rr, r, top, b);
      break;
#else
    OXK_ADX_SQR_CASE(8)
    case 9:
      row<9>(u, rr, r, top, b);
      break;
#endif
#undef OXK_ADX_SQR_CASE
    default:
      return;
  }
  xk_limb_t *w2 = rp + 4 * (digits - 1);
#if OXK_ADX_WINDOW_DIGITS == 11
  // Row 9 hands words 20..29 to the window and rows 10.. run on it; the top
  // digit is read from word 2M-2, which no row in memory reaches.
  store_word(w2, top);
  uint64_t w[W_MAX] = {};
  transition_row(u, r, w);
#define OXK_ADX_SQR_ROWS(K) window_row<K, false>(u, r, w);
#else
#define OXK_ADX_SQR_ROWS(K) row<K>(u, r, r, top, b);
#endif
  OXK_ADX_SQR_ROWS(10) OXK_ADX_SQR_ROWS(11) OXK_ADX_SQR_ROWS(12) OXK_ADX_SQR_ROWS(13) OXK_ADX_SQR_ROWS(14)
  OXK_ADX_SQR_ROWS(15) OXK_ADX_SQR_ROWS(16) OXK_ADX_SQR_ROWS(17) OXK_ADX_SQR_ROWS(18)
#undef OXK_ADX_SQR_ROWS
#if OXK_ADX_WINDOW_DIGITS == 11
  last_row(w2, up, n, top, w[0]);
#else
  last_row(w2, up, n, top, load_word(w2));
#endif
}

}  // namespace

void sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  if (n == 1) {
    store_word(rp, static_cast<uint64_t>(up[0]) * up[0]);
    return;
  }
  if (n == 2) {
    u128 p = static_cast<u128>(load_word(up)) * load_word(up);
    store_word(rp, static_cast<uint64_t>(p));
    store_word(rp + 2, static_cast<uint64_t>(p >> 64));
    return;
  }
  // Up to 8 limbs the product's short rows beat the heads of the triangle
  // (measured: 7.3 against 10.1 ns at 5 limbs, 10.1 against 12.3 at 8).
  if (n <= 8) return mul_basecase(rp, up, n, up, n);
  // Past 2M limbs (the squarings go to Toom-2 from 30) the wide body.
  if (n > 2 * M) return wide::sqr_basecase(rp, up, n);
  if (n <= 2 * OXK_ADX_WINDOW_DIGITS) return sqr_window(rp, up, n);
  sqr_digits(rp, up, n);
}

}  // namespace oxk::adx
#endif
