// Rows of a schoolbook product with MULX and the two carry chains of ADCX
// and ADOX, over a window of K result words held in registers (x86-64 with
// BMI2 and ADX; the caller checks oxk::adx::has_mulx_adx()).
//
// The short operand V, K words v[0..K) (K <= MAX_WINDOW), stays in
// place; the long operand streams through it one word u_j per row. Before
// row j the window a[0..K) holds the words j..j+K-1 of the partial product
// (everything below is final); the row forms
//   a + u_j V + r_j,   r_j the word the row lands on (Add) or 0,
// writes its bottom word to r_j and keeps the K words above it as the new
// window. The sum is below X^(K+1), X = 2^64:
//   (X^K - 1) + (X - 1)(X^K - 1) + (X - 1) = X^(K+1) - 1,
// so the row's top word takes both final carries without overflow.
//
// Step i of a row (multiplier u_j in rdx):
//   adcx h, a[i]          CF chain: a[i] += (high word of u_j v[i-1]) + CF
//   mulx v[i], a[i-1], h  the product; its low word goes where a[i-1] was
//                         (the step before consumed it)
//   adox a[i], a[i-1]     OF chain: a[i-1] = low word + a[i] + OF
// The new window word i-1 lands in the register of the old word i-1, so the
// window needs no moves but its top word, h + CF + OF. MULX leaves the flags
// alone and nothing else in a row touches them, so the two chains run side
// by side: a step waits for its product, not for the step before. Step 0
// puts the bottom word in rdx (the multiplier is loaded again after it) and,
// for Add, adds r_j on the CF chain (its carry then enters step 1 like any
// other). Row 0 starts from an empty window: it is u_0 V (+ r_0) alone, one
// ADC chain over the high words.
//
// Flags are dead at the edge of a row (a row starts from xor, which clears
// CF and OF), so the row loop is an ordinary cmp/jb loop; a first pass with
// exactly K rows (a balanced product) runs straight-line instead. Registers:
// the K window words, h, rp, rdx and the base of the words of V, with
// d = up - rp (up is reached as rp + d) and a zero z while the total stays
// at 13, so that the asm also fits builds that keep a frame pointer and a
// base register of their own (the sanitizers); the loop bounds are in
// memory.
//
// On the Zen 3 host a step costs about 1.5 cycles (MULX alone about 1.25),
// against about 2.3 per product for the MULQ rows of kernel/mul_row_mulq.hpp.
#pragma once

#include <cstdint>

#include "core/config.hpp"
#include "core/limb.hpp"
#include "oxken.h"

// The inline assembly below is laid out by hand.
// clang-format off
#if OXK_ADX
// Operand names: [a0]..[a9] the window, [h] the high word carried between
// steps, [rp] the row pointer, [d] = up - rp in bytes, [z] zero, [v0]..[v9]
// the K words of V in memory (one operand each, so that every word prints
// as a complete address). rdx holds the multiplier, and in step 0 also the
// product's low word (the bottom word of the row): the multiplier is then
// loaded again, which costs a load and saves a register.
#define OXK_ADX_V(I) "%[v" #I "]"

// Row 0, window empty: the bottom word (+ r_0), then a[i-1] = high word of
// u_0 v[i-1] + low word of u_0 v[i] on one ADC chain.
#define OXK_ADX_ROW0_FIRST(LOAD, ADD_R)                                              \
  LOAD "mulx " OXK_ADX_V(0) ", %%rdx, %[a0]\n\t" ADD_R "movq %%rdx, (%[rp])\n\t" LOAD
#define OXK_ADX_ROW0_ADD_R "addq (%[rp]), %%rdx\n\t"
#define OXK_ADX_ROW0_STEP(I, IM1, ADC) \
  "mulx " OXK_ADX_V(I) ", %[h], %[a" #I "]\n\t" ADC " %[h], %[a" #IM1 "]\n\t"
