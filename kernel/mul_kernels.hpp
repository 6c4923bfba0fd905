// Bodies of the multiply-by-limb kernels and the schoolbook products (see
// kernel/paths.hpp). The carry-in cy of the _1 kernels is any limb value.
#pragma once

#include <cstdint>  // before paths.hpp: the build configuration tests UINTPTR_MAX

#include "kernel/paths.hpp"

// clang-format off
OXK_DECLARE_KERNELS(
  // rp = low n limbs of up * v + cy; returns the high limb. In place or downward.
  xk_limb_t mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy);
  // rp = low n limbs of rp + up * v + cy; returns the carry limb. rp is up, or disjoint.
  xk_limb_t addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy);
  // rp = rp - (up * v + cy) mod B^n; returns the borrow limb. rp is up, or disjoint.
  xk_limb_t submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy);
  // rp[0..un+vn) = up * vp; un >= vn >= 1; rp disjoint from both sources.
  void mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
  // rp[0..2n) = up * up; n >= 1; rp disjoint from up.
  void sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
)
// clang-format on

namespace oxk {
// rp[0..un+vn) = up * vp for lengths in either order (both at least 1): the
// product dispatch with the longer operand first, as it wants them.
inline void mul_longer_first(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un >= vn)
    __oxkn_mul(rp, up, un, vp, vn);
  else
    __oxkn_mul(rp, vp, vn, up, un);
}
}  // namespace oxk

#if OXK_WIDE
#include "core/word.hpp"

namespace oxk::wide {
// {rp, 4} = {up, 2} * {vp, 2} with one 64x64-bit product of two-limb words.
// Both sources are read before rp is written, so rp may be either of them.
inline void mul_2x2(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp) {
  const u128 p = static_cast<u128>(load_word(up)) * load_word(vp);
  store_word(rp, static_cast<uint64_t>(p));
  store_word(rp + 2, static_cast<uint64_t>(p >> 64));
}
}  // namespace oxk::wide
#endif

#if OXK_ADX
// The schoolbook product and square again, with MULX (BMI2) and the two
// independent carry chains of ADCX and ADOX (ADX), on 64-bit words as the
// wide bodies. The exported entries take them where has_mulx_adx() holds.
namespace oxk::adx {
// Set while the library loads; false until then, which only means the wide
// bodies. A plain load on every call, no call of its own.
extern const bool mulx_adx;
inline bool has_mulx_adx() { return mulx_adx; }
void mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
void sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
}  // namespace oxk::adx
#endif
