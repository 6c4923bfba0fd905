// The half-GCD: reduces two n-limb numbers to about n/2 limbs by Euclidean
// steps and returns the product of the steps as a matrix, in O(M(n) log n).
//
// The recursion of the subquadratic GCD: a matrix that reduces the high half
// (n/2 limbs) of a and b to about n/4 limbs reduces the whole numbers to about
// 3n/4 limbs once it is applied to them (hgcd_matrix_adjust); a second
// recursive call on the top n/2 limbs of the result brings them to about
// n/2 + 1, and the product of the two matrices is the answer. Single steps
// between and after the calls take up what the recursions leave.
//
// Correctness rests on one bound: a reduction of the high parts that keeps
// them above half their size plus one limb is also a correct reduction of the
// full numbers, whose low limbs change the result by less than the matrix
// entries times B^p. Every step of one call is bounded by the same
// s = n/2 + 1 of its own entry size, so the result always has more than s
// limbs.
#include "kernel/hgcd.hpp"

extern "C" xk_size_t __oxkn_hgcd_itch(xk_size_t n) { return oxk::hgcd_itch(n); }

// Reduces a and b (n limbs, one top limb non-zero) in place while the larger
// keeps more than s = n/2 + 1 limbs; returns its size, or 0 when no reduction
// was possible (a, b and M unchanged). M is the identity laid out for n; tp
// holds hgcd_itch(n) limbs.
extern "C" xk_size_t __oxkn_hgcd(xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, hgcd_matrix_rec *M, xk_limb_t *tp) {
  const xk_size_t s = n / 2 + 1;
  if (n <= s) return 0;
  if (n < oxk::HGCD_RECURSIVE_CUTOFF) return __oxkn_hgcd_lehmer(ap, bp, n, M, tp);

  const xk_size_t stop = 3 * n / 4 + 1;
  bool progress = false;

  // Reduce the top n - n/2 limbs, then apply the matrix to the whole.
  xk_size_t p = n / 2;
  xk_size_t nn = __oxkn_hgcd(ap + p, bp + p, n - p, M, tp);
  if (nn > 0) {
    n = __oxkn_hgcd_matrix_adjust(M, p + nn, ap, bp, p, tp);
    progress = true;
  }

  // Single steps down to about 3/4 of the entry size.
  while (n > stop) {
    nn = oxk::hgcd_step(n, ap, bp, s, M, tp);
    if (nn == 0) return progress ? n : 0;
    n = nn;
    progress = true;
  }

  // The second recursion, on the top 2(n - s) - 1 limbs: its own bound lands
  // just above s for the whole numbers.
  if (n > s + 2) {
    p = 2 * s - n + 1;
    hgcd_matrix_rec M1;
    __oxkn_hgcd_matrix_init(&M1, n - p, tp);
    xk_limb_t *const tp1 = tp + oxk::hgcd_matrix_limbs(n - p);
    nn = __oxkn_hgcd(ap + p, bp + p, n - p, &M1, tp1);
    if (nn > 0) {
      n = __oxkn_hgcd_matrix_adjust(&M1, p + nn, ap, bp, p, tp1);
      __oxkn_hgcd_matrix_mul(M, &M1, tp1);
      progress = true;
    }
  }

  for (;;) {
    nn = oxk::hgcd_step(n, ap, bp, s, M, tp);
    if (nn == 0) return progress ? n : 0;
    n = nn;
    progress = true;
  }
}
