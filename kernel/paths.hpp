// The kernel bodies of this build, and which one runs.
//
// Every hot kernel has a portable body (32-bit limbs, 64-bit intermediates,
// any C++20 compiler) in `oxk::portable`. On 64-bit hosts it may also have a
// wide body in `oxk::wide` that works on two limbs at a time as one 64-bit
// word. Both take the same arguments and give bit-identical results, with the
// pass direction and overlap rules of the exported entry. `oxk::active` names
// the bodies the exported entries call; the tests run their tables through
// every body the build contains (tests/kernel/bodies.hpp).
//
// How a body is chosen (core/config.hpp):
//   OXK_WIDE        64-bit host with a 128-bit integer type, and not
//                   OXK_PORTABLE_ONLY: `active` is `wide`, else `portable`.
//   OXK_X86_64_ASM  OXK_WIDE on x86-64 with GCC or clang, and not OXK_NO_ASM:
//                   the wide bodies marked "asm" below run their inline
//                   assembly, else their 64-bit-word C++.
//   OXK_ADX         OXK_X86_64_ASM, but for unoptimised clang builds: the
//                   `oxk::adx` bodies are built, and taken when the library
//                   loads on a processor with MULX and ADX
//                   (oxk::adx::has_mulx_adx()).
//   POPCNT          OXK_X86_64_ASM: popcount and hamdist count words with
//                   POPCNT where the processor has it (checked once).
//
//   family                           portable  wide C++  wide asm   run time
//   add_n, sub_n                     limbs     words     adc/sbb    -
//   mul_1, addmul_1, submul_1        limbs     words     MULQ       -
//   mul_basecase, sqr_basecase       rows      words     MULQ       MULX/ADX
//   rsh1add_n, rsh1sub_n, sublsh1_n  limbs     words     adc/rcr    -
//   copyi, copyd, com, logic, shifts limbs     words     -          -
//   popcount, hamdist                limbs     words     -          POPCNT
//   divrem_1, mod_1_1p, mod_1s_2p,   limbs     words     -          -
//     modexact_1c_odd, divexact_1
//   bdiv_dbm1c                       limbs     words     sub/sbb    -
//   sb_get_str, bc_set_str           limbs     words     -          -
//   redc_1, powm_sec                 limbs     words     -          MULX/ADX
//   subcnd_n                         limbs     words     -          -
// Each body has a file or header of its own: the rows of the _1 kernels and
// the basecases in kernel/mul_row.hpp (portable and wide C++) and
// kernel/mul_row_mulq.hpp (MULQ, with the wide square's passes); the MULX/ADX
// product in kernel/mul_basecase_adx.cpp (rows in kernel/mul_row_adx.hpp) and
// square in kernel/sqr_basecase_adx.cpp; the carry chain of add_n and sub_n
// in kernel/carry_chain.hpp; the Montgomery reduction and the silent
// exponentiation in kernel/redc_1.cpp, kernel/subcnd_n.cpp and
// kernel/powm_sec.cpp (one template over each body's products).
// Every other kernel (Toom, FFT, division, radix conversion, GCD) is one body
// built on these; __oxkn_hgcd2 alone chooses at compile time between the
// host's 64-bit division (64-bit hosts) and branch-free shift-and-subtract,
// which give the same quotients.
#pragma once

#include "core/config.hpp"
#include "oxken.h"

namespace oxk {
namespace portable {}
#if OXK_WIDE
namespace wide {}
namespace active = wide;
#else
namespace active = portable;
#endif

// The bodies the exported entries of this process run, in words: "portable",
// "wide" (64-bit-word C++), "wide x86-64" (with the inline assembly) or
// "wide x86-64, MULX/ADX basecase". The tests and benchmarks print it.
OXK_HIDDEN const char *kernel_path();
}  // namespace oxk

// Declares a group of kernel bodies in every namespace the build contains.
// clang-format off
#if OXK_WIDE
#define OXK_DECLARE_KERNELS(...)     \
  namespace oxk {                    \
  namespace portable { __VA_ARGS__ } \
  namespace wide { __VA_ARGS__ }     \
  }
#else
#define OXK_DECLARE_KERNELS(...)     \
  namespace oxk {                    \
  namespace portable { __VA_ARGS__ } \
  }
#endif
// clang-format on
