// Run-time detection of MULX (BMI2) and ADCX/ADOX (ADX), which the adx
// bodies of the schoolbook product and square need: CPUID leaf 7, subleaf 0,
// EBX bits 8 (BMI2) and 19 (ADX). Both act on general registers only, so no
// operating-system support needs checking beside them.
#include "kernel/mul_kernels.hpp"

#if OXK_ADX
#include <cpuid.h>

namespace oxk::adx {
namespace {

bool detect() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx >> 8 & 1) && (ebx >> 19 & 1);
}

}  // namespace

const bool mulx_adx = detect();

}  // namespace oxk::adx
#endif
