// Multiply-and-subtract: rp[0..n) = rp - (up * v + cin) mod B^n, limb 0
// upward, returning the borrow limb b with rp_old - up * v - cin = rp_new -
// b * B^n; rp is up, or disjoint. One product per limb (portable) or per two
// limbs (wide).
#include "kernel/mul_kernels.hpp"
#include "kernel/mul_row.hpp"

namespace oxk::portable {

xk_limb_t submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy) {
  return row<RowOp::SubMul>(rp, up, n, v, cy);
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy) {
  return static_cast<xk_limb_t>(row<RowOp::SubMul>(rp, up, n, v, cy));
}

}  // namespace oxk::wide
#endif

extern "C" {

xk_limb_t __oxkn_submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  return oxk::active::submul_1(rp, up, n, v, 0);
}

xk_limb_t __oxkn_submul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  return oxk::active::submul_1(rp, up, n, v, cin);
}

}  // extern "C"
