// Schoolbook product rp[0..un+vn) = up * vp, O(un * vn). Requires
// un >= vn >= 1; rp overlaps neither source. The portable body adds one row
// per limb of vp. The wide body takes up in words of two limbs and vp four
// limbs at a time, as two words: each pass adds two rows of words, one
// 64x64-bit product doing the work of four limb products, and keeps the
// two-word carry between them in registers; an odd top limb of up is folded
// into the end of each pass (a limb times the pass's multiplier words). The
// adx body (MULX with the two carry chains of ADCX and ADOX) is at the end.
#include "kernel/mul_kernels.hpp"
#include "kernel/mul_row.hpp"
#include "kernel/mul_row_adx.hpp"

namespace oxk::portable {

void mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  rp[un] = row<RowOp::Mul>(rp, up, un, vp[0], 0);
  // Invariant: rp[0..un+j) = up * vp[0..j); limb un+j is written by row j.
  for (xk_size_t j = 1; j < vn; ++j) rp[un + j] = row<RowOp::AddMul>(rp + j, up, un, vp[j], 0);
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
namespace {

// Rows for nv = 1..4 multiplier limbs at once against the un limbs of up:
// one row of one limb, one row of a word, or two rows of words (the second
// possibly of one limb). The high part is written at rp[un..un+nv), limbs no
// earlier row has written; AddMul adds to rp[0..un) only.
//
// Two rows of words run over the even part of up, ue limbs; an odd top limb
// u of up then joins the pass: with the pass's carry c0 + c1 X at limb ue
// (X = 2^64) and the limb r the previous pass left there,
//   r + c0 + c1 X + u (w0 + w1 X) < B^5 (the exact rest of the pass),
// two more products and no row of its own.
template <RowOp Op>
inline void rows(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t nv) {
  if (nv == 1) {
    rp[un] = static_cast<xk_limb_t>(row<Op>(rp, up, un, vp[0], 0));
    return;
  }
  if (nv == 2) {
    store_word(rp + un, row<Op>(rp, up, un, load_word(vp), 0));
    return;
  }
  const xk_size_t ue = un & ~xk_size_t{1};
  const uint64_t w0 = load_word(vp), w1 = nv == 3 ? vp[2] : load_word(vp + 2);
  uint64_t c0 = 0, c1 = 0;
  row2<Op>(rp, up, ue / 2, w0, w1, c0, c1);
  if (un & 1) {
    const uint64_t u = up[ue];
    uint64_t c2;
#if OXK_X86_64_ASM
    // The same sums with one flag chain per product; c2 stays below 2^32.
    __asm__("xorl %k[c2], %k[c2]\n\t"
            "movq %[u], %%rax\n\t"
            "mulq %[w0]\n\t"
            "addq %%rax, %[c0]\n\t"
            "adcq %%rdx, %[c1]\n\t"
            "adcq $0, %[c2]\n\t"
            "movq %[u], %%rax\n\t"
            "mulq %[w1]\n\t"
            "addq %%rax, %[c1]\n\t"
            "adcq %%rdx, %[c2]\n\t"
            : [c0] "+r"(c0), [c1] "+r"(c1), [c2] "=&r"(c2)
            : [u] "r"(u), [w0] "r"(w0), [w1] "r"(w1)
            : "rax", "rdx", "cc");
    if constexpr (Op == RowOp::AddMul)
      __asm__("addq %[r], %[c0]\n\t"
              "adcq $0, %[c1]\n\t"
              "adcq $0, %[c2]\n\t"
              : [c0] "+r"(c0), [c1] "+r"(c1), [c2] "+r"(c2)
              : [r] "r"(static_cast<uint64_t>(rp[ue]))
              : "cc");
#else
    uint64_t lo0, hi0 = mul_hi(u, w0, lo0), lo1, c = 0;
    c2 = mul_hi(u, w1, lo1);
    c0 = add_carry(c0, lo0, c);
    c1 = add_carry(c1, hi0, c);
    c2 += c;  // below 2^32 throughout: the sum is below B^5
    c = 0;
    c1 = add_carry(c1, lo1, c);
    c2 += c;
    if constexpr (Op == RowOp::AddMul) {
      c = 0;
      c0 = add_carry(c0, rp[ue], c);
      c1 = add_carry(c1, 0, c);
      c2 += c;
    }
#endif
    store_word(rp + ue, c0);
    store_word(rp + ue + 2, c1);
    if (nv == 4) rp[ue + 4] = static_cast<xk_limb_t>(c2);  // else c2 = 0: the pass is below B^(un+3)
    return;
  }
  store_word(rp + ue, c0);
  if (nv == 3)
    rp[ue + 2] = static_cast<xk_limb_t>(c1);  // the value is below B^(ue+3)
  else
    store_word(rp + ue + 2, c1);
}

}  // namespace

void mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un <= 2) {
    // Straight-line: one product of at most two limbs by at most two limbs.
    if (un == 1) {
      store_word(rp, static_cast<uint64_t>(up[0]) * vp[0]);
      return;
    }
    if (vn == 2) return mul_2x2(rp, up, vp);
    const u128 p = static_cast<u128>(load_word(up)) * vp[0];
    store_word(rp, static_cast<uint64_t>(p));
    rp[2] = static_cast<xk_limb_t>(p >> 64);
    return;
  }
  // Four multiplier limbs per pass (two words, one 64x64-bit product per
  // four limb products).
  rows<RowOp::Mul>(rp, up, un, vp, vn < 4 ? vn : 4);
  // Invariant: rp[0..un+j) = up * vp[0..j).
  for (xk_size_t j = 4; j < vn; j += 4) rows<RowOp::AddMul>(rp + j, up, un, vp + j, vn - j < 4 ? vn - j : 4);
}

}  // namespace oxk::wide
#endif

