// Size cut-offs of the x86-64 build with the 64-bit and MULX/ADX bodies, in
// limbs, measured by tools/tune (see its README) on this host:
//   on (not measured yet)
// A line `using default_cutoffs::NAME;` keeps the default value: either the
// tuner does not measure that choice, or an exported function's result (a
// scratch size, a block size) names the cut-off.
#pragma once

#include "oxken.h"

// clang-format off

namespace oxk::x86_64_cutoffs {

// ---- Multiplication ----

using default_cutoffs::MUL_TOOM22_CUTOFF;
using default_cutoffs::MUL_TOOM33_CUTOFF;
using default_cutoffs::MUL_TOOM44_CUTOFF;
using default_cutoffs::MUL_TOOM6H_CUTOFF;
using default_cutoffs::MUL_TOOM8H_CUTOFF;
using default_cutoffs::MUL_FFT_CUTOFF;
using default_cutoffs::SQR_TOOM2_CUTOFF;
using default_cutoffs::SQR_TOOM3_CUTOFF;
using default_cutoffs::SQR_TOOM4_CUTOFF;
using default_cutoffs::SQR_TOOM6_CUTOFF;
using default_cutoffs::SQR_TOOM8_CUTOFF;
using default_cutoffs::SQR_FFT_CUTOFF;
using default_cutoffs::MUL_BASECASE_CHUNK;
using default_cutoffs::MUL_TOOM63_CUTOFF;
using default_cutoffs::MUL_TOOM53_FROM_32_CUTOFF;
using default_cutoffs::MUL_TOOM53_FROM_42_CUTOFF;
using default_cutoffs::MUL_FFT_MODF_CUTOFF;
using default_cutoffs::SQR_FFT_MODF_CUTOFF;
using default_cutoffs::MULMOD_BNM1_CUTOFF;
using default_cutoffs::SQRMOD_BNM1_CUTOFF;
using default_cutoffs::MULLO_BASECASE_CUTOFF;
using default_cutoffs::MULLO_MUL_N_CUTOFF;

// ---- Division ----

using default_cutoffs::DC_DIV_QR_CUTOFF;
using default_cutoffs::DC_DIVAPPR_Q_CUTOFF;
using default_cutoffs::DC_BDIV_QR_CUTOFF;
using default_cutoffs::DC_BDIV_Q_CUTOFF;

// ---- Division and reduction by one limb ----

using default_cutoffs::DIVREM_1_INVERSE_CUTOFF;
using default_cutoffs::MOD_1_NORM_INVERSE_CUTOFF;
using default_cutoffs::MOD_1_NORM_1P_CUTOFF;
using default_cutoffs::MOD_1_UNNORM_1P_CUTOFF;
using default_cutoffs::MOD_1_UNNORM_1S_CUTOFF;
using default_cutoffs::DIVREM_1_SPLIT_CUTOFF;
using default_cutoffs::MOD_1_1P_FOLD_CUTOFF;
using default_cutoffs::MOD_1S_2P_FOLD_CUTOFF;

// ---- Newton inverses and Hensel block division ----

using default_cutoffs::INV_NEWTON_CUTOFF;
using default_cutoffs::INV_MULMOD_CUTOFF;
using default_cutoffs::INVERT_NEWTON_CUTOFF;
using default_cutoffs::BINV_NEWTON_CUTOFF;
using default_cutoffs::MU_BDIV_MULMOD_CUTOFF;

// ---- Euclidean block division ----

using default_cutoffs::MU_DIV_QR_SKEW_CUTOFF;
using default_cutoffs::MU_DIV_MULMOD_CUTOFF;

// ---- Division entry points ----

using default_cutoffs::MU_DIV_MIN_DIVISOR_CUTOFF;
using default_cutoffs::MU_DIV_QR_CUTOFF;
using default_cutoffs::DC_DIV_Q_CUTOFF;
using default_cutoffs::MU_DIV_Q_CUTOFF;
using default_cutoffs::DIV_Q_SKEW_CUTOFF;
using default_cutoffs::MU_BDIV_Q_CUTOFF;
using default_cutoffs::MU_BDIV_QR_CUTOFF;
using default_cutoffs::DIVISIBLE_MOD_1_CUTOFF;

// ---- Radix conversion ----

using default_cutoffs::GET_STR_PRECOMPUTE_CUTOFF;
using default_cutoffs::GET_STR_DC_CUTOFF;
using default_cutoffs::SET_STR_PRECOMPUTE_CUTOFF;
using default_cutoffs::SET_STR_DC_CUTOFF;

// ---- Half-GCD ----

using default_cutoffs::HGCD_RECURSIVE_CUTOFF;
using default_cutoffs::MATRIX22_MUL_STRASSEN_CUTOFF;

// ---- GCD ----

using default_cutoffs::MOD_1_ODD_CUTOFF;
using default_cutoffs::GCD_HGCD_CUTOFF;
using default_cutoffs::GCDEXT_HGCD_CUTOFF;

// ---- Factorials and binomials ----

using default_cutoffs::ODD_PRODUCT_DIRECT_MAX;
using default_cutoffs::BIN_PRIME_MAX;
using default_cutoffs::BIN_PRIME_K_SHIFT;
using default_cutoffs::BIN_TREE_CUTOFF;

// ---- Modular exponentiation ----

using default_cutoffs::REDC_N_CUTOFF;
using default_cutoffs::REDC_N_WIDE_CUTOFF;
using default_cutoffs::POWM_MUL_DISPATCH_CUTOFF;

// ---- Primality testing ----

using default_cutoffs::PREINV_MOD_1_CUTOFF;

}  // namespace oxk::x86_64_cutoffs

// clang-format on
