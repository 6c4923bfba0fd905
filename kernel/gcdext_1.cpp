// Extended GCD of two limbs by Euclid's remainders: g = s·u + t·v with the
// cofactors of the last non-zero remainder, so |s| <= v/(2g) and |t| <= u/(2g)
// (below 2^31) unless one operand divides the other.
#include <cstdint>

#include "oxken.h"

extern "C" xk_limb_t __oxkn_gcdext_1(xk_slong_t *sp, xk_slong_t *tp, xk_limb_t u, xk_limb_t v) {
  // Rows (a, sa, ta) and (b, sb, tb) with a = sa·u + ta·v and b = sb·u + tb·v.
  // Every cofactor formed belongs to a non-zero remainder and so stays
  // within the bound above; int64_t holds the products on the way.
  xk_limb_t a = u, b = v;
  int64_t sa = 1, ta = 0, sb = 0, tb = 1;
  auto done = [&](xk_limb_t g, int64_t s, int64_t t) {
    *sp = static_cast<xk_slong_t>(s);
    *tp = static_cast<xk_slong_t>(t);
    return g;
  };
  if (a < b) {
    const xk_limb_t q = b / a, r = b % a;
    if (r == 0) return done(a, 1, 0);
    sb -= q * sa;
    tb -= q * ta;
    b = r;
  }
  for (;;) {
    xk_limb_t q = a / b, r = a % b;
    if (r == 0) return done(b, sb, tb);
    sa -= q * sb;
    ta -= q * tb;
    a = r;
    q = b / a;
    r = b % a;
    if (r == 0) return done(a, sa, ta);
    sb -= q * sa;
    tb -= q * ta;
    b = r;
  }
}
