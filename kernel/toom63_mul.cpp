// Toom-6x3 product: the first operand in six pieces of n limbs, the second in
// three, eight pointwise products of n + 1 limbs at 0, +-1, +-2, +-4 and
// infinity. Each pair of opposite points is folded into one pair value, and
// the 8-point interpolation solves the three pair values.
//
// Layout, for pieces of n >= 2 limbs and top pieces with s + t > n: scratch
// holds the pair values at +-4 and +-1 and one buffer for the product at the
// negative point (3n + 1 limbs each, the buffer later the interpolation's).
// The evaluation values of each pair lie in pp until their products are
// taken; the product at 2 is built in pp + 3n, where its pair value belongs.
#include "kernel/toom_mid.hpp"

using namespace oxk::toom_mid;

namespace {

// With a = b0 + c*b2 and b = d*b1 ({ap, L} and {bp, L}): {rp, L} = |a - b|,
// then a += b (the caller keeps the sum below B^L). The top limbs on which a
// and b agree give zero limbs of the difference, which is taken over the
// limbs below. Returns -1 when b > a, else 0 (also when a = b).
int abs_sub_add_n(xk_limb_t *rp, xk_limb_t *ap, const xk_limb_t *bp, xk_size_t L) {
  int neg = 0;
  for (xk_size_t i = L; i-- > 0;) {
    if (ap[i] != bp[i]) {
      if (ap[i] > bp[i]) {
        __oxkn_sub_n(rp, ap, bp, i + 1);
      } else {
        __oxkn_sub_n(rp, bp, ap, i + 1);
        neg = -1;
      }
      break;
    }
    rp[i] = 0;
  }
  __oxkn_add_n(ap, ap, bp, L);
  return neg;
}

}  // namespace

extern "C" void __oxkn_toom63_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = toom63_piece(an, bn);
  const xk_size_t s = an - 5 * n;
  const xk_size_t t = bn - 2 * n;
  const xk_size_t len = 2 * n + 1;  // every product at a pair point is below B^(2n+1)

  xk_limb_t *const pair4 = scratch;
  xk_limb_t *const pair1 = scratch + 3 * n + 1;
  xk_limb_t *const vm = scratch + 6 * n + 2;

  // +-4: A(4) < 1365 B^n; B(4) = (b0 + 16b2) + 4b1 < 21 B^n.
  {
    xk_limb_t *const ap4 = pp, *const am4 = pp + n + 1, *const bp4 = pp + 2 * n + 2, *const bm4 = pp + 3 * n + 3;
    int neg = __oxkn_toom_eval_pm2exp(ap4, am4, 5, ap, n, s, 2, vm);
    eval3_parts(bp4, vm, bp, n, t, 2, bm4);
    neg ^= abs_sub_add_n(bm4, bp4, vm, n + 1);
    __oxkn_mul_n(vm, am4, bm4, n + 1);
    __oxkn_mul_n(pair4, ap4, bp4, n + 1);
    __oxkn_toom_couple_handling(pair4, len, vm, neg, n, 2, 4);
  }

  // +-1.
  {
    xk_limb_t *const ap1 = pp, *const am1 = pp + n + 1, *const bp1 = pp + 2 * n + 2, *const bm1 = pp + 3 * n + 3;
    int neg = __oxkn_toom_eval_pm1(ap1, am1, 5, ap, n, s, vm);
    neg ^= eval3_pm1(bp1, bm1, bp, n, t);
    __oxkn_mul_n(vm, am1, bm1, n + 1);
    __oxkn_mul_n(pair1, ap1, bp1, n + 1);
    __oxkn_toom_couple_handling(pair1, len, vm, neg, n, 0, 0);
  }

  // +-2: the values at 2 stay below pp + 3n, where their product goes; those
  // at -2 are consumed before it overwrites them.
  {
    xk_limb_t *const ap2 = pp, *const bp2 = pp + n + 1, *const am2 = pp + 2 * n + 2, *const bm2 = pp + 3 * n + 3;
    int neg = __oxkn_toom_eval_pm2(ap2, am2, 5, ap, n, s, vm);
    eval3_parts(bp2, vm, bp, n, t, 1, bm2);
    neg ^= abs_sub_add_n(bm2, bp2, vm, n + 1);
    __oxkn_mul_n(vm, am2, bm2, n + 1);
    __oxkn_mul_n(pp + 3 * n, ap2, bp2, n + 1);
    __oxkn_toom_couple_handling(pp + 3 * n, len, vm, neg, n, 1, 2);
  }

  mul_tops(pp + 7 * n, ap + 5 * n, s, bp + 2 * n, t);
  __oxkn_mul_n(pp, ap, bp, n);

  __oxkn_toom_interpolate_8pts(pp, n, pair4, pair1, s + t, vm);
}
