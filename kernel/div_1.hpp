// Division by one and two limbs: the inline steps every division builds on
// (hardware 64-by-32 division, the 2/1 step with a reciprocal, the 3/2 step
// with a 3/2 inverse, the binary inverse of an odd limb) and the kernel bodies
// of the one-limb units (see kernel/paths.hpp).
#pragma once

#include <array>
#include <cstdint>

#include "core/limb.hpp"
#include "kernel/paths.hpp"

namespace oxk {

// Seed of the reciprocal: entry i is floor(16761344 / (512 + i)), looked up
// with the 9 bits below the top bit of a normalised limb.
extern const std::array<uint16_t, 512> approx_tab;

// Hardware division of the two-limb n1·B + n0 by d, with n1 < d so that the
// quotient fits a limb. Returns the quotient and sets r to the remainder.
inline xk_limb_t udiv_qrnnd_hw(xk_limb_t &r, xk_limb_t n1, xk_limb_t n0, xk_limb_t d) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // The 64-by-32 instruction itself; a division of 64-bit integers would be a
  // wider (x86-64) or a library (i386) division.
  xk_limb_t q;
  __asm__("divl %4" : "=a"(q), "=d"(r) : "a"(n0), "d"(n1), "rm"(d));
  return q;
#else
  uint64_t n = (static_cast<uint64_t>(n1) << 32) | n0;
  r = static_cast<xk_limb_t>(n % d);
  return static_cast<xk_limb_t>(n / d);
#endif
}

// The 2/1 step: divides u1·B + u0 by the normalised d with reciprocal v,
// u1 < d. Returns the quotient limb and sets r to the remainder.
//
// The high limb q1 of the two-limb (q1, q0) = (B + v)·u1 + u0 approximates
// the quotient from below, and q1 + 1 is the candidate. Its remainder u1·B + u0 - (q1 + 1)·d is known modulo B
// only, but it lies in [m - B, m) for m = max(B - d, q0): when it is
// negative, read as a limb it exceeds q0 and the candidate is one too large.
// The limb can also exceed q0 for a remainder in [q0, B - d); the remainder
// so corrected is then at least d, and the second, rare, correction restores
// the candidate.
inline xk_limb_t udiv_qrnnd_preinv(xk_limb_t &r, xk_limb_t u1, xk_limb_t u0, xk_limb_t d, xk_limb_t v) {
  uint64_t p = static_cast<uint64_t>(v) * u1 + ((static_cast<uint64_t>(u1) << 32) | u0);
  xk_limb_t q1 = static_cast<xk_limb_t>(p >> 32) + 1;
  xk_limb_t q0 = static_cast<xk_limb_t>(p);
  xk_limb_t rem = u0 - q1 * d;
  xk_limb_t mask = -static_cast<xk_limb_t>(rem > q0);
  q1 += mask;
  rem += mask & d;
  if (rem >= d) [[unlikely]] {
    ++q1;
    rem -= d;
  }
  r = rem;
  return q1;
}

// The 3/2 step: divides u2·B² + u1·B + u0 by the normalised two-limb
// (d1, d0) with 3/2 inverse v, where (u2, u1) < (d1, d0). Returns the
// quotient limb and sets (r1, r0) to the remainder. The estimate from the
// top two limbs is corrected once by the sign of the partial remainder
// (compared with the low product limb q0) and, rarely, once more upward.
inline xk_limb_t udiv_qr_3by2(xk_limb_t &r1, xk_limb_t &r0, xk_limb_t u2, xk_limb_t u1, xk_limb_t u0,
                              xk_limb_t d1, xk_limb_t d0, xk_limb_t v) {
  uint64_t p = static_cast<uint64_t>(v) * u2 + ((static_cast<uint64_t>(u2) << 32) | u1);
  xk_limb_t q1 = static_cast<xk_limb_t>(p >> 32);
  xk_limb_t q0 = static_cast<xk_limb_t>(p);
  uint64_t dd = (static_cast<uint64_t>(d1) << 32) | d0;
  xk_limb_t t1 = u1 - q1 * d1;
  uint64_t r = ((static_cast<uint64_t>(t1) << 32) | u0) - dd - static_cast<uint64_t>(d0) * q1;
  ++q1;
  xk_limb_t mask = -static_cast<xk_limb_t>(static_cast<xk_limb_t>(r >> 32) >= q0);
  q1 += mask;
  r += dd & -static_cast<uint64_t>(mask & 1);
  if (r >= dd) [[unlikely]] {
    ++q1;
    r -= dd;
  }
  r1 = static_cast<xk_limb_t>(r >> 32);
  r0 = static_cast<xk_limb_t>(r);
  return q1;
}

