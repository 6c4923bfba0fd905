// Low-half power b^e mod B^n for an n-limb b: the sliding window of powm
// (kernel/powm_window.hpp) with products truncated to n limbs and no
// reduction. tp holds 3n limbs.
#include "core/scratch.hpp"
#include "kernel/powm_kernels.hpp"
#include "kernel/powm_window.hpp"

extern "C" void __oxkn_powlo(xk_limb_t *rp, const xk_limb_t *bp, const xk_limb_t *ep, xk_size_t en, xk_size_t n,
                             xk_limb_t *tp) {
  const xk_limb_t eb = oxk::exponent_bit_length(ep, en);
  const int w = oxk::window_size(oxk::POWLO_WINDOWS, eb);
  oxk::TmpMarker marker;
  const xk_size_t entries = xk_size_t{1} << (w - 1);
  xk_limb_t *table = OXK_TMP_LIMBS(marker, n * entries);

  // The odd powers b, b^3, .. b^(2^w - 1) modulo B^n, from b2 = b^2 mod B^n.
  xk_limb_t *b2 = tp + 2 * n;
  __oxkn_copyi(table, bp, n);
  __oxkn_sqr(tp, bp, n);
  __oxkn_copyi(b2, tp, n);
  for (xk_size_t i = 1; i < entries; ++i) __oxkn_mullo_n(table + i * n, table + (i - 1) * n, b2, n);

  oxk::sliding_window(
      ep, eb, w, [&](xk_limb_t i) { __oxkn_copyi(rp, table + i * n, n); },
      [&] {
        __oxkn_sqr(tp, rp, n);
        __oxkn_copyi(rp, tp, n);
      },
      [&](xk_limb_t i) {
        __oxkn_mullo_n(tp, rp, table + i * n, n);
        __oxkn_copyi(rp, tp, n);
      });
}
