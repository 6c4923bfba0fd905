// FFT-size products: nussbaumer_mul (product modulo B^rn - 1 with no wrap),
// balanced and square, beside the Toom-8 product it replaces above its
// cut-off, and the bare FFT product modulo B^pl + 1. The time column is the
// time per product; ns/limb and cycles/limb are per limb of one operand.
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "oxken.h"

namespace {

template <bool Square>
void nussbaumer(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 11), v = bench::random_limbs(n, 12);
  std::vector<xk_limb_t> r(2 * static_cast<size_t>(n));
  const xk_limb_t *vp = Square ? u.data() : v.data();
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_nussbaumer_mul(r.data(), u.data(), n, vp, n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

// The Toom-8 product and square with the scratch the dispatch gives them.
template <bool Square>
void toom8(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 11), v = bench::random_limbs(n, 12);
  std::vector<xk_limb_t> r(2 * static_cast<size_t>(n)), scratch(15 * static_cast<size_t>(n) / 8 + 400);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    if (Square)
      __oxkn_toom8_sqr(r.data(), u.data(), n, scratch.data());
    else
      __oxkn_toom8h_mul(r.data(), u.data(), n, v.data(), n, scratch.data());
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

// The product modulo B^pl + 1 at the size and transform length that the
// wrapped product uses for its B^h + 1 half (pl = h).
void mul_fft(benchmark::State &state) {
  auto h = static_cast<xk_size_t>(state.range(0));
  const int k = __oxkn_fft_best_k(h, 0);
  const xk_size_t pl = __oxkn_fft_next_size(h, k);
  auto u = bench::random_limbs(pl, 13), v = bench::random_limbs(pl, 14);
  std::vector<xk_limb_t> r(pl);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkn_mul_fft(r.data(), pl, u.data(), pl, v.data(), pl, k));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, pl, start);
  state.SetLabel("k=" + std::to_string(k));
}

#define SIZES ->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(nussbaumer<false>)->Name("nussbaumer_mul") SIZES;
BENCHMARK(nussbaumer<true>)->Name("nussbaumer_sqr") SIZES;
BENCHMARK(toom8<false>)->Name("toom8h_mul")->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(toom8<true>)->Name("toom8_sqr")->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(mul_fft)->Name("mul_fft")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
