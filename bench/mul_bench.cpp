// Multiply-by-limb kernels and schoolbook products against the one-limb
// reference loops, in ns and cycles per 32x32-bit limb product.
#include "bench_support.hpp"
#include "kernel/mul_kernels.hpp"
#include "support/reference.hpp"

namespace {

using Kernel = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t);

template <Kernel Fn>
void by_limb(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), r = bench::random_limbs(n, 2);
  xk_limb_t v = static_cast<xk_limb_t>(bench::random_limbs(1, 3)[0]);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Fn(r.data(), u.data(), n, v));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

xk_limb_t ref_mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) { return ref::mul_1(rp, up, n, v); }
xk_limb_t ref_addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  return ref::addmul_1(rp, up, n, v);
}
xk_limb_t ref_submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  return ref::submul_1(rp, up, n, v);
}

#define BY_LIMB(fn, name) BENCHMARK(by_limb<fn>)->Name(name)->Arg(10)->Arg(100)->Arg(1000)
BY_LIMB(__oxkn_mul_1, "mul_1");
BY_LIMB(ref_mul_1, "ref_mul_1");
BY_LIMB(__oxkn_addmul_1, "addmul_1");
BY_LIMB(ref_addmul_1, "ref_addmul_1");
BY_LIMB(__oxkn_submul_1, "submul_1");
BY_LIMB(ref_submul_1, "ref_submul_1");

using Product = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t);

// n x n limbs; Square passes the same operand twice.
template <Product Fn, bool Square>
void product(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 4), v = bench::random_limbs(n, 5), r = std::vector<xk_limb_t>(2 * n);
  const xk_limb_t *vp = Square ? u.data() : v.data();
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Fn(r.data(), u.data(), n, vp, n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n) * n, start);
}

void sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, const xk_limb_t *, xk_size_t) {
  __oxkn_sqr_basecase(rp, up, n);
}
#if OXK_WIDE
void sqr_basecase_wide(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, const xk_limb_t *, xk_size_t) {
  oxk::wide::sqr_basecase(rp, up, n);
}
#endif

// 10 and 11 limbs: the pieces the Toom-2 levels of a 128-limb product end
// on; 24 and 29 the halves of the Toom-2 squares.
void product_sizes(benchmark::internal::Benchmark *b) { b->DenseRange(8, 20, 4)->Arg(10)->Arg(11)->Arg(19)->Arg(24)->Arg(29); }
// 20 to 29: the squares below the Toom-2 cut-off.
void square_sizes(benchmark::internal::Benchmark *b) { b->DenseRange(8, 16, 4)->DenseRange(19, 29); }

BENCHMARK(product<__oxkn_mul_basecase, false>)->Name("mul_basecase")->Apply(product_sizes);
#if OXK_WIDE
// The wide (MULQ) body beside the exported entry, which takes the MULX/ADX
// body where the processor has it.
BENCHMARK(product<oxk::wide::mul_basecase, false>)->Name("mul_basecase_wide")->Apply(product_sizes);
#endif

// un x 19 limbs: the chunks of an unbalanced product below the Toom cut-off.
template <Product Fn>
void product_by_19(benchmark::State &state) {
  auto un = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(un, 6), v = bench::random_limbs(19, 7), r = std::vector<xk_limb_t>(un + 19);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Fn(r.data(), u.data(), un, v.data(), 19);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(un) * 19, start);
}
BENCHMARK(product_by_19<__oxkn_mul_basecase>)->Name("mul_basecase_by_19")->Arg(500);
#if OXK_WIDE
BENCHMARK(product_by_19<oxk::wide::mul_basecase>)->Name("mul_basecase_wide_by_19")->Arg(500);
#endif
BENCHMARK(product<ref::mul, false>)->Name("ref_mul")->DenseRange(8, 20, 4)->Arg(10)->Arg(11)->Arg(19);
// The square against the general product on the same operand; both count
// n^2 limb products, so their per-product figures compare directly.
BENCHMARK(product<sqr_basecase, true>)->Name("sqr_basecase")->Apply(square_sizes);
#if OXK_WIDE
// The wide (MULQ) square beside it, which the exported entry leaves for the
// MULX/ADX body where the processor has it.
BENCHMARK(product<sqr_basecase_wide, true>)->Name("sqr_basecase_wide")->Apply(square_sizes);
#endif
BENCHMARK(product<__oxkn_mul_basecase, true>)->Name("mul_basecase_self")->Apply(square_sizes);

}  // namespace
