// Formatted output: __oxk_snprintf("%Zd") of a 10^6-bit integer beside
// __oxkz_get_str of it (the engine's share is the difference: one digit
// string, one copy), and %Zd of a one-limb integer beside the C runtime's
// %d of the same value (the fixed cost of a library directive).
#include <cstdio>
#include <vector>

#include "bench_support.hpp"

namespace {

constexpr size_t big_limbs = 31250;  // 10^6 bits

void get_str_big(benchmark::State &state) {
  xkz_rec z = bench::random_record(big_limbs, 97);
  std::vector<char> buf(__oxkz_sizeinbase(&z, 10) + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkz_get_str(buf.data(), 10, &z));
    benchmark::ClobberMemory();
  }
  __oxkz_clear(&z);
}
BENCHMARK(get_str_big)->Unit(benchmark::kMillisecond);

void snprintf_big(benchmark::State &state) {
  xkz_rec z = bench::random_record(big_limbs, 97);
  std::vector<char> buf(__oxkz_sizeinbase(&z, 10) + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxk_snprintf(buf.data(), buf.size(), "%Zd", &z));
    benchmark::ClobberMemory();
  }
  __oxkz_clear(&z);
}
BENCHMARK(snprintf_big)->Unit(benchmark::kMillisecond);

void snprintf_one_limb(benchmark::State &state) {
  xkz_rec z;
  __oxkz_init(&z);
  __oxkz_set_si(&z, -1234567);
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxk_snprintf(buf, sizeof buf, "%Zd", &z));
    benchmark::ClobberMemory();
  }
  __oxkz_clear(&z);
}
BENCHMARK(snprintf_one_limb);

void c_snprintf_int(benchmark::State &state) {
  int v = -1234567;
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%d", v));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(c_snprintf_int);

}  // namespace
