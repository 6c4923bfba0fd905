// Toom-3 product pp[0..an+bn) = a * b, both operands in three pieces, at the
// points 0, 1, -1, 2 and infinity with the 5-point interpolation: five
// pointwise products of a third of the size, O(n^1.465).
//
// Values at the points (T = a0 + a2): A(1) = T + a1, A(-1) = T - a1 (as a
// magnitude and a sign), A(2) = 2 (a2 + A(1)) - a0 = a0 + 2 a1 + 4 a2. All
// five products go straight to Toom-2. The layout keeps every value where the
// next product does not write: B(1), A(2), B(2) in pp; A(1), A(-1), B(-1)
// and the products at -1 and 2 in scratch; the product at infinity at pp + 4n
// with its low limb handed to the interpolation, since the top limb of the
// product at 1 occupies it.
// Requires 0 < t <= s <= n for n = ceil(an / 3); pp overlaps neither operand.
// Scratch: toom33_mul_itch(an) limbs.
#include "kernel/toom_impl.hpp"

namespace {

// Values at 1, -1 and 2 of a three-piece operand x0, x1, x2 (x2 of s limbs):
// v1, vm1 and v2 of n + 1 limbs each, using tp[0..n) for x0 + x2. Returns
// true when the value at -1 is negative.
bool evaluate(xk_limb_t *v1, xk_limb_t *vm1, xk_limb_t *v2, const xk_limb_t *xp, xk_size_t n, xk_size_t s,
              xk_limb_t *tp) {
  const xk_limb_t *x0 = xp, *x1 = xp + n, *x2 = xp + 2 * n;
  const xk_limb_t h = oxk::toom::add_nm(tp, x0, n, x2, s);
  bool neg;
  if (h == 0 && oxk::toom::less_n(tp, x1, n)) {
    oxk::toom::sub_n(vm1, x1, tp, n);
    vm1[n] = 0;
    neg = true;
  } else {
    vm1[n] = h - oxk::toom::sub_n(vm1, tp, x1, n);
    neg = false;
  }
  v1[n] = h + oxk::toom::add_n(v1, tp, x1, n);

  // v2 = 2 (x2 + v1) - x0, top limb at most 6; the doubling adds v2 to itself.
  xk_limb_t cy = oxk::toom::add_nm(v2, v1, n, x2, s);
  xk_limb_t top = v1[n] + cy;
  top = 2 * top + oxk::toom::add_n(v2, v2, v2, n);
  top -= oxk::toom::sub_n(v2, v2, x0, n);
  v2[n] = top;
  return neg;
}

// Products of the recursion: Toom-2 whenever its pieces exist.
inline void toom2(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn,
                  xk_limb_t *ws) {
  if (un >= 2)
    __oxkn_toom22_mul(rp, up, un, vp, vn, ws);
  else
    __oxkn_mul_basecase(rp, up, un, vp, vn);
}

}  // namespace

extern "C" void __oxkn_toom33_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                                  xk_size_t bn, xk_limb_t *scratch) {
  const xk_size_t n = (an - 1) / 3 + 1, s = an - 2 * n, t = bn - 2 * n;

  xk_limb_t *const as1 = scratch + 4 * n + 4, *const asm1 = scratch + 2 * n + 2;
  xk_limb_t *const bsm1 = scratch + 3 * n + 3;
  xk_limb_t *const bs1 = pp, *const as2 = pp + n + 1, *const bs2 = pp + 2 * n + 2;
  xk_limb_t *const ws = scratch + 5 * n + 5;

  bool neg = evaluate(as1, asm1, as2, ap, n, s, scratch);
  neg ^= evaluate(bs1, bsm1, bs2, bp, n, t, scratch);

  // vm1 = A(-1) B(-1) in scratch[0..2n+2); v2 = A(2) B(2) from scratch + 2n + 1,
  // its low limb over the (zero) top limb of vm1.
  xk_limb_t *const vm1 = scratch, *const v2 = scratch + 2 * n + 1;
  toom2(vm1, asm1, n + 1, bsm1, n + 1, ws);
  toom2(v2, as2, n + 1, bs2, n + 1, ws);

  // vinf = a2 b2 at pp + 4n.
  xk_limb_t *const vinf = pp + 4 * n;
  if (t < s)
    __oxkn_mul(vinf, ap + 2 * n, s, bp + 2 * n, t);
  else
    toom2(vinf, ap + 2 * n, s, bp + 2 * n, s, ws);
  const xk_limb_t inf_low = vinf[0], inf_next = vinf[1];

  // v1 = A(1) B(1) at pp + 2n: 2n + 2 limbs, of which the top one is zero and
  // is given back to vinf.
  toom2(pp + 2 * n, as1, n + 1, bs1, n + 1, ws);
  vinf[1] = inf_next;

  // v0 = a0 b0.
  toom2(pp, ap, n, bp, n, ws);

  __oxkn_toom_interpolate_5pts(pp, v2, vm1, n, s + t, neg, inf_low);
}
