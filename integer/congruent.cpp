// Congruence tests a ≡ c (mod d) for an integer, a word and a power of two
// as modulus. A modulus that fits one limb once its factor 2^t is taken out
// is handled without forming a - c: the factor 2^t is checked on the low
// limbs, and the odd part e by one Hensel reduction of a carrying the residue
// of c (short a) or by mod_1 (long a). Otherwise a - c (a sum of magnitudes
// when the signs differ) is formed and tested for divisibility.
#include <algorithm>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

using oxk::abs_size;

// A limb congruent to -y modulo e (e != 0): e - y when y <= e; otherwise
// t - y or 2t - y for t, the multiple of e with its top bit set. Since y < B <= 2t,
// one of the two lies in [0, B).
inline xk_limb_t negated_residue(xk_limb_t y, xk_limb_t e) {
  if (y <= e) return e - y;
  const xk_limb_t t = e << oxk::count_leading_zeros(e);
  if (y <= t) return t - y;
  return t - y + t;  // 2t - y < B, formed modulo B
}

// Whether {xp, xn} (xn >= 1) ≡ r (mod e) for a limb modulus e; r may be e or
// more. Short vectors are reduced by the odd part of e (the caller has checked
// the factor 2^t), long ones by mod_1.
inline bool congruent_to_limb(const xk_limb_t *xp, xk_size_t xn, xk_limb_t r, xk_limb_t e) {
  if (xn >= oxk::DIVISIBLE_MOD_1_CUTOFF) {
    const xk_limb_t m = __oxkn_mod_1(xp, xn, e);
    return m == (r < e ? r : r % e);
  }
  e >>= oxk::count_trailing_zeros(e);
  // Hensel reduction of x - r: its result is 0 or e exactly when e divides x - r.
  const xk_limb_t h = __oxkn_modexact_1c_odd(xp, xn, e, r);
  return h == 0 || h == e;
}

}  // namespace

extern "C" {

int __oxkz_congruent_p(const xkz_rec *a, const xkz_rec *c, const xkz_rec *d) {
  const xk_size_t dn = abs_size(d->_xk_size);
  if (dn == 0) return __oxkz_cmp(a, c) == 0;

  // x is the operand with at least as many limbs.
  xk_size_t as = a->_xk_size, cs = c->_xk_size;
  const xkz_rec *x = a, *y = c;
  if (abs_size(cs) > abs_size(as)) {
    std::swap(x, y);
    std::swap(as, cs);
  }
  const xk_size_t xn = abs_size(as), yn = abs_size(cs);
  const xk_limb_t *xp = x->_xk_d, *yp = y->_xk_d, *dp = d->_xk_d;
  if (yn == 0) return __oxkn_divisible_p(xp, xn, dp, dn) != 0;
  const bool opposite = (as ^ cs) < 0;

  // The factor 2^t of d's low limb must divide x - y (x + y for opposite
  // signs) in the low limb. A zero low limb gives the all-ones mask, which
  // checks the low limbs modulo B, still a necessary condition.
  const xk_limb_t d0 = dp[0];
  const xk_limb_t mask = (d0 & (0 - d0)) - 1;
  const xk_limb_t y0 = yp[0];
  if ((((opposite ? 0 - xp[0] : xp[0]) - y0) & mask) != 0) return 0;

  // The one-limb shortcut: d = e or d = e·2^t with e < B. It needs a non-zero
  // low limb: with d0 = 0 the mask says nothing about the size of d.
  if (yn == 1 && d0 != 0 && (dn == 1 || (dn == 2 && dp[1] <= mask))) {
    xk_limb_t e = d0;
    if (dn == 2) {
      const int t = oxk::count_trailing_zeros(d0);  // t >= 1, since dp[1] <= mask
      e = (dp[1] << (32 - t)) | (d0 >> t);
    }
    const xk_limb_t r = opposite ? negated_residue(y0, e) : y0;
    return congruent_to_limb(xp, xn, r, e);
  }

  // a - c as magnitudes: |x| + |y| for opposite signs, ||x| - |y|| otherwise.
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, xn + 1);
  xk_size_t tn;
  if (opposite) {
    tp[xn] = __oxkn_add(tp, xp, xn, yp, yn);
    tn = xn + 1;
  } else if (xn > yn || __oxkn_cmp(xp, yp, xn) >= 0) {
    __oxkn_sub(tp, xp, xn, yp, yn);
    tn = xn;
  } else {
    __oxkn_sub_n(tp, yp, xp, xn);
    tn = xn;
  }
  tn = oxk::normalised_size(tp, tn);
  return __oxkn_divisible_p(tp, tn, dp, dn) != 0;
}

