// Remainder by any limb, one dividend limb per pass with the residues of B
// and B² (two independent products per limb, no division in the loop).
//
// (rh, rl) ≡ the limbs above limb i (mod d); absorbing limb i gives
// rl·(B mod d) + up[i] + rh·(B² mod d), which stays below B² because the two
// residues add up to less than B. The two-limb result, shifted to the
// normalised divisor, is reduced by one subtraction and one 2/1 step.
#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"

namespace oxk::portable {

xk_limb_t mod_1_1p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t *cps) {
  const xk_limb_t v = cps[0], b1 = cps[2], b2 = cps[3];
  const int s = static_cast<int>(cps[1]);
  uint64_t acc = static_cast<uint64_t>(up[un - 1]) * b1 + up[un - 2];
  for (xk_size_t i = un - 3; i >= 0; --i)
    acc = static_cast<uint64_t>(static_cast<xk_limb_t>(acc)) * b1 + up[i] + (acc >> 32) * b2;
  xk_limb_t rh = static_cast<xk_limb_t>(acc >> 32), rl = static_cast<xk_limb_t>(acc);
  if (s != 0) {
    rh = (rh << s) | (rl >> (32 - s));
    rl <<= s;
  }
  if (rh >= bd) rh -= bd;
  xk_limb_t r;
  udiv_qrnnd_preinv(r, rh, rl, bd, v);
  return r >> s;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t mod_1_1p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t *cps) {
  if (un < MOD_1_1P_FOLD_CUTOFF) return portable::mod_1_1p(up, un, bd, cps);
  return mod_fold(up, un, 0, cps[3], bd, cps[0], static_cast<int>(cps[1]));
}

}  // namespace oxk::wide
#endif

extern "C" {

void __oxkn_mod_1_1p_cps(xk_limb_t cps[4], xk_limb_t d) {
  int s = oxk::count_leading_zeros(d);
  xk_limb_t dn = d << s;
  xk_limb_t v = __oxkn_invert_limb(dn);
  // B mod d: B - dn itself for a normalised divisor.
  xk_limb_t p1 = s == 0 ? -dn : oxk::mod_1_first_power(dn, v, s);
  xk_limb_t p2 = oxk::mod_1_next_power(p1, dn, v);
  cps[0] = v;
  cps[1] = static_cast<xk_limb_t>(s);
  cps[2] = p1 >> s;
  cps[3] = p2 >> s;
}

xk_limb_t __oxkn_mod_1_1p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[4]) {
  return oxk::active::mod_1_1p(up, un, bd, cps);
}

}  // extern "C"
