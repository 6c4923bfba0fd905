// GCD and extended GCD of two n-bit integers at 256, 4096, 65536, 262144 and
// 1048576 bits, beside the n by n product that is their yardstick (the
// half-GCD path costs O(M(n) log n)). The peers harness times the same
// operands in other libraries.
#include "bench_support.hpp"

namespace {

void oxkz_gcd(benchmark::State &state) {
  const auto n = static_cast<size_t>(state.range(0)) / 32;
  xkz_rec u = bench::random_record(n, 1), v = bench::random_record(n, 2), g;
  __oxkz_init2(&g, static_cast<xk_bitcount_t>(32 * n));
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkz_gcd(&g, &u, &v);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
  state.counters["mul_n_ns"] = bench::product_ns(static_cast<xk_size_t>(n));
  __oxkz_clears(&u, &v, &g, static_cast<xkz_rec *>(nullptr));
}

void oxkz_gcdext(benchmark::State &state) {
  const auto n = static_cast<size_t>(state.range(0)) / 32;
  xkz_rec u = bench::random_record(n, 1), v = bench::random_record(n, 2), g, s, t;
  __oxkz_inits(&g, &s, &t, static_cast<xkz_rec *>(nullptr));
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkz_gcdext(&g, &s, &t, &u, &v);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
  __oxkz_clears(&u, &v, &g, &s, &t, static_cast<xkz_rec *>(nullptr));
}

#define GCD_SIZES Arg(256)->Arg(4096)->Arg(65536)->Arg(262144)->Arg(1048576)

BENCHMARK(oxkz_gcd)->GCD_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(oxkz_gcdext)->GCD_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
