// Quotient and remainder by a limb with a given reciprocal: one 2/1 step per
// quotient limb, from the top down, O(n) multiplications and no division.
//
// Portable body: the divisor is normalised to dn = d·2^shift and the dividend
// fed in shifted by the same amount; each step estimates the quotient limb as
// u1 + 1 + hi((u1 + t)·v + u0 + t·dn), t the top bit of u0, which is never too
// small and at most one too large; the sign of the two-limb remainder
// u1·B + u0 - q·dn corrects it.
//
// Wide body: the same division in base 2^64 against D = dn·B, whose 64-bit
// reciprocal follows from v by one more 2/1 step, so each step yields two
// quotient limbs. Long dividends run as two interleaved chains: the remainder
// where the lower chain starts comes from a fast fold of the upper half
// (mod_fold), and the two chains then overlap in the pipeline.
#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"

namespace oxk::portable {

namespace {

// Quotient limb of u1·B + u0 by dn (u1 < dn); u1 becomes the remainder.
inline xk_limb_t step_norm(xk_limb_t &u1, xk_limb_t u0, xk_limb_t dn, xk_limb_t v) {
  xk_limb_t t = u0 >> 31;
  xk_limb_t uadj = u0 + (dn & -t);
  uint64_t p = static_cast<uint64_t>(u1 + t) * v + uadj;
  uint64_t q = static_cast<uint64_t>(u1) + 1 + (p >> 32);
  if (q >> 32) [[unlikely]] {
    // The estimate reached B: the quotient is B - 1 (and u1 was dn - 1).
    u1 = u0 + dn;
    return LIMB_MAX;
  }
  xk_limb_t q1 = static_cast<xk_limb_t>(q);
  // u1·B + u0 - q1·dn lies in [-dn, dn): its high limb is 0 or all ones.
  uint64_t x = ((static_cast<uint64_t>(u1) << 32) | u0) - static_cast<uint64_t>(q1) * dn;
  xk_limb_t mask = static_cast<xk_limb_t>(x >> 32);
  u1 = static_cast<xk_limb_t>(x) + (mask & dn);
  return q1 + mask;
}

// Quotient limb of u1·B by dn (u1 < dn): a fraction limb.
inline xk_limb_t step_frac(xk_limb_t &u1, xk_limb_t dn, xk_limb_t v) {
  xk_limb_t q1 = u1 + 1 + static_cast<xk_limb_t>((static_cast<uint64_t>(u1) * v) >> 32);
  uint64_t x = (static_cast<uint64_t>(u1) << 32) - static_cast<uint64_t>(q1) * dn;
  xk_limb_t mask = static_cast<xk_limb_t>(x >> 32);
  u1 = static_cast<xk_limb_t>(x) + (mask & dn);
  return q1 + mask;
}

}  // namespace

xk_limb_t divrem_1_preinv(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t dn,
                          xk_limb_t dinv, int shift, xk_limb_t r) {
  r <<= shift;
  xk_limb_t *qi = qp + qxn;
  if (un > 0) {
    if (shift == 0) {
      for (xk_size_t i = un - 1; i >= 0; --i) qi[i] = step_norm(r, up[i], dn, dinv);
    } else {
      // Invariant: r is the remainder of the dividend's bits above limb i + 1,
      // shifted, and n1 the limb whose low bits the next step feeds in.
      xk_limb_t n1 = up[un - 1];
      r |= n1 >> (32 - shift);
      for (xk_size_t i = un - 2; i >= 0; --i) {
        xk_limb_t n0 = up[i];
        qi[i + 1] = step_norm(r, (n1 << shift) | (n0 >> (32 - shift)), dn, dinv);
        n1 = n0;
      }
      qi[0] = step_norm(r, n1 << shift, dn, dinv);
    }
  }
  for (xk_size_t i = qxn - 1; i >= 0; --i) qp[i] = step_frac(r, dn, dinv);
  return r >> shift;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

namespace {

// The 2/1 step in base 2^64: divides R·2^64 + u0 by the normalised D with
// reciprocal V (R < D); R becomes the remainder.
inline uint64_t step64(uint64_t &R, uint64_t u0, uint64_t D, uint64_t V) {
  u128 p = static_cast<u128>(V) * R + ((static_cast<u128>(R) << 64) | u0);
  uint64_t q1 = static_cast<uint64_t>(p >> 64) + 1;
  uint64_t q0 = static_cast<uint64_t>(p);
  uint64_t r = u0 - q1 * D;
  uint64_t mask = -static_cast<uint64_t>(r > q0);
  q1 += mask;
  r += mask & D;
  if (r >= D) [[unlikely]] {
    ++q1;
    r -= D;
  }
  R = r;
  return q1;
}

}  // namespace

xk_limb_t divrem_1_preinv(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t dn,
                          xk_limb_t dinv, int shift, xk_limb_t r) {
  if (un < 4) return portable::divrem_1_preinv(qp, qxn, up, un, dn, dinv, shift, r);
  const int s = shift;
  xk_limb_t *qi = qp + qxn;
  xk_limb_t rs;
  if (un & 1) {
    // One limb step makes the integer length even; the remainder it leaves,
    // shifted back, is exact (the bits fed in from below stay under 2^s).
    xk_limb_t n1 = up[un - 1];
    xk_limb_t u1 = (r << s) | static_cast<xk_limb_t>(static_cast<uint64_t>(n1) >> (32 - s));
    xk_limb_t u0 = (n1 << s) | static_cast<xk_limb_t>(static_cast<uint64_t>(up[un - 2]) >> (32 - s));
    qi[un - 1] = udiv_qrnnd_preinv(rs, u1, u0, dn, dinv);
    r = rs >> s;
    --un;
  }

  // D = dn·B; its reciprocal floor((B⁴ - 1)/D) - B² = v·B + floor((R·B + B - 1)/dn)
  // with R = B² - 1 - (B + v)·dn, the remainder that defines v.
  const uint64_t D = static_cast<uint64_t>(dn) << 32;
  const uint64_t V = (static_cast<uint64_t>(dinv) << 32) | udiv_qrnnd_preinv(rs, ~(dinv * dn), LIMB_MAX, dn, dinv);

  // The dividend, times 2^s·B, in 64-bit words: word j (j >= 1) holds limbs
  // 2j - 1 and 2j shifted by s, with the top bits of limb 2j - 2 below them;
  // word 0 is limb 0 shifted, in the high half. A chain that starts below the
  // limbs from 2j up, whose remainder is rho, starts from the remainder
  // rho·2^(32+s) plus limb 2j - 1 shifted (with the top bits of limb 2j - 2).
  auto word = [up, s](xk_size_t j) {
    return (load_word(up + 2 * j - 1) << s) | (static_cast<uint64_t>(up[2 * j - 2]) >> (32 - s));
  };
  auto start = [up, s](xk_limb_t rho, xk_size_t j) {
    return (static_cast<uint64_t>(rho) << (32 + s)) +
           ((static_cast<uint64_t>(up[2 * j - 1]) << s) | (static_cast<uint64_t>(up[2 * j - 2]) >> (32 - s)));
  };
  const xk_size_t top = un / 2;  // words top - 1 .. 0 remain
  uint64_t R = start(r, top);
  if (un >= DIVREM_1_SPLIT_CUTOFF) {
    // Upper chain: words top - 1 .. m; lower chain: words m - 1 .. 0.
    const xk_size_t m = top / 2;
    xk_limb_t p1 = s == 0 ? -dn : mod_1_first_power(dn, dinv, s);
    xk_limb_t b2 = mod_1_next_power(p1, dn, dinv) >> s;
    xk_limb_t rho = mod_fold(up + 2 * m, un - 2 * m, r, b2, dn, dinv, s);
    uint64_t RB = start(rho, m);
    // The upper chain's last word reads limbs the lower chain overwrites
    // first when the quotient is written over the dividend: load it now.
    const uint64_t last_upper = word(m);
    xk_size_t ja = top - 1, jb = m - 1;
    for (; jb >= 1; --ja, --jb) {
      uint64_t wa = word(ja), wb = word(jb);
      uint64_t qa = step64(R, wa, D, V);
      uint64_t qb = step64(RB, wb, D, V);
      store_word(qi + 2 * ja, qa);
      store_word(qi + 2 * jb, qb);
    }
    for (; ja > m; --ja) store_word(qi + 2 * ja, step64(R, word(ja), D, V));
    store_word(qi + 2 * m, step64(R, last_upper, D, V));
    R = RB;
  } else {
    for (xk_size_t j = top - 1; j >= 1; --j) store_word(qi + 2 * j, step64(R, word(j), D, V));
  }
  store_word(qi, step64(R, static_cast<uint64_t>(up[0] << s) << 32, D, V));
  // The remainder of the shifted dividend by D is (remainder by dn)·B.
  rs = static_cast<xk_limb_t>(R >> 32);
  for (xk_size_t i = qxn - 1; i >= 0; --i) qp[i] = udiv_qrnnd_preinv(rs, rs, 0, dn, dinv);
  return rs >> s;
}

}  // namespace oxk::wide
#endif

extern "C" {

xk_limb_t __oxkn_preinv_divrem_1(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t d,
                                 xk_limb_t dinv, int shift) {
  xk_limb_t r = 0;
  xk_limb_t n1 = up[un - 1];
  if (n1 < d) {
    // The top quotient limb is 0 and the top limb the incoming remainder.
    r = n1;
    qp[qxn + un - 1] = 0;
    --un;
  }
  return oxk::active::divrem_1_preinv(qp, qxn, up, un, d << shift, dinv, shift, r);
}

}  // extern "C"
