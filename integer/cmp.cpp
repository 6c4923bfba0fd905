// Integer comparisons. Only the sign of a result is the answer, but the
// values are fixed: a difference of signed sizes (or limb counts) when these
// differ, otherwise the comparison of the magnitudes from the top limb down.
#include "core/record.hpp"

namespace {

using oxk::abs_size;

// 1, -1 or 0 as {up, n} is above, below or equal to {vp, n}: a plain scan
// from the top limb, which on random operands stops at the first limb.
inline int compare_limbs(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = n - 1; i >= 0; --i)
    if (up[i] != vp[i]) return up[i] > vp[i] ? 1 : -1;
  return 0;
}

// 1, 0 or -1 as a is above, equal to or below b.
inline int compare_words(xk_limb_t a, xk_limb_t b) { return (a > b) - (a < b); }

}  // namespace

extern "C" {

int __oxkz_cmp(const xkz_rec *u, const xkz_rec *v) {
  xk_size_t usize = u->_xk_size, vsize = v->_xk_size;
  if (usize != vsize) return usize - vsize;
  int c = compare_limbs(u->_xk_d, v->_xk_d, abs_size(usize));
  return usize < 0 ? -c : c;
}

int __oxkz_cmpabs(const xkz_rec *u, const xkz_rec *v) {
  xk_size_t un = abs_size(u->_xk_size), vn = abs_size(v->_xk_size);
  if (un != vn) return un - vn;
  return compare_limbs(u->_xk_d, v->_xk_d, un);
}

int __oxkz_cmp_ui(const xkz_rec *u, xk_ulong_t v) {
  xk_size_t usize = u->_xk_size;
  if (usize == 0) return v != 0 ? -1 : 0;
  if (usize == 1) return compare_words(u->_xk_d[0], v);
  return usize > 0 ? 1 : -1;
}

int __oxkz_cmpabs_ui(const xkz_rec *u, xk_ulong_t v) {
  xk_size_t n = abs_size(u->_xk_size);
  if (n == 0) return v != 0 ? -1 : 0;
  if (n == 1) return compare_words(u->_xk_d[0], v);
  return 1;
}

int __oxkz_cmp_si(const xkz_rec *u, xk_slong_t v) {
  xk_size_t usize = u->_xk_size;
  xk_size_t vs = (v > 0) - (v < 0);
  xk_limb_t m = v < 0 ? 0u - static_cast<xk_limb_t>(v) : static_cast<xk_limb_t>(v);
  if (usize != vs) return usize - vs;
  if (usize == 0) return 0;
  xk_limb_t low = u->_xk_d[0];
  if (low == m) return 0;
  return low > m ? usize : -usize;
}

}  // extern "C"
