// b^e for a limb vector b and a word e by left-to-right binary powering. The
// squarings, and the products by a b of several limbs, write into the other
// of two buffers; the first square goes to the buffer that makes the last
// result land in rp. A one-limb b is multiplied in place.
#include <bit>
#include <utility>

#include "oxken.h"

extern "C" xk_size_t __oxkn_pow_1(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, xk_limb_t e, xk_limb_t *tp) {
  if (e == 0) {
    rp[0] = 1;
    return 1;
  }
  if (e == 1) {
    __oxkn_copyi(rp, bp, bn);
    return bn;
  }
  const int top = std::bit_width(e) - 1;
  const int moves = top + (bn > 1 ? std::popcount(e) - 1 : 0);
  xk_limb_t *cur = (moves & 1) != 0 ? rp : tp, *other = cur == rp ? tp : rp;
  __oxkn_sqr(cur, bp, bn);
  xk_size_t n = 2 * bn - (cur[2 * bn - 1] == 0);
  for (int i = top - 1;; --i) {
    if (((e >> i) & 1) != 0) {
      if (bn == 1) {
        const xk_limb_t cy = __oxkn_mul_1(cur, cur, n, bp[0]);
        cur[n] = cy;
        n += cy != 0;
      } else {
        const xk_limb_t hi = __oxkn_mul(other, cur, n, bp, bn);
        n += bn - (hi == 0);
        std::swap(cur, other);
      }
    }
    if (i == 0) break;
    __oxkn_sqr(other, cur, n);
    n = 2 * n - (other[2 * n - 1] == 0);
    std::swap(cur, other);
  }
  return n;
}
