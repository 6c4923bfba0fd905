// Toom interpolation from the 12 points 0, inf, +-1, +-2, +-4, +-1/2, +-1/4
// (degree 11 with a top coefficient, 10 without; the Toom-6 products),
// working on pair values: solves for c1 .. c10 in place and adds them into
// the product. Linear in n, no allocation.
//
// With N = 3n + 1, X = B^n and Cj = c(2j+1) + c(2j+2)X (j = 0 .. 4), the
// pair values, once c0 and the top coefficient c11 are removed, are
//   pair1 = sum Cj,  PAIR2 = sum 4^j Cj,  pair4 = sum 16^j Cj,
//   pairh = sum 4^(4-j) Cj,  PAIRQ = sum 16^(4-j) Cj.
// Sums and differences of the mirrored pairs separate the symmetric and the
// antisymmetric combinations: PAIRQ - pair4 and pairh - PAIR2 give C3 - C1
// (divided by 11340) and C0 - C4 (by 255); the mirrored sums, with pair1,
// give C0 + C4 (by 42525) and C1 + C3 (by 36); halving recovers each Cj. Values that may
// be negative are held modulo B^N. C3 - C1 is divided by 11340 = 4 * 2835,
// which clears its two top bits; they are set again when the quotient is
// negative.
#include "kernel/toom_interpolate.hpp"

using namespace oxk::toom;
using oxk::decr_u;

extern "C" void __oxkn_toom_interpolate_12pts(xk_limb_t *rp, xk_limb_t *pair4, xk_limb_t *pair1, xk_limb_t *pairh,
                                              xk_size_t n, xk_size_t top_len, int has_top, xk_limb_t *tp) {
  const xk_size_t N = 3 * n + 1;
  xk_limb_t *const pairq = rp + 3 * n;
  xk_limb_t *const pair2 = rp + 7 * n;

  if (has_top) {
    // Remove c11 from every odd half: c11 * w for the direct points, and
    // floor(c11 / w) for the reciprocal ones (c11's low limb >> k plus its
    // upper limbs << (32 - k)).
    const xk_limb_t *const top = rp + 11 * n;
    decr_u(pair1 + top_len, __oxkn_sub_n(pair1, pair1, top, top_len));
    decr_u(pair2 + top_len, sublsh_n(pair2, top, top_len, 10, tp));
    decr_u(pairh, top[0] >> 2);
    decr_u(pairh + top_len - 1, sublsh_n(pairh, top + 1, top_len - 1, 30, tp));
    decr_u(pair4 + top_len, sublsh_n(pair4, top, top_len, 20, tp));
    decr_u(pairq, top[0] >> 4);
    decr_u(pairq + top_len - 1, sublsh_n(pairq, top + 1, top_len - 1, 28, tp));
  }

  // Remove c0 from the even halves of PAIRQ and pair4, then pair them.
  rp[6 * n] -= sublsh_n(pairq + n, rp, 2 * n, 20, tp);
  decr_u(pair4 + n, rp[0] >> 4);
  decr_u(pair4 + 3 * n - 1, sublsh_n(pair4 + n, rp + 1, 2 * n - 1, 28, tp));

  xk_limb_t *const s = tp;
  xk_limb_t *const t = pair4;
  __oxkn_add_n(s, pair4, pairq, N);
  __oxkn_sub_n(pairq, pairq, pair4, N);

  // The same for pairh and PAIR2, and c0 out of pair1.
  pairh[3 * n] -= sublsh_n(pairh + n, rp, 2 * n, 10, t);
  decr_u(rp + 8 * n, rp[0] >> 2);
  decr_u(rp + 10 * n - 1, sublsh_n(rp + 8 * n, rp + 1, 2 * n - 1, 30, t));
  __oxkn_sub_n(t, pairh, pair2, N);
  __oxkn_add_n(pair2, pair2, pairh, N);
  pair1[3 * n] -= __oxkn_sub_n(pair1 + n, pair1 + n, rp, 2 * n);

  // PAIRQ = C3 - C1; t = C0 - C4.
  __oxkn_submul_1(pairq, t, N, 257);
  divexact(pairq, N, 11340);
  restore_sign_bits(rp[6 * n], 0xE0000000u, 0xC0000000u);
  __oxkn_addmul_1(t, pairq, N, 60);
  divexact_by255(t, N);

  // s = C0 + C4; PAIR2 = C1 + C3; pair1 = C0 + C2 + C4 (pairh is the buffer).
  sublsh_n(pair2, pair1, N, 5, pairh);
  __oxkn_submul_1(s, pair2, N, 100);
  sublsh_n(s, pair1, N, 9, pairh);
  divexact(s, N, 42525);
  __oxkn_submul_1(pair2, s, N, 225);
  divexact(pair2, N, 36);
  __oxkn_sub_n(pair1, pair1, pair2, N);

  // PAIRQ = C1, PAIR2 = C3, t = C0, pair1 = C2, s = C4.
  __oxkn_sub_n(pairq, pair2, pairq, N);
  __oxkn_rshift(pairq, pairq, N, 1);
  __oxkn_sub_n(pair2, pair2, pairq, N);
  __oxkn_add_n(t, t, s, N);
  __oxkn_rshift(t, t, N, 1);
  __oxkn_sub_n(pair1, pair1, s, N);
  __oxkn_sub_n(s, s, t, N);

  // C1 and C3 lie in place at X^3 and X^7; C0, C2 and C4 go in between.
  add_pair(rp + n, t, n, false);
  add_pair(rp + 5 * n, pair1, n, true);
  add_last_pair(rp + 9 * n, s, n, top_len, has_top);
}
