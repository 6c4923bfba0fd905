// Build configuration: which kernel bodies this build contains.
#pragma once

#include <cstdint>

// The wide kernel bodies treat two adjacent limbs as one 64-bit word and use
// 64x64-bit products; they need a 64-bit host with a 128-bit integer type.
// OXK_PORTABLE_ONLY (a build option) keeps only the portable bodies.
#if !defined(OXK_PORTABLE_ONLY) && defined(__SIZEOF_INT128__) && UINTPTR_MAX > 0xFFFFFFFFu
#define OXK_WIDE 1
#else
#define OXK_WIDE 0
#endif

// Hand-scheduled x86-64 carry chains inside the wide bodies. OXK_NO_ASM (a
// build option) leaves them out: x86-64 then runs the 64-bit-word C++ bodies
// that every other 64-bit host runs.
#if OXK_WIDE && defined(__x86_64__) && defined(__GNUC__) && !defined(OXK_NO_ASM)
#define OXK_X86_64_ASM 1
#else
#define OXK_X86_64_ASM 0
#endif

// The schoolbook product and square once more with MULX and the two carry
// chains of ADCX and ADOX, chosen at run time where the processor has them.
// Their register windows take up to fifteen registers in one asm statement,
// which an unoptimised clang build cannot give (it puts every memory
// operand's address in a register of its own): such builds keep the wide
// bodies.
#if OXK_X86_64_ASM && (defined(__OPTIMIZE__) || !defined(__clang__))
#define OXK_ADX 1
#else
#define OXK_ADX 0
#endif
