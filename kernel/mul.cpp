// General product rp[0..un+vn) = up * vp, un >= vn >= 1; returns the top limb
// rp[un+vn-1] (possibly zero). The shorter length picks the family and the
// ratio of the lengths the member:
//   equal lengths                balanced product, or squaring for one operand
//   vn below the Toom-2 cut-off  schoolbook, the longer operand in 500-limb chunks
//   vn in the Toom-2 range       Toom-2, -3x2, -4x2; long ones in 2vn-limb blocks
//   FFT sizes                    the FFT product; very long ones in 3vn-limb blocks
//   near-balanced, large         Toom-4, -6, -8
//   otherwise                    Toom-3, -4x3, -3x2, -5x3, -4x2, -6x3; long ones in
//                                2vn-limb blocks
// Unbalanced operands are never padded: each block's product is merged by one
// addition of vn limbs, one copy of the rest and one carry propagation.
// rp overlaps neither operand.
#include <cstdint>

#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/mul_kernels.hpp"
#include "kernel/toom_impl.hpp"

namespace {

using oxk::incr_u;
using oxk::mul_longer_first;

// Lengths in 64 bits for the ratio tests, so that a multiple of a length never overflows.
constexpr int64_t len64(xk_size_t x) { return x; }

constexpr xk_size_t CHUNK = oxk::MUL_BASECASE_CHUNK;
constexpr xk_size_t TOOM22 = oxk::MUL_TOOM22_CUTOFF;
constexpr xk_size_t TOOM33 = oxk::MUL_TOOM33_CUTOFF;
constexpr xk_size_t TOOM44 = oxk::MUL_TOOM44_CUTOFF;
constexpr xk_size_t TOOM6H = oxk::MUL_TOOM6H_CUTOFF;
constexpr xk_size_t TOOM8H = oxk::MUL_TOOM8H_CUTOFF;
constexpr xk_size_t FFT = oxk::MUL_FFT_CUTOFF;

// Merges a block product held in tp (vn + len limbs) into rp, whose low vn
// limbs hold the overhang of the previous block: rp[0..vn) += tp[0..vn), then
// rp[vn..vn+len) = tp[vn..vn+len) and the carry propagated from rp + vn. The
// block product plus the overhang fits its vn + len limbs, so the carry stops
// inside them.
inline void merge(xk_limb_t *rp, const xk_limb_t *tp, xk_size_t vn, xk_size_t len) {
  xk_limb_t cy = __oxkn_add_n(rp, rp, tp, vn);
  __oxkn_copyi(rp + vn, tp + vn, len);
  incr_u(rp + vn, cy);
}

// The Toom-2 range of the shorter operand, vn <= un < 3vn.
inline void toom2_range(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn,
                        xk_limb_t *ws) {
  if (4 * len64(un) < 5 * len64(vn))
    __oxkn_toom22_mul(rp, up, un, vp, vn, ws);
  else if (4 * len64(un) >= 7 * len64(vn))
    __oxkn_toom42_mul(rp, up, un, vp, vn, ws);
  else
    __oxkn_toom32_mul(rp, up, un, vp, vn, ws);
}

// vn below the Toom-2 cut-off, un > 500, vn > 1: 500-limb chunks of up, the
// overhang of each chunk's product (vn limbs) kept in a local buffer.
void chunked_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  xk_limb_t overhang[TOOM22 - 1];
  __oxkn_mul_basecase(rp, up, CHUNK, vp, vn);
  __oxkn_copyi(overhang, rp + CHUNK, vn);
  rp += CHUNK;
  up += CHUNK;
  un -= CHUNK;
  // Invariant: rp[0..vn) is free for the next product and overhang holds the
  // limbs the previous chunks' products put there.
  while (un > CHUNK) {
    __oxkn_mul_basecase(rp, up, CHUNK, vp, vn);
    xk_limb_t cy = __oxkn_add_n(rp, rp, overhang, vn);
    incr_u(rp + vn, cy);
    __oxkn_copyi(overhang, rp + CHUNK, vn);
    rp += CHUNK;
    up += CHUNK;
    un -= CHUNK;
  }
  if (un >= vn)
    __oxkn_mul_basecase(rp, up, un, vp, vn);
  else
    __oxkn_mul_basecase(rp, vp, vn, up, un);
  xk_limb_t cy = __oxkn_add_n(rp, rp, overhang, vn);
  incr_u(rp + vn, cy);
}

// vn in the Toom-2 range.
void toom2_shorter(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  oxk::TmpMarker marker;
  xk_limb_t *const ws = OXK_TMP_LIMBS(marker, oxk::toom::unbalanced_dispatch_itch(vn));
  if (len64(un) < 3 * len64(vn)) {
    toom2_range(rp, up, un, vp, vn, ws);
    return;
  }
  // Blocks of 2vn limbs by Toom-4x2 while at least 3vn limbs remain.
  xk_limb_t *const tp = OXK_TMP_LIMBS(marker, 4 * vn);
  __oxkn_toom42_mul(rp, up, 2 * vn, vp, vn, ws);
  un -= 2 * vn;
  up += 2 * vn;
  rp += 2 * vn;
  while (len64(un) >= 3 * len64(vn)) {
    __oxkn_toom42_mul(tp, up, 2 * vn, vp, vn, ws);
    merge(rp, tp, vn, 2 * vn);
    un -= 2 * vn;
    up += 2 * vn;
    rp += 2 * vn;
  }
  toom2_range(tp, up, un, vp, vn, ws);  // vn <= un < 3vn
  merge(rp, tp, vn, un);
}

