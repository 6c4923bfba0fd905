// Toom interpolation from the 7 points 0, 1, -1, 2, -2, 1/2, inf (degree 6,
// the Toom-4 family and the 5x3 and 6x2 products): solves for c1 .. c5 in
// place and adds them into the product. Linear in n, no allocation.
//
// With m = 2n + 1 and X = B^n, the product area holds c0 at limb 0, r(1) at
// 2n and c6 at 6n; vh = 64 r(1/2) = sum ci 2^(6-i). Odd and even parts are
// separated at +-1 and +-2; vh + r(2) weighs ci by 2^(6-i) + 2^i, from which
// the even combination 65(c0 + c6) + 20(c2 + c4) is removed, leaving
// 17c1 + 8c3 + 17c5. With c1 + c3 + c5 and 2c1 + 8c3 + 32c5 this gives
// c1 + c5 (divided by 9) and c1 - c5 (divided by 15). Negative intermediate
// values are held modulo B^m; every division of such a value is by an odd
// constant, so its quotient is exact modulo B^m as well.
#include "kernel/toom_interpolate.hpp"

using namespace oxk::toom;
using oxk::incr_u;

extern "C" void __oxkn_toom_interpolate_7pts(xk_limb_t *rp, xk_size_t n, int signs, xk_limb_t *vm2, xk_limb_t *vm1,
                                             xk_limb_t *v2, xk_limb_t *vh, xk_size_t inf_len, xk_limb_t *tp) {
  const xk_size_t m = 2 * n + 1;
  xk_limb_t *const w2 = rp + 2 * n;
  xk_limb_t *const w6 = rp + 6 * n;

  __oxkn_add_n(vh, vh, v2, m);

  // vm2 = (r(2) - r(-2)) / 2 = 2c1 + 8c3 + 32c5.
  if (signs & 1)
    __oxkn_add_n(vm2, vm2, v2, m);
  else
    __oxkn_sub_n(vm2, v2, vm2, m);
  __oxkn_rshift(vm2, vm2, m, 1);

  // v2 = (r(2) - c0 - vm2) / 4 - 16c6 = c2 + 4c4.
  __oxkn_sub(v2, v2, m, rp, 2 * n);
  __oxkn_sub_n(v2, v2, vm2, m);
  __oxkn_rshift(v2, v2, m, 2);
  tp[inf_len] = __oxkn_lshift(tp, w6, inf_len, 4);
  __oxkn_sub(v2, v2, m, tp, inf_len + 1);

  // vm1 = (r(1) - r(-1)) / 2 = c1 + c3 + c5; w2 = c0 + c2 + c4 + c6.
  if (signs & 2)
    __oxkn_add_n(vm1, vm1, w2, m);
  else
    __oxkn_sub_n(vm1, w2, vm1, m);
  __oxkn_rshift(vm1, vm1, m, 1);
  __oxkn_sub_n(w2, w2, vm1, m);

  // vh = 17c1 + 8c3 + 17c5; w2 = c2 + c4.
  __oxkn_submul_1(vh, w2, m, 65);
  __oxkn_sub(w2, w2, m, w6, inf_len);
  __oxkn_sub(w2, w2, m, rp, 2 * n);
  __oxkn_addmul_1(vh, w2, m, 45);
  __oxkn_rshift(vh, vh, m, 1);

  // v2 = c4, w2 = c2.
  __oxkn_sub_n(v2, v2, w2, m);
  divexact_by3(v2, m);
  __oxkn_sub_n(w2, w2, v2, m);

  // vm2 = 15c1 - 15c5; vh = c1 + c5; vm1 = c3.
  __oxkn_sub_n(vm2, vh, vm2, m);
  __oxkn_lshift(tp, vm1, m, 3);
  __oxkn_sub_n(vh, vh, tp, m);
  divexact(vh, m, 9);
  __oxkn_sub_n(vm1, vm1, vh, m);

  // vm2 = ((c1 - c5) + (c1 + c5)) / 2 = c1; vh = c5.
  divexact_by15(vm2, m);
  __oxkn_add_n(vm2, vm2, vh, m);
  __oxkn_rshift(vm2, vm2, m, 1);
  __oxkn_sub_n(vh, vh, vm2, m);

  // Recomposition: c1 at X over c2 in place, then c3, c4, c5 one piece at a
  // time, each carrying its overlap into the next coefficient's high part.
  incr_u(rp + 3 * n + 1, __oxkn_add_n(rp + n, rp + n, vm2, m));
  incr_u(vm1 + n, __oxkn_add_n(rp + 3 * n, rp + 3 * n, vm1, n) + rp[4 * n]);
  incr_u(v2 + n, __oxkn_add_n(rp + 4 * n, vm1 + n, v2, n) + vm1[2 * n]);
  incr_u(vh + n, __oxkn_add_n(rp + 5 * n, v2 + n, vh, n) + v2[2 * n]);
  if (inf_len > n + 1)
    __oxkn_add(w6, w6, inf_len, vh + n, n + 1);
  else
    __oxkn_add_n(w6, w6, vh + n, inf_len);
}
