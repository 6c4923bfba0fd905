// Divisibility of an integer by an integer, a word and a power of two. Only
// the magnitudes matter; a zero divisor divides only zero. A word divisor
// is tested by Hensel reduction (no division) on short dividends, after
// its factor 2^t has been checked against the low limb, and by mod_1 on
// long ones, where the folding remainder loops are faster.
#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"

extern "C" {

int __oxkz_divisible_p(const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t nn = oxk::abs_size(n->_xk_size), dn = oxk::abs_size(d->_xk_size);
  if (dn == 0) return nn == 0;
  return __oxkn_divisible_p(n->_xk_d, nn, d->_xk_d, dn) != 0;
}

int __oxkz_divisible_ui_p(const xkz_rec *n, xk_ulong_t d) {
  const xk_size_t nn = oxk::abs_size(n->_xk_size);
  if (nn == 0) return 1;
  if (d == 0) return 0;
  const xk_limb_t *np = n->_xk_d;
  if (nn >= oxk::DIVISIBLE_MOD_1_CUTOFF) return __oxkn_mod_1(np, nn, d) == 0;
  if ((d & 1) == 0) {
    const int t = oxk::count_trailing_zeros(d);
    if ((np[0] & ((xk_limb_t{1} << t) - 1)) != 0) return 0;
    d >>= t;
  }
  return __oxkn_modexact_1_odd(np, nn, d) == 0;
}

int __oxkz_divisible_2exp_p(const xkz_rec *n, xk_bitcount_t b) {
  const xk_size_t nn = oxk::abs_size(n->_xk_size);
  const auto k = static_cast<xk_size_t>(b / 32);
  const unsigned s = b % 32;
  if (k >= nn) return nn == 0;  // 0 < |N| < B^k <= 2^b
  const xk_limb_t *np = n->_xk_d;
  for (xk_size_t i = 0; i < k; ++i)
    if (np[i] != 0) return 0;
  return (np[k] & ((xk_limb_t{1} << s) - 1)) == 0;
}

}  // extern "C"
