// GCD of integers: signs drop, the common power of two is taken out and put
// back by shifts, and the odd parts go to the limb-vector GCD.
#include <algorithm>
#include <cstdint>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

using oxk::abs_size;

struct Twos {
  xk_size_t limbs;
  int bits;
  bool operator<(const Twos &o) const { return limbs != o.limbs ? limbs < o.limbs : bits < o.bits; }
};

// Copies {p, n} to tp without its low zero bits; returns the copy's size.
xk_size_t strip_twos(xk_limb_t *tp, const xk_limb_t *p, xk_size_t n, Twos &twos) {
  twos.limbs = 0;
  while (p[twos.limbs] == 0) ++twos.limbs;
  twos.bits = oxk::count_trailing_zeros(p[twos.limbs]);
  p += twos.limbs;
  n -= twos.limbs;
  if (twos.bits == 0) {
    __oxkn_copyi(tp, p, n);
    return n;
  }
  __oxkn_rshift(tp, p, n, static_cast<unsigned>(twos.bits));
  return n - (tp[n - 1] == 0);
}

}  // namespace

extern "C" {

void __oxkz_gcd(xkz_rec *g, const xkz_rec *u, const xkz_rec *v) {
  xk_size_t un = abs_size(u->_xk_size), vn = abs_size(v->_xk_size);
  if (un == 0 || vn == 0) {
    __oxkz_abs(g, un == 0 ? v : u);
    return;
  }
  if (un == 1 || vn == 1) {
    const xk_limb_t d = un == 1 ? __oxkn_gcd_1(v->_xk_d, vn, u->_xk_d[0]) : __oxkn_gcd_1(u->_xk_d, un, v->_xk_d[0]);
    oxk::grow(g, 1)[0] = d;
    g->_xk_size = 1;
    return;
  }

  oxk::TmpMarker marker;
  xk_limb_t *up = OXK_TMP_LIMBS(marker, un), *vp = OXK_TMP_LIMBS(marker, vn);
  Twos utwos, vtwos;
  un = strip_twos(up, u->_xk_d, un, utwos);
  vn = strip_twos(vp, v->_xk_d, vn, vtwos);
  const Twos twos = std::min(utwos, vtwos);

  // Both odd now; the longer goes first and the GCD lands on v's copy.
  const xk_size_t gn = un >= vn ? __oxkn_gcd(vp, up, un, vp, vn) : __oxkn_gcd(vp, vp, vn, up, un);

  xk_limb_t *gp = oxk::grow(g, twos.limbs + gn + 1);
  __oxkn_zero(gp, twos.limbs);
  xk_size_t size = twos.limbs + gn;
  if (twos.bits == 0) {
    __oxkn_copyi(gp + twos.limbs, vp, gn);
  } else {
    const xk_limb_t cy = __oxkn_lshift(gp + twos.limbs, vp, gn, static_cast<unsigned>(twos.bits));
    gp[size] = cy;
    size += cy != 0;
  }
  g->_xk_size = size;
}

xk_ulong_t __oxkz_gcd_ui(xkz_rec *g, const xkz_rec *u, xk_ulong_t v) {
  const xk_size_t n = abs_size(u->_xk_size);
  if (v == 0) {
    // gcd(u, 0) = |u|, which the word result shows only when it fits.
    const xk_ulong_t w = n == 1 ? u->_xk_d[0] : 0;
    if (g != nullptr) __oxkz_abs(g, u);
    return w;
  }
  const xk_ulong_t d = n == 0 ? v : __oxkn_gcd_1(u->_xk_d, n, v);
  if (g != nullptr) {
    oxk::grow(g, 1)[0] = d;
    g->_xk_size = 1;
  }
  return d;
}

}  // extern "C"