// Binary inverse of an odd limb: inv·d ≡ 1 (mod B). Eight bits from the
// table, then two Newton steps inv = 2·inv - inv²·d, each doubling the
// correct low bits.
inline xk_limb_t binvert_limb(xk_limb_t d) {
  xk_limb_t inv = __oxk_binvert_limb_table[(d >> 1) & 127];
  inv = 2 * inv - inv * inv * d;
  inv = 2 * inv - inv * inv * d;
  return inv;
}

// 3/2 inverse of the normalised two-limb (d1, d0): floor((B³ - 1)/(d1·B + d0)) - B,
// from the reciprocal of d1 corrected for d0 (at most two steps down for each
// of the two corrections).
inline xk_limb_t invert_pi1(xk_limb_t d1, xk_limb_t d0) {
  xk_limb_t v = __oxkn_invert_limb(d1);
  xk_limb_t p = d1 * v + d0;
  if (p < d0) {  // the addition of d0 carried
    --v;
    if (p >= d1) {
      --v;
      p -= d1;
    }
    p -= d1;
  }
  xk_limb_t t0;
  xk_limb_t t1 = umul_ppmm(t0, d0, v);
  p += t1;
  if (p < t1) {  // carried
    --v;
    if (p > d1 || (p == d1 && t0 >= d0)) --v;
  }
  return v;
}

// The same 3/2 inverse from the reciprocal of d1 found by one hardware
// division. (B + v)·(d1·B + d0) is tracked as B³ + t·B + x0 with t signed; v
// is too large while that product reaches B³, that is while t >= 0, and each
// decrement takes d1·B + d0 off it (a few times at most, as v exceeds the
// 3/2 inverse by about B·d0/d1² <= 4).
inline xk_limb_t invert_pi1_by_division(xk_limb_t d1, xk_limb_t d0) {
  xk_limb_t rem;
  xk_limb_t v = udiv_qrnnd_hw(rem, ~d1, LIMB_MAX, d1);
  xk_limb_t x0;
  xk_limb_t h = umul_ppmm(x0, v, d0);
  int64_t t = static_cast<int64_t>(v * d1) + d0 + h - (int64_t{1} << 32);
  while (t >= 0) {
    --v;
    t -= static_cast<int64_t>(d1) + (x0 < d0);
    x0 -= d0;
  }
  return v;
}

// Constants arrays of the reduction family. With dn = d·2^s normalised and v
// its reciprocal, the powers P_k ≡ 2^s·B^k (mod dn) are multiples of 2^s, and
// P_k >> s is the residue of B^k modulo d. The first (s >= 1) is
// 2^s·(B - q·d) modulo B for the estimate q = floor((B + v)/2^(32-s)) of
// floor(B/d), which is never too large: so P_1 <= dn, with equality only for
// a power of two. Each next one is a 2/1 step of P·B by dn, remainder only.
inline xk_limb_t mod_1_first_power(xk_limb_t dn, xk_limb_t v, int s) {
  return -dn * ((v >> (32 - s)) | (xk_limb_t{1} << s));
}
inline xk_limb_t mod_1_next_power(xk_limb_t p, xk_limb_t dn, xk_limb_t v) {
  xk_limb_t q0;
  xk_limb_t q1 = umul_ppmm(q0, p, v);
  xk_limb_t r = -(q1 + p + 1) * dn;
  if (r > q0) r += dn;
  if (r >= dn) r -= dn;  // keeps the residue reduced should the estimate fall short
  return r;
}

}  // namespace oxk

// clang-format off
OXK_DECLARE_KERNELS(
  // The quotient loop of divrem_1 with a given reciprocal: divides r·B^un + {up,un}
  // (r < d) by d = dn >> shift, writing un integer and then qxn fraction limbs to
  // qp from the top down; dn is normalised with reciprocal dinv. Returns the
  // remainder. qp may equal up when qxn is 0.
  xk_limb_t divrem_1_preinv(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t dn,
                            xk_limb_t dinv, int shift, xk_limb_t r);
  // The bodies of the exported units of the same names.
  xk_limb_t mod_1_1p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t *cps);
  xk_limb_t mod_1s_2p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t *cps);
  xk_limb_t modexact_1c_odd(const xk_limb_t *up, xk_size_t un, xk_limb_t d, xk_limb_t c);
  void divexact_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t d);
)
// clang-format on

#if OXK_WIDE
namespace oxk::wide {
// (r·B^un + {up,un}) mod d for any non-zero d and r < d, folding eight limbs
// per pass into a 128-bit accumulator; b2 is B² mod d, dn = d << shift is d
// normalised and dinv its reciprocal.
xk_limb_t mod_fold(const xk_limb_t *up, xk_size_t un, xk_limb_t r, xk_limb_t b2, xk_limb_t dn, xk_limb_t dinv,
                   int shift);
}  // namespace oxk::wide
#endif
