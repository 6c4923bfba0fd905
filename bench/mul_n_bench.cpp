// The product dispatch: balanced products and squares from 10 to 10^6 limbs,
// unbalanced products at ratios 2, 5 and 20, and the schoolbook product they
// must beat where it is still practical. The time column is one product;
// ns/limb and cycles/limb are per limb of one operand.
#include "bench_support.hpp"
#include "core/cutoffs.hpp"

namespace {

void mul_n(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2), r = std::vector<xk_limb_t>(2 * n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_mul_n(r.data(), u.data(), v.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

void sqr(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 3), r = std::vector<xk_limb_t>(2 * n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_sqr(r.data(), u.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

// The schoolbook product, the reference the dispatch must beat from the
// Toom-2 cut-off on.
void mul_basecase(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2), r = std::vector<xk_limb_t>(2 * n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_mul_basecase(r.data(), u.data(), n, v.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

void sqr_basecase(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 3), r = std::vector<xk_limb_t>(2 * n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_sqr_basecase(r.data(), u.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

// un = ratio * vn; range(0) is vn, range(1) the ratio. Per limb of the longer operand.
void mul_unbalanced(benchmark::State &state) {
  auto vn = static_cast<xk_size_t>(state.range(0)), un = static_cast<xk_size_t>(state.range(0) * state.range(1));
  auto u = bench::random_limbs(un, 4), v = bench::random_limbs(vn, 5), r = std::vector<xk_limb_t>(un + vn);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkn_mul(r.data(), u.data(), un, v.data(), vn));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, un, start);
}

// Unbalanced schoolbook reference at the same shapes.
void mul_basecase_unbalanced(benchmark::State &state) {
  auto vn = static_cast<xk_size_t>(state.range(0)), un = static_cast<xk_size_t>(state.range(0) * state.range(1));
  auto u = bench::random_limbs(un, 4), v = bench::random_limbs(vn, 5), r = std::vector<xk_limb_t>(un + vn);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_mul_basecase(r.data(), u.data(), un, v.data(), vn);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, un, start);
}

void sizes(benchmark::internal::Benchmark *b) {
  for (int64_t n : {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 30000, 100000, 300000, 1000000}) b->Arg(n);
}
// The reference sizes of the field comparison.
void field_sizes(benchmark::internal::Benchmark *b) {
  for (int64_t n : {32, 128, 512, 2048, 8192, 32768, 131072, 524288}) b->Arg(n);
}
// Each cut-off and the size below it: a drop in time across a pair is a cliff.
void mul_cutoff_sizes(benchmark::internal::Benchmark *b) {
  for (int64_t n : {oxk::MUL_TOOM22_CUTOFF, oxk::MUL_TOOM33_CUTOFF, oxk::MUL_TOOM44_CUTOFF, oxk::MUL_TOOM6H_CUTOFF,
                    oxk::MUL_TOOM8H_CUTOFF, oxk::MUL_FFT_CUTOFF})
    b->Arg(n - 1)->Arg(n);
}
void sqr_cutoff_sizes(benchmark::internal::Benchmark *b) {
  for (int64_t n : {oxk::SQR_TOOM2_CUTOFF, oxk::SQR_TOOM3_CUTOFF, oxk::SQR_TOOM4_CUTOFF, oxk::SQR_TOOM6_CUTOFF,
                    oxk::SQR_TOOM8_CUTOFF, oxk::SQR_FFT_CUTOFF})
    b->Arg(n - 1)->Arg(n);
}
// The Toom-2 levels inside a 128-limb product (Toom-3 pieces of 44 limbs,
// then 22 and 11).
void toom_piece_sizes(benchmark::internal::Benchmark *b) {
  for (int64_t n : {11, 22, 44}) b->Arg(n);
}
void reference_sizes(benchmark::internal::Benchmark *b) {
  for (int64_t n : {10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) b->Arg(n);
}
void unbalanced_shapes(benchmark::internal::Benchmark *b) {
  for (int64_t vn : {10, 50, 100, 1000, 10000})
    for (int64_t ratio : {2, 5, 20}) b->Args({vn, ratio});
}
void unbalanced_reference_shapes(benchmark::internal::Benchmark *b) {
  for (int64_t vn : {10, 50, 100, 1000})
    for (int64_t ratio : {2, 5, 20}) b->Args({vn, ratio});
}

}  // namespace

BENCHMARK(mul_n)->Name("mul_n")->Apply(sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(sqr)->Name("sqr")->Apply(sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(mul_basecase)->Name("mul_basecase")->Apply(reference_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(sqr_basecase)->Name("sqr_basecase")->Apply(reference_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(mul_n)->Name("mul_n_field")->Apply(field_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(sqr)->Name("sqr_field")->Apply(field_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(mul_n)->Name("mul_n_toom_pieces")->Apply(toom_piece_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(sqr)->Name("sqr_toom_pieces")->Apply(toom_piece_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(mul_n)->Name("mul_n_cutoffs")->Apply(mul_cutoff_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(sqr)->Name("sqr_cutoffs")->Apply(sqr_cutoff_sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(mul_unbalanced)->Name("mul_unbalanced")->Apply(unbalanced_shapes)->Unit(benchmark::kNanosecond);
BENCHMARK(mul_basecase_unbalanced)
    ->Name("mul_basecase_unbalanced")
    ->Apply(unbalanced_reference_shapes)
    ->Unit(benchmark::kNanosecond);
