// Internal pieces of the radix conversions shared by get_str, set_str and
// their tests: the basecase and divide-and-conquer steps of get_str.
#pragma once

#include <cstddef>
#include <cstdint>  // before paths.hpp, whose configuration tests UINTPTR_MAX

#include "kernel/paths.hpp"
#include "oxken.h"

// clang-format off
OXK_DECLARE_KERNELS(
  // The basecase of set_str (bases that are not powers of 2): the value of
  // len >= 1 digits into rp, leading zeros allowed; returns the limb count.
  // The portable body multiplies by limb_power per block, the wide body by
  // limb_power^2 in 64-bit words.
  xk_size_t bc_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int base);
  // The basecase of get_str (xkn_sb_get_str below). The wide body converts
  // base 10 in 64-bit words, nineteen digits per division by 10^19.
  unsigned char *sb_get_str(unsigned char *str, size_t len, const xk_limb_t *up, xk_size_t un, int base);
)
// clang-format on

namespace oxk {

// Writes the digits of {up, un} (1 <= un < GET_STR_PRECOMPUTE_CUTOFF, any
// top limbs) in a base that is not a power of 2, padded with leading zero
// digits to at least len; returns the position after the last digit. {up, un}
// is only read.
unsigned char *xkn_sb_get_str(unsigned char *str, size_t len, const xk_limb_t *up, xk_size_t un, int base);

// Divide and conquer over the powers powtab[0..k] (powtab pointing at entry
// k, powtab[-k] the limb power itself): writes the digits of {up, un}, padded
// to at least len, and returns the position after the last one. {up, un} is
// destroyed; tp holds un + 32 limbs of scratch.
unsigned char *xkn_dc_get_str(unsigned char *str, size_t len, xk_limb_t *up, xk_size_t un,
                              const xk_powers_rec *powtab, xk_limb_t *tp);

// The largest number of power-table entries a conversion of at most 2^27
// limbs builds.
constexpr int POWTAB_ENTRIES = 40;

}  // namespace oxk
