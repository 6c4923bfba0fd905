// Lucas numbers L(n) = F(n) + 2F(n-1). Factors of two of n are taken out
// first and put back by squaring, L(2k) = L(k)^2 - 2(-1)^k; the odd part
// comes from the Fibonacci pair at k = n/2 and one product:
//   L(2k+1) = 5F(k-1)(2F(k) + F(k-1)) - 4(-1)^k
#include <utility>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "kernel/fib.hpp"

extern "C" {

void __oxkz_lucnum_ui(xkz_rec *l, xk_ulong_t n) {
  if (n <= oxk::LUCAS_ONE_LIMB_MAX) {
    l->_xk_d[0] = oxk::lucas_limb(static_cast<int>(n));
    l->_xk_size = 1;
    return;
  }
  const xk_size_t bound = oxk::FIB_VECTOR_SIZE(n) + 2;
  xk_limb_t *lp = oxk::grow(l, bound);
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, bound);

  int zeros = 0;
  bool from_table = false;
  while ((n & 1) == 0) {
    n /= 2;
    ++zeros;
    if (n <= oxk::LUCAS_ONE_LIMB_MAX) {
      from_table = true;
      break;
    }
  }
  // The doublings alternate between the buffers; the start is chosen so that the last lands in lp.
  xk_limb_t *cur = (zeros & 1) != 0 ? tp : lp;
  xk_limb_t *other = cur == lp ? tp : lp;
  xk_size_t size;
  if (from_table) {
    cur[0] = oxk::lucas_limb(static_cast<int>(n));
    size = 1;
  } else {
    // n odd, k = n/2: f1 := F(k-1), other := F(k), then other := 2F(k) + F(k-1).
    xk_limb_t *f1 = OXK_TMP_LIMBS(marker, oxk::FIB_VECTOR_SIZE(n / 2));
    xk_size_t fn = __oxkn_fib2_ui(other, f1, n / 2);
    xk_limb_t cy = __oxkn_lshift(other, other, fn, 1);
    cy += __oxkn_add_n(other, other, f1, fn);
    other[fn] = cy;
    size = 2 * fn + 1;
    __oxkn_mul(cur, other, fn + 1, f1, fn);
    cy = __oxkn_lshift(other, cur, size, 2);  // 5v = 4v + v
    cy += __oxkn_add_n(cur, cur, other, size);
    cur[size++] = cy;
    if ((n & 2) != 0)
      __oxkn_add_1(cur, cur, size, 4);
    else
      __oxkn_sub_1(cur, cur, size, 4);
    size = oxk::normalised_size(cur, size);
  }
  // L(2k) = L(k)^2 - 2(-1)^k: k is odd only on the first doubling, when the part left was odd.
  bool k_odd = (n & 1) != 0;
  for (; zeros > 0; --zeros) {
    __oxkn_sqr(other, cur, size);
    size *= 2;
    if (k_odd)
      __oxkn_add_1(other, other, size, 2);
    else
      __oxkn_sub_1(other, other, size, 2);
    size -= other[size - 1] == 0;
    k_odd = false;
    std::swap(cur, other);
  }
  l->_xk_size = size;
}

void __oxkz_lucnum2_ui(xkz_rec *l, xkz_rec *lsub1, xk_ulong_t n) {
  if (n <= oxk::LUCAS_ONE_LIMB_MAX) {
    const int k = static_cast<int>(n);
    l->_xk_d[0] = oxk::lucas_limb(k);
    l->_xk_size = 1;
    if (n == 0) {
      lsub1->_xk_d[0] = 1;  // L(-1) = -1
      lsub1->_xk_size = -1;
    } else {
      lsub1->_xk_d[0] = 2 * oxk::fib_limb(k) - oxk::fib_limb(k - 1);
      lsub1->_xk_size = 1;
    }
    return;
  }
  const xk_size_t bound = oxk::FIB_VECTOR_SIZE(n) + 1;  // with a carry limb
  xk_limb_t *lp = oxk::grow(l, bound);
  xk_limb_t *l1p = oxk::grow(lsub1, bound);
  xk_size_t size = __oxkn_fib2_ui(l1p, lp, n);  // l1p = F(n), lp = F(n-1)

  oxk::TmpMarker marker;
  xk_limb_t *fp = OXK_TMP_LIMBS(marker, size);
  __oxkn_copyi(fp, l1p, size);
  // L(n-1) = 2F(n) - F(n-1), L(n) = F(n) + 2F(n-1)
  xk_limb_t cy = __oxkn_lshift(l1p, l1p, size, 1);
  cy -= __oxkn_sub_n(l1p, l1p, lp, size);
  l1p[size] = cy;
  cy = __oxkn_lshift(lp, lp, size, 1);
  cy += __oxkn_add_n(lp, lp, fp, size);
  lp[size] = cy;
  l->_xk_size = oxk::normalised_size(lp, size + 1);
  lsub1->_xk_size = oxk::normalised_size(l1p, size + 1);
}

}  // extern "C"
