// Schoolbook product rp[0..un+vn) = up * vp, O(un * vn). Requires
// un >= vn >= 1; rp overlaps neither source. The portable body adds one row
// per limb of vp. The wide body takes up in words of two limbs and vp four
// limbs at a time, as two words: each pass adds two rows of words, one
// 64x64-bit product doing the work of four limb products, and keeps the
// two-word carry between them in registers; an odd top limb of up is folded
// into the end of each pass (a limb times the pass's multiplier words).
// The MULX/ADX body is kernel/mul_basecase_adx.cpp.
#include "kernel/mul_kernels.hpp"
#include "kernel/mul_row.hpp"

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
    c2 = odd_limb_of_pass<Op>(u, w0, w1, rp + ue, c0, c1);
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
