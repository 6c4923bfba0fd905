// Integer k-th roots: r = trunc(u^(1/n)) with u's sign, and for rootrem rem =
// |u| - |r|^n. A root or remainder over u's own limbs is formed in scratch
// and copied back; other destinations grow to the root's exact size
// ((|u| - 1)/n + 1 limbs) and to |u| limbs for the remainder. The
// perfect-power test takes u's signed size as it is.
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

// Checks the operand against the errors; returns |u|.
xk_size_t checked_size(const xkz_rec *u, xk_ulong_t n) {
  if (n == 0) __oxk_divide_by_zero();
  if (u->_xk_size < 0 && (n & 1) == 0) __oxk_sqrt_of_negative();
  return oxk::abs_size(u->_xk_size);
}

}  // namespace

extern "C" {

int __oxkz_root(xkz_rec *r, const xkz_rec *u, xk_ulong_t n) {
  const xk_size_t un = checked_size(u, n);
  if (un == 0) {
    if (r != nullptr) r->_xk_size = 0;
    return 1;
  }
  const xk_size_t rootn = (un - 1) / static_cast<xk_size_t>(n > static_cast<xk_ulong_t>(un) ? un : n) + 1;
  oxk::TmpMarker marker;
  const bool in_scratch = r == nullptr || r == u;
  xk_limb_t *rootp = in_scratch ? OXK_TMP_LIMBS(marker, rootn) : oxk::grow(r, rootn);
  const xk_limb_t *up = u->_xk_d;
  int exact = 1;
  if (n == 1)
    __oxkn_copyi(rootp, up, un);
  else
    exact = __oxkn_rootrem(rootp, nullptr, up, un, n) == 0;
  if (r != nullptr) {
    if (r == u) __oxkn_copyi(r->_xk_d, rootp, rootn);
    r->_xk_size = u->_xk_size < 0 ? -rootn : rootn;
  }
  return exact;
}

void __oxkz_rootrem(xkz_rec *r, xkz_rec *rem, const xkz_rec *u, xk_ulong_t n) {
  const xk_size_t un = checked_size(u, n);
  if (un == 0) {
    r->_xk_size = 0;
    rem->_xk_size = 0;
    return;
  }
  const xk_size_t rootn = (un - 1) / static_cast<xk_size_t>(n > static_cast<xk_ulong_t>(un) ? un : n) + 1;
  const xk_size_t usize = u->_xk_size;
  oxk::TmpMarker marker;
  xk_limb_t *rootp = r == u ? OXK_TMP_LIMBS(marker, rootn) : oxk::grow(r, rootn);
  xk_limb_t *remp = rem == u ? OXK_TMP_LIMBS(marker, un) : oxk::grow(rem, un);
  const xk_limb_t *up = u->_xk_d;
  xk_size_t remn = 0;
  if (n == 1)
    __oxkn_copyi(rootp, up, un);
  else
    remn = __oxkn_rootrem(rootp, remp, up, un, n);
  if (r == u) __oxkn_copyi(r->_xk_d, rootp, rootn);
  if (rem == u) __oxkn_copyi(rem->_xk_d, remp, remn);
  r->_xk_size = usize < 0 ? -rootn : rootn;
  rem->_xk_size = remn;
}

}  // extern "C"

extern "C" int __oxkz_perfect_power_p(const xkz_rec *u) { return __oxkn_perfect_power_p(u->_xk_d, u->_xk_size); }
