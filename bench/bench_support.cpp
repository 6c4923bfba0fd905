#include "bench_support.hpp"

#include <random>

#include "core/config.hpp"
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace bench {

std::vector<xk_limb_t> random_limbs(size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<xk_limb_t> v(n);
  for (auto &x : v) x = static_cast<xk_limb_t>(rng());
  return v;
}

uint64_t cycles() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return 0;
#endif
}

void per_limb(benchmark::State &state, double limbs, uint64_t start) {
  uint64_t spent = cycles() - start;
  double total = limbs * static_cast<double>(state.iterations());
  state.counters["ns/limb"] = benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (start != 0) state.counters["cycles/limb"] = static_cast<double>(spent) / total;
  state.SetLabel(kernel_path());
}

const char *kernel_path() {
#if OXK_X86_64_ASM
  return "wide x86-64";
#elif OXK_WIDE
  return "wide";
#else
  return "portable";
#endif
}

}  // namespace bench
