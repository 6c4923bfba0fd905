// Fibonacci numbers of integers. F(n) for a large n comes from the pair
// F(k), F(k-1) at k = n/2 and one product, which costs less than the two
// squarings another doubling step would take:
//   F(2k+1) = (2F(k) + F(k-1))(2F(k) - F(k-1)) + 2(-1)^k
//   F(2k)   = F(k)(F(k) + 2F(k-1))
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "kernel/fib.hpp"

extern "C" {

void __oxkz_fib_ui(xkz_rec *f, xk_ulong_t n) {
  if (n <= oxk::FIB_ONE_LIMB_MAX) {
    f->_xk_d[0] = oxk::fib_limb(static_cast<int>(n));
    f->_xk_size = n != 0;
    return;
  }
  const xk_ulong_t k = n / 2;
  const xk_size_t kn = oxk::FIB_VECTOR_SIZE(k);
  xk_limb_t *rp = oxk::grow(f, 2 * (kn + 1) + 1);

  oxk::TmpMarker marker;
  xk_limb_t *xp = OXK_TMP_LIMBS(marker, kn + 1);  // each with room for a carry limb
  xk_limb_t *yp = OXK_TMP_LIMBS(marker, kn + 1);
  xk_size_t size = __oxkn_fib2_ui(xp, yp, k);  // xp = F(k), yp = F(k-1)
  xk_size_t rn;
  if ((n & 1) != 0) {
    // {xp, yp} := 2F(k) + F(k-1), 2F(k) - F(k-1); the first one's shifted copy lives in rp for a moment.
    xk_limb_t cy = __oxkn_lshift(rp, xp, size, 1);
    xk_limb_t bw = __oxkn_sub_n(xp, rp, yp, size);
    xp[size] = cy - bw;
    cy += __oxkn_add_n(yp, rp, yp, size);
    yp[size] = cy;
    rn = 2 * (size + 1);
    __oxkn_mul_n(rp, yp, xp, size + 1);
    if ((n & 2) == 0)
      __oxkn_add_1(rp, rp, rn, 2);  // k even: the top limb has room, F(2k+1) < 2^(32·rn)
    else
      __oxkn_sub_1(rp, rp, rn, 2);
  } else {
    xk_limb_t cy = __oxkn_lshift(yp, yp, size, 1);
    cy += __oxkn_add_n(yp, yp, xp, size);
    yp[size] = cy;  // F(k) + 2F(k-1)
    rn = 2 * size + 1;
    __oxkn_mul(rp, yp, size + 1, xp, size);
  }
  f->_xk_size = oxk::normalised_size(rp, rn);  // 3.6F(k)^2 or 2.2F(k)^2 may leave up to three zero limbs
}

void __oxkz_fib2_ui(xkz_rec *f, xkz_rec *fsub1, xk_ulong_t n) {
  const xk_size_t bound = oxk::FIB_VECTOR_SIZE(n);
  xk_limb_t *fp = oxk::grow(f, bound);
  xk_limb_t *f1p = oxk::grow(fsub1, bound);
  xk_size_t size = __oxkn_fib2_ui(fp, f1p, n);
  f->_xk_size = n == 0 ? 0 : size;
  fsub1->_xk_size = size - (f1p[size - 1] == 0);
}

}  // extern "C"
