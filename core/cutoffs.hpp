// Size cut-offs, in limbs (xk_size_t; the two of set_str in digits, size_t):
// an algorithm takes over at sizes at or above its cut-off. Two tables: the
// default one below, which the portable, 32-bit and other 64-bit builds run,
// and the one measured for x86-64 with the 64-bit and MULX/ADX bodies
// (core/cutoffs_x86_64.hpp, written from the output of tools/tune). The build
// chooses one; its names are oxk::NAME. Scratch sizes and block sizes that an
// exported function reports are computed from the default table on every
// build, so that they are the same everywhere.
#pragma once

#include <cstddef>

#include "core/config.hpp"
#include "oxken.h"

// One cut-off a line, its meaning aligned beside it.
// clang-format off

namespace oxk::default_cutoffs {

// ---- Multiplication ----

inline constexpr xk_size_t MUL_TOOM22_CUTOFF = 20;           // balanced product: below 20 limbs schoolbook, from 20 Toom-2
inline constexpr xk_size_t MUL_TOOM33_CUTOFF = 77;           // balanced product: from 77 limbs Toom-3
inline constexpr xk_size_t MUL_TOOM44_CUTOFF = 182;          // balanced product: from 182 limbs Toom-4
inline constexpr xk_size_t MUL_TOOM6H_CUTOFF = 252;          // balanced product: from 252 limbs Toom-6
inline constexpr xk_size_t MUL_TOOM8H_CUTOFF = 381;          // balanced product: from 381 limbs Toom-8
inline constexpr xk_size_t MUL_FFT_CUTOFF = 7552;            // balanced product: from 7552 limbs the FFT product
inline constexpr xk_size_t SQR_TOOM2_CUTOFF = 30;            // squaring: below 30 limbs schoolbook squaring, from 30 Toom-2
inline constexpr xk_size_t SQR_TOOM3_CUTOFF = 101;           // squaring: from 101 limbs Toom-3
inline constexpr xk_size_t SQR_TOOM4_CUTOFF = 154;           // squaring: from 154 limbs Toom-4
inline constexpr xk_size_t SQR_TOOM6_CUTOFF = 222;           // squaring: from 222 limbs Toom-6
inline constexpr xk_size_t SQR_TOOM8_CUTOFF = 547;           // squaring: from 547 limbs Toom-8
inline constexpr xk_size_t SQR_FFT_CUTOFF = 5760;            // squaring: from 5760 limbs the FFT product
inline constexpr xk_size_t MUL_BASECASE_CHUNK = 500;         // unbalanced schoolbook: the longer operand goes in chunks of 500 limbs
inline constexpr xk_size_t MUL_TOOM63_CUTOFF = 79;           // unbalanced, shorter operand below 79 limbs: Toom-4x2 where Toom-6x3 would serve
inline constexpr xk_size_t MUL_TOOM53_FROM_32_CUTOFF = 122;  // unbalanced, shorter operand below 122 limbs: Toom-3x2 where Toom-5x3 would serve
inline constexpr xk_size_t MUL_TOOM53_FROM_42_CUTOFF = 115;  // unbalanced, shorter operand below 115 limbs: Toom-4x2 where Toom-5x3 would serve
inline constexpr xk_size_t MUL_FFT_MODF_CUTOFF = 720;        // pointwise products mod 2^N + 1: from 720 limbs a recursive FFT
inline constexpr xk_size_t SQR_FFT_MODF_CUTOFF = 592;        // pointwise squares mod 2^N + 1: from 592 limbs a recursive FFT
inline constexpr xk_size_t MULMOD_BNM1_CUTOFF = 13;          // mulmod_bnm1 splits the modulus only for an even rn of at least 13
inline constexpr xk_size_t SQRMOD_BNM1_CUTOFF = 18;          // sqrmod_bnm1 splits the modulus only for an even rn of at least 18
inline constexpr xk_size_t MULLO_BASECASE_CUTOFF = 34;       // mullo_n: below 34 limbs the schoolbook low product
inline constexpr xk_size_t MULLO_MUL_N_CUTOFF = 13463;       // mullo_n: from 13463 limbs the full FFT product, low half kept

// ---- Division ----

inline constexpr xk_size_t DC_DIV_QR_CUTOFF = 19;      // a half (or first block) of at least 19 limbs is divided by divide and conquer, below by schoolbook
inline constexpr xk_size_t DC_DIVAPPR_Q_CUTOFF = 56;   // approximate quotients: the low half recurses from 56 limbs, below schoolbook
inline constexpr xk_size_t DC_BDIV_QR_CUTOFF = 60;     // Hensel halves and first blocks of at least 60 limbs recurse, below schoolbook
inline constexpr xk_size_t DC_BDIV_Q_CUTOFF = 132;     // Hensel quotient only: splits while n is at least 132, below schoolbook

// ---- Division and reduction by one limb ----

inline constexpr xk_size_t DIVREM_1_INVERSE_CUTOFF = 4;     // divrem_1: quotients of this many limbs (with fraction limbs) use the reciprocal, shorter ones hardware division
inline constexpr xk_size_t MOD_1_NORM_INVERSE_CUTOFF = 4;   // mod_1, top bit of d set: dividends of this many limbs use the reciprocal, shorter ones hardware division
inline constexpr xk_size_t MOD_1_NORM_1P_CUTOFF = 10;       // mod_1, top bit of d set: dividends of this many limbs go to mod_1_1p
inline constexpr xk_size_t MOD_1_UNNORM_1P_CUTOFF = 5;      // mod_1, d below 2^31: dividends of this many limbs go to mod_1_1p, shorter ones to hardware division
inline constexpr xk_size_t MOD_1_UNNORM_1S_CUTOFF = 6;      // mod_1, d below 2^31: dividends of this many limbs go to mod_1s_4p (d < 2^30) or mod_1s_2p
inline constexpr xk_size_t DIVREM_1_SPLIT_CUTOFF = 120;     // wide divrem_1: integer parts of this many limbs run as two interleaved quotient chains
inline constexpr xk_size_t MOD_1_1P_FOLD_CUTOFF = 32;       // wide mod_1_1p: dividends of this many limbs are folded eight limbs per pass (mod_fold)
inline constexpr xk_size_t MOD_1S_2P_FOLD_CUTOFF = 64;      // wide mod_1s_2p: dividends of this many limbs are folded eight limbs per pass (mod_fold)

// ---- Newton inverses and Hensel block division ----

inline constexpr xk_size_t INV_NEWTON_CUTOFF = 81;      // invertappr iterates from 81 limbs; the Newton base case is at most 80 limbs
inline constexpr xk_size_t INV_MULMOD_CUTOFF = 83;      // a Newton step to at least 83 limbs forms D'·I modulo B^m - 1 when m <= new size + old size
inline constexpr xk_size_t INVERT_NEWTON_CUTOFF = 61;   // invert divides exactly below 61 limbs, from 61 it iterates and corrects
inline constexpr xk_size_t BINV_NEWTON_CUTOFF = 276;    // binvert lifts from a base of at most 275 limbs
inline constexpr xk_size_t MU_BDIV_MULMOD_CUTOFF = 41;  // Hensel blocks of at least 41 limbs form block × divisor modulo B^m - 1

// ---- Euclidean block division ----

inline constexpr xk_size_t MU_DIV_QR_SKEW_CUTOFF = 100;  // mu_div_qr divides by the whole divisor when qn + 100 >= dn, else by its top qn + 1 limbs
inline constexpr xk_size_t MU_DIV_MULMOD_CUTOFF = 41;    // Euclidean blocks of at least 41 limbs form block × divisor modulo B^m - 1

// ---- Division entry points ----

inline constexpr xk_size_t MU_DIV_MIN_DIVISOR_CUTOFF = 62;  // divisors below 62 limbs never use the block-wise divisions
inline constexpr xk_size_t MU_DIV_QR_CUTOFF = 1308;         // tdiv_qr: short quotients from 1308 limbs, and balanced ones past 2·1308, divide block-wise
inline constexpr xk_size_t DC_DIV_Q_CUTOFF = 56;            // div_q: exact schoolbook quotient when the divisor or the quotient is below 56 limbs
inline constexpr xk_size_t MU_DIV_Q_CUTOFF = 998;           // div_q: block-wise from 998 limbs (balanced test past 2·998)
inline constexpr xk_size_t DIV_Q_SKEW_CUTOFF = 6;           // div_q works on truncated operands when dn > qn + 6
inline constexpr xk_size_t MU_BDIV_Q_CUTOFF = 1470;         // bdiv_q: divisors from 1470 limbs go block-wise
inline constexpr xk_size_t MU_BDIV_QR_CUTOFF = 1442;        // bdiv_qr, divisible_p: divisors from 1442 limbs go block-wise
inline constexpr xk_size_t DIVISIBLE_MOD_1_CUTOFF = 22;     // one-limb divisibility: modexact_1_odd below 22 dividend limbs, mod_1 from 22

// ---- Radix conversion ----

inline constexpr xk_size_t GET_STR_PRECOMPUTE_CUTOFF = 22;   // get_str: below 22 limbs the basecase, from 22 a power table and divide and conquer
inline constexpr xk_size_t GET_STR_DC_CUTOFF = 13;           // get_str divide and conquer: pieces below 13 limbs go to the basecase
inline constexpr std::size_t SET_STR_PRECOMPUTE_CUTOFF = 983;  // set_str: below 983 digits bc_set_str, from 983 a power table and dc_set_str (digits)
inline constexpr std::size_t SET_STR_DC_CUTOFF = 587;           // dc_set_str: pieces below 587 digits go to bc_set_str (digits)

// ---- Half-GCD ----

inline constexpr xk_size_t HGCD_RECURSIVE_CUTOFF = 60;         // hgcd: below 60 limbs the Lehmer loop, from 60 the recursion on the high halves
inline constexpr xk_size_t MATRIX22_MUL_STRASSEN_CUTOFF = 17;  // 2x2 matrix product: seven products when both entry sizes are at least 17, else eight

// ---- GCD ----

inline constexpr xk_size_t MOD_1_ODD_CUTOFF = 22;     // gcd_1 and the symbols reduce modulo an odd limb by modexact_1_odd below 22 limbs, by mod_1 from 22
inline constexpr xk_size_t GCD_HGCD_CUTOFF = 393;     // gcd: the Lehmer loop below 393 limbs, the half-GCD loop while n >= 393
inline constexpr xk_size_t GCDEXT_HGCD_CUTOFF = 303;  // gcdext: the Lehmer loop below 303 limbs, the half-GCD loop while n >= 303

// ---- Factorials and binomials ----

inline constexpr int ODD_PRODUCT_DIRECT_MAX = 32;    // products of odd numbers with at most 32 terms are formed one limb at a time, more go to a product tree (terms, not limbs)
inline constexpr unsigned BIN_PRIME_MAX = 1u << 24;  // binomial(n, k) of words, k past the tree cut-off: n up to 2^24 with k >= n/2^BIN_PRIME_K_SHIFT from the prime factorisation (a sieve to n)
inline constexpr int BIN_PRIME_K_SHIFT = 5;          // see BIN_PRIME_MAX
inline constexpr int BIN_TREE_CUTOFF = 24;           // binomial(n, k): below k = 24 a few factors at a time, from 24 a product tree divided by k! (terms, not limbs)

// ---- Modular exponentiation ----

inline constexpr xk_size_t REDC_N_CUTOFF = 63;             // powm, portable bodies: moduli below 63 limbs reduce with redc_1 (one-limb inverse), from 63 with redc_n
inline constexpr xk_size_t REDC_N_WIDE_CUTOFF = 160;       // powm, wide bodies (redc_1 a word per step): redc_1 below 160 limbs, redc_n from 160
inline constexpr xk_size_t POWM_MUL_DISPATCH_CUTOFF = 41;  // powm: moduli below 41 limbs multiply and square by schoolbook, from 41 through the dispatch

// ---- Primality testing ----

inline constexpr xk_size_t PREINV_MOD_1_CUTOFF = 23;  // probab_prime_p: n below 23 limbs is reduced modulo 3·5·...·29 by preinv_mod_1, from 23 by mod_1

}  // namespace oxk::default_cutoffs

