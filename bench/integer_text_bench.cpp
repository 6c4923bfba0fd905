// Integer text conversion at 4096 to 4194304 bits: __oxkz_get_str and
// __oxkz_set_str in base 10 beside the times the fastest independent
// libraries need on a machine of this kind (counter "field_us", and
// "speedup" = field time / ours), and base 16, the linear-time reference.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.hpp"

namespace {

// Field figures in microseconds for 4096, 65536, 1048576 and 4194304 bits.
double field_us(bool to_text, int64_t bits) {
  switch (bits) {
    case 4096: return to_text ? 13.1 : 4.03;
    case 65536: return to_text ? 603.0 : 487.0;
    case 1048576: return to_text ? 40500.0 : 33200.0;
    case 4194304: return to_text ? 326000.0 : 204000.0;
    default: return 0;
  }
}

xkz_rec random_record(size_t n, uint64_t seed) {
  xkz_rec z;
  __oxkz_init2(&z, static_cast<xk_bitcount_t>(32 * n));
  auto limbs = bench::random_limbs(n, seed);
  limbs[n - 1] |= 0x80000000u;
  std::memcpy(z._xk_d, limbs.data(), n * sizeof(xk_limb_t));
  z._xk_size = static_cast<int>(n);
  return z;
}

void report(benchmark::State &state, bool to_text, int base, int64_t bits, double limbs, uint64_t start,
            std::chrono::steady_clock::time_point t0) {
  const double ours_us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
      static_cast<double>(state.iterations());
  bench::per_limb(state, limbs, start);
  if (base == 10) {
    state.counters["field_us"] = field_us(to_text, bits);
    state.counters["speedup"] = field_us(to_text, bits) / ours_us;
  }
}

// Integer of `bits` bits to text in a caller's buffer.
void get_str(benchmark::State &state, int base) {
  const int64_t bits = state.range(0);
  const auto n = static_cast<size_t>(bits / 32);
  xkz_rec z = random_record(n, 41);
  std::vector<char> buffer(__oxkz_sizeinbase(&z, base) + 2);
  const uint64_t start = bench::cycles();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkz_get_str(buffer.data(), base, &z));
    benchmark::ClobberMemory();
  }
  report(state, true, base, bits, static_cast<double>(n), start, t0);
  __oxkz_clear(&z);
}

// Text of a `bits`-bit integer back to an integer that already has room.
void set_str(benchmark::State &state, int base) {
  const int64_t bits = state.range(0);
  const auto n = static_cast<size_t>(bits / 32);
  xkz_rec z = random_record(n, 42);
  char *text = __oxkz_get_str(nullptr, base, &z);
  const size_t text_bytes = std::strlen(text) + 1;
  const uint64_t start = bench::cycles();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkz_set_str(&z, text, base));
    benchmark::ClobberMemory();
  }
  report(state, false, base, bits, static_cast<double>(n), start, t0);
  (*__oxk_free_func)(text, text_bytes);
  __oxkz_clear(&z);
}

void get_str_10(benchmark::State &state) { get_str(state, 10); }
void get_str_16(benchmark::State &state) { get_str(state, 16); }
void set_str_10(benchmark::State &state) { set_str(state, 10); }
void set_str_16(benchmark::State &state) { set_str(state, 16); }

void sizes(benchmark::internal::Benchmark *b) {
  for (int64_t bits : {4096, 65536, 1048576, 4194304}) b->Arg(bits);
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(get_str_10)->Apply(sizes);
BENCHMARK(get_str_16)->Apply(sizes);
BENCHMARK(set_str_10)->Apply(sizes);
BENCHMARK(set_str_16)->Apply(sizes);
