// Montgomery reduction with a one-limb inverse: rp = U B^-n mod m, below
// B^n but possibly not below m, for a 2n-limb U < m B^n. n steps each add a
// multiple of m that clears the lowest limb left (O(n^2)); the portable body
// steps one limb at a time, the wide and adx bodies one 64-bit word (two
// limbs, with the inverse lifted to 64 bits) at a time, an odd n starting
// with one limb step. Each step's carry goes into the limb (or word) it has
// just cleared; no later step reads it, and a last addition folds all the
// carries into the high half at once.
#include "kernel/linear.hpp"
#include "kernel/mul_row.hpp"
#include "kernel/powm_kernels.hpp"

xk_limb_t oxk::redc_inverse(xk_limb_t m0) {
  // (3 m0) XOR 2 is an inverse to 5 bits; each Newton step x (2 - m0 x)
  // doubles the correct bits: 10, 20, 40. No table and no branch, so the
  // silent exponentiation may use it on a secret modulus.
  xk_limb_t x = (3 * m0) ^ 2;
  x *= 2 - m0 * x;
  x *= 2 - m0 * x;
  x *= 2 - m0 * x;
  return 0 - x;
}

namespace oxk::portable {

xk_limb_t redc_1(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi) {
  // Invariant: after step i, up[0..i) hold the carries of steps 0..i-1 and
  // up[i..] the rest of U + (q mod B^i) m without them.
  for (xk_size_t i = 0; i < n; ++i) up[i] = row<RowOp::AddMul>(up + i, mp, n, up[i] * mi, 0);
  return add_n(rp, up + n, up, n, 0);
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
namespace {

// The inverse to 64 bits: one Newton step on the 32 bits of mi.
inline uint64_t word_inverse(const xk_limb_t *mp, xk_size_t n, xk_limb_t mi) {
  const uint64_t m = n >= 2 ? load_word(mp) : mp[0], x = static_cast<uint64_t>(0u - mi);
  return 0 - x * (2 - m * x);
}

// The limb step of an odd n: clears up[0] and leaves its carry there.
inline void limb_step_redc(xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi) {
  up[0] = static_cast<xk_limb_t>(row<RowOp::AddMul>(up, mp, n, static_cast<xk_limb_t>(up[0] * mi), 0));
}

}  // namespace

xk_limb_t redc_1(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi) {
  const uint64_t mi64 = word_inverse(mp, n, mi);
  const xk_size_t odd = n & 1;
  if (odd) limb_step_redc(up, mp, n, mi);
  // Invariant: the words below up + i hold the carries of the steps so far.
  for (xk_size_t i = odd; i < n; i += 2)
    store_word(up + i, row<RowOp::AddMul>(up + i, mp, n, load_word(up + i) * mi64, 0));
  return add_n(rp, up + n, up, n, 0);
}

}  // namespace oxk::wide
#endif

#if OXK_ADX
// The adx body: the same word steps, each row of q m added with MULX on the
// two carry chains of ADCX (the high words) and ADOX (the words of U). On
// the Zen 3 host about 0.54 ns per word product at 64 and 128 limbs (1.7
// cycles; independent MULX alone take 0.43 ns), against 0.71 for the wide
// body's MULQ rows.
namespace oxk::adx {
namespace {

// rp[0..2k) += up[0..2k) * q, k >= 2 words, with R = (k - 2) mod 4; returns
// the carry word, and in qn the next step's quotient, (word 1 of the sum) *
// mi64: it is formed as soon as that word is, so that the next row's
// products need not wait for this row to end (the rows are then bound by
// the multiplier, not by the chain from one quotient to the next). The
// product itself comes last, as IMUL writes the flags, but it waits only
// for that word. The first 2 + R words run straight, then rounds of four,
// counted with LEA and JRCXZ, which leave CF and OF alone (LOOP would too,
// but it is slow on some processors). The high word of each product
// alternates between h0 and h1, so the carry enters the rounds in h0 for an
// even R and in h1 for an odd one.
template <int R>
inline uint64_t addmul_words(xk_limb_t *rp, const xk_limb_t *up, uint64_t k, uint64_t q, uint64_t mi64,
                             uint64_t &qn) {
#define OXK_REDC_STEP(OFF, HIN, HOUT)                \
  "mulxq " OFF "(%[up]), %[l], %[" HOUT "]\n\t"      \
  "adcxq %[" HIN "], %[l]\n\t"                       \
  "adoxq " OFF "(%[rp]), %[l]\n\t"                   \
  "movq %[l], " OFF "(%[rp])\n\t"
#define OXK_REDC_ROW(REST, SKIP, A, B)                                                                        \
  __asm__ volatile("xorl %k[l], %k[l]\n\t" OXK_REDC_STEP("0", "h0", "h1") OXK_REDC_STEP("8", "h1", "h0")        \
                   "movq %[l], %[qn]\n\t" REST                                                                 \
                   "leaq " SKIP "(%[up]), %[up]\n\t"                                                           \
                   "leaq " SKIP "(%[rp]), %[rp]\n\t"                                                           \
                   "jrcxz 2f\n"                                                                                \
                   "1:\n\t" OXK_REDC_STEP("0", A, B) OXK_REDC_STEP("8", B, A) OXK_REDC_STEP("16", A, B)          \
                       OXK_REDC_STEP("24", B, A)                                                               \
                   "leaq 32(%[up]), %[up]\n\t"                                                                 \
                   "leaq 32(%[rp]), %[rp]\n\t"                                                                 \
                   "leaq -1(%%rcx), %%rcx\n\t"                                                                 \
                   "jrcxz 2f\n\t"                                                                              \
                   "jmp 1b\n"                                                                                  \
                   "2:\n\t"                                                                                    \
                   "movl $0, %k[l]\n\t"                                                                        \
                   "adcxq %[l], %[" A "]\n\t"                                                                  \
                   "adoxq %[l], %[" A "]\n\t"                                                                  \
                   "imulq %[mi], %[qn]\n\t"                                                                    \
                   : [rp] "+r"(rp), [up] "+r"(up), "+c"(rounds), [h0] "+r"(h0), [h1] "=&r"(h1), [l] "=&r"(l), \
                     [qn] "=&r"(qn)                                                                           \
                   : "d"(q), [mi] "r"(mi64)                                                                   \
                   : "cc", "memory")
  uint64_t h0 = 0, h1, l, rounds = (k - 2) / 4;
  if constexpr (R == 0) OXK_REDC_ROW("", "16", "h0", "h1");
  if constexpr (R == 1) OXK_REDC_ROW(OXK_REDC_STEP("16", "h0", "h1"), "24", "h1", "h0");
  if constexpr (R == 2) OXK_REDC_ROW(OXK_REDC_STEP("16", "h0", "h1") OXK_REDC_STEP("24", "h1", "h0"), "32", "h0", "h1");
  if constexpr (R == 3)
    OXK_REDC_ROW(OXK_REDC_STEP("16", "h0", "h1") OXK_REDC_STEP("24", "h1", "h0") OXK_REDC_STEP("32", "h0", "h1"), "40",
                 "h1", "h0");
#undef OXK_REDC_ROW
#undef OXK_REDC_STEP
  return R % 2 == 0 ? h0 : h1;
}

// The word steps of an n-limb m (n >= 4) with rows of R = (words - 2) mod 4:
// an odd n starts with a limb step and ends each row on m's lone top limb.
template <int R>
void word_steps(xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi, uint64_t mi64) {
  const uint64_t words = static_cast<uint64_t>(n / 2);
  if (n & 1) {
    up[0] = static_cast<xk_limb_t>(wide::row<RowOp::AddMul>(up, mp, n, static_cast<xk_limb_t>(up[0] * mi), 0));
    uint64_t q = load_word(up + 1) * mi64;
    for (xk_size_t i = 1; i < n; i += 2) {
      uint64_t qn;
      const uint64_t cy = addmul_words<R>(up + i, mp, words, q, mi64, qn);
      store_word(up + i, wide::limb_step<RowOp::AddMul>(up + i + n - 1, mp + n - 1, q, cy));
      q = qn;
    }
  } else {
    uint64_t q = load_word(up) * mi64;
    for (xk_size_t i = 0; i < n; i += 2) {
      uint64_t qn;
      store_word(up + i, addmul_words<R>(up + i, mp, words, q, mi64, qn));
      q = qn;
    }
  }
}

}  // namespace

// Aligned to a cache line: where its row loops fall against the fetch
// blocks moved its speed by 6% at 32 limbs from one build to the next.
[[gnu::aligned(64)]] xk_limb_t redc_1(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n,
                                      xk_limb_t mi) {
  // Rows of fewer than two words: the wide body.
  if (n < 4) return wide::redc_1(rp, up, mp, n, mi);
  const uint64_t x = static_cast<uint64_t>(0u - mi), m = load_word(mp), mi64 = 0 - x * (2 - m * x);
  switch ((n / 2 - 2) % 4) {
    case 0:
      word_steps<0>(up, mp, n, mi, mi64);
      break;
    case 1:
      word_steps<1>(up, mp, n, mi, mi64);
      break;
    case 2:
      word_steps<2>(up, mp, n, mi, mi64);
      break;
    default:
      word_steps<3>(up, mp, n, mi, mi64);
  }
  return wide::add_n(rp, up + n, up, n, 0);
}

}  // namespace oxk::adx
#endif

extern "C" void __oxkn_redc_1(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi) {
#if OXK_ADX
  const xk_limb_t cy = oxk::adx::has_mulx_adx() ? oxk::adx::redc_1(rp, up, mp, n, mi)
                                                : oxk::active::redc_1(rp, up, mp, n, mi);
#else
  const xk_limb_t cy = oxk::active::redc_1(rp, up, mp, n, mi);
#endif
  if (cy != 0) __oxkn_sub_n(rp, rp, mp, n);
}
