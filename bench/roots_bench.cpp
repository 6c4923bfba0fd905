// Integer square roots of 2n-bit operands (__oxkz_sqrt, __oxkz_sqrtrem), and
// the k-th roots of the same operands for k = 3 and 17 (__oxkz_root), at n =
// 1024 to 1048576 bits.
#include "bench_support.hpp"

namespace {

// A 2n-bit operand with its top bit set.
xkz_rec operand(size_t bits, uint64_t seed) {
  const size_t n = 2 * bits / 32;
  xkz_rec z;
  __oxkz_init2(&z, static_cast<xk_bitcount_t>(32 * n));
  auto limbs = bench::random_limbs(n, seed);
  for (size_t i = 0; i < n; ++i) z._xk_d[i] = limbs[i];
  z._xk_d[n - 1] |= 0x80000000u;
  z._xk_size = static_cast<xk_size_t>(n);
  return z;
}

void sqrt(benchmark::State &state) {
  const auto bits = static_cast<size_t>(state.range(0));
  xkz_rec u = operand(bits, 1), r;
  __oxkz_init2(&r, static_cast<xk_bitcount_t>(bits + 32));
  for (auto _ : state) {
    __oxkz_sqrt(&r, &u);
    benchmark::ClobberMemory();
  }
  state.SetLabel(oxk::kernel_path());
  __oxkz_clear(&u);
  __oxkz_clear(&r);
}

void sqrtrem(benchmark::State &state) {
  const auto bits = static_cast<size_t>(state.range(0));
  xkz_rec u = operand(bits, 2), r, rem;
  __oxkz_init2(&r, static_cast<xk_bitcount_t>(bits + 32));
  __oxkz_init2(&rem, static_cast<xk_bitcount_t>(2 * bits + 32));
  for (auto _ : state) {
    __oxkz_sqrtrem(&r, &rem, &u);
    benchmark::ClobberMemory();
  }
  state.SetLabel(oxk::kernel_path());
  __oxkz_clear(&u);
  __oxkz_clear(&r);
  __oxkz_clear(&rem);
}

template <xk_ulong_t k>
void root(benchmark::State &state) {
  const auto bits = static_cast<size_t>(state.range(0));
  xkz_rec u = operand(bits, 3), r;
  __oxkz_init2(&r, static_cast<xk_bitcount_t>(bits + 32));
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkz_root(&r, &u, k));
    benchmark::ClobberMemory();
  }
  state.SetLabel(oxk::kernel_path());
  __oxkz_clear(&u);
  __oxkz_clear(&r);
}

void sizes(benchmark::internal::Benchmark *b) {
  for (int bits : {1024, 4096, 16384, 65536, 262144, 1048576}) b->Arg(bits);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(sqrt)->Apply(sizes);
BENCHMARK(sqrtrem)->Apply(sizes);
BENCHMARK(root<3>)->Apply(sizes);
BENCHMARK(root<17>)->Apply(sizes);

}  // namespace
