// Integer addition and comparison: time per call on one- and two-limb
// operands in records that are already large enough, and time per limb on
// long operands. Each runs beside a plain version of the same operation
// built only on the limb-vector kernels (no word path), which it must beat.
#include <random>
#include <utility>
#include <vector>

#include "bench_support.hpp"
#include "core/limb.hpp"
#include "support/reference.hpp"

namespace {

// Signed addition the plain way: every magnitude goes through the kernels.
// Not inlined, so that it pays the same call as the library's entry.
[[gnu::noinline]] void plain_add(xkz_rec *w, const xkz_rec *u, const xkz_rec *v) {
  xk_size_t us = u->_xk_size, vs = v->_xk_size;
  xk_size_t un = us < 0 ? -us : us, vn = vs < 0 ? -vs : vs;
  if (un < vn) {
    std::swap(u, v);
    std::swap(us, vs);
    std::swap(un, vn);
  }
  if (w->_xk_alloc < un + 1) __oxkz_realloc(w, un + 1);
  xk_limb_t *wp = w->_xk_d;
  const xk_limb_t *up = u->_xk_d, *vp = v->_xk_d;
  xk_size_t size;
  bool negative = us < 0;
  if ((us ^ vs) >= 0) {
    xk_limb_t cy = __oxkn_add(wp, up, un, vp, vn);
    wp[un] = cy;
    size = un + static_cast<xk_size_t>(cy);
  } else if (un != vn || __oxkn_cmp(up, vp, un) >= 0) {
    __oxkn_sub(wp, up, un, vp, vn);
    size = oxk::normalised_size(wp, un);
  } else {
    __oxkn_sub_n(wp, vp, up, un);
    size = oxk::normalised_size(wp, un);
    negative = !negative;
  }
  w->_xk_size = negative ? -size : size;
}

[[gnu::noinline]] int plain_cmp(const xkz_rec *u, const xkz_rec *v) {
  xk_size_t us = u->_xk_size, vs = v->_xk_size;
  if (us != vs) return us - vs;
  int c = __oxkn_cmp(u->_xk_d, v->_xk_d, us < 0 ? -us : us);
  return us < 0 ? -c : c;
}

// A pool of operand pairs of n limbs each, with random signs (or all
// positive), in records with room for any sum.
struct Pool {
  static constexpr size_t N = 64;
  std::vector<xkz_rec> u, v;
  xkz_rec w;
  Pool(size_t n, bool mixed_signs, bool equal) : u(N), v(N) {
    std::mt19937_64 rng(n * 7 + mixed_signs);
    auto bits = static_cast<xk_bitcount_t>(32 * (n + 1));
    __oxkz_init2(&w, bits);
    for (size_t i = 0; i < N; ++i) {
      __oxkz_init2(&u[i], bits);
      __oxkz_init2(&v[i], bits);
      for (size_t k = 0; k < n; ++k) {
        u[i]._xk_d[k] = static_cast<xk_limb_t>(rng()) | (k + 1 == n ? 1 : 0);
        v[i]._xk_d[k] = equal ? u[i]._xk_d[k] : static_cast<xk_limb_t>(rng()) | (k + 1 == n ? 1 : 0);
      }
      auto sn = static_cast<int>(n);
      u[i]._xk_size = mixed_signs && (rng() & 1) ? -sn : sn;
      v[i]._xk_size = mixed_signs && (rng() & 1) ? -sn : sn;
      if (equal) v[i]._xk_size = u[i]._xk_size;
    }
  }
  ~Pool() {
    __oxkz_clear(&w);
    for (size_t i = 0; i < N; ++i) {
      __oxkz_clear(&u[i]);
      __oxkz_clear(&v[i]);
    }
  }
};

template <void (*Add)(xkz_rec *, const xkz_rec *, const xkz_rec *)>
void add_small(benchmark::State &state) {
  Pool p(static_cast<size_t>(state.range(0)), state.range(1) != 0, false);
  size_t i = 0;
  for (auto _ : state) {
    Add(&p.w, &p.u[i], &p.v[i]);
    i = (i + 1) % Pool::N;
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(1) ? "mixed signs" : "positive");
}

template <int (*Cmp)(const xkz_rec *, const xkz_rec *)>
void cmp_small(benchmark::State &state) {
  // range(1) = 1: equal values, so every limb is compared.
  Pool p(static_cast<size_t>(state.range(0)), true, state.range(1) != 0);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Cmp(&p.u[i], &p.v[i]));
    i = (i + 1) % Pool::N;
  }
  state.SetLabel(state.range(1) ? "equal values" : "random values");
}

template <void (*Add)(xkz_rec *, const xkz_rec *, xk_ulong_t)>
void add_ui_small(benchmark::State &state) {
  Pool p(static_cast<size_t>(state.range(0)), true, false);
  size_t i = 0;
  for (auto _ : state) {
    Add(&p.w, &p.u[i], p.v[i]._xk_d[0]);
    i = (i + 1) % Pool::N;
    benchmark::ClobberMemory();
  }
}

// Long operands: one positive pair, per-limb figures.
template <void (*Add)(xkz_rec *, const xkz_rec *, const xkz_rec *)>
void add_long(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  Pool p(n, false, false);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Add(&p.w, &p.u[0], &p.v[0]);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

// The same long sum with the one-limb reference loop, for scale.
void ref_add_long(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2), r = std::vector<xk_limb_t>(n + 1);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    r[n] = ref::add_n(r.data(), u.data(), v.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, n, start);
}

void small_args(benchmark::internal::Benchmark *b) {
  for (int n : {1, 2})
    for (int mixed : {0, 1}) b->Args({n, mixed});
}

BENCHMARK(add_small<__oxkz_add>)->Name("oxkz_add")->Apply(small_args);
BENCHMARK(add_small<plain_add>)->Name("plain_add")->Apply(small_args);
BENCHMARK(add_small<__oxkz_sub>)->Name("oxkz_sub")->Args({1, 1})->Args({2, 1});
BENCHMARK(cmp_small<__oxkz_cmp>)->Name("oxkz_cmp")->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});
BENCHMARK(cmp_small<plain_cmp>)->Name("plain_cmp")->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});
BENCHMARK(add_ui_small<__oxkz_add_ui>)->Name("oxkz_add_ui")->Arg(1)->Arg(2);
BENCHMARK(add_ui_small<__oxkz_sub_ui>)->Name("oxkz_sub_ui")->Arg(1)->Arg(2);
BENCHMARK(add_long<__oxkz_add>)->Name("oxkz_add_long")->Arg(1000)->Arg(4000);
BENCHMARK(add_long<plain_add>)->Name("plain_add_long")->Arg(1000)->Arg(4000);
BENCHMARK(ref_add_long)->Name("ref_add_n_long")->Arg(1000)->Arg(4000);

}  // namespace
