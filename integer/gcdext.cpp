// Extended GCD of integers: g = s·a + t·b. The kernel gives g and the
// cofactor of the larger operand; the other cofactor is the exact quotient
// (g - s·a)/b.
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

using oxk::abs_size;

extern "C" void __oxkz_gcdext(xkz_rec *g, xkz_rec *s, xkz_rec *t, const xkz_rec *a, const xkz_rec *b) {
  const xk_size_t as = a->_xk_size, bs = b->_xk_size;
  const xk_size_t an = abs_size(as), bn = abs_size(bs);
  // u is the operand of larger magnitude, b on a tie unless b = 0: then
  // gcd(0, 0) = 0 = 1·a + 0·b, the cofactors that callers read.
  const bool u_is_a = an > bn || (an == bn && (bn == 0 || __oxkn_cmp(a->_xk_d, b->_xk_d, an) > 0));
  const xkz_rec *u = u_is_a ? a : b, *v = u_is_a ? b : a;
  xkz_rec *ss = u_is_a ? s : t, *tt = u_is_a ? t : s;
  const xk_size_t un = u_is_a ? an : bn, vn = u_is_a ? bn : an;

  oxk::TmpMarker marker;
  xk_limb_t *gp = OXK_TMP_LIMBS(marker, un + 1), *sp = OXK_TMP_LIMBS(marker, un + 1);
  xk_size_t gn, ssize;
  if (vn == 0) {
    __oxkn_copyi(gp, u->_xk_d, un);
    gn = un;
    sp[0] = 1;
    ssize = 1;
  } else {
    xk_limb_t *up = OXK_TMP_LIMBS(marker, un + 1), *vp = OXK_TMP_LIMBS(marker, vn + 1);
    __oxkn_copyi(up, u->_xk_d, un);
    __oxkn_copyi(vp, v->_xk_d, vn);
    gn = __oxkn_gcdext(gp, sp, &ssize, up, un, vp, vn);
  }
  if (u->_xk_size < 0) ssize = -ssize;  // the kernel saw |u|
  const xk_size_t sn = abs_size(ssize);
  // Read-only views of the scratch results.
  xkz_rec grec{un + 1, gn, gp}, srec{un + 1, ssize, sp};

  if (tt != nullptr) {
    if (vn == 0) {
      tt->_xk_size = 0;
    } else {
      // tt = (g - ss·u)/v, exact. The temporary holds the product of sn + un
      // limbs and the difference one limb more.
      const xk_size_t xn = sn + un + 1;
      xkz_rec x{xn, 0, OXK_TMP_LIMBS(marker, xn)};
      __oxkz_mul(&x, &srec, u);
      __oxkz_sub(&x, &grec, &x);
      __oxkz_tdiv_q(tt, &x, v);
    }
  }
  if (ss != nullptr) {
    __oxkn_copyi(oxk::grow(ss, sn), sp, sn);
    ss->_xk_size = ssize;
  }
  __oxkn_copyi(oxk::grow(g, gn), gp, gn);
  g->_xk_size = gn;
}
