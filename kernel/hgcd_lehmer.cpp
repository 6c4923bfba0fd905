// The half-GCD by reduction steps alone: Lehmer's algorithm, the two leading
// limbs deciding the steps, O(n^2). The base case of the recursion.
#include "kernel/hgcd.hpp"

// Reduces a and b (n limbs, one top limb non-zero) in place while both stay
// above s = n/2 + 1 limbs; returns their new size, or 0 when not one step was
// possible. M is the identity laid out for n; tp holds n limbs.
extern "C" xk_size_t __oxkn_hgcd_lehmer(xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, hgcd_matrix_rec *M,
                                        xk_limb_t *tp) {
  const xk_size_t s = n / 2 + 1;
  if (n <= s) return 0;
  xk_size_t nn = oxk::hgcd_step(n, ap, bp, s, M, tp);
  if (nn == 0) return 0;
  do {
    n = nn;
    nn = oxk::hgcd_step(n, ap, bp, s, M, tp);
  } while (nn != 0);
  return n;
}
