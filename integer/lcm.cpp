// Least common multiple of integers: lcm(u, v) = |u| · (|v| / gcd(u, v)),
// through one limb when either operand has one.
#include <algorithm>
#include <utility>

#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

using oxk::abs_size;

// r = lcm(|u|, w) for a non-zero u of un limbs and a non-zero limb w.
void lcm_limb(xkz_rec *r, const xkz_rec *u, xk_size_t un, xk_limb_t w) {
  w /= __oxkn_gcd_1(u->_xk_d, un, w);
  xk_limb_t *rp = oxk::grow(r, un + 1);  // r may be u: read u's limbs after the move
  const xk_limb_t cy = __oxkn_mul_1(rp, u->_xk_d, un, w);
  rp[un] = cy;
  r->_xk_size = un + (cy != 0);
}

}  // namespace

extern "C" {

void __oxkz_lcm(xkz_rec *r, const xkz_rec *u, const xkz_rec *v) {
  xk_size_t un = abs_size(u->_xk_size), vn = abs_size(v->_xk_size);
  if (un == 0 || vn == 0) {
    r->_xk_size = 0;
    return;
  }
  if (un == 1 || vn == 1) {
    if (un == 1) {
      std::swap(u, v);
      std::swap(un, vn);
    }
    lcm_limb(r, u, un, v->_xk_d[0]);
    return;
  }
  // A scratch record for gcd(u, v) and then |u| / gcd: neither outgrows
  // max(un, vn) + 1 limbs (the GCD's last shift may ask for one more), so
  // the record is never resized.
  oxk::TmpMarker marker;
  const xk_size_t gn = std::max(un, vn) + 1;
  xkz_rec g{gn, 0, OXK_TMP_LIMBS(marker, gn)};
  __oxkz_gcd(&g, u, v);
  __oxkz_divexact(&g, u, &g);
  __oxkz_mul(r, &g, v);
  r->_xk_size = abs_size(r->_xk_size);
}

void __oxkz_lcm_ui(xkz_rec *r, const xkz_rec *u, xk_ulong_t v) {
  const xk_size_t un = abs_size(u->_xk_size);
  if (un == 0 || v == 0) {
    r->_xk_size = 0;
    return;
  }
  lcm_limb(r, u, un, v);
}

}  // extern "C"
