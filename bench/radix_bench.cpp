// Radix conversion of limb vectors in bases 10 and 16 at 4096, 65536, 2^20 and
// 2^22 bits, beside the quadratic methods they replace (repeated division by
// the limb power, multiply-accumulate by it) where those finish in time.
// "x_field" is the time over the integer text figures of the fastest
// independent libraries on this kind of machine (base 10 only).
#include <chrono>
#include <vector>

#include "bench_support.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Field figures in nanoseconds, by limb count, for a number to and from decimal.
double field_ns(xk_size_t n, bool to_text) {
  switch (n) {
    case 128: return to_text ? 13.1e3 : 4.03e3;
    case 2048: return to_text ? 603e3 : 487e3;
    case 32768: return to_text ? 40.5e6 : 33.2e6;
    case 131072: return to_text ? 326e6 : 204e6;
    default: return 0;
  }
}

std::vector<xk_limb_t> operand(xk_size_t n) {
  auto u = bench::random_limbs(n, 7);
  u.back() |= 0x80000000u;
  return u;
}

template <typename Fn>
void timed(benchmark::State &state, xk_size_t n, bool to_text, int base, Fn body) {
  uint64_t start = bench::cycles();
  auto t0 = Clock::now();
  for (auto _ : state) body();
  const double own = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
                     static_cast<double>(state.iterations());
  bench::per_limb(state, n, start);
  if (base == 10 && field_ns(n, to_text) > 0) state.counters["x_field"] = own / field_ns(n, to_text);
}

void BM_get_str(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  const int base = static_cast<int>(state.range(1));
  const auto u = operand(n);
  std::vector<xk_limb_t> work(n);
  std::vector<unsigned char> str(static_cast<size_t>(n) * 32 + 8);
  timed(state, n, true, base, [&] {
    std::copy(u.begin(), u.end(), work.begin());
    benchmark::DoNotOptimize(__oxkn_get_str(str.data(), base, work.data(), n));
    benchmark::ClobberMemory();
  });
  state.SetLabel(oxk::kernel_path());
}

void BM_set_str(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  const int base = static_cast<int>(state.range(1));
  auto u = operand(n);
  std::vector<unsigned char> str(static_cast<size_t>(n) * 32 + 8);
  str.resize(__oxkn_get_str(str.data(), base, u.data(), n));
  std::vector<xk_limb_t> r(n + 8);
  timed(state, n, false, base, [&] {
    benchmark::DoNotOptimize(__oxkn_set_str(r.data(), str.data(), str.size(), base));
    benchmark::ClobberMemory();
  });
  state.SetLabel(oxk::kernel_path());
}

// The quadratic references: nine decimal digits per division by 10^9 of the
// whole remaining number, and one multiply-accumulate by 10^9 per nine digits.
void BM_get_str_quadratic(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  const auto u = operand(n);
  std::vector<xk_limb_t> work(n);
  std::vector<unsigned char> str(static_cast<size_t>(n) * 10 + 16);
  timed(state, n, true, 0, [&] {
    std::copy(u.begin(), u.end(), work.begin());
    xk_size_t wn = n;
    size_t pos = str.size();
    while (wn > 0) {
      xk_limb_t r = __oxkn_divrem_1(work.data(), 0, work.data(), wn, 1000000000u);
      wn -= work[wn - 1] == 0;
      for (int i = 0; i < 9; ++i, r /= 10) str[--pos] = static_cast<unsigned char>(r % 10);
    }
    benchmark::DoNotOptimize(str.data());
    benchmark::ClobberMemory();
  });
}

void BM_set_str_quadratic(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  auto u = operand(n);
  std::vector<unsigned char> str(static_cast<size_t>(n) * 10 + 8);
  str.resize(__oxkn_get_str(str.data(), 10, u.data(), n));
  std::vector<xk_limb_t> r(n + 8);
  timed(state, n, false, 0, [&] {
    benchmark::DoNotOptimize(__oxkn_bc_set_str(r.data(), str.data(), str.size(), 10));
    benchmark::ClobberMemory();
  });
}

void sizes(benchmark::internal::Benchmark *b) {
  for (int base : {10, 16})
    for (int n : {128, 2048, 32768, 131072}) b->Args({n, base});
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_get_str)->Apply(sizes);
BENCHMARK(BM_set_str)->Apply(sizes);
BENCHMARK(BM_get_str_quadratic)->Arg(128)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_set_str_quadratic)->Arg(128)->Arg(2048)->Unit(benchmark::kMicrosecond);
