// Shared pieces of the Newton inverses and the Hensel block division: the
// dividend B^2n - 1 - D·B^n of the base-case inverse, carries that wrap
// around modulo B^m - 1, and the wrapped block product of the Hensel loops.
#pragma once

#include <cstdint>  // before config.hpp, which tests UINTPTR_MAX

#include "core/cutoffs.hpp"
#include "oxken.h"

namespace oxk::newton {

// {xp, 2n} = B^2n - 1 - D·B^n: n limbs of all ones below the complement of D.
// Its quotient by D is floor((B^2n - 1)/D) - B^n, the approximate inverse.
inline void inverse_dividend(xk_limb_t *xp, const xk_limb_t *dp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) xp[i] = ~xk_limb_t{0};
  __oxkn_com(xp + n, dp, n);
}

// {xp, m} += v modulo B^m - 1: a carry out of the top re-enters at limb 0
// (B^m ≡ 1); the second addition cannot carry again.
inline void add_1_wrapped(xk_limb_t *xp, xk_size_t m, xk_limb_t v) {
  if (__oxkn_add_1(xp, xp, m, v) != 0) __oxkn_add_1(xp, xp, m, 1);
}

// {xp, m} -= v modulo B^m - 1: a borrow out of the top is repaid at limb 0.
inline void sub_1_wrapped(xk_limb_t *xp, xk_size_t m, xk_limb_t v) {
  if (__oxkn_sub_1(xp, xp, m, v) != 0) __oxkn_sub_1(xp, xp, m, 1);
}

// Block product of the Hensel loops: {pp, dn + in} = D × Q, where the caller
// knows that the low in limbs of the product equal {known, in} (the block
// quotient was chosen to cancel them). Below the cut-off a plain product;
// from it the product modulo B^m - 1, m = mulmod_bnm1_next_size(dn), and the
// w = dn + in - m limbs that wrapped around are recovered: the residue's low
// w limbs are the true low limbs plus the wrapped ones, and the true low
// limbs are known, so the wrapped limbs are P[0..w-1] - known[0..w-1]; a
// borrow of that subtraction means the sum carried into limb w, and it is
// taken back there. Only P[in..dn+in-1] is reliable afterwards. tp is the
// scratch of the wrapped product, 2m + 66 limbs.
inline void hensel_block_product(xk_limb_t *pp, const xk_limb_t *dp, xk_size_t dn, const xk_limb_t *qp,
                                 xk_size_t in, const xk_limb_t *known, xk_limb_t *tp) {
  if (in < MU_BDIV_MULMOD_CUTOFF) {
    if (in <= dn)
      __oxkn_mul(pp, dp, dn, qp, in);
    else
      __oxkn_mul(pp, qp, in, dp, dn);
    return;
  }
  const xk_size_t m = __oxkn_mulmod_bnm1_next_size(dn);
  if (in <= dn)
    __oxkn_mulmod_bnm1(pp, m, dp, dn, qp, in, tp);
  else
    __oxkn_mulmod_bnm1(pp, m, qp, in, dp, dn, tp);
  const xk_size_t w = dn + in - m;
  if (w > 0) {
    const xk_limb_t bw = __oxkn_sub_n(pp + m, pp, known, w);
    if (bw != 0) __oxkn_sub_1(pp + w, pp + w, dn + in - w, 1);
  }
}


// Window update of the Hensel loops, after the block product P = D × Q of
// an in-limb block (P[0..in-1] cancels the window's low limbs): the window
// moves up by in limbs and becomes
//   (R[in..dn-1] - P[in..dn-1], then {np, nlen} - P[dn..dn+nlen-1])
// written in place over P + in (dn - in + nlen limbs). cy is the borrow
// still owed at the window's top from the previous block; it and the borrow
// b1 of the first subtraction both fall on limb dn of P, and when both are 1
// one of them is added to P there, so that the second subtraction takes a
// borrow of at most 1. Returns the borrow out of the second subtraction
// (nlen > 0), which the next block owes.
inline xk_limb_t hensel_window_update(xk_limb_t *pp, const xk_limb_t *rp, xk_size_t dn, xk_size_t in,
                                      const xk_limb_t *np, xk_size_t nlen, xk_limb_t cy) {
  const xk_limb_t b1 = dn > in ? __oxkn_sub_n(pp + in, rp + in, pp + in, dn - in) : 0;
  xk_limb_t bin = cy + b1;
  if (bin == 2) {
    __oxkn_add_1(pp + dn, pp + dn, in, 1);
    bin = 1;
  }
  return nlen > 0 ? __oxkn_sub_nc(pp + dn, np, pp + dn, nlen, bin) : bin;
}

}  // namespace oxk::newton
