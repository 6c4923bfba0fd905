// Prime search and primality: __oxkz_nextprime from eight random odd starts
// of 256, 1024 and 2048 bits (the time of one search, as the peers harness
// reports it), __oxkz_probab_prime_p(p, 25) on the primes found, and the
// exponentiation with an n-bit exponent that dominates both, beside them.
#include <vector>

#include "bench_support.hpp"

namespace {

constexpr int STARTS = 8;

std::vector<xkz_rec> random_odd_starts(xk_bitcount_t bits) {
  std::vector<xkz_rec> starts(STARTS);
  const size_t n = bits / 32;
  for (int i = 0; i < STARTS; ++i) {
    __oxkz_init2(&starts[i], bits);
    auto limbs = bench::random_limbs(n, 1000003ull * bits + i);
    for (size_t j = 0; j < n; ++j) starts[i]._xk_d[j] = limbs[j];
    starts[i]._xk_d[0] |= 1;
    starts[i]._xk_d[n - 1] |= 0x80000000u;
    starts[i]._xk_size = static_cast<xk_size_t>(n);
  }
  return starts;
}

void clear_all(std::vector<xkz_rec> &zs) {
  for (auto &z : zs) __oxkz_clear(&z);
}

void oxkz_nextprime(benchmark::State &state) {
  auto starts = random_odd_starts(static_cast<xk_bitcount_t>(state.range(0)));
  xkz_rec p;
  __oxkz_init(&p);
  for (auto _ : state) {
    for (auto &n : starts) __oxkz_nextprime(&p, &n);
    benchmark::ClobberMemory();
  }
  state.counters["per_search"] =
      benchmark::Counter(STARTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  __oxkz_clear(&p);
  clear_all(starts);
}

void oxkz_probab_prime_p(benchmark::State &state) {
  auto primes = random_odd_starts(static_cast<xk_bitcount_t>(state.range(0)));
  for (auto &p : primes) __oxkz_nextprime(&p, &p);
  int sum = 0;
  for (auto _ : state) {
    for (auto &p : primes) sum += __oxkz_probab_prime_p(&p, 25);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["per_test"] =
      benchmark::Counter(STARTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  clear_all(primes);
}

// One Fermat test's exponentiation, 210^(p-1) mod p.
void oxkz_powm_fermat(benchmark::State &state) {
  auto primes = random_odd_starts(static_cast<xk_bitcount_t>(state.range(0)));
  xkz_rec b, e, r;
  __oxkz_inits(&b, &e, &r, static_cast<xkz_rec *>(nullptr));
  __oxkz_set_ui(&b, 210);
  __oxkz_sub_ui(&e, &primes[0], 1);
  for (auto _ : state) {
    __oxkz_powm(&r, &b, &e, &primes[0]);
    benchmark::ClobberMemory();
  }
  __oxkz_clears(&b, &e, &r, static_cast<xkz_rec *>(nullptr));
  clear_all(primes);
}

#define PRIME_SIZES Arg(256)->Arg(1024)->Arg(2048)

BENCHMARK(oxkz_nextprime)->PRIME_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(oxkz_probab_prime_p)->PRIME_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(oxkz_powm_fermat)->PRIME_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
