// Toom interpolation from the 5 points 0, 1, -1, 2, inf (degree 4, the Toom-3
// family): solves for c1, c2, c3 in place and adds them into the product.
// Linear in n, no allocation.
//
// With m = 2n + 1 and X = B^n, the product area holds c0 at limb 0, r(1) at
// 2n (its top limb at 4n) and c4 from 4n up, whose lowest limb arrives
// separately as inf_low because r(1)'s top limb sits there. The elimination
//   (r(2) - r(-1)) / 3 = c1 + c2 + 3c3 + 5c4,   (r(1) - r(-1)) / 2 = c1 + c3,
//   r(1) - c0 = c1 + c2 + c3 + c4
// gives c3 + 2c4, then c2 + c4, then c3. c1 + c3 is added at X, c4 and the
// high part of c3 are added in the top region, and one subtraction then
// removes c4 and c3's high part from the coefficient-2 position while the low
// part of c3 is moved from X to X^3.
#include "kernel/fused_linear.hpp"
#include "kernel/toom_interpolate.hpp"

using namespace oxk::toom;
using oxk::decr_u;
using oxk::incr_u;
namespace act = oxk::active;

extern "C" void __oxkn_toom_interpolate_5pts(xk_limb_t *rp, xk_limb_t *v2, xk_limb_t *vm1, xk_size_t n,
                                             xk_size_t inf_len, int m1_neg, xk_limb_t inf_low) {
  const xk_size_t m = 2 * n + 1;
  xk_limb_t *const c1 = rp + n;
  xk_limb_t *const v1 = rp + 2 * n;
  xk_limb_t *const c3 = rp + 3 * n;
  xk_limb_t *const vinf = rp + 4 * n;

  // v2 = (r(2) - r(-1)) / 3 = c1 + c2 + 3c3 + 5c4.
  if (m1_neg)
    __oxkn_add_n(v2, v2, vm1, m);
  else
    __oxkn_sub_n(v2, v2, vm1, m);
  divexact_by3(v2, m);

  // vm1 = (r(1) - r(-1)) / 2 = c1 + c3.
  if (m1_neg)
    act::rsh1add_n(vm1, v1, vm1, m);
  else
    act::rsh1sub_n(vm1, v1, vm1, m);

  // v1 = r(1) - c0 = c1 + c2 + c3 + c4; the borrow stops in the top limb.
  v1[2 * n] -= __oxkn_sub_n(v1, v1, rp, 2 * n);

  // v2 = c3 + 2c4.
  act::rsh1sub_n(v2, v2, v1, m);

  // v1 = c2 + c4.
  __oxkn_sub_n(v1, v1, vm1, m);

  // c1 + c3 at X: the product area now reads c0 + (c1 + c3)X + (c2 + c4)X^2.
  incr_u(rp + 3 * n + 1, __oxkn_add_n(c1, c1, vm1, m));

  // The top limb of that sum is set aside so that vinf holds c4 whole.
  const xk_limb_t x = vinf[0];
  vinf[0] = inf_low;

  // v2 = c3 + 2c4 - 2c4 = c3.
  decr_u(v2 + inf_len, act::sublsh1_n(v2, v2, vinf, inf_len));

  // The top region becomes c4 plus the part of c3 above its low n limbs. For a
  // short c4 the sum fits in inf_len limbs and the carry is zero.
  if (inf_len > n + 1)
    incr_u(rp + 5 * n + 1, __oxkn_add_n(vinf, vinf, v2 + n, n + 1));
  else
    __oxkn_add_n(vinf, vinf, v2 + n, inf_len);

  // Remove that same top region from the coefficient-2 position, with the
  // set-aside limb back in place for the borrow to land in.
  {
    xk_limb_t b = __oxkn_sub_n(v1, v1, vinf, inf_len);
    const xk_limb_t y = vinf[0];
    vinf[0] = x;
    decr_u(v1 + inf_len, b);

    // Move the low part of c3 from X to X^3; the top region's low limb y is
    // added back last, over the limb that holds the rest.
    decr_u(v1, __oxkn_sub_n(c1, c1, v2, n));
    vinf[0] += __oxkn_add_n(c3, c3, v2, n);
    incr_u(vinf, y);
  }
}
