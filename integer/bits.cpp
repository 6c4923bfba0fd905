// Single bits of integers as infinite two's complement: test, set, clear
// and toggle bit b, working on the magnitude in place. For d = -m with z the
// lowest non-zero limb of m, a bit in a limb above z is the complement of
// m's bit there, a bit in limb z is a bit of -m[z] and below z every bit is
// 0, so changing it moves the magnitude by 2^b with a short carry or borrow.
#include "core/limb.hpp"
#include "core/record.hpp"
#include "integer/twos.hpp"

namespace {

using oxk::abs_size;

// Grows d to i + 1 limbs, zeroes limbs n..i-1 and puts mask in limb i: the
// magnitude gains bit b above its top limb (n <= i).
void raise_top(xkz_rec *d, xk_size_t n, xk_size_t i, xk_limb_t mask, bool negative) {
  xk_limb_t *dp = oxk::grow(d, i + 1);
  for (xk_size_t k = n; k < i; ++k) dp[k] = 0;
  dp[i] = mask;
  d->_xk_size = negative ? -(i + 1) : i + 1;
}

// The magnitude lost bits in limb i (i < n, the value stays non-zero):
// strips high zero limbs and keeps the sign.
void drop_top(xkz_rec *d, xk_size_t n, bool negative) {
  xk_size_t k = oxk::normalised_size(d->_xk_d, n);
  d->_xk_size = negative ? -k : k;
}

}  // namespace

extern "C" {

int __oxkz_tstbit(const xkz_rec *u, xk_bitcount_t bit) {
  xk_size_t size = u->_xk_size, n = abs_size(size);
  xk_size_t i = static_cast<xk_size_t>(bit / 32);
  if (i >= n) return size < 0;
  const xk_limb_t *up = u->_xk_d;
  xk_limb_t limb = up[i];
  if (size < 0) limb = oxk::any_nonzero(up, i) ? ~limb : 0 - limb;
  return static_cast<int>((limb >> (bit % 32)) & 1);
}

void __oxkz_setbit(xkz_rec *d, xk_bitcount_t bit) {
  xk_size_t size = d->_xk_size, n = abs_size(size);
  xk_size_t i = static_cast<xk_size_t>(bit / 32);
  xk_limb_t mask = xk_limb_t{1} << (bit % 32);
  xk_limb_t *dp = d->_xk_d;
  if (size >= 0) {
    if (i < n)
      dp[i] |= mask;
    else
      raise_top(d, n, i, mask, false);
    return;
  }
  if (i >= n) return;  // above the magnitude every bit is 1
  xk_size_t z = oxk::lowest_nonzero(dp);
  if (i > z) {  // the bit is NOT m's bit: setting it clears m's
    dp[i] &= ~mask;
    if (i == n - 1) drop_top(d, n, true);
  } else if (i == z) {  // -m[z] gains the bit: m[z] = ((m[z] - 1) AND NOT mask) + 1, never 0
    dp[z] = ((dp[z] - 1) & ~mask) + 1;
  } else {  // a 0 bit below z: the value rises by 2^b, the magnitude falls by it
    __oxkn_sub_1(dp + i, dp + i, n - i, mask);
    drop_top(d, n, true);
  }
}

void __oxkz_clrbit(xkz_rec *d, xk_bitcount_t bit) {
  xk_size_t size = d->_xk_size, n = abs_size(size);
  xk_size_t i = static_cast<xk_size_t>(bit / 32);
  xk_limb_t mask = xk_limb_t{1} << (bit % 32);
  xk_limb_t *dp = d->_xk_d;
  if (size >= 0) {
    if (i < n) {
      dp[i] &= ~mask;
      if (i == n - 1) drop_top(d, n, false);  // may reach 0
    }
    return;
  }
  if (i >= n) {  // a 1 bit above the magnitude: the magnitude gains 2^b
    raise_top(d, n, i, mask, true);
    return;
  }
  xk_size_t z = oxk::lowest_nonzero(dp);
  if (i > z) {
    dp[i] |= mask;
  } else if (i == z) {  // -m[z] loses the bit: m[z] = ((m[z] - 1) OR mask) + 1, may wrap
    xk_limb_t low = ((dp[z] - 1) | mask) + 1;
    dp[z] = low;
    if (low == 0) {  // m[z] was B - mask, whose only two's-complement bit went: carry upward
      xk_limb_t cy = z + 1 < n ? __oxkn_add_1(dp + z + 1, dp + z + 1, n - z - 1, 1) : 1;
      if (cy) {
        dp = oxk::grow(d, n + 1);
        dp[n] = 1;
        d->_xk_size = -(n + 1);
      }
    }
  }
  // i < z: the bit is already 0
}

// Toggling is setting a 0 bit or clearing a 1 bit.
void __oxkz_combit(xkz_rec *d, xk_bitcount_t bit) {
  if (__oxkz_tstbit(d, bit))
    __oxkz_clrbit(d, bit);
  else
    __oxkz_setbit(d, bit);
}

}  // extern "C"
