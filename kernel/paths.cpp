// The name of the kernel bodies this process runs (see kernel/paths.hpp).
#include "kernel/paths.hpp"

#include "kernel/mul_kernels.hpp"

namespace oxk {

const char *kernel_path() {
#if OXK_ADX
  // The schoolbook product and square take MULX/ADX bodies where the
  // processor has them; every other kernel is the wide x86-64 body.
  return adx::has_mulx_adx() ? "wide x86-64, MULX/ADX basecase" : "wide x86-64";
#elif OXK_X86_64_ASM
  return "wide x86-64";
#elif OXK_WIDE
  return "wide";
#else
  return "portable";
#endif
}

}  // namespace oxk
