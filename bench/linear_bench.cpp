// Linear limb-vector primitives against the reference one-limb loops, each
// beside its reference in the same run: time and cycles per limb.
#include <string>

#include "bench_support.hpp"
#include "kernel/linear.hpp"
#include "kernel/popcount.hpp"
#include "support/reference.hpp"

namespace {

using ChainFn = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t);
using LogicFn = void (*)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t);
using UnaryFn = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t);
using ShiftFn = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, unsigned);
using CountFn = xk_bitcount_t (*)(const xk_limb_t *, xk_size_t);
using DistFn = xk_bitcount_t (*)(const xk_limb_t *, const xk_limb_t *, xk_size_t);

// Every primitive is timed through one call shape: a result vector and two inputs, all separate,
// so no operands overlap. The adapters below wrap their function in a lambda that ignores the
// arguments it has no use for. The fixed seeds 1 and 2 give a primitive and its reference the same
// inputs at the same n.
template <class Fn>
void run(benchmark::State &state, Fn call) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2), r = std::vector<xk_limb_t>(n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    call(r.data(), u.data(), v.data(), n);
    benchmark::ClobberMemory();
  }
  // The work per iteration is counted as n limbs, also for primitives that read two n-limb
  // operands.
  bench::per_limb(state, n, start);
}

// Fn is a template argument, so the lambda captures nothing and the call target is fixed at
// compile time. DoNotOptimize keeps the returned carry or borrow in use.
template <ChainFn Fn>
void carry_chain(benchmark::State &state) {
  run(state, [](xk_limb_t *r, const xk_limb_t *u, const xk_limb_t *v, xk_size_t n) {
    benchmark::DoNotOptimize(Fn(r, u, v, n));
  });
}
template <LogicFn Fn>
void logic(benchmark::State &state) {
  run(state, [](xk_limb_t *r, const xk_limb_t *u, const xk_limb_t *v, xk_size_t n) { Fn(r, u, v, n); });
}
template <UnaryFn Fn>
void unary(benchmark::State &state) {
  run(state, [](xk_limb_t *r, const xk_limb_t *u, const xk_limb_t *, xk_size_t n) { Fn(r, u, n); });
}
// The count is 13 bits in every run, so shifts by other distances are not measured.
template <ShiftFn Fn>
void shift(benchmark::State &state) {
  run(state, [](xk_limb_t *r, const xk_limb_t *u, const xk_limb_t *, xk_size_t n) {
    benchmark::DoNotOptimize(Fn(r, u, n, 13));
  });
}

// The bit counts also say which word count ran.
void label_count_path(benchmark::State &state) {
#if OXK_WIDE
  // SetLabel replaces an earlier label, so the kernel path and the popcount path go into one
  // string.
  state.SetLabel(std::string(oxk::kernel_path()) + " " + oxk::wide::popcount_path());
#else
  (void)state;
#endif
}
// A count writes nothing to r, so its return value is the only result that DoNotOptimize can hold
// on to.
template <CountFn Fn>
void count(benchmark::State &state) {
  run(state,
      [](xk_limb_t *, const xk_limb_t *u, const xk_limb_t *, xk_size_t n) { benchmark::DoNotOptimize(Fn(u, n)); });
  label_count_path(state);
}
template <DistFn Fn>
void dist(benchmark::State &state) {
  run(state, [](xk_limb_t *, const xk_limb_t *u, const xk_limb_t *v, xk_size_t n) {
    benchmark::DoNotOptimize(Fn(u, v, n));
  });
  label_count_path(state);
}

// A template argument for carry_chain must have exactly the ChainFn type, which this
// four-parameter wrapper supplies.
xk_limb_t ref_add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return ref::add_n(rp, up, vp, n);
}
xk_limb_t ref_sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return ref::sub_n(rp, up, vp, n);
}

// name must be a string literal, because "ref_" is joined to it by literal concatenation: "com"
// also registers "ref_com". The expansion ends in its own semicolon, so uses carry none.
#define OXK_PAIR(kind, name, fast, slow)                 \
  BENCHMARK(kind<fast>)->Name(name)->Arg(10)->Arg(1000); \
  BENCHMARK(kind<slow>)->Name("ref_" name)->Arg(10)->Arg(1000);

OXK_PAIR(carry_chain, "add_n", __oxkn_add_n, ref_add_n)
OXK_PAIR(carry_chain, "sub_n", __oxkn_sub_n, ref_sub_n)
OXK_PAIR(shift, "lshift", __oxkn_lshift, ref::lshift)
OXK_PAIR(shift, "lshiftc", __oxkn_lshiftc, ref::lshiftc)
OXK_PAIR(shift, "rshift", __oxkn_rshift, ref::rshift)
OXK_PAIR(unary, "com", __oxkn_com, ref::com)
// The copies run beside their one-limb portable loops.
BENCHMARK(unary<__oxkn_copyi>)->Name("copyi")->Arg(10)->Arg(1000);
// Registered by hand because OXK_PAIR would name it with "ref_" instead of "portable_".
BENCHMARK(unary<oxk::portable::copyi>)->Name("portable_copyi")->Arg(10)->Arg(1000);
BENCHMARK(unary<__oxkn_copyd>)->Name("copyd")->Arg(10)->Arg(1000);
BENCHMARK(unary<oxk::portable::copyd>)->Name("portable_copyd")->Arg(10)->Arg(1000);
OXK_PAIR(logic, "and_n", __oxkn_and_n, ref::and_n)
OXK_PAIR(logic, "andn_n", __oxkn_andn_n, ref::andn_n)
OXK_PAIR(logic, "nand_n", __oxkn_nand_n, ref::nand_n)
OXK_PAIR(logic, "ior_n", __oxkn_ior_n, ref::ior_n)
OXK_PAIR(logic, "iorn_n", __oxkn_iorn_n, ref::iorn_n)
OXK_PAIR(logic, "nior_n", __oxkn_nior_n, ref::nior_n)
OXK_PAIR(logic, "xor_n", __oxkn_xor_n, ref::xor_n)
OXK_PAIR(logic, "xnor_n", __oxkn_xnor_n, ref::xnor_n)
OXK_PAIR(count, "popcount", __oxkn_popcount, ref::popcount)
OXK_PAIR(dist, "hamdist", __oxkn_hamdist, ref::hamdist)

}  // namespace
