// Bodies of Montgomery reduction and of the side-channel-silent modular
// exponentiation (see kernel/paths.hpp), and the window tables of the
// exponentiations.
//
// REDC form: for an n-limb odd m, x is held as x B^n mod m. One reduction
// step of U (2n limbs, U < m B^n) adds q m with q = -U m^-1 mod B^n, which
// clears the low n limbs; (U + q m) / B^n < 2m is U B^-n mod m up to one
// subtraction of m. q is unique, so forming it one limb at a time (portable
// body) or one 64-bit word at a time (wide and adx bodies, with the
// two-limb inverse lifted from the one-limb one) gives the same sum.
#pragma once

#include <cstdint>  // before paths.hpp: the build configuration tests UINTPTR_MAX

#include "kernel/mul_kernels.hpp"
#include "kernel/paths.hpp"

OXK_DECLARE_KERNELS(
  // rp = low n limbs of (U + q m) / B^n for the 2n-limb U at up, mi = -m^-1
  // mod B; returns the carry limb above them (0 or 1). Destroys up; rp may
  // be up + n, or apart from up.
  xk_limb_t redc_1(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi);
  // rp = ap - (bp if cnd != 0, else 0) without a branch; returns the borrow.
  xk_limb_t subcnd_n(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n, xk_limb_t cnd);
  // b^e mod m with an operation sequence that depends on bn, en and n only
  // (__oxkn_powm_sec); its products and reductions are this body's.
  void powm_sec(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp);
)

#if OXK_ADX
namespace oxk::adx {
xk_limb_t redc_1(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi);
void powm_sec(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
              const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp);
}  // namespace oxk::adx
#endif

namespace oxk {

// Window tables: entry k is the largest exponent bit length for a window of
// k bits, the last entry standing for every longer exponent. Entry 0 never
// decides for an exponent of two or more bits.
using WindowTable = xk_limb_t[11];
inline constexpr WindowTable POWM_WINDOWS = {0, 7, 25, 81, 241, 673, 1793, 4609, 11521, 28161, 0xFFFFFFFFu};
inline constexpr WindowTable POWLO_WINDOWS = {1, 7, 25, 81, 241, 673, 1793, 4609, 11521, 28161, 0xFFFFFFFFu};
inline constexpr WindowTable POWM_SEC_WINDOWS = {0, 4, 27, 100, 325, 1026, 2905, 7848, 20457, 51670, 0xFFFFFFFFu};

// The smallest k >= 1 with eb <= x[k].
inline int window_size(const WindowTable &x, xk_limb_t eb) {
  int k = 1;
  while (eb > x[k]) ++k;
  return k;
}

// -m0^-1 mod B for an odd limb m0.
xk_limb_t redc_inverse(xk_limb_t m0);

}  // namespace oxk
