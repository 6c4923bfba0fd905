// Linear limb-vector primitives against the reference one-limb loops.
#include "bench_support.hpp"
#include "support/reference.hpp"

namespace {

template <xk_limb_t (*Fn)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t)>
void carry_chain(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2), r = std::vector<xk_limb_t>(n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Fn(r.data(), u.data(), v.data(), n));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

xk_limb_t ref_add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return ref::add_n(rp, up, vp, n);
}
xk_limb_t ref_sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return ref::sub_n(rp, up, vp, n);
}

BENCHMARK(carry_chain<__oxkn_add_n>)->Name("add_n")->Arg(10)->Arg(1000);
BENCHMARK(carry_chain<ref_add_n>)->Name("ref_add_n")->Arg(10)->Arg(1000);
BENCHMARK(carry_chain<__oxkn_sub_n>)->Name("sub_n")->Arg(10)->Arg(1000);
BENCHMARK(carry_chain<ref_sub_n>)->Name("ref_sub_n")->Arg(10)->Arg(1000);

}  // namespace
