// The division entry point __oxkn_tdiv_qr on 2n by n limbs (quotient and
// remainder) at n = 32 ... 32768 limbs (1024 ... 1048576 bits), beside the
// divide-and-conquer division alone on the same operands (the reference the
// dispatch must match below its block-wise range and beat above it). The
// counter "vs_field" is the time over the field figure for the same size
// (846 ns, 6.48 us, 55.8 us, 473 us, 4.32 ms, 39.5 ms); below 1 is faster.
#include <chrono>
#include <map>
#include <vector>

#include "bench_support.hpp"
#include "kernel/div_1.hpp"

namespace {

double field_ns(xk_size_t n) {
  static const std::map<xk_size_t, double> field = {{32, 846.0},      {128, 6480.0},     {512, 55800.0},
                                                    {2048, 473000.0}, {8192, 4320000.0}, {32768, 39500000.0}};
  auto it = field.find(n);
  return it == field.end() ? 0.0 : it->second;
}

using Clock = std::chrono::steady_clock;

// Wall time per iteration over the field figure.
void set_field_ratio(benchmark::State &state, xk_size_t n, Clock::time_point t0) {
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  const double f = field_ns(n);
  if (f > 0 && state.iterations() > 0)
    state.counters["vs_field"] = ns / static_cast<double>(state.iterations()) / f;
}

void BM_tdiv_qr(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  auto np = bench::random_limbs(2 * n, 11), dp = bench::random_limbs(n, 12);
  dp.back() = (dp.back() >> 3) | 1;  // an unnormalised divisor: the general case
  std::vector<xk_limb_t> qp(n + 1), rp(n);
  const uint64_t start = bench::cycles();
  const auto t0 = Clock::now();
  for (auto _ : state) {
    __oxkn_tdiv_qr(qp.data(), rp.data(), 0, np.data(), 2 * n, dp.data(), n);
    benchmark::DoNotOptimize(qp.data());
    benchmark::ClobberMemory();
  }
  set_field_ratio(state, n, t0);
  bench::per_limb(state, static_cast<double>(n), start);
  state.SetLabel(oxk::kernel_path());
}

// Divide-and-conquer division of the same shape (normalised operands, the
// dividend copied back each iteration as the kernel overwrites it).
void BM_dcpi1_div_qr_reference(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  auto np = bench::random_limbs(2 * n, 11), dp = bench::random_limbs(n, 12);
  dp.back() |= 0x80000000u;
  std::vector<xk_limb_t> work(2 * n), qp(n);
  xk_pi1_rec inv;
  inv._xk_inv = oxk::invert_pi1(dp[n - 1], dp[n - 2]);
  const uint64_t start = bench::cycles();
  const auto t0 = Clock::now();
  for (auto _ : state) {
    __oxkn_copyi(work.data(), np.data(), 2 * n);
    __oxkn_dcpi1_div_qr(qp.data(), work.data(), 2 * n, dp.data(), n, &inv);
    benchmark::ClobberMemory();
  }
  set_field_ratio(state, n, t0);
  bench::per_limb(state, static_cast<double>(n), start);
  state.SetLabel(oxk::kernel_path());
}

// Balanced divisions of 2n by n limbs.
void sizes(benchmark::internal::Benchmark *b) {
  for (int64_t n : {32, 128, 512, 2048, 8192, 32768}) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_tdiv_qr)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dcpi1_div_qr_reference)->Apply(sizes)->Unit(benchmark::kMicrosecond);
