// Schoolbook product rp[0..un+vn) = up * vp, O(un * vn). Requires
// un >= vn >= 1; rp overlaps neither source. The portable body adds one row
// per limb of vp. The wide body takes up in words of two limbs and vp four
// limbs at a time, as two words: each pass adds two rows of words, one
// 64x64-bit product doing the work of four limb products, and keeps the
// two-word carry between them in registers; an odd top limb of up is one
// more row, of vp.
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

// Rows for nv = 1..4 multiplier limbs at once against the ue limbs of up
// (ue even): one row of one limb, one row of a word, or two rows of words
// (the second possibly of one limb). The nv-limb high part is written at
// rp[ue..ue+nv), limbs no earlier row has written.
template <RowOp Op>
inline void rows(xk_limb_t *rp, const xk_limb_t *up, xk_size_t ue, const xk_limb_t *vp, xk_size_t nv) {
  if (nv == 1) {
    rp[ue] = static_cast<xk_limb_t>(row<Op>(rp, up, ue, vp[0], 0));
  } else if (nv == 2) {
    store_word(rp + ue, row<Op>(rp, up, ue, load_word(vp), 0));
  } else {
    uint64_t c0 = 0, c1 = 0;
    row2<Op>(rp, up, ue / 2, load_word(vp), nv == 3 ? vp[2] : load_word(vp + 2), c0, c1);
    store_word(rp + ue, c0);
    if (nv == 3)
      rp[ue + 2] = static_cast<xk_limb_t>(c1);  // the value is below B^(ue+3)
    else
      store_word(rp + ue + 2, c1);
  }
}

}  // namespace

void mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un <= 2) {
    // Straight-line: one product of at most two limbs by at most two limbs.
    if (un == 1) {
      store_word(rp, static_cast<uint64_t>(up[0]) * vp[0]);
      return;
    }
    u128 p = static_cast<u128>(load_word(up)) * (vn == 1 ? vp[0] : load_word(vp));
    store_word(rp, static_cast<uint64_t>(p));
    if (vn == 1)
      rp[2] = static_cast<xk_limb_t>(p >> 64);
    else
      store_word(rp + 2, static_cast<uint64_t>(p >> 64));
    return;
  }
  // The even part of up, ue limbs, against four multiplier limbs per pass
  // (two words, one 64x64-bit product per four limb products).
  const xk_size_t ue = un & ~xk_size_t{1};
  rows<RowOp::Mul>(rp, up, ue, vp, vn < 4 ? vn : 4);
  // Invariant: rp[0..ue+j) = up[0..ue) * vp[0..j).
  for (xk_size_t j = 4; j < vn; j += 4) rows<RowOp::AddMul>(rp + j, up, ue, vp + j, vn - j < 4 ? vn - j : 4);
  // An odd un: the top limb of up times vp, one row at limb un-1.
  if (un & 1) rp[un - 1 + vn] = static_cast<xk_limb_t>(row<RowOp::AddMul>(rp + un - 1, vp, vn, up[un - 1], 0));
}

}  // namespace oxk::wide
#endif

extern "C" void __oxkn_mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp,
                                    xk_size_t vn) {
  oxk::active::mul_basecase(rp, up, un, vp, vn);
}
