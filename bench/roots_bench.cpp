// Integer square roots of 2n-bit operands (__oxkz_sqrt, __oxkz_sqrtrem), and
// the k-th roots of the same operands for k = 3 and 17 (__oxkz_root), at n =
// 1024 to 1048576 bits. The perfect-power test on 2n-bit values of five
// kinds: random (a small factor with exponent 1 usually decides), a
// non-power free of the trial primes (every prime exponent in range is
// tried), the square of a random value, and powers of a large prime with
// exponents 3 and 101 (no trial prime helps).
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

// The five kinds of operand of the perfect-power test, about 2n bits each.
enum class PowerKind { Random, NoSmallFactors, Square, PrimeCube, PrimePower101 };

xkz_rec power_operand(PowerKind kind, size_t bits) {
  constexpr xk_ulong_t p = 4294967291u, q = 4294967279u;  // primes below 2^32
  const auto limbs = static_cast<xk_ulong_t>(2 * bits / 32);
  xkz_rec z, t;
  __oxkz_init(&z);
  __oxkz_init(&t);
  switch (kind) {
    case PowerKind::Random:
      __oxkz_clear(&z);
      z = operand(bits, 4);
      break;
    case PowerKind::NoSmallFactors:
      __oxkz_ui_pow_ui(&z, p, limbs - 1);
      __oxkz_mul_ui(&z, &z, q);
      break;
    case PowerKind::Square:
      __oxkz_clear(&t);
      t = operand(bits / 2, 5);
      __oxkz_mul(&z, &t, &t);
      break;
    case PowerKind::PrimeCube:
      __oxkz_ui_pow_ui(&z, p, limbs / 3);
      __oxkz_pow_ui(&z, &z, 3);
      break;
    case PowerKind::PrimePower101:
      __oxkz_ui_pow_ui(&z, p, limbs / 101 + 1);
      __oxkz_pow_ui(&z, &z, 101);
      break;
  }
  __oxkz_clear(&t);
  return z;
}

template <PowerKind kind>
void perfect_power_p(benchmark::State &state) {
  const auto bits = static_cast<size_t>(state.range(0));
  xkz_rec u = power_operand(kind, bits);
  for (auto _ : state) benchmark::DoNotOptimize(__oxkz_perfect_power_p(&u));
  state.SetLabel(oxk::kernel_path());
  __oxkz_clear(&u);
}

void sizes(benchmark::internal::Benchmark *b) {
  for (int bits : {1024, 4096, 16384, 65536, 262144, 1048576}) b->Arg(bits);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(sqrt)->Apply(sizes);
BENCHMARK(sqrtrem)->Apply(sizes);
BENCHMARK(root<3>)->Apply(sizes);
BENCHMARK(root<17>)->Apply(sizes);
BENCHMARK(perfect_power_p<PowerKind::Random>)->Apply(sizes);
BENCHMARK(perfect_power_p<PowerKind::NoSmallFactors>)->Apply(sizes);
BENCHMARK(perfect_power_p<PowerKind::Square>)->Apply(sizes);
BENCHMARK(perfect_power_p<PowerKind::PrimeCube>)->Apply(sizes);
BENCHMARK(perfect_power_p<PowerKind::PrimePower101>)->Apply(sizes);

}  // namespace
