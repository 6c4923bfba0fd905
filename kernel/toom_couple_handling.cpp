// Folds the products at a pair of opposite points ±x into one pair value:
// from P = r(x) and M = r(-x), the even part E = (P + M)/2 and the odd part
// O = P - E, each shifted down by its own count, laid out as
// ⌊O / 2^ps⌋ + ⌊E / 2^ns⌋·B^off. O(len).
#include "oxken.h"

// pp holds P (len limbs) and receives the pair value (len + off limbs, off
// <= len); mp holds |M| (len limbs) and is destroyed; nsign is non-zero when
// M < 0. ps and ns are the odd and even shifts (0 .. 31).
extern "C" void __oxkn_toom_couple_handling(xk_limb_t *pp, xk_size_t len, xk_limb_t *mp, int nsign, xk_size_t off,
                                            int ps, int ns) {
  if (nsign)
    __oxkn_sub_n(mp, pp, mp, len);
  else
    __oxkn_add_n(mp, pp, mp, len);
  __oxkn_rshift(mp, mp, len, 1);  // E
  __oxkn_sub_n(pp, pp, mp, len);  // O = P - E
  if (ps > 0) __oxkn_rshift(pp, pp, len, static_cast<unsigned>(ps));
  if (ns > 0) __oxkn_rshift(mp, mp, len, static_cast<unsigned>(ns));

  // The halves overlap over len - off limbs; the high off limbs of E sit
  // above the odd part, taking the carry of the overlap. Its own carry out
  // is zero since the pair value fits len + off limbs.
  xk_limb_t cy = __oxkn_add_n(pp + off, pp + off, mp, len - off);
  __oxkn_add_1(pp + len, mp + len - off, off, cy);
}
