// Schoolbook and divide-and-conquer division of 2n by n limbs beside the n by
// n product of the same size, in the same run: time and cycles per divisor
// limb, and "x_mul", the division's time over the product's. Each division
// iteration includes a copy of the 2n-limb dividend (it is overwritten).
#include <chrono>
#include <vector>

#include "bench_support.hpp"
#include "kernel/div_1.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Operands {
  std::vector<xk_limb_t> n, d, q, work;
  xk_pi1_rec inv;
  explicit Operands(xk_size_t dn) : n(bench::random_limbs(2 * dn, 3)), d(bench::random_limbs(dn, 4)), q(dn), work(2 * dn) {
    d.back() |= 0x80000000u;
    inv._xk_inv = oxk::invert_pi1(d.back(), d[dn - 2]);
  }
};

template <typename Fn>
void run(benchmark::State &state, Fn divide) {
  auto dn = static_cast<xk_size_t>(state.range(0));
  Operands op(dn);
  const double mul = bench::product_ns(dn);
  uint64_t start = bench::cycles();
  auto t0 = Clock::now();
  for (auto _ : state) {
    std::copy(op.n.begin(), op.n.end(), op.work.begin());
    benchmark::DoNotOptimize(divide(op, dn));
    benchmark::ClobberMemory();
  }
  double own = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
               static_cast<double>(state.iterations());
  bench::per_limb(state, dn, start);
  state.counters["x_mul"] = own / mul;
}

void BM_sbpi1_div_qr(benchmark::State &state) {
  run(state, [](Operands &op, xk_size_t dn) {
    return __oxkn_sbpi1_div_qr(op.q.data(), op.work.data(), 2 * dn, op.d.data(), dn, op.inv._xk_inv);
  });
}
BENCHMARK(BM_sbpi1_div_qr)->Arg(10)->Arg(18)->Arg(50);

void BM_dcpi1_div_qr(benchmark::State &state) {
  run(state, [](Operands &op, xk_size_t dn) {
    return __oxkn_dcpi1_div_qr(op.q.data(), op.work.data(), 2 * dn, op.d.data(), dn, &op.inv);
  });
}
BENCHMARK(BM_dcpi1_div_qr)->Arg(50)->Arg(100)->Arg(1000)->Arg(5000);

// The product the divisions are measured against.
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
BENCHMARK(BM_mul_n)->Arg(10)->Arg(18)->Arg(50)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
