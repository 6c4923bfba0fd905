// Modular powers of integers. powm: any non-zero modulus, m = m_odd 2^k, by
// REDC exponentiation modulo m_odd and a low-half power modulo 2^k, joined
// by the Chinese remainder theorem; a negative exponent raises the inverse.
// powm_sec: the silent kernel for odd moduli. powm_ui: a word exponent by
// plain square-and-multiply, each step reduced by division. Every result is
// in [0, |m|): a negative base and an odd exponent give |m| minus the power
// of |b|. Results are formed in scratch and stored last, so r may be b, e or
// m.
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

using oxk::abs_size;
using oxk::normalised_size;

// r = {xp, xn} (normalised), negated into |m| - x when negate and x != 0.
void store_result(xkz_rec *r, const xk_limb_t *xp, xk_size_t xn, bool negate, const xkz_rec *m,
                  xk_limb_t *tp) {
  xn = normalised_size(xp, xn);
  if (negate && xn != 0) {
    const xk_size_t n = abs_size(m->_xk_size);
    __oxkn_sub(tp, m->_xk_d, n, xp, xn);
    xp = tp;
    xn = normalised_size(tp, n);
  }
  xk_limb_t *rp = oxk::grow(r, xn);
  __oxkn_copyi(rp, xp, xn);
  r->_xk_size = xn;
}

// r = 1 mod |m| (m non-zero): 0 when |m| = 1.
void set_one_mod(xkz_rec *r, const xkz_rec *m) {
  const bool unit = abs_size(m->_xk_size) == 1 && m->_xk_d[0] == 1;
  xk_limb_t *rp = oxk::grow(r, 1);
  rp[0] = 1;
  r->_xk_size = unit ? 0 : 1;
}

// rp = A mod M (an >= mn, M's top limb non-zero), the quotient in scratch
// released at once.
void reduce(xk_limb_t *rp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *mp, xk_size_t mn) {
  oxk::TmpMarker marker;
  __oxkn_tdiv_qr(OXK_TMP_LIMBS(marker, an - mn + 1), rp, 0, ap, an, mp, mn);
}

}  // namespace

