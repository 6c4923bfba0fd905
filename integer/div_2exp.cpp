// Quotient and remainder of an integer by 2^b with the three roundings: a
// shift of the magnitude by k = b / 32 whole limbs and s = b % 32 bits, a
// masked top limb for the remainder, and for floor and ceiling a one-unit
// correction (an increment of the quotient, a two's complement of the
// remainder) when the rounding moves away from zero and bits were dropped.
#include "core/limb.hpp"
#include "core/record.hpp"
#include "integer/division.hpp"

namespace {

using oxk::abs_size;
using oxk::normalised_size;

inline bool any_nonzero(const xk_limb_t *p, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i)
    if (p[i] != 0) return true;
  return false;
}

inline xk_limb_t low_bits_mask(unsigned s) { return (xk_limb_t{1} << s) - 1; }  // s < 32

}  // namespace

extern "C" {

void __oxkz_tdiv_q_2exp(xkz_rec *q, const xkz_rec *n, xk_bitcount_t b) {
  const xk_size_t ns = n->_xk_size;
  const auto k = static_cast<xk_size_t>(b / 32);
  const unsigned s = b % 32;
  xk_size_t qn = abs_size(ns) - k;
  if (qn <= 0) {
    q->_xk_size = 0;
    return;
  }
  xk_limb_t *qp = oxk::grow(q, qn);
  const xk_limb_t *np = n->_xk_d + k;
  if (s != 0) {
    __oxkn_rshift(qp, np, qn, s);
    qn -= qp[qn - 1] == 0;
  } else {
    __oxkn_copyi(qp, np, qn);
  }
  q->_xk_size = ns < 0 ? -qn : qn;
}

void __oxkz_tdiv_r_2exp(xkz_rec *r, const xkz_rec *n, xk_bitcount_t b) {
  const xk_size_t ns = n->_xk_size, nn = abs_size(ns);
  const auto k = static_cast<xk_size_t>(b / 32);
  const unsigned s = b % 32;
  xk_size_t rn;
  xk_limb_t top = 0;
  if (k < nn) {
    // The remainder is the low k limbs under limb k masked to s bits.
    top = n->_xk_d[k] & low_bits_mask(s);
    rn = top != 0 ? k + 1 : normalised_size(n->_xk_d, k);
  } else {
    rn = nn;  // |N| < 2^b: the remainder is N itself
  }
  xk_limb_t *rp = oxk::grow(r, rn);
  const xk_limb_t *np = n->_xk_d;
  if (k < nn && top != 0) {
    if (rp != np) __oxkn_copyi(rp, np, k);
    rp[k] = top;
  } else if (rp != np) {
    __oxkn_copyi(rp, np, rn);
  }
  r->_xk_size = ns < 0 ? -rn : rn;
}

// dir = 1: ceiling, dir = -1: floor. The quotient rounds away from zero
// exactly when U has the sign of dir and a discarded bit is set.
void __oxkz_cfdiv_q_2exp(xkz_rec *w, const xkz_rec *u, xk_bitcount_t b, int dir) {
  const xk_size_t us = u->_xk_size, un = abs_size(us);
  const auto k = static_cast<xk_size_t>(b / 32);
  const unsigned s = b % 32;
  const bool away = us != 0 && (us < 0) == (dir < 0);
  xk_size_t wn = un - k;
  if (wn <= 0) {
    // |U| < 2^b: the quotient is 0, or one unit toward dir.
    w->_xk_d[0] = 1;
    w->_xk_size = away ? dir : 0;
    return;
  }
  xk_limb_t *wp = oxk::grow(w, wn + 1);
  const xk_limb_t *up = u->_xk_d;
  // The low k limbs are read before the shift, which may overwrite them.
  bool round = away && any_nonzero(up, k);
  if (s != 0) {
    xk_limb_t out = __oxkn_rshift(wp, up + k, wn, s);
    round = round || (away && out != 0);
    wn -= wp[wn - 1] == 0;
  } else {
    __oxkn_copyi(wp, up + k, wn);
  }
  if (round) {
    if (wn == 0) {
      wp[0] = 1;
      wn = 1;
    } else {
      xk_limb_t cy = __oxkn_add_1(wp, wp, wn, 1);
      wp[wn] = cy;
      wn += static_cast<xk_size_t>(cy);
    }
  }
  w->_xk_size = us < 0 ? -wn : wn;
}

// The remainder matching __oxkz_cfdiv_q_2exp. When U has the sign opposite
// to dir the quotient is the truncated one and so is the remainder; otherwise
// a non-zero truncated remainder t becomes t - 2^b, whose magnitude is the
// two's complement of t over k + 1 limbs, masked to b bits.
void __oxkz_cfdiv_r_2exp(xkz_rec *w, const xkz_rec *u, xk_bitcount_t b, int dir) {
  const xk_size_t us = u->_xk_size, un = abs_size(us);
  if (us == 0) {
    w->_xk_size = 0;
    return;
  }
  const auto k = static_cast<xk_size_t>(b / 32);
  const unsigned s = b % 32;
  const xk_limb_t mask = low_bits_mask(s);
  xk_size_t wn;
  bool negative = us < 0;
  if ((us < 0) != (dir < 0)) {
    if (k >= un) {
      // |U| < 2^b: the remainder is U, and there is no limb k to mask.
      if (w != u) __oxkz_set(w, u);
      return;
    }
    xk_limb_t *wp = oxk::grow(w, k + 1);
    const xk_limb_t *up = u->_xk_d;
    if (wp != up) __oxkn_copyi(wp, up, k + 1);
    wp[k] &= mask;
    wn = normalised_size(wp, k + 1);
  } else {
    const xk_limb_t *up = u->_xk_d;
    if (k < un ? !any_nonzero(up, k) && (up[k] & mask) == 0 : false) {
      w->_xk_size = 0;  // 2^b divides U
      return;
    }
    xk_limb_t *wp = oxk::grow(w, k + 1);
    up = u->_xk_d;
    const xk_size_t have = un < k + 1 ? un : k + 1;
    __oxkn_com(wp, up, have);
    for (xk_size_t i = have; i <= k; ++i) wp[i] = ~xk_limb_t{0};
    __oxkn_add_1(wp, wp, k + 1, 1);
    wp[k] &= mask;
    wn = normalised_size(wp, k + 1);
    negative = !negative;
  }
  w->_xk_size = negative ? -wn : wn;
}

void __oxkz_cdiv_q_2exp(xkz_rec *q, const xkz_rec *n, xk_bitcount_t b) { __oxkz_cfdiv_q_2exp(q, n, b, 1); }
void __oxkz_fdiv_q_2exp(xkz_rec *q, const xkz_rec *n, xk_bitcount_t b) { __oxkz_cfdiv_q_2exp(q, n, b, -1); }
void __oxkz_cdiv_r_2exp(xkz_rec *r, const xkz_rec *n, xk_bitcount_t b) { __oxkz_cfdiv_r_2exp(r, n, b, 1); }
void __oxkz_fdiv_r_2exp(xkz_rec *r, const xkz_rec *n, xk_bitcount_t b) { __oxkz_cfdiv_r_2exp(r, n, b, -1); }

}  // extern "C"