// FFT sizes with un >= 8vn: blocks of 3vn limbs by the FFT product.
void fft_blocks(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  oxk::TmpMarker marker;
  xk_limb_t *const tp =
      static_cast<xk_limb_t *>(marker.heap(static_cast<std::size_t>(9 * vn / 2) * sizeof(xk_limb_t)));
  __oxkn_nussbaumer_mul(rp, up, 3 * vn, vp, vn);
  un -= 3 * vn;
  up += 3 * vn;
  rp += 3 * vn;
  while (2 * len64(un) >= 7 * len64(vn)) {
    __oxkn_nussbaumer_mul(tp, up, 3 * vn, vp, vn);
    merge(rp, tp, vn, 3 * vn);
    un -= 3 * vn;
    up += 3 * vn;
    rp += 3 * vn;
  }
  mul_longer_first(tp, up, un, vp, vn);
  merge(rp, tp, vn, un);
}

// The remaining cases with vn from the Toom-3 cut-off upward.
void toom3_shorter(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  oxk::TmpMarker marker;
  xk_limb_t *const ws = OXK_TMP_LIMBS(marker, oxk::toom::unbalanced_dispatch_itch(vn));
  if (2 * len64(un) >= 5 * len64(vn)) {
    // Blocks of 2vn limbs while twice the remaining length is at least 5vn.
    xk_limb_t *const tp = OXK_TMP_LIMBS(marker, 7 * vn / 2);
    auto block = [&](xk_limb_t *dst, const xk_limb_t *src) {
      if (vn < oxk::MUL_TOOM63_CUTOFF)
        __oxkn_toom42_mul(dst, src, 2 * vn, vp, vn, ws);
      else
        __oxkn_toom63_mul(dst, src, 2 * vn, vp, vn, ws);
    };
    block(rp, up);
    un -= 2 * vn;
    up += 2 * vn;
    rp += 2 * vn;
    while (2 * len64(un) >= 5 * len64(vn)) {
      block(tp, up);
      merge(rp, tp, vn, 2 * vn);
      un -= 2 * vn;
      up += 2 * vn;
      rp += 2 * vn;
    }
    mul_longer_first(tp, up, un, vp, vn);
    merge(rp, tp, vn, un);
    return;
  }
  // 2un < 5vn, by the ratio of the lengths.
  if (6 * len64(un) < 7 * len64(vn))
    __oxkn_toom33_mul(rp, up, un, vp, vn, ws);
  else if (2 * len64(un) < 3 * len64(vn))
    __oxkn_toom43_mul(rp, up, un, vp, vn, ws);
  else if (6 * len64(un) < 11 * len64(vn)) {
    if (4 * len64(un) < 7 * len64(vn)) {
      if (vn < oxk::MUL_TOOM53_FROM_32_CUTOFF)
        __oxkn_toom32_mul(rp, up, un, vp, vn, ws);
      else
        __oxkn_toom53_mul(rp, up, un, vp, vn, ws);
    } else {
      if (vn < oxk::MUL_TOOM53_FROM_42_CUTOFF)
        __oxkn_toom42_mul(rp, up, un, vp, vn, ws);
      else
        __oxkn_toom53_mul(rp, up, un, vp, vn, ws);
    }
  } else if (vn < oxk::MUL_TOOM63_CUTOFF) {
    __oxkn_toom42_mul(rp, up, un, vp, vn, ws);
  } else {
    __oxkn_toom63_mul(rp, up, un, vp, vn, ws);
  }
}

}  // namespace

extern "C" xk_limb_t __oxkn_mul(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp,
                                xk_size_t vn) {
  if (un == vn) {
    if (up == vp)
      __oxkn_sqr(rp, up, un);
    else
      __oxkn_mul_n(rp, up, vp, un);
  } else if (vn < TOOM22) {
    if (un <= CHUNK || vn == 1)
      __oxkn_mul_basecase(rp, up, un, vp, vn);
    else
      chunked_basecase(rp, up, un, vp, vn);
  } else if (vn < TOOM33) {
    toom2_shorter(rp, up, un, vp, vn);
  } else if ((len64(un) + vn) / 2 >= FFT && 3 * len64(vn) >= FFT) {
    if (len64(un) < 8 * len64(vn))
      __oxkn_nussbaumer_mul(rp, up, un, vp, vn);
    else
      fft_blocks(rp, up, un, vp, vn);
  } else if (vn >= TOOM44 && 3 * len64(un) + 12 < 4 * len64(vn)) {
    oxk::TmpMarker marker;
    if (vn < TOOM6H)
      __oxkn_toom44_mul(rp, up, un, vp, vn, OXK_TMP_LIMBS(marker, oxk::toom::toom44_dispatch_itch(un)));
    else if (vn < TOOM8H)
      __oxkn_toom6h_mul(rp, up, un, vp, vn, OXK_TMP_LIMBS(marker, oxk::toom::toom6h_dispatch_itch(un, vn)));
    else
      __oxkn_toom8h_mul(rp, up, un, vp, vn, OXK_TMP_LIMBS(marker, oxk::toom::toom8h_dispatch_itch(un, vn)));
  } else {
    toom3_shorter(rp, up, un, vp, vn);
  }
  return rp[un + vn - 1];
}
