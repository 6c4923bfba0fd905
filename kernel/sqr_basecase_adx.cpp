// The schoolbook square with MULX and the two carry chains of ADCX and ADOX
// (x86-64 with BMI2 and ADX), taken by __oxkn_sqr_basecase where
// oxk::adx::has_mulx_adx() holds: the doubling folded into the multipliers,
// rows of straight-line code, and the words of the small squares kept in a
// register window between rows. O(n^2 / 2).
#include "kernel/mul_kernels.hpp"

// The inline assembly below is laid out by hand.
// clang-format off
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
#undef OXK_ADX_WINDOW_ATTRIBUTES
#undef OXK_ADX_WINDOW_DIGITS
#endif
// clang-format on
