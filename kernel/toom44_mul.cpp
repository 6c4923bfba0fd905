// Toom-4 product: both operands in four pieces, seven pointwise products of
// a quarter of the size at 0, +-1, +-2, 1/2 and infinity, recombined by the
// 7-point interpolation. O(n^1.404).
//
// The pointwise products recurse directly into the members by size: Toom-2
// below MUL_TOOM33_CUTOFF, Toom-3 below MUL_TOOM44_CUTOFF, Toom-4 from there
// (schoolbook below MUL_TOOM22_CUTOFF, reached only by short top pieces of
// small direct calls). Scratch holds the products at -2, 2, -1 and 1/2,
// chained 2n + 1 limbs apart (8n + 5 limbs), and above them the recursion's
// scratch, later the interpolation's buffer. The evaluation values of each
// stage lie in pp; B(1) and 8 B(1/2) sit above limb 4n + 1, out of the way of
// the product at 1, which is built in its final place pp + 2n.
#include "core/cutoffs.hpp"
#include "kernel/toom_mid.hpp"

using namespace oxk::toom_mid;

namespace {

void toom44_mul_n_rec(xk_limb_t *pp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n, xk_limb_t *ws) {
  if (n < oxk::MUL_TOOM22_CUTOFF)
    __oxkn_mul_basecase(pp, ap, n, bp, n);
  else if (n < oxk::MUL_TOOM33_CUTOFF)
    __oxkn_toom22_mul(pp, ap, n, bp, n, ws);
  else if (n < oxk::MUL_TOOM44_CUTOFF)
    __oxkn_toom33_mul(pp, ap, n, bp, n, ws);
  else
    __oxkn_toom44_mul(pp, ap, n, bp, n, ws);
}

}  // namespace

extern "C" void __oxkn_toom44_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = toom44_piece(an);
  const xk_size_t s = an - 3 * n;
  const xk_size_t t = bn - 3 * n;

  // Values of degree-3 operands: A(2) and 8 A(1/2) below 15 B^n, so every
  // product stays below B^(2n+1).
  xk_limb_t *const vm2 = scratch;
  xk_limb_t *const v2 = scratch + 2 * n + 1;
  xk_limb_t *const vm1 = scratch + 4 * n + 2;
  xk_limb_t *const vh = scratch + 6 * n + 3;
  xk_limb_t *const ws = scratch + 8 * n + 5;

  // +-2, with the slot of the product at 1/2 as the evaluations' buffer.
  int neg2;
  {
    xk_limb_t *const ap2 = pp, *const am2 = pp + n + 1, *const bp2 = pp + 2 * n + 2, *const bm2 = pp + 3 * n + 3;
    neg2 = __oxkn_toom_eval_dgr3_pm2(ap2, am2, ap, n, s, vh);
    neg2 ^= __oxkn_toom_eval_dgr3_pm2(bp2, bm2, bp, n, t, vh);
    toom44_mul_n_rec(vm2, am2, bm2, n + 1, ws);
    toom44_mul_n_rec(v2, ap2, bp2, n + 1, ws);
  }

  // +-1.
  int neg1;
  {
    xk_limb_t *const ap1 = pp, *const am1 = pp + n + 1, *const bm1 = pp + 2 * n + 2, *const bp1 = pp + 4 * n + 2;
    neg1 = __oxkn_toom_eval_dgr3_pm1(ap1, am1, ap, n, s, vh);
    neg1 ^= __oxkn_toom_eval_dgr3_pm1(bp1, bm1, bp, n, t, vh);
    toom44_mul_n_rec(vm1, am1, bm1, n + 1, ws);
    toom44_mul_n_rec(pp + 2 * n, ap1, bp1, n + 1, ws);
  }

  // 1/2: 8 A(1/2) = ((2a0 + a1) 2 + a2) 2 + a3, the same for B.
  {
    xk_limb_t *const aph = pp, *const bph = pp + 4 * n + 2;
    horner_half(aph, ap, 3, n, s);
    horner_half(bph, bp, 3, n, t);
    toom44_mul_n_rec(vh, aph, bph, n + 1, ws);
  }

  if (t < s)
    __oxkn_mul(pp + 6 * n, ap + 3 * n, s, bp + 3 * n, t);
  else
    toom44_mul_n_rec(pp + 6 * n, ap + 3 * n, bp + 3 * n, s, ws);
  toom44_mul_n_rec(pp, ap, bp, n, ws);

  __oxkn_toom_interpolate_7pts(pp, n, (neg2 ? 1 : 0) | (neg1 ? 2 : 0), vm2, vm1, v2, vh, s + t, ws);
}
