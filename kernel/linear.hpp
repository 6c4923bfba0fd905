// Bodies of the linear limb-vector kernels (see kernel/paths.hpp), and the
// carry propagation shared by the add/sub family.
#pragma once

#include <cstdint>  // before config.hpp, which tests UINTPTR_MAX

#include "kernel/paths.hpp"

// clang-format off
OXK_DECLARE_KERNELS(
  // rp = up + vp + cy over n limbs (cy in {0,1}); returns the carry out.
  xk_limb_t add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cy);
  // rp = up - vp - bw over n limbs (bw in {0,1}); returns the borrow out.
  xk_limb_t sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bw);

  // rp[i] = up[i] for n >= 0 limbs: copyi ascending (rp <= up may overlap),
  // copyd descending (rp >= up may overlap).
  void copyi(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
  void copyd(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);

  // rp[i] = ~up[i]; in place.
  void com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
  // rp[i] = up[i] OP vp[i]; in place with either source.
  void and_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  void andn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  void nand_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  void ior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  void iorn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  void nior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  void xor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
  void xnor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);

  // rp = up << cnt over n limbs (0 < cnt < 32), top limb first (rp >= up
  // allowed); returns up[n-1] >> (32 - cnt). lshiftc complements each limb
  // written, not the returned bits.
  xk_limb_t lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt);
  xk_limb_t lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt);
  // rp = up >> cnt over n limbs, limb 0 first (rp <= up allowed); returns
  // up[0] << (32 - cnt).
  xk_limb_t rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt);

  // One bits of up[0..n), and of up[i] XOR vp[i] over n limbs.
  xk_bitcount_t popcount(const xk_limb_t *up, xk_size_t n);
  xk_bitcount_t hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
)
// clang-format on

namespace oxk {

// Adds (Sub: subtracts) 1 at limb 0 of {up, n} into rp, limb 0 upward. The
// carry continues while the new limb wraps; once it dies the remaining limbs
// are copied, and not at all when rp == up, so an in-place call writes only
// the limbs that change. Returns the carry (borrow) out of the top limb.
template <bool Sub>
inline xk_limb_t propagate_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) {
    xk_limb_t u = up[i];
    rp[i] = Sub ? u - 1 : u + 1;
    if (Sub ? u != 0 : u != ~xk_limb_t{0}) {
      if (rp != up) active::copyi(rp + i + 1, up + i + 1, n - i - 1);
      return 0;
    }
  }
  return 1;
}

// The rest of an add_1 (sub_1) once limb 0 is written: propagate cy from
// limb 1, or copy limbs 1.. when there is none (nothing when in place).
template <bool Sub>
inline xk_limb_t continue_from_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t cy) {
  if (cy) return propagate_1<Sub>(rp + 1, up + 1, n - 1);
  if (rp != up) active::copyi(rp + 1, up + 1, n - 1);
  return 0;
}

}  // namespace oxk
