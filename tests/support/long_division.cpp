/*
 * Divides from the top limb down, carrying a remainder that stays below the divisor. One-limb
 * divisors use 64-bit division; two-limb ones shift in a bit at a time, as the partial remainder
 * would not fit otherwise. The reciprocals are built on the same plain division.
 */
#include "support/long_division.hpp"

namespace ref {

xk_limb_t divrem_1(Limbs &q, const Limbs &u, xk_limb_t d, size_t qxn, xk_limb_t c) {
  size_t n = u.size();
  q.assign(n + qxn, 0);
  uint64_t r = c;
  for (size_t i = n + qxn; i-- > 0;) {
    uint64_t x = (r << 32) | (i >= qxn ? u[i - qxn] : 0);
    // With r < d, x is below d·2^32, so the quotient digit fits one limb.
    q[i] = static_cast<xk_limb_t>(x / d);
    r = x % d;
  }
  return static_cast<xk_limb_t>(r);
}

xk_limb_t mod_1(const Limbs &u, xk_limb_t d, xk_limb_t c) {
  uint64_t r = c;
  for (size_t i = u.size(); i-- > 0;) r = ((r << 32) | u[i]) % d;
  return static_cast<xk_limb_t>(r);
}

void divrem_2(Limbs &q, uint64_t &rem, const Limbs &u, uint64_t d, size_t qxn) {
  size_t n = u.size() + qxn;
  q.assign(n, 0);
  uint64_t r = 0;
  for (size_t i = n; i-- > 0;) {
    xk_limb_t limb = i >= qxn ? u[i - qxn] : 0;
    for (int bit = 31; bit >= 0; --bit) {
      // r < d; 2r + bit may pass 2^64, and then it certainly exceeds d.
      bool over = r >> 63;
      r = (r << 1) | ((limb >> bit) & 1);
      if (over || r >= d) {
        // The true value is below 2d, so one subtraction suffices, and wrapping modulo 2^64
        // restores a lost top bit.
        r -= d;
        q[i] |= xk_limb_t{1} << bit;
      }
    }
  }
  rem = r;
}

// The cast drops the B: d = 0x80000000 gives 2^33 - 1, stored as 0xFFFFFFFF.
xk_limb_t reciprocal(xk_limb_t d) { return static_cast<xk_limb_t>(~uint64_t{0} / d); }

xk_limb_t reciprocal_3by2(xk_limb_t d1, xk_limb_t d0) {
  // floor((B³ - 1)/D) lies in (B, 2B]: its low limb is the inverse.
  Limbs q;
  uint64_t rem;
  divrem_2(q, rem, Limbs{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, (uint64_t{d1} << 32) | d0);
  return q[0];
}

xk_limb_t pow_b_mod(unsigned k, xk_limb_t d) {
  uint64_t r = 1 % d;
  for (unsigned i = 0; i < k; ++i) r = (r << 32) % d;
  return static_cast<xk_limb_t>(r);
}

}  // namespace ref
