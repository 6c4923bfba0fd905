// Toom interpolation from the 16 points 0, inf, +-1, +-2, +-4, +-8, +-1/2,
// +-1/4, +-1/8 (degree 15 with a top coefficient, 14 without; the Toom-8
// products), working on pair values: solves for c1 .. c14 in place and adds
// them into the product. Linear in n, no allocation.
//
// With N = 3n + 1, X = B^n and Cj = c(2j+1) + c(2j+2)X (j = 0 .. 6), the
// pair values, once c0 and the top coefficient c15 are removed, are
//   PAIR1 = sum Cj, pair2 = sum 4^j Cj, PAIR4 = sum 16^j Cj, pair8 = sum 64^j Cj,
//   PAIRH = sum 4^(6-j) Cj, pairq = sum 16^(6-j) Cj, paire = sum 64^(6-j) Cj.
// The differences of mirrored pairs are antisymmetric in j and solve for
// C0 - C6 (T3), C4 - C2 (S) and C1 - C5 (PAIRH); the sums are symmetric and,
// with PAIR1, solve for C0 + C6, C1 + C5, C2 + C4 and C3; halving recovers
// each Cj. Values that may be negative are held modulo B^N. Two of the
// antisymmetric quotients come from even divisors, 181440 = 64 * 2835 and
// 1020 = 4 * 255, which clear their top bits; these are set again when the
// quotient is negative.
//
// pair8 and paire have 3n + 2 limbs: their top limbs absorb the removal of
// c15 and c0, after which everything is modulo B^N. paire's top limb belongs
// to the caller and is left as found.
#include "kernel/toom_interpolate.hpp"

using namespace oxk::toom;
using oxk::decr_u;

