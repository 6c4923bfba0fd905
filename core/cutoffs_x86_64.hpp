// Size cut-offs of the x86-64 build with the 64-bit and MULX/ADX bodies, in
// limbs, measured by tools/tune (see its README) on this host:
//   on AMD EPYC, 2027-01-02
// A line `using default_cutoffs::NAME;` keeps the default value: either the
// tuner does not measure that choice, or an exported function's result (a
// scratch size, a block size) names the cut-off.
#pragma once

#include "oxken.h"

// clang-format off

namespace oxk::x86_64_cutoffs {

// ---- Multiplication ----

inline constexpr xk_size_t MUL_TOOM22_CUTOFF = 51;  // Toom-2 ahead of schoolbook from 51 limbs (0.97)
inline constexpr xk_size_t MUL_TOOM33_CUTOFF = 153;  // Toom-3 ahead of Toom-2 from 153 limbs (0.94)
inline constexpr xk_size_t MUL_TOOM44_CUTOFF = 633;  // Toom-4 ahead of Toom-3 from 633 limbs (0.98)
inline constexpr xk_size_t MUL_TOOM6H_CUTOFF = 648;  // Toom-6 ahead of Toom-4 from 648 limbs (1.00)
inline constexpr xk_size_t MUL_TOOM8H_CUTOFF = 1225;  // Toom-8 ahead of Toom-6 from 1225 limbs (0.99)
inline constexpr xk_size_t MUL_FFT_CUTOFF = 16569;  // FFT ahead of Toom-8 from 16569 limbs (0.94)
inline constexpr xk_size_t SQR_TOOM2_CUTOFF = 41;  // Toom-2 ahead of schoolbook from 41 limbs (0.89)
inline constexpr xk_size_t SQR_TOOM3_CUTOFF = 326;  // Toom-3 ahead of Toom-2 from 326 limbs (0.87)
inline constexpr xk_size_t SQR_TOOM4_CUTOFF = 800;  // Toom-4 ahead of Toom-3 from 800 limbs (1.00)
inline constexpr xk_size_t SQR_TOOM6_CUTOFF = 801;  // Toom-6 ahead of Toom-4 from 801 limbs (0.93)
inline constexpr xk_size_t SQR_TOOM8_CUTOFF = 1847;  // Toom-8 ahead of Toom-6 from 1847 limbs (0.96)
inline constexpr xk_size_t SQR_FFT_CUTOFF = 7718;  // FFT ahead of Toom-8 from 7718 limbs (0.84)
using default_cutoffs::MUL_BASECASE_CHUNK;
inline constexpr xk_size_t MUL_TOOM63_CUTOFF = 284;  // Toom-6x3 ahead of Toom-4x2 from 284 limbs (0.95)
inline constexpr xk_size_t MUL_TOOM53_FROM_32_CUTOFF = 254;  // Toom-5x3 ahead of Toom-3x2 from 254 limbs (0.98)
inline constexpr xk_size_t MUL_TOOM53_FROM_42_CUTOFF = 278;  // Toom-5x3 ahead of Toom-4x2 from 278 limbs (0.99)
using default_cutoffs::MUL_FFT_MODF_CUTOFF;
using default_cutoffs::SQR_FFT_MODF_CUTOFF;
using default_cutoffs::MULMOD_BNM1_CUTOFF;
using default_cutoffs::SQRMOD_BNM1_CUTOFF;
using default_cutoffs::MULLO_BASECASE_CUTOFF;
using default_cutoffs::MULLO_MUL_N_CUTOFF;

// ---- Division ----

inline constexpr xk_size_t DC_DIV_QR_CUTOFF = 20;  // divide and conquer ahead of schoolbook from 20 limbs (0.93)
using default_cutoffs::DC_DIVAPPR_Q_CUTOFF;
inline constexpr xk_size_t DC_BDIV_QR_CUTOFF = 28;  // divide and conquer ahead of schoolbook from 28 limbs (0.92)
inline constexpr xk_size_t DC_BDIV_Q_CUTOFF = 52;  // divide and conquer ahead of schoolbook from 52 limbs (0.99)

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

// get_str by hand, from two builds (the basecase's buffers are sized by its
// cut-off, so one build cannot run it past it): decimal output of 22 to 48
// limbs 4 to 20% faster by the basecase, of 64 to 200 limbs 9 to 12% faster
// with pieces below 30 limbs to the basecase.
inline constexpr xk_size_t GET_STR_PRECOMPUTE_CUTOFF = 50;  // basecase ahead of divide and conquer below 50 limbs
inline constexpr xk_size_t GET_STR_DC_CUTOFF = 30;          // divide and conquer's pieces below 30 limbs to the basecase
inline constexpr xk_size_t SET_STR_PRECOMPUTE_CUTOFF = 973;  // dc_set_str ahead of bc_set_str from 973 digits (0.99)
using default_cutoffs::SET_STR_DC_CUTOFF;

// ---- Half-GCD ----

using default_cutoffs::HGCD_RECURSIVE_CUTOFF;
using default_cutoffs::MATRIX22_MUL_STRASSEN_CUTOFF;

// ---- GCD ----

using default_cutoffs::MOD_1_ODD_CUTOFF;
inline constexpr xk_size_t GCD_HGCD_CUTOFF = 150;  // half-GCD ahead of Lehmer from 150 limbs (0.99)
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