extern "C" {

void __oxkz_powm(xkz_rec *r, const xkz_rec *b, const xkz_rec *e, const xkz_rec *m) {
  const xk_size_t n = abs_size(m->_xk_size);
  if (n == 0) __oxk_divide_by_zero();
  xk_size_t es = e->_xk_size;
  if (es == 0) return set_one_mod(r, m);
  oxk::TmpMarker marker;
  xk_size_t bs = b->_xk_size;
  const xk_limb_t *bp = b->_xk_d;
  // A negative exponent raises the inverse of b (in [0, |m|), so b >= 0 on).
  struct Inverse {
    xkz_rec z;
    bool live = false;
    ~Inverse() {
      if (live) __oxkz_clear(&z);
    }
  } inverse;
  if (es < 0) {
    __oxkz_init(&inverse.z);
    inverse.live = true;
    if (__oxkz_invert(&inverse.z, b, m) == 0) __oxk_divide_by_zero();
    bs = inverse.z._xk_size;
    bp = inverse.z._xk_d;
    es = -es;
  }
  const xk_size_t bn = abs_size(bs), en = es;
  const xk_limb_t *ep = e->_xk_d, *mp = m->_xk_d;
  if (bn == 0) {
    r->_xk_size = 0;
    return;
  }
  const bool negate = bs < 0 && (ep[0] & 1) != 0;
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, n), *neg = OXK_TMP_LIMBS(marker, n);
  if (en == 1 && ep[0] == 1) {
    // |b| mod m.
    if (bn >= n) {
      reduce(rp, bp, bn, mp, n);
    } else {
      __oxkn_copyi(rp, bp, bn);
      __oxkn_zero(rp + bn, n - bn);
    }
    return store_result(r, rp, n, negate, m, neg);
  }

  // m = m_odd 2^k: ncnt limbs hold the even part (the last one partly when
  // cnt != 0), the nodd limbs of m_odd the rest.
  xk_size_t ncnt = 0;
  while (mp[ncnt] == 0) ++ncnt;
  const int cnt = oxk::count_trailing_zeros(mp[ncnt]);
  xk_size_t nodd = n - ncnt;
  const xk_limb_t *op = mp + ncnt;
  if (cnt != 0) {
    xk_limb_t *shifted = OXK_TMP_LIMBS(marker, nodd);
    __oxkn_rshift(shifted, op, nodd, static_cast<unsigned>(cnt));
    nodd -= shifted[nodd - 1] == 0;
    op = shifted;
    ++ncnt;
  }
  const xk_limb_t k = 32 * static_cast<xk_limb_t>(ncnt - (cnt != 0)) + static_cast<xk_limb_t>(cnt);

  const xk_size_t big = ncnt > nodd ? ncnt : nodd;
  const xk_size_t itch = __oxkn_binvert_itch(big) > 2 * n ? __oxkn_binvert_itch(big) : 2 * n;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, itch + n);
  __oxkn_zero(rp, n);
  __oxkn_powm(rp, bp, bn, ep, en, op, nodd, tp);

  if (ncnt != 0) {
    // r2 = b^e mod B^ncnt, known to vanish modulo 2^k for an even b whose
    // power has at least k factors 2.
    xk_limb_t *r2 = OXK_TMP_LIMBS(marker, ncnt), *b2 = OXK_TMP_LIMBS(marker, ncnt);
    const xk_size_t bl = bn < ncnt ? bn : ncnt;
    __oxkn_copyi(b2, bp, bl);
    __oxkn_zero(b2 + bl, ncnt - bl);
    bool vanishes = false;
    if ((bp[0] & 1) == 0) {
      const xk_limb_t z = (0x1213u >> (2 * (bp[0] & 7))) & 3;
      vanishes = en > 1 || static_cast<uint64_t>(ep[0]) * z >= k;
    }
    if (vanishes)
      __oxkn_zero(r2, ncnt);
    else
      __oxkn_powlo(r2, b2, ep, en, ncnt, tp);
    // x = (r2 - r1) m_odd^-1 mod 2^k, then r = r1 + m_odd x < m.
    xk_limb_t *oddp = OXK_TMP_LIMBS(marker, ncnt), *jp = OXK_TMP_LIMBS(marker, ncnt);
    const xk_size_t ol = nodd < ncnt ? nodd : ncnt;
    __oxkn_copyi(oddp, op, ol);
    __oxkn_zero(oddp + ol, ncnt - ol);
    __oxkn_binvert(jp, oddp, ncnt, tp);
    __oxkn_sub(r2, r2, ncnt, rp, ol);
    xk_limb_t *xp = b2;
    __oxkn_mullo_n(xp, jp, r2, ncnt);
    if (cnt != 0) xp[ncnt - 1] &= (xk_limb_t{1} << cnt) - 1;
    xk_limb_t *pp = OXK_TMP_LIMBS(marker, nodd + ncnt);
    if (nodd >= ncnt)
      __oxkn_mul(pp, op, nodd, xp, ncnt);
    else
      __oxkn_mul(pp, xp, ncnt, op, nodd);
    __oxkn_add(rp, pp, n, rp, nodd);
  }
  store_result(r, rp, n, negate, m, neg);
}

void __oxkz_powm_sec(xkz_rec *r, const xkz_rec *b, const xkz_rec *e, const xkz_rec *m) {
  const xk_size_t n = abs_size(m->_xk_size);
  if (n == 0 || (m->_xk_d[0] & 1) == 0) __oxk_divide_by_zero();
  const xk_size_t en = e->_xk_size;
  if (en == 0) return set_one_mod(r, m);
  if (en < 0) __oxk_divide_by_zero();
  const xk_size_t bn = abs_size(b->_xk_size);
  oxk::TmpMarker marker;
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, n + __oxkn_powm_sec_itch(bn, en, n)), *tp = rp + n;
  __oxkn_powm_sec(rp, b->_xk_d, bn, e->_xk_d, en, m->_xk_d, n, tp);
  // The sign of b is public, the parity of e and the value of the power are
  // not: |m| - x is formed and chosen under a mask, and the size found by
  // masks over all n limbs.
  const xk_limb_t e0 = e->_xk_d[0];
  if (b->_xk_size < 0) {
    __oxkn_sub_n(tp, m->_xk_d, rp, n);
    xk_limb_t any = 0;
    for (xk_size_t i = 0; i < n; ++i) any |= rp[i];
    const xk_limb_t mask = 0 - ((e0 & 1) & static_cast<xk_limb_t>((static_cast<uint64_t>(any) + 0xFFFFFFFFu) >> 32));
    for (xk_size_t i = 0; i < n; ++i) rp[i] ^= (rp[i] ^ tp[i]) & mask;
  }
  xk_limb_t *dp = oxk::grow(r, n);
  xk_size_t size = 0;
  for (xk_size_t i = 0; i < n; ++i) {
    dp[i] = rp[i];
    const xk_size_t nonzero = static_cast<xk_size_t>((static_cast<uint64_t>(rp[i]) + 0xFFFFFFFFu) >> 32);
    size ^= (size ^ (i + 1)) & (0 - nonzero);
  }
  r->_xk_size = size;
}

