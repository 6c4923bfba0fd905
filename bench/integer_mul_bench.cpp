// Integer products beside the limb-vector products they wrap: __oxkz_mul
// against __oxkn_mul on the same magnitudes (the difference is the integer
// layer's sign, size and overlap handling), and the fused word forms
// addmul_ui / submul_ui against the addmul_1 / submul_1 kernels.
#include <vector>

#include "bench_support.hpp"

namespace {

// A record holding n random limbs (top limb non-zero), with room for extra
// limbs more.
xkz_rec make_record(size_t n, uint64_t seed, size_t room, bool negative) {
  xkz_rec z;
  __oxkz_init2(&z, static_cast<xk_bitcount_t>(32 * (n + room)));
  auto limbs = bench::random_limbs(n, seed);
  for (size_t i = 0; i < n; ++i) z._xk_d[i] = limbs[i];
  if (n > 0) z._xk_d[n - 1] |= 1;
  z._xk_size = negative ? -static_cast<int>(n) : static_cast<int>(n);
  return z;
}

// w = u * v on n-limb records of opposite signs; w already has room.
void oxkz_mul(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  xkz_rec u = make_record(n, 1, 0, false), v = make_record(n, 2, 0, true), w = make_record(0, 3, 2 * n, false);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkz_mul(&w, &u, &v);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
  __oxkz_clears(&u, &v, &w, static_cast<xkz_rec *>(nullptr));
}

// The same magnitudes through the product dispatch directly.
void oxkn_mul(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2);
  u[n - 1] |= 1;
  v[n - 1] |= 1;
  std::vector<xk_limb_t> w(2 * n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkn_mul(w.data(), u.data(), n, v.data(), n));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

// w = w + u * word (or w - u * word) with w and u of n limbs: one pass.
template <void (*Fused)(xkz_rec *, const xkz_rec *, xk_ulong_t)>
void fused_ui(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  xkz_rec u = make_record(n, 4, 0, false), w = make_record(n, 5, 2, false);
  // Adding and subtracting the same product alternately keeps w's size steady.
  const xk_ulong_t word = 0x9E3779B9;
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Fused(&w, &u, word);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
  __oxkz_clears(&u, &w, static_cast<xkz_rec *>(nullptr));
}
void addmul_then_submul(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) {
  __oxkz_addmul_ui(w, u, v);
  __oxkz_submul_ui(w, u, v);
}

// The kernels the fused forms are built on, on the same lengths.
void addmul_1_then_submul_1(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 4), w = bench::random_limbs(n + 1, 5);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    w[n] += __oxkn_addmul_1(w.data(), u.data(), n, 0x9E3779B9);
    w[n] -= __oxkn_submul_1(w.data(), u.data(), n, 0x9E3779B9);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

BENCHMARK(oxkz_mul)->Name("oxkz_mul")->Arg(1)->Arg(2)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK(oxkn_mul)->Name("oxkn_mul")->Arg(1)->Arg(2)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK(fused_ui<addmul_then_submul>)->Name("oxkz_addmul_ui+submul_ui")->Arg(1000);
BENCHMARK(addmul_1_then_submul_1)->Name("oxkn_addmul_1+submul_1")->Arg(1000);

}  // namespace
