/*
 * Supplies the benchmarks with repeatable operands and common cost figures. Operands come from a
 * seeded generator, so equal sizes and seeds give equal inputs across benchmarks. Timings are
 * reported per limb, or set against a product time that is measured once per size and then reused.
 */
#include "bench_support.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>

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

xkz_rec random_record(size_t n, uint64_t seed) {
  xkz_rec z;
  // Room for all n limbs is reserved first because they are stored directly, bypassing the
  // library's own resizing; n must be at least 1.
  __oxkz_init2(&z, static_cast<xk_bitcount_t>(32 * n));
  auto limbs = random_limbs(n, seed);
  for (size_t i = 0; i < n; ++i) z._xk_d[i] = limbs[i];
  z._xk_d[n - 1] |= 0x80000000u;
  z._xk_size = static_cast<int>(n);
  return z;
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
  // A zero start means no time-stamp counter, so no cycle figure is reported.
  if (start != 0) state.counters["cycles/limb"] = static_cast<double>(spent) / total;
  state.SetLabel(oxk::kernel_path());
}

double product_ns(xk_size_t n) {
  static std::map<xk_size_t, double> cache;
  if (auto it = cache.find(n); it != cache.end()) return it->second;
  auto u = random_limbs(n, 1), v = random_limbs(n, 2);
  std::vector<xk_limb_t> r(2 * static_cast<size_t>(n));
  // Larger products need fewer repetitions: n = 1000 runs 20 per round, 120 over the six rounds.
  const int reps = n >= 50000 ? 3 : n >= 1000 ? 20 : 2000;
  double best = 1e300;
  for (int round = 0; round < 6; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < reps; ++k) {
      __oxkn_mul_n(r.data(), u.data(), v.data(), n);
      benchmark::ClobberMemory();
    }
    auto spent = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0);
    // Keeping the minimum discards rounds slowed by other activity.
    best = std::min(best, spent.count() / reps);
  }
  return cache[n] = best;
}

}  // namespace bench
