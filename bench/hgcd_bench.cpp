// The half-GCD beside the n by n product of the same size (__oxkn_mul_n,
// timed in the same run, "mul_n_us"): "x_mul" is hgcd's time over the
// product's, which should grow like log n (a product-tree algorithm), not
// like n. Each iteration also copies the two operands and lays out the
// matrix, O(n) against the half-GCD's O(M(n) log n). hgcd2 per call, and the
// 2x2 matrix product by both schemes around their cut-off.
#include <chrono>
#include <vector>

#include "bench_support.hpp"
#include "kernel/hgcd.hpp"

namespace {

using Clock = std::chrono::steady_clock;

void BM_hgcd(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  const auto a = bench::random_limbs(n, 3), b = bench::random_limbs(n, 4);
  std::vector<xk_limb_t> ap(n), bp(n), store(oxk::hgcd_matrix_limbs(n)), tp(__oxkn_hgcd_itch(n));
  const double mul = bench::product_ns(n);
  uint64_t start = bench::cycles();
  auto t0 = Clock::now();
  for (auto _ : state) {
    ap = a;
    bp = b;
    hgcd_matrix_rec m;
    __oxkn_hgcd_matrix_init(&m, n, store.data());
    benchmark::DoNotOptimize(__oxkn_hgcd(ap.data(), bp.data(), n, &m, tp.data()));
    benchmark::ClobberMemory();
  }
  const double own = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
                     static_cast<double>(state.iterations());
  bench::per_limb(state, n, start);
  state.counters["mul_n_us"] = mul / 1000;
  state.counters["x_mul"] = own / mul;
}
BENCHMARK(BM_hgcd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// hgcd2 on leading limbs as the reduction step hands them over (the larger
// top limb normalised), per call.
void BM_hgcd2(benchmark::State &state) {
  auto in = bench::random_limbs(4 * 1024, 5);
  for (size_t i = 0; i < in.size(); i += 4) in[i + (in[i] & 1 ? 0 : 2)] |= 0x80000000u;
  hgcd_matrix1_rec m;
  for (auto _ : state) {
    for (size_t i = 0; i < in.size(); i += 4)
      benchmark::DoNotOptimize(__oxkn_hgcd2(in[i], in[i + 1], in[i + 2], in[i + 3], &m));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_hgcd2);

// R := R·M with n-limb entries; the entries keep n limbs, only their low n
// limbs are read.
void matrix22(benchmark::State &state, decltype(&__oxkn_matrix22_mul) fn) {
  auto n = static_cast<xk_size_t>(state.range(0));
  std::vector<std::vector<xk_limb_t>> r, m;
  for (int i = 0; i < 4; ++i) {
    r.push_back(bench::random_limbs(2 * n + 1, 10 + i));
    m.push_back(bench::random_limbs(n, 20 + i));
  }
  std::vector<xk_limb_t> tp(oxk::matrix22_mul_strassen_itch(n, n));
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    fn(r[0].data(), r[1].data(), r[2].data(), r[3].data(), n, m[0].data(), m[1].data(), m[2].data(),
       m[3].data(), n, tp.data());
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}
// The dispatch: eight products below the cut-off, seven from it.
void BM_matrix22_mul(benchmark::State &state) { matrix22(state, __oxkn_matrix22_mul); }
void BM_matrix22_mul_strassen(benchmark::State &state) { matrix22(state, __oxkn_matrix22_mul_strassen); }
BENCHMARK(BM_matrix22_mul)->DenseRange(10, 20, 2)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_matrix22_mul_strassen)->DenseRange(10, 20, 2)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
