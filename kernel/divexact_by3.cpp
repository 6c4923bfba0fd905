// Exact division by 3 through the running difference with bd = (B - 1)/3:
// since 0x55555555 ≡ 1 (mod 4), the low two bits of the returned r·bd are r.
#include "oxken.h"

extern "C" {

xk_limb_t __oxkn_divexact_by3c(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t c) {
  const xk_limb_t bd = 0x55555555u;
  return __oxkn_bdiv_dbm1c(qp, up, un, bd, c * bd) & 3;
}

xk_limb_t __oxkn_divexact_by3(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un) {
  return __oxkn_divexact_by3c(qp, up, un, 0);
}

}  // extern "C"
