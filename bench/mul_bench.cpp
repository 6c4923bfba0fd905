// Multiply-by-limb kernels and schoolbook products against the one-limb
// reference loops, in ns and cycles per 32x32-bit limb product.
#include "bench_support.hpp"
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

// 10 and 11 limbs: the pieces the Toom-2 levels of a 128-limb product end on.
BENCHMARK(product<__oxkn_mul_basecase, false>)->Name("mul_basecase")->DenseRange(8, 20, 4)->Arg(10)->Arg(11)->Arg(19);
BENCHMARK(product<ref::mul, false>)->Name("ref_mul")->DenseRange(8, 20, 4)->Arg(10)->Arg(11)->Arg(19);
// The square against the general product on the same operand; both count
// n^2 limb products, so their per-product figures compare directly.
BENCHMARK(product<sqr_basecase, true>)->Name("sqr_basecase")->DenseRange(8, 19, 4)->DenseRange(20, 29);
BENCHMARK(product<__oxkn_mul_basecase, true>)->Name("mul_basecase_self")->DenseRange(8, 19, 4)->DenseRange(20, 29);

}  // namespace
