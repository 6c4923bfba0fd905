// Newton inverses and block-wise Hensel division beside the n by n product
// of the same size, in the same run: time and cycles per limb, and "x_mul",
// the operation's time over the product's (the inverse should stay within
// about twice the product at 10^5 limbs).
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_support.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Fn>
void run(benchmark::State &state, xk_size_t n, Fn op) {
  const double mul = bench::product_ns(n);
  uint64_t start = bench::cycles();
  auto t0 = Clock::now();
  for (auto _ : state) {
    op();
    benchmark::ClobberMemory();
  }
  const double own = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
                     static_cast<double>(state.iterations());
  bench::per_limb(state, n, start);
  state.counters["x_mul"] = own / mul;
}

std::vector<xk_limb_t> normalised(xk_size_t n, uint64_t seed) {
  auto d = bench::random_limbs(n, seed);
  d.back() |= 0x80000000u;
  return d;
}

void BM_invert(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto d = normalised(n, 4);
  std::vector<xk_limb_t> ip(n), scratch(3 * n + 2);
  run(state, n, [&] { __oxkn_invert(ip.data(), d.data(), n, scratch.data()); });
}
BENCHMARK(BM_invert)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_invertappr(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto d = normalised(n, 4);
  std::vector<xk_limb_t> ip(n), scratch(3 * n + 2);
  run(state, n, [&] { benchmark::DoNotOptimize(__oxkn_invertappr(ip.data(), d.data(), n, scratch.data())); });
}
BENCHMARK(BM_invertappr)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_binvert(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 5);
  u[0] |= 1;
  std::vector<xk_limb_t> rp(n), scratch(__oxkn_binvert_itch(n));
  run(state, n, [&] { __oxkn_binvert(rp.data(), u.data(), n, scratch.data()); });
}
BENCHMARK(BM_binvert)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Hensel division of 2n by n limbs.
void BM_mu_bdiv_qr(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto num = bench::random_limbs(2 * n, 3);
  auto d = bench::random_limbs(n, 6);
  d[0] |= 1;
  std::vector<xk_limb_t> q(n), r(n), scratch(__oxkn_mu_bdiv_qr_itch(2 * n, n));
  run(state, n, [&] {
    benchmark::DoNotOptimize(__oxkn_mu_bdiv_qr(q.data(), r.data(), num.data(), 2 * n, d.data(), n, scratch.data()));
  });
}
BENCHMARK(BM_mu_bdiv_qr)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The product the others are measured against.
void BM_mul_n(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2);
  std::vector<xk_limb_t> r(2 * n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_mul_n(r.data(), u.data(), v.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}
BENCHMARK(BM_mul_n)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
