// Formatted input: __oxk_sscanf of one long integer beside __oxkz_set_str of
// the same digits (the engine's cost per character on top of the
// conversion), and a line of small numbers read by %Zd beside the C
// runtime's sscanf reading them as long long ("ns/number").
#include <cstdio>
#include <string>

#include "bench_support.hpp"

namespace {

std::string decimal_digits(size_t n, uint64_t seed) {
  const auto limbs = bench::random_limbs(n, seed);
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('1' + limbs[i] % 9));
  return s;
}

// One integer of state.range(0) decimal digits.
void scan_long(benchmark::State &state, bool through_scanf) {
  const auto n = static_cast<size_t>(state.range(0));
  const std::string text = decimal_digits(n, 12);
  xkz_rec z;
  __oxkz_init(&z);
  for (auto _ : state) {
    const int r = through_scanf ? __oxk_sscanf(text.c_str(), "%Zd", &z) : __oxkz_set_str(&z, text.c_str(), 10);
    benchmark::DoNotOptimize(r);
  }
  state.counters["ns/char"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  __oxkz_clear(&z);
}
void BM_sscanf_Zd(benchmark::State &state) { scan_long(state, true); }
void BM_set_str(benchmark::State &state) { scan_long(state, false); }
BENCHMARK(BM_sscanf_Zd)->RangeMultiplier(16)->Range(16, 1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_set_str)->RangeMultiplier(16)->Range(16, 1 << 20)->Unit(benchmark::kMicrosecond);

// Eight numbers of up to nine digits in one line, read per number.
constexpr const char *small_line = "12 -345 6789 0 -1 987654321 42 7";
void BM_sscanf_small_Zd(benchmark::State &state) {
  xkz_rec z[8];
  for (auto &r : z) __oxkz_init(&r);
  for (auto _ : state) {
    const int r = __oxk_sscanf(small_line, "%Zd%Zd%Zd%Zd%Zd%Zd%Zd%Zd", &z[0], &z[1], &z[2], &z[3], &z[4], &z[5],
                               &z[6], &z[7]);
    benchmark::DoNotOptimize(r);
  }
  state.counters["ns/number"] = benchmark::Counter(8.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (auto &r : z) __oxkz_clear(&r);
}
void BM_c_sscanf_small_lld(benchmark::State &state) {
  long long v[8];
  for (auto _ : state) {
    const int r = std::sscanf(small_line, "%lld%lld%lld%lld%lld%lld%lld%lld", &v[0], &v[1], &v[2], &v[3], &v[4],
                              &v[5], &v[6], &v[7]);
    benchmark::DoNotOptimize(r);
  }
  state.counters["ns/number"] = benchmark::Counter(8.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_sscanf_small_Zd);
BENCHMARK(BM_c_sscanf_small_lld);

}  // namespace