extern "C" void __oxkn_toom_interpolate_16pts(xk_limb_t *rp, xk_limb_t *pair8, xk_limb_t *pair2, xk_limb_t *pairq,
                                              xk_limb_t *paire, xk_size_t n, xk_size_t top_len, int has_top,
                                              xk_limb_t *tp) {
  const xk_size_t N = 3 * n + 1;
  xk_limb_t *const pairh = rp + 3 * n;
  xk_limb_t *const pair1 = rp + 7 * n;
  xk_limb_t *const pair4 = rp + 11 * n;

  if (has_top) {
    // Remove c15 from every odd half: c15 * w for the direct points, and
    // floor(c15 / w) for the reciprocal ones (c15's low limb >> k plus its
    // upper limbs << (32 - k)). At 8 the weight is 2^42 = B * 2^10.
    const xk_limb_t *const top = rp + 15 * n;
    decr_u(pair1 + top_len, __oxkn_sub_n(pair1, pair1, top, top_len));
    decr_u(pair2 + top_len, sublsh_n(pair2, top, top_len, 14, tp));
    decr_u(pairh, top[0] >> 2);
    decr_u(pairh + top_len - 1, sublsh_n(pairh, top + 1, top_len - 1, 30, tp));
    decr_u(pair4 + top_len, sublsh_n(pair4, top, top_len, 28, tp));
    decr_u(pairq, top[0] >> 4);
    decr_u(pairq + top_len - 1, sublsh_n(pairq, top + 1, top_len - 1, 28, tp));
    decr_u(pair8 + top_len + 1, sublsh_n(pair8 + 1, top, top_len, 10, tp));
    // paire's top limb may hold anything: a stand-in stops the borrow there.
    const xk_limb_t saved = paire[3 * n + 1];
    paire[3 * n + 1] = 128;
    decr_u(paire, top[0] >> 6);
    decr_u(paire + top_len - 1, sublsh_n(paire, top + 1, top_len - 1, 26, tp));
    paire[3 * n + 1] = saved;
  }

  // Remove c0 from the even halves of pairq and PAIR4, then pair them.
  pairq[3 * n] -= sublsh_n(pairq + n, rp, 2 * n, 28, tp);
  decr_u(rp + 12 * n, rp[0] >> 4);
  decr_u(rp + 14 * n - 1, sublsh_n(rp + 12 * n, rp + 1, 2 * n - 1, 28, tp));
  xk_limb_t *const s = tp;
  xk_limb_t *const t5 = pairq;
  __oxkn_sub_n(s, pairq, pair4, N);
  __oxkn_add_n(pair4, pair4, pairq, N);

  // The same for PAIRH and pair2.
  rp[6 * n] -= sublsh_n(pairh + n, rp, 2 * n, 14, t5);
  decr_u(pair2 + n, rp[0] >> 2);
  decr_u(pair2 + 3 * n - 1, sublsh_n(pair2 + n, rp + 1, 2 * n - 1, 30, t5));
  __oxkn_add_n(t5, pair2, pairh, N);
  __oxkn_sub_n(pairh, pairh, pair2, N);
  xk_limb_t *const t3 = pair2;

  // The same for paire and pair8; c0 * 2^42 would land on paire's top limb
  // alone, which no longer counts.
  sublsh_n(paire + n + 1, rp, 2 * n, 10, t3);
  decr_u(pair8 + n, rp[0] >> 6);
  __oxkn_sub_1(pair8 + 3 * n - 1, pair8 + 3 * n - 1, 2, sublsh_n(pair8 + n, rp + 1, 2 * n - 1, 26, t3));
  __oxkn_sub_n(t3, paire, pair8, N);
  __oxkn_add_n(pair8, pair8, paire, N);

  // And c0 out of PAIR1.
  rp[10 * n] -= __oxkn_sub_n(rp + 8 * n, rp + 8 * n, rp, 2 * n);

  // The antisymmetric side: T3 = C0 - C6, S = C4 - C2, PAIRH = C1 - C5.
  __oxkn_submul_1(s, pairh, N, 1028);
  __oxkn_submul_1(t3, s, N, 1300);
  __oxkn_submul_1(t3, pairh, N, 1052688);
  divexact(t3, N, 188513325);
  divexact_by255(t3, N);
  __oxkn_submul_1(s, t3, N, 12567555);
  divexact(s, N, 181440);
  restore_sign_bits(s[3 * n], 0xFE000000u, 0xFC000000u);
  __oxkn_submul_1(pairh, t3, N, 4095);
  __oxkn_addmul_1(pairh, s, N, 240);
  divexact(pairh, N, 1020);
  restore_sign_bits(rp[6 * n], 0xE0000000u, 0xC0000000u);

  // The symmetric side (paire is the buffer): pair8 = C0 + C6,
  // PAIR4 = C1 + C5, T5 = C2 + C4, PAIR1 = C3.
  sublsh_n(t5, pair1, N, 7, paire);
  sublsh_n(pair4, pair1, N, 13, paire);
  __oxkn_submul_1(pair4, t5, N, 400);
  sublsh_n(pair8, pair1, N, 19, paire);
  __oxkn_submul_1(pair8, pair4, N, 1428);
  __oxkn_submul_1(pair8, t5, N, 112896);
  divexact(pair8, N, 182712915);
  divexact_by255(pair8, N);
  __oxkn_submul_1(pair4, pair8, N, 15181425);
  divexact(pair4, N, 680400);
  __oxkn_submul_1(t5, pair8, N, 3969);
  __oxkn_submul_1(t5, pair4, N, 900);
  divexact(t5, N, 144);
  __oxkn_sub_n(pair1, pair1, pair8, N);
  __oxkn_sub_n(pair1, pair1, t5, N);
  __oxkn_sub_n(pair1, pair1, pair4, N);

  // PAIRH = C1, PAIR4 = C5, S = C2, T5 = C4, T3 = C0, pair8 = C6.
  __oxkn_add_n(pairh, pair4, pairh, N);
  __oxkn_rshift(pairh, pairh, N, 1);
  __oxkn_sub_n(pair4, pair4, pairh, N);
  __oxkn_sub_n(s, t5, s, N);
  __oxkn_rshift(s, s, N, 1);
  __oxkn_sub_n(t5, t5, s, N);
  __oxkn_add_n(t3, pair8, t3, N);
  __oxkn_rshift(t3, t3, N, 1);
  __oxkn_sub_n(pair8, pair8, t3, N);

  // C1, C3 and C5 lie in place at X^3, X^7 and X^11; the others go between.
  add_pair(rp + n, t3, n, false);
  add_pair(rp + 5 * n, s, n, true);
  add_pair(rp + 9 * n, t5, n, true);
  add_last_pair(rp + 13 * n, pair8, n, top_len, has_top);
}
