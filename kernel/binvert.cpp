// Binary inverse of an odd n-limb U: R = U^-1 modulo B^n, by Newton (Hensel)
// lifting from a base of at most 275 limbs found by Hensel division of 1.
//
// One lifting step from r to n' <= 2r limbs: with U·R = 1 + B^r·H modulo
// B^n', the lifted R' = R - B^r·(R·H mod B^(n'-r)) satisfies U·R' ≡ 1
// (mod B^2r). Only the limbs r..n'-1 of U·R are needed, so the product is
// formed modulo B^m - 1 with m >= n': its n' + r - m wrapped limbs, below
// B^(n'+r-m) <= B^r - 1 less the 1 already there, land on the low r limbs
// (0...01) without reaching limb r. Each step costs one wrapped product and
// one low half product.
#include <cstdint>

#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"
#include "kernel/newton_impl.hpp"

extern "C" {

// One wrapped product of m <= mulmod_bnm1_next_size(n) limbs and its 2m + 66
// limbs of scratch; next_size grows with its argument, so the first step (n'
// = n) bounds all.
xk_size_t __oxkn_binvert_itch(xk_size_t n) { return 3 * __oxkn_mulmod_bnm1_next_size(n) + 66; }

void __oxkn_binvert(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t *scratch) {
  // Sizes from n down to the base: each step goes from ceil(s/2) limbs to s.
  xk_size_t sizes[40];
  int depth = 0;
  xk_size_t s = n;
  while (s >= oxk::BINV_NEWTON_CUTOFF) {
    sizes[depth++] = s;
    s = (s + 1) / 2;
  }

  // Base: the Hensel quotient of 1 by the low s limbs of U.
  __oxkn_zero(scratch, s);
  scratch[0] = 1;
  const xk_limb_t dinv = -oxk::binvert_limb(up[0]);
  if (s >= oxk::DC_BDIV_Q_CUTOFF)
    __oxkn_dcpi1_bdiv_q(rp, scratch, s, up, s, dinv);
  else
    __oxkn_sbpi1_bdiv_q(rp, scratch, s, up, s, dinv);

  xk_size_t r = s;
  while (depth > 0) {
    const xk_size_t np = sizes[--depth];
    const xk_size_t m = __oxkn_mulmod_bnm1_next_size(np);
    xk_limb_t *const tp = scratch;
    __oxkn_mulmod_bnm1(tp, m, up, np, rp, r, tp + m);
    // tp[r..np-1] are the limbs H of U·R above the 1.
    __oxkn_mullo_n(rp + r, rp, tp + r, np - r);
    __oxkn_neg(rp + r, rp + r, np - r);
    r = np;
  }
}

}  // extern "C"
