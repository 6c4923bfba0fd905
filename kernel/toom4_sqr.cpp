// Toom-4 squaring: the operand in four pieces, seven pointwise squares of a
// quarter of the size at 0, +-1, +-2, 1/2 and infinity, recombined by the
// 7-point interpolation with every sign positive. O(n^1.404).
//
// The squares recurse directly into the squaring members by size: Toom-2
// below SQR_TOOM3_CUTOFF, Toom-3 below SQR_TOOM4_CUTOFF, Toom-4 from there
// (schoolbook below SQR_TOOM2_CUTOFF, reached only by a short top piece of a
// small direct call). The layout is Toom-4's with one operand: scratch holds
// the squares at -2, 2, -1 and 1/2 chained 2n + 1 limbs apart, then the
// recursion's scratch; the evaluation values lie in pp.
#include "core/cutoffs.hpp"
#include "kernel/toom_mid.hpp"

using namespace oxk::toom_mid;

namespace {

void toom4_sqr_rec(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t n, xk_limb_t *ws) {
  if (n < oxk::SQR_TOOM2_CUTOFF)
    __oxkn_sqr_basecase(pp, ap, n);
  else if (n < oxk::SQR_TOOM3_CUTOFF)
    __oxkn_toom2_sqr(pp, ap, n, ws);
  else if (n < oxk::SQR_TOOM4_CUTOFF)
    __oxkn_toom3_sqr(pp, ap, n, ws);
  else
    __oxkn_toom4_sqr(pp, ap, n, ws);
}

}  // namespace

extern "C" void __oxkn_toom4_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch) {
  const xk_size_t n = toom44_piece(an);
  const xk_size_t s = an - 3 * n;

  xk_limb_t *const vm2 = scratch;
  xk_limb_t *const v2 = scratch + 2 * n + 1;
  xk_limb_t *const vm1 = scratch + 4 * n + 2;
  xk_limb_t *const vh = scratch + 6 * n + 3;
  xk_limb_t *const ws = scratch + 8 * n + 5;

  xk_limb_t *const xp = pp, *const xm = pp + n + 1;

  __oxkn_toom_eval_dgr3_pm2(xp, xm, ap, n, s, vh);
  toom4_sqr_rec(vm2, xm, n + 1, ws);
  toom4_sqr_rec(v2, xp, n + 1, ws);

  __oxkn_toom_eval_dgr3_pm1(xp, xm, ap, n, s, vh);
  toom4_sqr_rec(vm1, xm, n + 1, ws);
  toom4_sqr_rec(pp + 2 * n, xp, n + 1, ws);

  horner_half(xp, ap, 3, n, s);
  toom4_sqr_rec(vh, xp, n + 1, ws);

  toom4_sqr_rec(pp + 6 * n, ap + 3 * n, s, ws);
  toom4_sqr_rec(pp, ap, n, ws);

  __oxkn_toom_interpolate_7pts(pp, n, 0, vm2, vm1, v2, vh, 2 * s, ws);
}
