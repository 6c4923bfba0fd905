// Multiply-and-add: rp[0..n) = low n limbs of rp + up * v + cin, limb 0
// upward, returning the carry limb; rp is up, or disjoint. One product per
// limb (portable) or per two limbs (wide).
#include "kernel/mul_kernels.hpp"
#include "kernel/mul_row.hpp"

namespace oxk::portable {

xk_limb_t addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy) {
  return row<RowOp::AddMul>(rp, up, n, v, cy);
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cy) {
  return static_cast<xk_limb_t>(row<RowOp::AddMul>(rp, up, n, v, cy));
}

}  // namespace oxk::wide
#endif

extern "C" {

xk_limb_t __oxkn_addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  return oxk::active::addmul_1(rp, up, n, v, 0);
}

xk_limb_t __oxkn_addmul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  return oxk::active::addmul_1(rp, up, n, v, cin);
}

}  // extern "C"
