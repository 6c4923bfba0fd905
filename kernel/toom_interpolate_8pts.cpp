// Toom interpolation from the 8 points 0, inf, +-1, +-2, +-4 (degree 7, the
// 6x3 product), working on pair values: solves for c1 .. c6 in place and adds
// them into the product. Linear in n, no allocation.
//
// With N = 3n + 1 and X = B^n, each pair value holds an odd and an even
// coefficient sum at once. Once c0 and c7 are removed, with Cj = c(2j+1) +
// c(2j+2)X,
//   pair1 = C0 + C1 + C2,   PAIR2 = C0 + 4C1 + 16C2,   pair4 = C0 + 16C1 + 256C2,
// so that (pair4 - PAIR2)/4 - (PAIR2 - pair1) = 45 C2 and (PAIR2 - pair1)/3 =
// C1 + 5C2. The product is then c0 + (pair1 - Q)X + Q X^3 - C2 X^3 + C2 X^5 +
// c7 X^7 with Q = C1 + C2, which lies in place at limb 3n.
#include "kernel/toom_interpolate.hpp"

using namespace oxk::toom;
using oxk::decr_u;
using oxk::incr_u;

extern "C" void __oxkn_toom_interpolate_8pts(xk_limb_t *rp, xk_size_t n, xk_limb_t *pair4, xk_limb_t *pair1,
                                             xk_size_t top_len, xk_limb_t *tp) {
  const xk_size_t N = 3 * n + 1;
  xk_limb_t *const pair2 = rp + 3 * n;
  const xk_limb_t *const c7 = rp + 7 * n;

  // Remove floor(c0 / 16) from pair4's even half and c7 * 2^12 from its odd
  // half: floor(c0 / 2^k) is c0's low limb >> k plus c0's upper limbs << (32 - k).
  decr_u(pair4 + n, rp[0] >> 4);
  decr_u(pair4 + 3 * n - 1, sublsh_n(pair4 + n, rp + 1, 2 * n - 1, 28, tp));
  decr_u(pair4 + top_len, sublsh_n(pair4, c7, top_len, 12, tp));

  // The same for PAIR2: floor(c0 / 4) and c7 * 2^6.
  decr_u(pair2 + n, rp[0] >> 2);
  decr_u(pair2 + 3 * n - 1, sublsh_n(pair2 + n, rp + 1, 2 * n - 1, 30, tp));
  decr_u(pair2 + top_len, sublsh_n(pair2, c7, top_len, 6, tp));

  // And for pair1: c0 and c7 themselves.
  pair1[3 * n] -= __oxkn_sub_n(pair1 + n, pair1 + n, rp, 2 * n);
  decr_u(pair1 + top_len, __oxkn_sub_n(pair1, pair1, c7, top_len));

  // pair4 = C2, PAIR2 = C1 + C2.
  __oxkn_sub_n(pair4, pair4, pair2, N);
  __oxkn_rshift(pair4, pair4, N, 2);
  __oxkn_sub_n(pair2, pair2, pair1, N);
  __oxkn_sub_n(pair4, pair4, pair2, N);
  divexact(pair4, N, 45);
  divexact_by3(pair2, N);
  sublsh_n(pair2, pair4, N, 2, tp);

  // (pair1 - PAIR2) = C0 at X: its low 2n limbs go in directly, its high part
  // is left in pair1 + 2n without PAIR2's high part, which is subtracted at
  // X^3 below.
  {
    xk_limb_t c = __oxkn_add_n(rp + n, rp + n, pair1, n);
    xk_limb_t b = __oxkn_sub_n(rp + n, rp + n, pair2, n);
    if (c < b)
      decr_u(pair1 + n, 1);
    else
      incr_u(pair1 + n, c - b);
  }
  decr_u(pair1 + 2 * n, __oxkn_sub_n(rp + 2 * n, pair1 + n, pair2 + n, n));

  // At X^3: add pair1's high part, and subtract Q's high part together with
  // C2's low part, after adding the latter to the former in place at X^5,
  // where C2's low part belongs. Carry and borrow settle at limb 4n + 1.
  {
    xk_limb_t c = __oxkn_add_n(pair2, pair2, pair1 + 2 * n, n + 1);
    pair2[3 * n] += __oxkn_add_n(pair2 + 2 * n, pair2 + 2 * n, pair4, n);
    xk_limb_t b = __oxkn_sub_n(pair2, pair2, pair2 + 2 * n, n + 1);
    if (c < b)
      decr_u(pair2 + n + 1, 1);
    else
      incr_u(pair2 + n + 1, c - b);
  }

  // The rest of -C2 X^3 + C2 X^5: C2's high part off at X^4 and on at X^6,
  // where it joins c7.
  __oxkn_sub_n(rp + 4 * n, rp + 4 * n, pair4 + n, 2 * n + 1);
  incr_u(pair4 + 2 * n, __oxkn_add_1(rp + 6 * n, pair4 + n, n, rp[6 * n]));
  incr_u(rp + 8 * n, __oxkn_add_n(rp + 7 * n, rp + 7 * n, pair4 + 2 * n, n) + pair4[3 * n]);
}
