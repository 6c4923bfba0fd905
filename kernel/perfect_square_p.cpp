// Perfect-square test: residue filters reject most non-squares before any
// root is taken. The low byte must be a square modulo 256; then one pass over
// the limbs gives N modulo 2^24 - 1, whose divisors 45, 17, 13 and 7 each
// reject the non-square classes; what passes is settled by the square root.
#include "core/scratch.hpp"
#include "kernel/roots.hpp"

namespace oxk {

const xk_limb_t sq_res_0x100[8] = {0x02030213, 0x02020212, 0x02020213, 0x02020212,
                                   0x02030212, 0x02020212, 0x02020212, 0x02020212};

const SquareResidueFilter square_residue_filters[4] = {
    {45, 0xFA4FA5, 0x000009201A442481},
    {17, 0xF0F0F1, 0x1A317},
    {13, 0xEC4EC5, 0x9E5},
    {7, 0xDB6DB7, 0x69},
};

bool square_residues_pass(const xk_limb_t *np, xk_size_t nn) {
  const xk_limb_t low = np[0] & 0xFF;
  if (((sq_res_0x100[low / 32] >> (low % 32)) & 1) == 0) return false;
  xk_limb_t r = __oxkn_mod_34lsub1(np, nn);
  r = (r >> 24) + (r & 0xFFFFFF);  // still congruent to N modulo 2^24 - 1
  for (const SquareResidueFilter &f : square_residue_filters)
    if (((f.mask >> residue_class(f, r)) & 1) == 0) return false;
  return true;
}

}  // namespace oxk

extern "C" int __oxkn_perfect_square_p(const xk_limb_t *np, xk_size_t nn) {
  if (!oxk::square_residues_pass(np, nn)) return 0;
  oxk::TmpMarker marker;
  xk_limb_t *sp = OXK_TMP_LIMBS(marker, (nn + 1) / 2);
  return __oxkn_sqrtrem(sp, nullptr, np, nn) == 0;
}