extern "C" void __oxkn_mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp,
                                    xk_size_t vn) {
#if OXK_ADX
  if (oxk::adx::has_mulx_adx()) return oxk::adx::mul_basecase(rp, up, un, vp, vn);
#endif
  oxk::active::mul_basecase(rp, up, un, vp, vn);
}

#if OXK_ADX
// The adx body: words of two limbs again, an odd top limb of either operand
// taken as a word below 2^32 (read alone, never as part of an 8-byte load).
// With nu and nv such words, the product has nu + nv words, of which the
// top limb (one odd operand) or the top word (both odd) lie past rp and are
// zero: they are simply not stored. The shorter operand v is cut into
// passes of at most OXK_ADX_MAX_WINDOW words; each pass holds its words of
// the product in a register window while the words of u stream through it
// as rows of MULX products on two carry chains (kernel/mul_row_adx.hpp).
// Pass 0 writes rp; the later passes add onto what the earlier ones wrote,
// at the bottom word of each row. A v of up to 20 limbs is one pass: all
// the products below the Toom cut-off and the chunks of the unbalanced
// ones.
namespace oxk::adx {
namespace {

// The pass of the K words of v at vp (the last one a lone limb when vodd)
// against all of up into rp, onto the earlier passes when Add; top is the
// number of limbs of the window's top word that the product has. One
// function per K and kind, so that a one-pass product is a single call.
template <int K, bool Add>
[[gnu::noinline]] void pass(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, bool vodd,
                            int top) {
  const uint64_t vlast = vodd ? vp[2 * (K - 1)] : load_word(vp + 2 * (K - 1));
  uint64_t a;
  if constexpr (!Add)
    a = (un + 1) / 2 == K ? window_rows_square<K>(rp, up, un, vp, vlast) : window_rows<K, Add>(rp, up, un, vp, vlast);
  else
    a = window_rows<K, Add>(rp, up, un, vp, vlast);
  xk_limb_t *r = rp + (un + (un & 1)) + 2 * (K - 1);
  if (top == 2)
    store_word(r, a);
  else if (top == 1)
    *r = static_cast<xk_limb_t>(a);
}

using Pass = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, bool, int);
static_assert(OXK_ADX_MAX_WINDOW == 10);
// The first pass of K = 3..10 words (narrower products go to the wide body).
constexpr Pass first_pass[] = {pass<3, false>, pass<4, false>, pass<5, false>, pass<6, false>,
                               pass<7, false>, pass<8, false>, pass<9, false>, pass<10, false>};
// With p > 1 passes of floor or ceil(nv / p) words and nv > 10 (p - 1),
// every pass has at least floor((10 p - 9) / p) >= 5 words.
constexpr Pass later_pass[] = {pass<5, true>, pass<6, true>, pass<7, true>, pass<8, true>, pass<9, true>,
                               pass<10, true>};

// More than OXK_ADX_MAX_WINDOW words of v: passes of nearly equal size.
[[gnu::noinline]] void passes(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn,
                              unsigned nv, int top) {
  unsigned p = (nv + OXK_ADX_MAX_WINDOW - 1) / OXK_ADX_MAX_WINDOW, w = 0;
  // Invariant: rp[0..un+2w) = up * vp[0..2w) after the passes of the
  // first w words of v.
  for (; p > 0; --p) {
    const unsigned rest = nv - w, k = p == 2 ? (rest + 1) / 2 : (rest + p - 1) / p;
    if (w == 0)
      first_pass[k - 3](rp, up, un, vp, false, 2);
    else if (p > 1)
      later_pass[k - 5](rp + 2 * w, up, un, vp + 2 * w, false, 2);
    else
      later_pass[k - 5](rp + 2 * w, up, un, vp + 2 * w, vn & 1, top);
    w += k;
  }
}

}  // namespace

void mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  // A v of one or two words: the wide body's rows (one carry chain, four
  // words of u per round) are as fast as so narrow a window, whose rows
  // mostly wait for the row before.
  if (vn <= 4) return oxk::wide::mul_basecase(rp, up, un, vp, vn);
  const unsigned nv = static_cast<unsigned>(vn + 1) / 2;
  const int top = 2 - static_cast<int>(un & 1) - static_cast<int>(vn & 1);
  if (nv <= OXK_ADX_MAX_WINDOW) return first_pass[nv - 3](rp, up, un, vp, vn & 1, top);
  passes(rp, up, un, vp, vn, nv, top);
}

}  // namespace oxk::adx
#endif
