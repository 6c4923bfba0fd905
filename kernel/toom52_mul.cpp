// Toom-5x2 product: the first operand in five pieces of n limbs, the second
// in two, six pointwise products of n + 1 limbs at 0, +-1, +-2 and infinity,
// recombined by the 6-point interpolation.
//
// Layout, for pieces of n >= 2 limbs: the values at +-2 of both operands lie
// in pp until their products are taken, then those at +-1 of the first
// operand; B(1) and |B(-1)| sit in scratch above the three products. The
// product at 1 is built in its final place pp + 2n (its zero top limb at
// 4n + 1 stays below the top coefficient at 5n), the one at infinity at 5n
// and the one at 0 last, once pp[0, 2n) holds no more values.
#include "kernel/toom_mid.hpp"

using namespace oxk::toom_mid;

extern "C" void __oxkn_toom52_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = toom52_piece(an, bn);
  const xk_size_t s = an - 4 * n;
  const xk_size_t t = bn - n;
  const xk_limb_t *const b1 = bp + n;

  // Products at -2, 2 and -1, each below B^(2n+1), chained 2n + 1 apart.
  xk_limb_t *const vm2 = scratch;
  xk_limb_t *const v2 = scratch + 2 * n + 1;
  xk_limb_t *const vm1 = scratch + 4 * n + 2;
  xk_limb_t *const bp1 = scratch + 6 * n + 4;  // B(1), n + 1 limbs
  xk_limb_t *const bm1 = scratch + 7 * n + 5;  // |B(-1)|, n limbs

  // +-2: A(2) < 31 B^n and B(2) < 3 B^n, so both products stay below B^(2n+1).
  xk_limb_t *const ap2 = pp, *const am2 = pp + n + 1, *const bp2 = pp + 2 * n + 2, *const bm2 = pp + 3 * n + 3;
  int neg1 = eval2_pm1(bp1, bm1, bp, n, t);
  int neg2 = eval2_pm2(bp2, bm2, bp1, bm1, neg1, b1, n, t);
  neg2 ^= __oxkn_toom_eval_pm2(ap2, am2, 4, ap, n, s, vm1);
  __oxkn_mul_n(vm2, am2, bm2, n + 1);
  __oxkn_mul_n(v2, ap2, bp2, n + 1);

  // +-1: |B(-1)| has n limbs, so the product at -1 is (n+1) by n limbs.
  xk_limb_t *const ap1 = pp, *const am1 = pp + n + 1;
  neg1 ^= __oxkn_toom_eval_pm1(ap1, am1, 4, ap, n, s, pp + 2 * n + 2);
  __oxkn_mul(vm1, am1, n + 1, bm1, n);
  __oxkn_mul_n(pp + 2 * n, ap1, bp1, n + 1);

  mul_tops(pp + 5 * n, ap + 4 * n, s, b1, t);
  __oxkn_mul_n(pp, ap, bp, n);

  __oxkn_toom_interpolate_6pts(pp, n, (neg1 ? 1 : 0) | (neg2 ? 2 : 0), vm1, vm2, v2, s + t);
}
