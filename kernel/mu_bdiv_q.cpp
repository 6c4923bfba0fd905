// Block-wise Hensel quotient: Q = N·D^-1 modulo B^nn for an odd D, with the
// binary inverse I of the low in divisor limbs. Each block of in quotient
// limbs is one low half product of the window's low limbs with I, and one
// product D × Q (formed modulo B^m - 1 from MU_BDIV_MULMOD_CUTOFF, its wrap
// repaired from the limbs it cancels) that moves a dn-limb window of the
// remainder up by in limbs. Blocks are balanced, so the cost is about
// nn/dn products of dn by dn limbs for nn > dn.
#include <algorithm>
#include <cstdint>

#include "kernel/newton_impl.hpp"

namespace {

// Block size for nn > dn: b = ceil(nn/dn) blocks of at most in limbs.
xk_size_t block_size(xk_size_t nn, xk_size_t dn) {
  const xk_size_t b = (nn - 1) / dn + 1;
  return (nn - 1) / b + 1;
}

}  // namespace

extern "C" {

// Scratch: the inverse (in limbs), then either the binary inverse's own
// scratch or the block area. For nn > dn the block area holds the window R
// and the product P: with the wrapped product R (dn), P (m) and the wrapped
// product's scratch (2m + 66), where P's limbs above m go once that scratch
// is dead; with the plain product (in <= 40) P takes dn + in limbs and R
// sits at P + dn, over P's top in limbs, which R no longer needs once the
// block quotient is formed. That is 2dn limbs, and 2dn < 4in <= 3in + 66
// (in > dn/2 for these block sizes) fits within the binary inverse's scratch.
xk_size_t __oxkn_mu_bdiv_q_itch(xk_size_t nn, xk_size_t dn) {
  xk_size_t in, t;
  if (nn > dn) {
    in = block_size(nn, dn);
    if (in >= oxk::MU_BDIV_MULMOD_CUTOFF)
      t = dn + 3 * __oxkn_mulmod_bnm1_next_size(dn) + 66;
    else
      t = dn + in;
  } else {
    in = nn - nn / 2;
    if (in >= oxk::MU_BDIV_MULMOD_CUTOFF)
      t = 3 * __oxkn_mulmod_bnm1_next_size(nn) + 66;
    else
      t = nn + in;
  }
  return in + std::max(t, __oxkn_binvert_itch(in));
}

void __oxkn_mu_bdiv_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                      xk_limb_t *scratch) {
  if (nn > dn) {
    const xk_size_t in = block_size(nn, dn);
    xk_limb_t *const ip = scratch;
    xk_limb_t *const area = scratch + in;
    __oxkn_binvert(ip, dp, in, area);

    const bool wrapped = in >= oxk::MU_BDIV_MULMOD_CUTOFF;
    xk_limb_t *const rp = wrapped ? area : area + dn;  // the window, dn limbs
    xk_limb_t *const pp = wrapped ? area + dn : area;  // the block product
    xk_limb_t *const tp = wrapped ? pp + __oxkn_mulmod_bnm1_next_size(dn) : nullptr;

    __oxkn_copyi(rp, np, dn);
    np += dn;
    xk_size_t qn = nn;
    xk_limb_t cy = 0;
    // Invariant: the quotient limbs below qp are done, N less their product
    // with D is {rp, dn} followed by {np, ...} less cy at the window's top.
    for (;;) {
      __oxkn_mullo_n(qp, rp, ip, in);
      qn -= in;
      if (qn <= in) break;
      oxk::newton::hensel_block_product(pp, dp, dn, qp, in, rp, tp);
      cy = oxk::newton::hensel_window_update(pp, rp, dn, in, np, in, cy);
      if (wrapped)
        __oxkn_copyi(rp, pp + in, dn);
      else
        __oxkn_copyd(rp, pp + in, dn);
      qp += in;
      np += in;
    }
    // The last qn <= in limbs need only the low qn limbs of the next window.
    oxk::newton::hensel_block_product(pp, dp, dn, qp, in, rp, tp);
    const xk_size_t top = qn + in - dn;  // new window limbs taken from N
    oxk::newton::hensel_window_update(pp, rp, dn, in, np, top > 0 ? top : 0, cy);
    __oxkn_mullo_n(qp + in, pp + in, ip, qn);
    return;
  }

  // nn <= dn: two halves, the low one cancelling N's low limbs, the high
  // one the limbs above from what remains.
  const xk_size_t in = nn - nn / 2, hn = nn / 2;
  xk_limb_t *const ip = scratch;
  xk_limb_t *const pp = scratch + in;
  __oxkn_binvert(ip, dp, in, pp);
  __oxkn_mullo_n(qp, np, ip, in);
  if (hn == 0) return;
  xk_limb_t *const tp =
      in >= oxk::MU_BDIV_MULMOD_CUTOFF ? pp + __oxkn_mulmod_bnm1_next_size(nn) : nullptr;
  oxk::newton::hensel_block_product(pp, dp, nn, qp, in, np, tp);
  __oxkn_sub_n(pp + in, np + in, pp + in, hn);
  __oxkn_mullo_n(qp + in, pp + in, ip, hn);
}

}  // extern "C"
