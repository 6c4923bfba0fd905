// Tables and helpers of the root units (kernel/sqrtrem.cpp,
// kernel/perfect_square_p.cpp, kernel/rootrem.cpp, kernel/perfpow.cpp).
#pragma once

#include <cstdint>

#include "core/config.hpp"
#include "oxken.h"

namespace oxk {

// Entry i, for the top nine bits t = i + 128 of a limb a >= 2^30, is
// round(256·sqrt(512/(t + 1/2))): a 9-bit approximation of 2^8/sqrt(a/2^32).
OXK_HIDDEN extern const uint16_t invsqrttab[384];

// The squares modulo 256 as a bit set: bit j of word w stands for 32w + j.
OXK_HIDDEN extern const xk_limb_t sq_res_0x100[8];

// A residue filter modulo a divisor d of 2^24 - 1: the class of r is
// ((r·inv mod 2^25)·d) >> 25 with inv = d^-1 mod 2^25, a permutation of the
// classes modulo d; bit c of mask is set exactly when class c is a square.
struct SquareResidueFilter {
  xk_limb_t d;
  xk_limb_t inv;
  uint64_t mask;
};
OXK_HIDDEN extern const SquareResidueFilter square_residue_filters[4];

// The class index of r under a filter: depends on r mod d only.
constexpr xk_limb_t residue_class(const SquareResidueFilter &f, xk_limb_t r) {
  return static_cast<xk_limb_t>((static_cast<uint64_t>((r * f.inv) & 0x1FFFFFF) * f.d) >> 25);
}

// The perfect-square test's filters: the low byte modulo 256, then the
// residues modulo 45, 17, 13 and 7 from one pass over the limbs. False when
// the normalised N (nn >= 1) is certainly no square.
OXK_HIDDEN bool square_residues_pass(const xk_limb_t *np, xk_size_t nn);

// The k-th root's precision schedule: b_0 = rbits - 1, then b_(i+1) =
// min(floor((b_i + lk + 1)/2), b_i - 1) down to 0, with lk = ceil(log2 k) (at
// least 1). Writes the steps, then a 0, and returns their count; no root of a
// record takes more than ROOTREM_MAX_STEPS (kernel/rootrem.cpp says why).
OXK_HIDDEN int rootrem_schedule(uint64_t b0, unsigned lk, uint64_t *steps);
constexpr int ROOTREM_MAX_STEPS = 36;

}  // namespace oxk