int __oxkz_congruent_ui_p(const xkz_rec *a, xk_ulong_t c, xk_ulong_t d) {
  if (d == 0) return __oxkz_cmp_ui(a, c) == 0;
  const xk_size_t as = a->_xk_size;
  if (as == 0) return (c < d ? c : c % d) == 0;
  // For a < 0 test |a| ≡ -c.
  if (as < 0) c = negated_residue(c, d);
  const xk_size_t an = abs_size(as);
  const xk_limb_t *ap = a->_xk_d;
  if (an < oxk::DIVISIBLE_MOD_1_CUTOFF && (d & 1) == 0) {
    const xk_limb_t low = (xk_limb_t{1} << oxk::count_trailing_zeros(d)) - 1;
    if (((ap[0] - c) & low) != 0) return 0;
  }
  return congruent_to_limb(ap, an, c, d);
}

// |x| ≡ ±|y| (mod 2^b), limb by limb from the bottom, with k = b / 32 whole
// limbs and s = b % 32 bits of limb k.
int __oxkz_congruent_2exp_p(const xkz_rec *a, const xkz_rec *c, xk_bitcount_t b) {
  xk_size_t as = a->_xk_size, cs = c->_xk_size;
  const xkz_rec *x = a, *y = c;
  if (abs_size(cs) > abs_size(as)) {
    std::swap(x, y);
    std::swap(as, cs);
  }
  const xk_size_t xs = abs_size(as), ys = abs_size(cs);
  const xk_limb_t *xp = x->_xk_d, *yp = y->_xk_d;
  const auto k = static_cast<xk_size_t>(b / 32);
  const unsigned s = b % 32;
  const xk_limb_t mask = (xk_limb_t{1} << s) - 1;

  if ((as ^ cs) >= 0 || ys == 0) {
    // |x| - |y|: the low k limbs must agree, then the low s bits of limb k.
    const xk_size_t low = std::min(ys, k);
    for (xk_size_t i = 0; i < low; ++i)
      if (xp[i] != yp[i]) return 0;
    if (k < ys) return ((xp[k] - yp[k]) & mask) == 0;
    if (k >= xs) return xs == ys;
    for (xk_size_t i = ys; i < k; ++i)
      if (xp[i] != 0) return 0;
    return (xp[k] & mask) == 0;
  }

  // |x| + |y| must vanish modulo 2^b. Below x's lowest non-zero limb both are
  // zero; there the two limbs add up to exactly B, and from then on a carry
  // runs, so that every limb pair below limb k must add up to B - 1.
  xk_size_t j = 0;
  for (;; ++j) {  // ends below ys: y is non-zero, and x[j] + y[j] = B there
    const xk_limb_t sum = xp[j] + yp[j];
    if (j >= k) return (sum & mask) == 0;
    if (sum != 0) return 0;
    if (xp[j] != 0) break;
  }
  for (++j; j < ys; ++j) {
    const xk_limb_t sum = xp[j] + yp[j] + 1;
    if (j >= k) return (sum & mask) == 0;
    if (sum != 0) return 0;
  }
  // Beyond y the carry adds to x alone; here k >= ys.
  if (xs < k) return 0;
  for (; j < k; ++j)
    if (xp[j] != ~xk_limb_t{0}) return 0;
  if (s == 0) return 1;
  if (xs == k) return 0;
  return ((xp[k] + 1) & mask) == 0;
}

}  // extern "C"
