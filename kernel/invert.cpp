// Exact inverse of a normalised n-limb D: I = floor((B^2n - 1)/D) - B^n.
// Below INVERT_NEWTON_CUTOFF the exact schoolbook quotient of B^2n - 1 - D·B^n
// by D; from it the Newton approximation, which is I or I - 1, and when it
// cannot vouch for itself one product tells which: (B^n + I' + 1)·D stays
// below B^2n exactly when I' + 1 <= I.
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/div_1.hpp"
#include "kernel/newton_impl.hpp"

extern "C" void __oxkn_invert(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t n, xk_limb_t *scratch) {
  if (n == 1) {
    ip[0] = __oxkn_invert_limb(dp[0]);
    return;
  }
  oxk::TmpMarker marker;
  if (scratch == nullptr) scratch = OXK_TMP_LIMBS(marker, 3 * n + 2);
  if (n < oxk::INVERT_NEWTON_CUTOFF) {
    oxk::newton::inverse_dividend(scratch, dp, n);
    if (n == 2) {
      __oxkn_divrem_2(ip, 0, scratch, 4, dp);
    } else {
      const xk_limb_t v = oxk::invert_pi1(dp[n - 1], dp[n - 2]);
      __oxkn_sbpi1_div_q(ip, scratch, 2 * n, dp, n, v);
    }
    return;
  }
  if (__oxkn_ni_invertappr(ip, dp, n, scratch) != 0) {
    // (B^n + I')·D < B^2n, as I' <= I: no carry out of the 2n limbs.
    __oxkn_mul_n(scratch, ip, dp, n);
    __oxkn_add_n(scratch + n, scratch + n, dp, n);
    if (__oxkn_add(scratch, scratch, 2 * n, dp, n) == 0) __oxkn_add_1(ip, ip, n, 1);
  }
}