#define OXK_ADX_ROW0_TOP(LAST) "adcq $0, %[a" #LAST "]\n\t"

// A row onto a full window: xor clears CF and OF; step 0, steps 1..K-1, top.
#define OXK_ADX_ROW_AT(OFF, LOAD, ADD_R, STEPS, TOP) \
  "xorl %%edx, %%edx\n\t" LOAD                        \
  "mulx " OXK_ADX_V(0) ", %%rdx, %[h]\n\t"            \
  "adox %[a0], %%rdx\n\t" ADD_R                       \
  "movq %%rdx, " OFF "(%[rp])\n\t" LOAD STEPS TOP
#define OXK_ADX_ROW(LOAD, ADD_R, STEPS, TOP) OXK_ADX_ROW_AT("", LOAD, ADD_R, STEPS, TOP)
#define OXK_ADX_ROW_ADD_R "adcx (%[rp]), %%rdx\n\t"
#define OXK_ADX_ROW_STEP(I, IM1)                  \
  "adcx %[h], %[a" #I "]\n\t"                     \
  "mulx " OXK_ADX_V(I) ", %[a" #IM1 "], %[h]\n\t" \
  "adox %[a" #I "], %[a" #IM1 "]\n\t"
// The row's top word h + CF + OF, the zero in z or, where no register is
// left for z, in rdx (the multiplier is dead by then).
#define OXK_ADX_TOP_Z(LAST) \
  "adcx %[z], %[h]\n\t"    \
  "adox %[z], %[h]\n\t"    \
  "movq %[h], %[a" #LAST "]\n\t"
#define OXK_ADX_TOP_RDX(LAST) \
  "movl $0, %%edx\n\t"       \
  "adcx %%rdx, %[h]\n\t"     \
  "adox %%rdx, %[h]\n\t"     \
  "movq %[h], %[a" #LAST "]\n\t"

// Steps 1..K-1 of a row (FOR) or 2..K-1 (FROM2), and the stores of the
// window words 0..K-2 after the last row (the top word is left to the
// caller).
#define OXK_ADX_FROM2_3(M) M(2, 1)
#define OXK_ADX_FROM2_4(M) OXK_ADX_FROM2_3(M) M(3, 2)
#define OXK_ADX_FROM2_5(M) OXK_ADX_FROM2_4(M) M(4, 3)
#define OXK_ADX_FROM2_6(M) OXK_ADX_FROM2_5(M) M(5, 4)
#define OXK_ADX_FROM2_7(M) OXK_ADX_FROM2_6(M) M(6, 5)
#define OXK_ADX_FROM2_8(M) OXK_ADX_FROM2_7(M) M(7, 6)
#define OXK_ADX_FROM2_9(M) OXK_ADX_FROM2_8(M) M(8, 7)
#define OXK_ADX_FROM2_10(M) OXK_ADX_FROM2_9(M) M(9, 8)
#define OXK_ADX_FOR_3(M) M(1, 0) OXK_ADX_FROM2_3(M)
#define OXK_ADX_FOR_4(M) M(1, 0) OXK_ADX_FROM2_4(M)
#define OXK_ADX_FOR_5(M) M(1, 0) OXK_ADX_FROM2_5(M)
#define OXK_ADX_FOR_6(M) M(1, 0) OXK_ADX_FROM2_6(M)
#define OXK_ADX_FOR_7(M) M(1, 0) OXK_ADX_FROM2_7(M)
#define OXK_ADX_FOR_8(M) M(1, 0) OXK_ADX_FROM2_8(M)
#define OXK_ADX_FOR_9(M) M(1, 0) OXK_ADX_FROM2_9(M)
#define OXK_ADX_FOR_10(M) M(1, 0) OXK_ADX_FROM2_10(M)
#define OXK_ADX_ROW0_STEP_ADC(I, IM1) OXK_ADX_ROW0_STEP(I, IM1, "adcq")
#define OXK_ADX_STORE(I, IM1) "movq %[a" #IM1 "], " #IM1 "*8(%[rp])\n\t"

