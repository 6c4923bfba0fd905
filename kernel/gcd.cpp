// GCD of two limb vectors: one division brings them to the same size; while
// they are long, a half-GCD of their top third-and-more cuts them by about a
// third per round (a matrix applied to the whole operands); the Lehmer loop
// finishes. The half-GCD rounds make it O(M(n) log n).
#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/gcd.hpp"

using oxk::normalised_size;

// U and V are destroyed; gp may be up or vp.
extern "C" xk_size_t __oxkn_gcd(xk_limb_t *gp, xk_limb_t *up, xk_size_t usize, xk_limb_t *vp, xk_size_t n) {
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, oxk::gcd_itch(usize, n));
  if (usize > n) {
    __oxkn_tdiv_qr(tp, up, 0, up, usize, vp, n);
    if (normalised_size(up, n) == 0) {
      __oxkn_copyi(gp, vp, n);
      return n;
    }
  }
  // Invariant: gcd(u, v) is the GCD sought; u or v has a non-zero limb n - 1.
  while (n >= oxk::GCD_HGCD_CUTOFF) {
    // The matrix of the top n - p limbs reduces the whole operands: their
    // p low limbs only perturb the quotients below the half-GCD's bound.
    const xk_size_t p = 2 * n / 3;
    hgcd_matrix_rec M;
    __oxkn_hgcd_matrix_init(&M, n - p, tp);
    xk_limb_t *rest = tp + oxk::hgcd_matrix_limbs(n - p);
    const xk_size_t nn = __oxkn_hgcd(up + p, vp + p, n - p, &M, rest);
    if (nn > 0) {
      n = __oxkn_hgcd_matrix_adjust(&M, p + nn, up, vp, p, rest);
    } else {
      xk_size_t gn;
      n = __oxkn_gcd_subdiv_step(gp, &gn, up, vp, n, tp);
      if (n == 0) return gn;
    }
  }
  return __oxkn_gcd_lehmer_n(gp, up, vp, n, tp);
}
