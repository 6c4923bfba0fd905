// Montgomery reduction with the n-limb inverse I = m^-1 mod B^n, by products
// instead of rows: q = U_low I mod B^n makes q m agree with U in its low n
// limbs, so (U - q m) / B^n = U_high - (q m)_high, fully reduced after at
// most one addition of m. q m is formed modulo B^rn - 1 (rn < 2n, from
// mulmod_bnm1_next_size) and its limbs above rn recovered from the known low
// limbs: the wrapped limbs are the top limbs plus U_low's first 2n - rn
// limbs, and the borrow of taking those away moves up through the rest.
// Costs one low product and one wrapped product of n limbs.
#include "core/assert.hpp"
#include "core/scratch.hpp"

extern "C" void __oxkn_redc_n(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, const xk_limb_t *ip) {
  const xk_size_t rn = __oxkn_mulmod_bnm1_next_size(n);
  oxk::TmpMarker marker;
  // q (n limbs), then t (2n limbs, of which rn from the wrapped product),
  // then the wrapped product's scratch (2 rn + 66 limbs).
  xk_limb_t *qp = OXK_TMP_LIMBS(marker, n + 3 * rn + 100);
  xk_limb_t *tp = qp + n;
  __oxkn_mullo_n(qp, up, ip, n);
  __oxkn_mulmod_bnm1(tp, rn, qp, n, mp, n, tp + rn);
  OXK_ASSERT_ALWAYS(2 * n > rn);
  const xk_limb_t bw = __oxkn_sub_n(tp + rn, tp, up, 2 * n - rn);
  __oxkn_sub_1(tp + 2 * n - rn, tp + 2 * n - rn, rn, bw);
  if (__oxkn_sub_n(rp, up + n, tp + n, n) != 0) __oxkn_add_n(rp, rp, mp, n);
}