// Row 0 after its first product: ADD1 is the first ADC (addq when
// nothing came before it, adcq after the addition of r_0).
#define OXK_ADX_ROW0_REST(K, LAST, ADD1) \
  OXK_ADX_ROW0_STEP(1, 0, ADD1) OXK_ADX_FROM2_##K(OXK_ADX_ROW0_STEP_ADC) OXK_ADX_ROW0_TOP(LAST)

// The memory operands of the words v[0..K-2], from the array W, each
// followed by a comma; v[K-1] is the operand vlast.
#define OXK_ADX_VHEAD_1(W)
#define OXK_ADX_VHEAD_2(W) [v0] "m"(W[0]),
#define OXK_ADX_VHEAD_3(W) OXK_ADX_VHEAD_2(W)[v1] "m"(W[1]),
#define OXK_ADX_VHEAD_4(W) OXK_ADX_VHEAD_3(W)[v2] "m"(W[2]),
#define OXK_ADX_VHEAD_5(W) OXK_ADX_VHEAD_4(W)[v3] "m"(W[3]),
#define OXK_ADX_VHEAD_6(W) OXK_ADX_VHEAD_5(W)[v4] "m"(W[4]),
#define OXK_ADX_VHEAD_7(W) OXK_ADX_VHEAD_6(W)[v5] "m"(W[5]),
#define OXK_ADX_VHEAD_8(W) OXK_ADX_VHEAD_7(W)[v6] "m"(W[6]),
#define OXK_ADX_VHEAD_9(W) OXK_ADX_VHEAD_8(W)[v7] "m"(W[7]),
#define OXK_ADX_VHEAD_10(W) OXK_ADX_VHEAD_9(W)[v8] "m"(W[8]),

#define OXK_ADX_WINDOW_1 [a0] "=&r"(a[0])
#define OXK_ADX_WINDOW_2 OXK_ADX_WINDOW_1, [a1] "=&r"(a[1])
#define OXK_ADX_WINDOW_3 OXK_ADX_WINDOW_2, [a2] "=&r"(a[2])
#define OXK_ADX_WINDOW_4 OXK_ADX_WINDOW_3, [a3] "=&r"(a[3])
#define OXK_ADX_WINDOW_5 OXK_ADX_WINDOW_4, [a4] "=&r"(a[4])
#define OXK_ADX_WINDOW_6 OXK_ADX_WINDOW_5, [a5] "=&r"(a[5])
#define OXK_ADX_WINDOW_7 OXK_ADX_WINDOW_6, [a6] "=&r"(a[6])
#define OXK_ADX_WINDOW_8 OXK_ADX_WINDOW_7, [a7] "=&r"(a[7])
#define OXK_ADX_WINDOW_9 OXK_ADX_WINDOW_8, [a8] "=&r"(a[8])
#define OXK_ADX_WINDOW_10 OXK_ADX_WINDOW_9, [a9] "=&r"(a[9])

// The multiplier of the row at rp: the word at rp + d, or the lone top limb;
// d in a register (REG) or, for the widest window, in memory (MEM).
#define OXK_ADX_REG_LOAD "movq (%[d],%[rp]), %%rdx\n\t"
#define OXK_ADX_REG_LIMB "movl (%[d],%[rp]), %%edx\n\t"
#define OXK_ADX_MEM_LOAD "movq %[d], %%rdx\n\tmovq (%%rdx,%[rp]), %%rdx\n\t"
#define OXK_ADX_MEM_LIMB "movq %[d], %%rdx\n\tmovl (%%rdx,%[rp]), %%edx\n\t"