// clang-format on

#if OXK_X86_64_ASM
#include "core/cutoffs_x86_64.hpp"
#endif

namespace oxk {

#if OXK_X86_64_ASM
using namespace x86_64_cutoffs;
#else
using namespace default_cutoffs;
#endif

// The orders the code needs, checked on the table in force.

// ---- Multiplication ----
static_assert(MUL_TOOM22_CUTOFF < MUL_TOOM33_CUTOFF && MUL_TOOM33_CUTOFF < MUL_TOOM44_CUTOFF &&
              MUL_TOOM44_CUTOFF < MUL_TOOM6H_CUTOFF && MUL_TOOM6H_CUTOFF < MUL_TOOM8H_CUTOFF &&
              MUL_TOOM8H_CUTOFF < MUL_FFT_CUTOFF);
static_assert(SQR_TOOM2_CUTOFF < SQR_TOOM3_CUTOFF && SQR_TOOM3_CUTOFF < SQR_TOOM4_CUTOFF &&
              SQR_TOOM4_CUTOFF < SQR_TOOM6_CUTOFF && SQR_TOOM6_CUTOFF < SQR_TOOM8_CUTOFF &&
              SQR_TOOM8_CUTOFF < SQR_FFT_CUTOFF);

// ---- Division and reduction by one limb ----
// The inverse path of mod_1 reduces the top limb and steps through at least one
// more; mod_1_1p needs two limbs.
static_assert(2 <= MOD_1_NORM_INVERSE_CUTOFF && MOD_1_NORM_INVERSE_CUTOFF <= MOD_1_NORM_1P_CUTOFF);
static_assert(2 <= MOD_1_UNNORM_1P_CUTOFF && MOD_1_UNNORM_1P_CUTOFF <= MOD_1_UNNORM_1S_CUTOFF);
// Each of the two chains of the split gets at least one 64-bit word.
static_assert(DIVREM_1_SPLIT_CUTOFF >= 4);

// ---- Newton inverses and Hensel block division ----
// The Newton step halves the size down to the base: s/2 + 1 < s needs s >= 3,
// and the wrapped step needs a base below its own threshold.
static_assert(INV_NEWTON_CUTOFF >= 3 && INV_MULMOD_CUTOFF > INV_NEWTON_CUTOFF);

// ---- Division entry points ----
// Each block-wise range starts above the divide-and-conquer one it replaces.
static_assert(DC_DIV_QR_CUTOFF < MU_DIV_MIN_DIVISOR_CUTOFF && MU_DIV_MIN_DIVISOR_CUTOFF < MU_DIV_QR_CUTOFF);
static_assert(DC_DIV_Q_CUTOFF < MU_DIV_MIN_DIVISOR_CUTOFF && MU_DIV_MIN_DIVISOR_CUTOFF < MU_DIV_Q_CUTOFF);
static_assert(DC_BDIV_Q_CUTOFF < MU_BDIV_Q_CUTOFF && DC_BDIV_QR_CUTOFF < MU_BDIV_QR_CUTOFF);

// ---- Radix conversion ----
// The basecase of get_str takes every piece the divide and conquer hands it.
static_assert(GET_STR_DC_CUTOFF <= GET_STR_PRECOMPUTE_CUTOFF);

// ---- Half-GCD ----
// The scratch bound of the recursion counts its levels in units of the
// cut-off minus one.
static_assert(HGCD_RECURSIVE_CUTOFF >= 2);

// ---- Modular exponentiation ----
static_assert(REDC_N_CUTOFF <= REDC_N_WIDE_CUTOFF);

}  // namespace oxk
