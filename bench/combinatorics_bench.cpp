// Factorials, binomials, powers and Fibonacci numbers at the sizes where they
// are compared with other libraries. Each reports the result's limbs and its
// time in units of one balanced product of the result's size (__oxkn_mul_n),
// the cost the product trees and squaring chains are measured against.
#include <chrono>

#include "bench_support.hpp"

namespace {

template <class Op>
void run(benchmark::State &state, Op op) {
  xkz_rec r;
  __oxkz_init(&r);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    op(&r);
    benchmark::ClobberMemory();
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const auto limbs = static_cast<xk_size_t>(r._xk_size < 0 ? -r._xk_size : r._xk_size);
  state.counters["limbs"] = limbs;
  state.counters["products"] = ns / static_cast<double>(state.iterations()) / bench::product_ns(limbs);
  __oxkz_clear(&r);
}

void fac_ui(benchmark::State &state) {
  const auto n = static_cast<xk_ulong_t>(state.range(0));
  run(state, [n](xkz_rec *r) { __oxkz_fac_ui(r, n); });
}
BENCHMARK(fac_ui)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The word binomial on both sides of its switches to the product tree (k = 24)
// and to the prime factorisation (k = n/32), and at the compared size.
void bin_uiui(benchmark::State &state) {
  const auto n = static_cast<xk_ulong_t>(state.range(0)), k = static_cast<xk_ulong_t>(state.range(1));
  run(state, [n, k](xkz_rec *r) { __oxkz_bin_uiui(r, n, k); });
}
BENCHMARK(bin_uiui)
    ->ArgsProduct({{1000000, 0xFFFFFFFF}, {16, 23, 24, 32, 48}})
    ->Args({1000000, 31249})
    ->Args({1000000, 31250})
    ->Args({1000000, 500000})
    ->Unit(benchmark::kMicrosecond);

void ui_pow_ui(benchmark::State &state) {
  const auto b = static_cast<xk_ulong_t>(state.range(0)), e = static_cast<xk_ulong_t>(state.range(1));
  run(state, [b, e](xkz_rec *r) { __oxkz_ui_pow_ui(r, b, e); });
}
BENCHMARK(ui_pow_ui)->Args({3, 10000000})->Args({0xFFFFFFFB, 1000000})->Unit(benchmark::kMillisecond);

void fib_ui(benchmark::State &state) {
  const auto n = static_cast<xk_ulong_t>(state.range(0));
  run(state, [n](xkz_rec *r) { __oxkz_fib_ui(r, n); });
}
BENCHMARK(fib_ui)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void lucnum_ui(benchmark::State &state) {
  const auto n = static_cast<xk_ulong_t>(state.range(0));
  run(state, [n](xkz_rec *r) { __oxkz_lucnum_ui(r, n); });
}
BENCHMARK(lucnum_ui)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