// Row 0 (always a full word: un >= 3), the rows of full words while
// rp < rend, then one row of the lone top limb if rp < rtail, then the
// stores of the window. One asm statement per window size K (LAST = K - 1)
// and pass kind; LOAD, LIMB, TOP and the inputs after the common ones depend
// on how many registers the window leaves.
#define OXK_ADX_ROWS_ASM(K, LAST, VW, ROW0_ADD_R, ROW0_REST, ROW_ADD_R, LOAD, LIMB, TOP, ...)         \
  __asm__ volatile(OXK_ADX_ROW0_FIRST(LOAD, ROW0_ADD_R) ROW0_REST                                     \
                   "leaq 8(%[rp]), %[rp]\n\t"                                                         \
                   "cmpq %[rend], %[rp]\n\t"                                                          \
                   "jae 2f\n\t"                                                                       \
                   "1:\n\t" OXK_ADX_ROW(LOAD, ROW_ADD_R, OXK_ADX_FOR_##K(OXK_ADX_ROW_STEP), TOP)      \
                   "leaq 8(%[rp]), %[rp]\n\t"                                                         \
                   "cmpq %[rend], %[rp]\n\t"                                                          \
                   "jb 1b\n\t"                                                                        \
                   "2:\n\t"                                                                           \
                   "cmpq %[rtail], %[rp]\n\t"                                                         \
                   "jae 3f\n\t" OXK_ADX_ROW(LIMB, ROW_ADD_R, OXK_ADX_FOR_##K(OXK_ADX_ROW_STEP), TOP) \
                   "leaq 8(%[rp]), %[rp]\n\t"                                                         \
                   "3:\n\t" OXK_ADX_FOR_##K(OXK_ADX_STORE)                                            \
                   : [rp] "+r"(rp), [h] "=&r"(h), OXK_ADX_WINDOW_##K                                  \
                   : OXK_ADX_VHEAD_##K(VW)[v##LAST] "m"(vlast), [rend] "m"(rend), [rtail] "m"(rtail),  \
                     __VA_ARGS__                                                                      \
                   : "rdx", "cc", "memory")

// Straight-line rows for a first pass with as many rows as window words
// (the balanced products): no loop, each row at its own displacement, the
// last row's multiplier (a word, or the lone top limb) from ulast.
#define OXK_ADX_REG_LOAD_AT(J) "movq " #J "*8(%[d],%[rp]), %%rdx\n\t"
#define OXK_ADX_MEM_LOAD_AT(J) "movq %[d], %%rdx\n\tmovq " #J "*8(%%rdx,%[rp]), %%rdx\n\t"
#define OXK_ADX_LAST_LOAD "movq %[ulast], %%rdx\n\t"
#define OXK_ADX_SL_ROW(J, K, LOAD_AT, TOP) \
  OXK_ADX_ROW_AT(#J "*8", LOAD_AT(J), "", OXK_ADX_FOR_##K(OXK_ADX_ROW_STEP), TOP)
// Rows 1..K-2.
#define OXK_ADX_SL_MID_3(K, LA, T) OXK_ADX_SL_ROW(1, K, LA, T)
#define OXK_ADX_SL_MID_4(K, LA, T) OXK_ADX_SL_MID_3(K, LA, T) OXK_ADX_SL_ROW(2, K, LA, T)
#define OXK_ADX_SL_MID_5(K, LA, T) OXK_ADX_SL_MID_4(K, LA, T) OXK_ADX_SL_ROW(3, K, LA, T)
#define OXK_ADX_SL_MID_6(K, LA, T) OXK_ADX_SL_MID_5(K, LA, T) OXK_ADX_SL_ROW(4, K, LA, T)
#define OXK_ADX_SL_MID_7(K, LA, T) OXK_ADX_SL_MID_6(K, LA, T) OXK_ADX_SL_ROW(5, K, LA, T)
#define OXK_ADX_SL_MID_8(K, LA, T) OXK_ADX_SL_MID_7(K, LA, T) OXK_ADX_SL_ROW(6, K, LA, T)
#define OXK_ADX_SL_MID_9(K, LA, T) OXK_ADX_SL_MID_8(K, LA, T) OXK_ADX_SL_ROW(7, K, LA, T)
#define OXK_ADX_SL_MID_10(K, LA, T) OXK_ADX_SL_MID_9(K, LA, T) OXK_ADX_SL_ROW(8, K, LA, T)
#define OXK_ADX_BALANCED_ASM(K, LAST, VW, LOAD_AT, TOP, ...)                                                \
  __asm__ volatile(OXK_ADX_ROW0_FIRST(LOAD_AT(0), "") OXK_ADX_ROW0_REST(K, LAST, "addq")                   \
                       OXK_ADX_SL_MID_##K(K, LOAD_AT, TOP) OXK_ADX_ROW_AT(#LAST "*8", OXK_ADX_LAST_LOAD, "", \
                                                                         OXK_ADX_FOR_##K(OXK_ADX_ROW_STEP), TOP) \
                   "leaq " #K "*8(%[rp]), %[rp]\n\t" OXK_ADX_FOR_##K(OXK_ADX_STORE)                           \
                   : [rp] "+r"(rp), [h] "=&r"(h), OXK_ADX_WINDOW_##K                                          \
                   : OXK_ADX_VHEAD_##K(VW)[v##LAST] "m"(vlast), [ulast] "m"(ulast), __VA_ARGS__              \
                   : "rdx", "cc", "memory")
#endif

namespace oxk::adx {

#if OXK_ADX
// The widest window: K words plus h, rp and rdx make 13 registers.
constexpr int MAX_WINDOW = 10;

// The words of V as the rows read them: v[0..K-2] straight from the
// operand (pairs of limbs, 4-byte aligned) and v[K-1] (a word, or a lone top
// limb) as a value.
typedef uint64_t unaligned_word __attribute__((aligned(4)));

// The K - 1 first words from vp, through a base register where one is left
// (K <= 9), else (K = 10) from a copy on the stack. Unoptimised builds copy
// them always: they give every memory operand an address register of its
// own.
#if defined(__OPTIMIZE__)
constexpr int DIRECT_V = 9;
#else
constexpr int DIRECT_V = 0;
#endif
template <int K, bool Direct = (K <= DIRECT_V)>
struct VHead {
  const unaligned_word *w;
  explicit VHead(const xk_limb_t *vp) : w(reinterpret_cast<const unaligned_word *>(vp)) {}
};
template <int K>
struct VHead<K, false> {
  uint64_t w[K - 1];
  explicit VHead(const xk_limb_t *vp) {
    for (int i = 0; i + 1 < K; ++i) w[i] = load_word(vp + 2 * i);
  }
};

// The rows of the long operand up[0..un) (un >= 3; an odd un ends on a row
// of its lone top limb) against the K words v (v[0..K-2] at vp, v[K-1] =
// vlast): for each word u_j, rp[word j] = bottom word of
// a + u_j v (+ rp[word j] when Add), and a = the words above it, from an
// empty window. On return the window is stored at the words after the rows,
// but for its top word a[K-1], which the caller stores (the product's top
// word may be partly or wholly past its end).
template <int K, bool Add>
[[gnu::always_inline]] inline uint64_t window_rows(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un,
                                                   const xk_limb_t *vp, uint64_t vlast) {
  // Narrower windows than 3 words are left to the wide body (see
  // mul_basecase).
  static_assert(K >= 3 && K <= MAX_WINDOW);
  // Loop bounds as addresses of rp: one word per row, the last row of an
  // odd un being the lone top limb.
  const uintptr_t base = reinterpret_cast<uintptr_t>(rp);
  const uintptr_t rend = base + 4 * (un & ~xk_size_t{1}), rtail = base + 4 * (un + (un & 1));
  const intptr_t d = reinterpret_cast<intptr_t>(up) - static_cast<intptr_t>(base);
  const VHead<K> v(vp);
  uint64_t h, a[K];
  const uint64_t z = 0;
  // Registers: the K window words, h, rp, rdx and the base of v, with d and
  // z while the total stays at 13 (so that a frame pointer and a base
  // register of the build, such as the sanitizers', still fit).
#define OXK_ADX_KIND(K, LAST, ...)                                                                     \
  {                                                                                                    \
    if constexpr (Add)                                                                                 \
      OXK_ADX_ROWS_ASM(K, LAST, v.w, OXK_ADX_ROW0_ADD_R, OXK_ADX_ROW0_REST(K, LAST, "adcq"),           \
                       OXK_ADX_ROW_ADD_R, __VA_ARGS__);                                                \
    else                                                                                               \
      OXK_ADX_ROWS_ASM(K, LAST, v.w, "", OXK_ADX_ROW0_REST(K, LAST, "addq"), "", __VA_ARGS__);        \
  }
#define OXK_ADX_ROWS_BOTH(K, LAST) \
  OXK_ADX_KIND(K, LAST, OXK_ADX_REG_LOAD, OXK_ADX_REG_LIMB, OXK_ADX_TOP_Z(LAST), [d] "r"(d), [z] "r"(z))
  if constexpr (K == 3) OXK_ADX_ROWS_BOTH(3, 2)
  if constexpr (K == 4) OXK_ADX_ROWS_BOTH(4, 3)
  if constexpr (K == 5) OXK_ADX_ROWS_BOTH(5, 4)
  if constexpr (K == 6) OXK_ADX_ROWS_BOTH(6, 5)
  if constexpr (K == 7) OXK_ADX_ROWS_BOTH(7, 6)
  if constexpr (K == 8)
    OXK_ADX_KIND(8, 7, OXK_ADX_REG_LOAD, OXK_ADX_REG_LIMB, OXK_ADX_TOP_RDX(7), [d] "r"(d))
  if constexpr (K == 9)
    OXK_ADX_KIND(9, 8, OXK_ADX_MEM_LOAD, OXK_ADX_MEM_LIMB, OXK_ADX_TOP_RDX(8), [d] "m"(d))
  if constexpr (K == 10)
    OXK_ADX_KIND(10, 9, OXK_ADX_MEM_LOAD, OXK_ADX_MEM_LIMB, OXK_ADX_TOP_RDX(9), [d] "m"(d))
#undef OXK_ADX_KIND
#undef OXK_ADX_ROWS_BOTH
  (void)h;
  (void)z;
  return a[K - 1];
}

// The balanced first pass of a product: the same rows as
// window_rows<K, false> when there are exactly K of them (un = 2K - 1 or 2K),
// straight-line.
template <int K>
[[gnu::always_inline]] inline uint64_t balanced_first_pass_rows(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un,
                                                          const xk_limb_t *vp, uint64_t vlast) {
  static_assert(K >= 3 && K <= MAX_WINDOW);
  const intptr_t d = reinterpret_cast<intptr_t>(up) - reinterpret_cast<intptr_t>(rp);
  const uint64_t ulast = un & 1 ? up[un - 1] : load_word(up + un - 2), z = 0;
  const VHead<K> v(vp);
  uint64_t h, a[K];
#define OXK_ADX_BALANCED(K, LAST) \
  OXK_ADX_BALANCED_ASM(K, LAST, v.w, OXK_ADX_REG_LOAD_AT, OXK_ADX_TOP_Z(LAST), [d] "r"(d), [z] "r"(z))
  if constexpr (K == 3) OXK_ADX_BALANCED(3, 2);
  if constexpr (K == 4) OXK_ADX_BALANCED(4, 3);
  if constexpr (K == 5) OXK_ADX_BALANCED(5, 4);
  if constexpr (K == 6) OXK_ADX_BALANCED(6, 5);
  if constexpr (K == 7) OXK_ADX_BALANCED(7, 6);
  if constexpr (K == 8) OXK_ADX_BALANCED_ASM(8, 7, v.w, OXK_ADX_REG_LOAD_AT, OXK_ADX_TOP_RDX(7), [d] "r"(d));
  if constexpr (K == 9) OXK_ADX_BALANCED_ASM(9, 8, v.w, OXK_ADX_MEM_LOAD_AT, OXK_ADX_TOP_RDX(8), [d] "m"(d));
  if constexpr (K == 10) OXK_ADX_BALANCED_ASM(10, 9, v.w, OXK_ADX_MEM_LOAD_AT, OXK_ADX_TOP_RDX(9), [d] "m"(d));
#undef OXK_ADX_BALANCED
  (void)h;
  (void)z;
  return a[K - 1];
}
#endif

}  // namespace oxk::adx

#undef OXK_ADX_BALANCED_ASM
#undef OXK_ADX_SL_MID_10
#undef OXK_ADX_SL_MID_9
#undef OXK_ADX_SL_MID_8
#undef OXK_ADX_SL_MID_7
#undef OXK_ADX_SL_MID_6
#undef OXK_ADX_SL_MID_5
#undef OXK_ADX_SL_MID_4
#undef OXK_ADX_SL_MID_3
#undef OXK_ADX_SL_ROW
#undef OXK_ADX_LAST_LOAD
#undef OXK_ADX_MEM_LOAD_AT
#undef OXK_ADX_REG_LOAD_AT
#undef OXK_ADX_ROWS_ASM
#undef OXK_ADX_MEM_LIMB
#undef OXK_ADX_MEM_LOAD
#undef OXK_ADX_REG_LIMB
#undef OXK_ADX_REG_LOAD
#undef OXK_ADX_WINDOW_10
#undef OXK_ADX_WINDOW_9
#undef OXK_ADX_WINDOW_8
#undef OXK_ADX_WINDOW_7
#undef OXK_ADX_WINDOW_6
#undef OXK_ADX_WINDOW_5
#undef OXK_ADX_WINDOW_4
#undef OXK_ADX_WINDOW_3
#undef OXK_ADX_WINDOW_2
#undef OXK_ADX_WINDOW_1
#undef OXK_ADX_VHEAD_10
#undef OXK_ADX_VHEAD_9
#undef OXK_ADX_VHEAD_8
#undef OXK_ADX_VHEAD_7
#undef OXK_ADX_VHEAD_6
#undef OXK_ADX_VHEAD_5
#undef OXK_ADX_VHEAD_4
#undef OXK_ADX_VHEAD_3
#undef OXK_ADX_VHEAD_2
#undef OXK_ADX_VHEAD_1
#undef OXK_ADX_ROW0_REST
#undef OXK_ADX_STORE
#undef OXK_ADX_ROW0_STEP_ADC
#undef OXK_ADX_FOR_10
#undef OXK_ADX_FOR_9
#undef OXK_ADX_FOR_8
#undef OXK_ADX_FOR_7
#undef OXK_ADX_FOR_6
#undef OXK_ADX_FOR_5
#undef OXK_ADX_FOR_4
#undef OXK_ADX_FOR_3
#undef OXK_ADX_FROM2_10
#undef OXK_ADX_FROM2_9
#undef OXK_ADX_FROM2_8
#undef OXK_ADX_FROM2_7
#undef OXK_ADX_FROM2_6
#undef OXK_ADX_FROM2_5
#undef OXK_ADX_FROM2_4
#undef OXK_ADX_FROM2_3
#undef OXK_ADX_TOP_RDX
#undef OXK_ADX_TOP_Z
#undef OXK_ADX_ROW_STEP
#undef OXK_ADX_ROW_ADD_R
#undef OXK_ADX_ROW
#undef OXK_ADX_ROW_AT
#undef OXK_ADX_ROW0_TOP
#undef OXK_ADX_ROW0_STEP
#undef OXK_ADX_ROW0_ADD_R
#undef OXK_ADX_ROW0_FIRST
#undef OXK_ADX_V
// clang-format on
