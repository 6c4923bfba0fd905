// Block-wise Hensel division with remainder: qn = nn - dn quotient limbs
// Q = N·D^-1 modulo B^qn and the dn-limb remainder R with
// N = Q·D + B^qn·(R - r·B^dn), r in {0, 1} returned. The blocks are those
// of mu_bdiv_q (a low half product with the binary inverse of the low in
// divisor limbs, then D × block, wrapped from MU_BDIV_MULMOD_CUTOFF); the
// window of the remainder moves through rp, and the last block updates it
// in full.
#include <algorithm>
#include <cstdint>

#include "kernel/newton_impl.hpp"

namespace {

xk_size_t block_size(xk_size_t qn, xk_size_t dn) {
  if (qn > dn) {
    const xk_size_t b = (qn - 1) / dn + 1;
    return (qn - 1) / b + 1;
  }
  return qn - qn / 2;
}

}  // namespace

extern "C" {

// Scratch: the inverse (in limbs), then the binary inverse's own scratch or
// the block product: dn + in limbs plain, or m limbs with the wrapped
// product's 2m + 66 behind them (the repaired limbs above m go there once
// it is dead). The window lives in rp.
xk_size_t __oxkn_mu_bdiv_qr_itch(xk_size_t nn, xk_size_t dn) {
  const xk_size_t in = block_size(nn - dn, dn);
  const xk_size_t t =
      in >= oxk::MU_BDIV_MULMOD_CUTOFF ? 3 * __oxkn_mulmod_bnm1_next_size(dn) + 66 : dn + in;
  return in + std::max(t, __oxkn_binvert_itch(in));
}

xk_limb_t __oxkn_mu_bdiv_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                            xk_size_t dn, xk_limb_t *scratch) {
  xk_size_t qn = nn - dn;
  const xk_size_t in = block_size(qn, dn);
  xk_limb_t *const ip = scratch;
  xk_limb_t *const pp = scratch + in;
  __oxkn_binvert(ip, dp, in, pp);
  // The wrapped product's scratch, for any block of at least the cut-off.
  xk_limb_t *const tp = in >= oxk::MU_BDIV_MULMOD_CUTOFF ? pp + __oxkn_mulmod_bnm1_next_size(dn) : nullptr;

  if (qn > dn) {
    __oxkn_copyi(rp, np, dn);
    np += dn;
    xk_limb_t cy = 0;
    // Invariant: N less the product of D with the quotient limbs below qp is
    // {rp, dn} followed by {np, ...}, less cy at the window's top.
    while (qn > in) {
      __oxkn_mullo_n(qp, rp, ip, in);
      oxk::newton::hensel_block_product(pp, dp, dn, qp, in, rp, tp);
      cy = oxk::newton::hensel_window_update(pp, rp, dn, in, np, in, cy);
      __oxkn_copyi(rp, pp + in, dn);
      qp += in;
      np += in;
      qn -= in;
    }
    // The last block of qn <= in limbs moves the window onto the top of N.
    __oxkn_mullo_n(qp, rp, ip, qn);
    oxk::newton::hensel_block_product(pp, dp, dn, qp, qn, rp, tp);
    cy = oxk::newton::hensel_window_update(pp, rp, dn, qn, np, qn, cy);
    __oxkn_copyi(rp, pp + qn, dn);
    return cy;
  }

  // qn <= dn: a low block of in limbs and a high one of hn.
  const xk_size_t hn = qn / 2;
  __oxkn_mullo_n(qp, np, ip, in);
  oxk::newton::hensel_block_product(pp, dp, dn, qp, in, np, tp);
  const xk_limb_t b1 = __oxkn_sub_n(rp, np + in, pp + in, dn);
  if (hn == 0) return b1;
  __oxkn_mullo_n(qp + in, rp, ip, hn);
  oxk::newton::hensel_block_product(pp, dp, dn, qp + in, hn, rp, tp);
  const xk_limb_t cy = oxk::newton::hensel_window_update(pp, rp, dn, hn, np + dn + in, hn, b1);
  __oxkn_copyi(rp, pp + hn, dn);
  return cy;
}

}  // extern "C"