void __oxkz_powm_ui(xkz_rec *r, const xkz_rec *b, xk_ulong_t e, const xkz_rec *m) {
  const xk_size_t n = abs_size(m->_xk_size);
  if (n == 0) __oxk_divide_by_zero();
  if (e == 0) return set_one_mod(r, m);
  oxk::TmpMarker marker;
  // Reductions are by M = m 2^c, whose top bit is set.
  const int c = oxk::count_leading_zeros(m->_xk_d[n - 1]);
  const xk_limb_t *mp = m->_xk_d;
  if (c != 0) {
    xk_limb_t *shifted = OXK_TMP_LIMBS(marker, n);
    __oxkn_lshift(shifted, mp, n, static_cast<unsigned>(c));
    mp = shifted;
  }
  xk_size_t bn = abs_size(b->_xk_size);
  const xk_limb_t *bp = b->_xk_d;
  if (bn > n) {
    xk_limb_t *reduced = OXK_TMP_LIMBS(marker, n);
    reduce(reduced, bp, bn, mp, n);
    bn = normalised_size(reduced, n);
    bp = reduced;
  }
  // 0^e = 0 for e > 0, whether b is 0 on entry or after the reduction.
  if (bn == 0) {
    r->_xk_size = 0;
    return;
  }
  // x has at most 2n limbs before each reduction, and one more for the shift.
  xk_limb_t *xp = OXK_TMP_LIMBS(marker, 2 * n + 1), *tp = OXK_TMP_LIMBS(marker, 2 * n + 1);
  __oxkn_copyi(xp, bp, bn);
  xk_size_t xn = bn;
  // x = x mod M from the tn limbs at tp, when they reach M's size.
  auto reduced = [&](xk_size_t tn) {
    if (tn < n) {
      __oxkn_copyi(xp, tp, tn);
      xn = tn;
    } else {
      reduce(xp, tp, tn, mp, n);
      xn = normalised_size(xp, n);
    }
  };
  const int top = 31 - oxk::count_leading_zeros(e);
  if (top == 0) {
    if (xn == n && __oxkn_cmp(xp, mp, n) >= 0) __oxkn_sub_n(xp, xp, mp, n);
  }
  // Invariant: x = b^(the bits of e above bit i) mod M, below B^n.
  for (int i = top - 1; i >= 0 && xn != 0; --i) {
    __oxkn_sqr(tp, xp, xn);
    reduced(2 * xn - (tp[2 * xn - 1] == 0));
    if ((e >> i & 1) != 0 && xn != 0) {
      const xk_limb_t top_limb = xn >= bn ? __oxkn_mul(tp, xp, xn, bp, bn) : __oxkn_mul(tp, bp, bn, xp, xn);
      reduced(xn + bn - (top_limb == 0));
    }
  }
  if (c != 0 && xn != 0) {
    // x mod m = ((x 2^c) mod M) / 2^c.
    const xk_limb_t out = __oxkn_lshift(tp, xp, xn, static_cast<unsigned>(c));
    tp[xn] = out;
    reduced(xn + (out != 0));
    if (xn != 0) __oxkn_rshift(xp, xp, xn, static_cast<unsigned>(c));
  }
  store_result(r, xp, xn, b->_xk_size < 0 && (e & 1) != 0, m, tp);
}

}  // extern "C"
