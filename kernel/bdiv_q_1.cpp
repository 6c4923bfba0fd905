// Hensel (2-adic) quotient by one limb, limb 0 upward: each quotient limb is
// the next dividend limb, less the running borrow and the high limb of the
// previous quotient limb times d, times the binary inverse of d. O(n).
#include "kernel/div_1.hpp"

extern "C" {

xk_limb_t __oxkn_pi1_bdiv_q_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t n, xk_limb_t d, xk_limb_t di,
                              int shift) {
  using oxk::umul_ppmm;
  xk_limb_t c = 0;
  if (shift == 0) {
    xk_limb_t q = up[0] * di;
    qp[0] = q;
    // Invariant: c is the borrow of the last subtraction; the high limb of
    // q·d is still to be taken off the next limb.
    for (xk_size_t i = 1; i < n; ++i) {
      xk_limb_t lo;
      c += umul_ppmm(lo, q, d);
      xk_limb_t u = up[i];
      xk_limb_t x = u - c;
      c = u < c;
      q = x * di;
      qp[i] = q;
    }
    return c;
  }
  // The dividend read shifted right: limb i takes the low bits of limb i + 1.
  // Invariant: c is the borrow plus the high limb of the last q·d.
  xk_limb_t u = up[0];
  for (xk_size_t i = 0; i + 1 < n; ++i) {
    xk_limb_t next = up[i + 1];
    xk_limb_t s = (u >> shift) | (next << (32 - shift));
    u = next;
    xk_limb_t x = s - c;
    xk_limb_t b = s < c;
    xk_limb_t q = x * di;
    qp[i] = q;
    xk_limb_t lo;
    c = b + umul_ppmm(lo, q, d);
  }
  qp[n - 1] = ((u >> shift) - c) * di;
  return c;
}

xk_limb_t __oxkn_bdiv_q_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t n, xk_limb_t d) {
  const int shift = oxk::count_trailing_zeros(d);
  d >>= shift;
  return __oxkn_pi1_bdiv_q_1(qp, up, n, d, oxk::binvert_limb(d), shift);
}

}  // extern "C"
