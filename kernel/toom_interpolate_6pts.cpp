// Toom interpolation from the 6 points 0, 1, -1, 2, -2, inf (degree 5, the
// 4x3 and 5x2 products): solves for c1 .. c4 in place and adds them into the
// product. Linear in n, no allocation.
//
// With m = 2n + 1 and X = B^n, the product area holds c0 at limb 0, r(1) at
// 2n (top limb at 4n) and c5 at 5n. The values give
//   (r(2) - r(-2)) / 4 = c1 + 4c3 + 16c5,   (r(1) - r(-1)) / 2 = c1 + c3 + c5,
// hence c3 + 5c5 and, with c5 known, V = c3 + c5; the even side gives c2 + c4
// and c4. The recomposition adds c1 + c3 + c5 at X, moves V's low part from X
// to X^3 and its high part to X^4, builds E = c4 + V_high + c5*X in the top
// region and subtracts E from the coefficient-2 position, which cancels the
// c5 that V brought to X^3. The carries k4 and k6 of the top region are
// applied last, under a sentinel top limb that stops every propagation.
#include <algorithm>

#include "kernel/toom_interpolate.hpp"

using namespace oxk::toom;
using oxk::decr_u;
using oxk::incr_u;

namespace {

// {p, len} -= {p + gap, len}, limb 0 upward, as a chain of subtractions of at
// most gap limbs so that no single subtraction has overlapping operands: each
// chunk reads its second operand before a later chunk overwrites it.
xk_limb_t sub_from_above(xk_limb_t *p, xk_size_t gap, xk_size_t len) {
  xk_limb_t b = 0;
  for (xk_size_t i = 0; i < len; i += gap) b = __oxkn_sub_nc(p + i, p + i, p + i + gap, std::min(gap, len - i), b);
  return b;
}

}  // namespace

extern "C" void __oxkn_toom_interpolate_6pts(xk_limb_t *rp, xk_size_t n, int signs, xk_limb_t *vm1, xk_limb_t *vm2,
                                             xk_limb_t *v2, xk_size_t inf_len) {
  const xk_size_t m = 2 * n + 1;
  xk_limb_t *const w3 = rp + 2 * n;
  xk_limb_t *const w5 = rp + 5 * n;

  // vm2 = (r(2) - r(-2)) / 4 = c1 + 4c3 + 16c5.
  if (signs & 2)
    __oxkn_add_n(vm2, v2, vm2, m);
  else
    __oxkn_sub_n(vm2, v2, vm2, m);
  __oxkn_rshift(vm2, vm2, m, 2);

  // v2 = ((r(2) - c0) / 2 - vm2) / 2 = c2 + 4c4.
  v2[2 * n] -= __oxkn_sub_n(v2, v2, rp, 2 * n);
  __oxkn_rshift(v2, v2, m, 1);
  __oxkn_sub_n(v2, v2, vm2, m);
  __oxkn_rshift(v2, v2, m, 1);

  // vm1 = (r(1) - r(-1)) / 2 = c1 + c3 + c5.
  if (signs & 1)
    __oxkn_add_n(vm1, w3, vm1, m);
  else
    __oxkn_sub_n(vm1, w3, vm1, m);
  __oxkn_rshift(vm1, vm1, m, 1);

  // vm2 = c3 + 5c5.
  __oxkn_sub_n(vm2, vm2, vm1, m);
  divexact_by3(vm2, m);

  // w3 = r(1) - vm1 - c0 = c2 + c4.
  __oxkn_sub_n(w3, w3, vm1, m);
  w3[2 * n] -= __oxkn_sub_n(w3, w3, rp, 2 * n);

  // v2 = c4.
  __oxkn_sub_n(v2, v2, w3, m);
  divexact_by3(v2, m);

  // c1 + c3 + c5 at X.
  incr_u(rp + 3 * n + 1, __oxkn_add_n(rp + n, rp + n, vm1, m));

  // vm2 = V = c3 + c5.
  {
    xk_limb_t h = __oxkn_lshift(vm1, w5, inf_len, 2);
    xk_limb_t b = __oxkn_sub_n(vm2, vm2, vm1, inf_len);
    decr_u(vm2 + inf_len, h + b);
  }

  // V's low part moves from X to X^3; k4 collects what lands above 4n.
  decr_u(w3, __oxkn_sub_n(rp + n, rp + n, vm2, n));
  const xk_limb_t k4 = __oxkn_add_n(rp + 3 * n, rp + 3 * n, vm2, n) + rp[4 * n];

  // The top region becomes E = (c4 + V_high) + c5*X; k6 is its carry, owed at
  // 6n (or at 5n + inf_len for a short c5).
  incr_u(v2 + n, __oxkn_add_n(rp + 4 * n, v2, vm2 + n, n) + vm2[2 * n]);
  xk_limb_t k6;
  if (inf_len > n)
    k6 = __oxkn_add_n(w5, w5, v2 + n, n) + v2[2 * n];
  else
    k6 = __oxkn_add_n(w5, w5, v2 + n, inf_len);

  // Coefficient-2 position minus E (whose carry k6 is settled below).
  const xk_limb_t b3 = sub_from_above(rp + 2 * n, 2 * n, n + inf_len);

  const xk_size_t top = 5 * n + inf_len - 1;
  const xk_limb_t t = rp[top];
  rp[top] = 1;
  if (inf_len > n) {
    if (k4 > k6)
      incr_u(rp + 4 * n, k4 - k6);
    else
      decr_u(rp + 4 * n, k6 - k4);
    decr_u(rp + 3 * n + inf_len, b3);
    incr_u(rp + 6 * n, k6);
  } else {
    incr_u(rp + 4 * n, k4);
    decr_u(rp + 3 * n + inf_len, b3 + k6);
  }
  rp[top] += t - 1;
}
