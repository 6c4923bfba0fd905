// Toom-4x3 product: the first operand in four pieces of n limbs, the second
// in three, six pointwise products of n + 1 limbs at 0, +-1, +-2 and
// infinity, recombined by the 6-point interpolation.
//
// Layout, for pieces of n >= 2 limbs: the values at +-2 of both operands lie
// in pp until their products are taken, then those at +-1 but B(1), which
// sits in scratch above the three products (chained 2n + 1 limbs apart), so
// that the product at 1 can be built in its final place pp + 2n.
#include "kernel/toom_mid.hpp"

using namespace oxk::toom_mid;

extern "C" void __oxkn_toom43_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = toom43_piece(an, bn);
  const xk_size_t s = an - 3 * n;
  const xk_size_t t = bn - 2 * n;

  xk_limb_t *const vm2 = scratch;
  xk_limb_t *const v2 = scratch + 2 * n + 1;
  xk_limb_t *const vm1 = scratch + 4 * n + 2;
  xk_limb_t *const bp1 = scratch + 6 * n + 4;

  // +-2: A(2) < 15 B^n and B(2) < 7 B^n. The slot of the product at -1
  // serves the evaluations as their buffer.
  xk_limb_t *const ap2 = pp, *const am2 = pp + n + 1, *const bp2 = pp + 2 * n + 2, *const bm2 = pp + 3 * n + 3;
  int neg2 = __oxkn_toom_eval_dgr3_pm2(ap2, am2, ap, n, s, vm1);
  neg2 ^= eval3_pm2(bp2, bm2, bp, n, t, vm1);
  __oxkn_mul_n(vm2, am2, bm2, n + 1);
  __oxkn_mul_n(v2, ap2, bp2, n + 1);

  // +-1.
  xk_limb_t *const ap1 = pp, *const am1 = pp + n + 1, *const bm1 = pp + 2 * n + 2;
  int neg1 = __oxkn_toom_eval_dgr3_pm1(ap1, am1, ap, n, s, pp + 3 * n + 3);
  neg1 ^= eval3_pm1(bp1, bm1, bp, n, t);
  __oxkn_mul_n(vm1, am1, bm1, n + 1);
  __oxkn_mul_n(pp + 2 * n, ap1, bp1, n + 1);

  mul_tops(pp + 5 * n, ap + 3 * n, s, bp + 2 * n, t);
  __oxkn_mul_n(pp, ap, bp, n);

  __oxkn_toom_interpolate_6pts(pp, n, (neg1 ? 1 : 0) | (neg2 ? 2 : 0), vm1, vm2, v2, s + t);
}
