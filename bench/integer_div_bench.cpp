// Integer division: __oxkz_tdiv_qr dividing a 2n-bit number by an n-bit one
// (quotient and remainder), beside the limb entry point it wraps and beside
// the time the fastest independent libraries take on a machine of this kind
// (field_ns); vs_field is that time over ours, so above 1 means faster.
#include <chrono>
#include <vector>

#include "bench_support.hpp"

namespace {

// Field times for the 2n-by-n division with remainder, by n in bits.
double field_ns(int64_t bits) {
  switch (bits) {
    case 1024: return 846;
    case 4096: return 6480;
    case 16384: return 55800;
    case 65536: return 473000;
    case 262144: return 4320000;
    case 1048576: return 39500000;
    default: return 0;
  }
}

void report(benchmark::State &state, double limbs, uint64_t start, double total_ns) {
  bench::per_limb(state, limbs, start);
  const double ours = total_ns / static_cast<double>(state.iterations());
  if (double f = field_ns(state.range(0)); f > 0) {
    state.counters["field_ns"] = f;
    state.counters["vs_field"] = f / ours;
  }
}

// q, r = N / D, N of 2n bits, D of n bits; the destinations have room.
void oxkz_tdiv_qr(benchmark::State &state) {
  const auto n = static_cast<size_t>(state.range(0) / 32);
  xkz_rec num = bench::random_record(2 * n, 11), den = bench::random_record(n, 12), q = bench::random_record(n + 1, 13), r = bench::random_record(n, 14);
  uint64_t start = bench::cycles();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    __oxkz_tdiv_qr(&q, &r, &num, &den);
    benchmark::ClobberMemory();
  }
  auto t1 = std::chrono::steady_clock::now();
  report(state, static_cast<double>(n), start, std::chrono::duration<double, std::nano>(t1 - t0).count());
  __oxkz_clears(&num, &den, &q, &r, static_cast<xkz_rec *>(nullptr));
}

// The same magnitudes through the limb entry point.
void oxkn_tdiv_qr(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0) / 32);
  auto np = bench::random_limbs(2 * n, 11), dp = bench::random_limbs(n, 12);
  np[2 * n - 1] |= 0x80000000u;
  dp[n - 1] |= 0x80000000u;
  std::vector<xk_limb_t> qp(n + 1), rp(n);
  uint64_t start = bench::cycles();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    __oxkn_tdiv_qr(qp.data(), rp.data(), 0, np.data(), 2 * n, dp.data(), n);
    benchmark::ClobberMemory();
  }
  auto t1 = std::chrono::steady_clock::now();
  report(state, static_cast<double>(n), start, std::chrono::duration<double, std::nano>(t1 - t0).count());
}

void sizes(benchmark::internal::Benchmark *b) {
  for (int64_t bits : {1024, 4096, 16384, 65536, 262144, 1048576}) b->Arg(bits);
  b->ArgName("bits");
}

}  // namespace

BENCHMARK(oxkz_tdiv_qr)->Apply(sizes);
BENCHMARK(oxkn_tdiv_qr)->Apply(sizes);
