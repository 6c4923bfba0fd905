// A rational times or over a power of two: the factor 2^n first cancels the
// factors of two of the other part (whole zero limbs, then a shift of at
// most 31 bits) and multiplies the target part by what is left, so that a
// canonical operand gives a canonical result. O(size of the parts).
#include <algorithm>

#include "core/limb.hpp"
#include "rational/rational.hpp"

namespace {

using oxk::abs_size;

// target = target_src·2^(n - e), other = other_src/2^e with e the largest
// count up to n of factors of two of other_src (non-zero). The other part is
// written first and only from other_src, so the pairs may be the same records
// (q = a) or disjoint ones.
void scale_by_2exp(xkz_rec *target, xkz_rec *other, const xkz_rec *target_src, const xkz_rec *other_src,
                   xk_bitcount_t n) {
  const xk_size_t osize = other_src->_xk_size;
  xk_size_t on = abs_size(osize);
  const xk_limb_t *op = other_src->_xk_d;
  for (; op[0] == 0 && n >= 32; n -= 32) {
    ++op;
    --on;
  }
  // In place the block is large enough already and does not move.
  xk_limb_t *rp = oxk::grow(other, on);
  xk_bitcount_t e = 0;
  if (n != 0 && (op[0] & 1) == 0) {
    // A zero limb here means n < 32: all of n cancels.
    e = op[0] == 0 ? n : std::min<xk_bitcount_t>(n, oxk::count_trailing_zeros(op[0]));
    __oxkn_rshift(rp, op, on, static_cast<unsigned>(e));
    on -= rp[on - 1] == 0;
  } else if (rp != op) {
    __oxkn_copyi(rp, op, on);
  }
  other->_xk_size = osize < 0 ? -on : on;
  if (n > e) {
    __oxkz_mul_2exp(target, target_src, n - e);
  } else {
    __oxkz_set(target, target_src);
  }
}

}  // namespace

extern "C" {

void __oxkq_mul_2exp(xkq_rec *q, const xkq_rec *a, xk_bitcount_t n) {
  scale_by_2exp(&q->_xk_num, &q->_xk_den, &a->_xk_num, &a->_xk_den, n);
}

void __oxkq_div_2exp(xkq_rec *q, const xkq_rec *a, xk_bitcount_t n) {
  if (a->_xk_num._xk_size == 0) {
    oxk::set_zero(q);
    return;
  }
  scale_by_2exp(&q->_xk_den, &q->_xk_num, &a->_xk_den, &a->_xk_num, n);
}

}  // extern "C"
