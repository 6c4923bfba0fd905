// Division and reduction by one limb beside a loop of hardware 64-by-32
// divisions over the same 1000-limb dividend, in the same run: time and
// cycles per limb, and "x_hw", how many times faster than that loop. The
// divisor names say which width (and so which method) runs.
#include <chrono>
#include <map>
#include <string>

#include "bench_support.hpp"
#include "kernel/div_1.hpp"

namespace {

constexpr xk_limb_t SMALL = 0x0012345B;       // below 2^30: mod_1s_4p
constexpr xk_limb_t MID = 0x5A5A5A5B;         // 2^30 .. 2^31: mod_1s_2p
constexpr xk_limb_t NORMALISED = 0xC3D2E1F1;  // top bit set: mod_1_1p

using Clock = std::chrono::steady_clock;

// One hardware division per limb, quotient stored, remainder carried down.
xk_limb_t hardware_loop(xk_limb_t *qp, const xk_limb_t *up, xk_size_t n, xk_limb_t d) {
  xk_limb_t r = 0;
  for (xk_size_t i = n - 1; i >= 0; --i) qp[i] = oxk::udiv_qrnnd_hw(r, r, up[i], d);
  return r;
}

// Nanoseconds per limb of the hardware loop for d at n limbs: the best of
// several timed rounds, measured once per run.
double hardware_ns_per_limb(xk_limb_t d, xk_size_t n) {
  static std::map<std::pair<xk_limb_t, xk_size_t>, double> cache;
  auto key = std::make_pair(d, n);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto u = bench::random_limbs(n, 1), q = std::vector<xk_limb_t>(n);
  double best = 1e30;
  for (int round = 0; round < 20; ++round) {
    auto t0 = Clock::now();
    for (int k = 0; k < 200; ++k) {
      benchmark::DoNotOptimize(hardware_loop(q.data(), u.data(), n, d));
      benchmark::ClobberMemory();
    }
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (200.0 * n));
  }
  return cache[key] = best;
}

// Times the benchmark loop of `fn` and reports per-limb figures with the ratio.
template <typename Fn>
void run(benchmark::State &state, xk_limb_t d, Fn fn) {
  auto n = static_cast<xk_size_t>(state.range(0));
  double hw = hardware_ns_per_limb(d, n);
  uint64_t start = bench::cycles();
  auto t0 = Clock::now();
  for (auto _ : state) {
    fn(n);
    benchmark::ClobberMemory();
  }
  double own = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
               (static_cast<double>(state.iterations()) * n);
  bench::per_limb(state, n, start);
  state.counters["x_hw"] = hw / own;
}

void hardware_divisions(benchmark::State &state, xk_limb_t d) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1), q = u;
  run(state, d, [&](xk_size_t n) { benchmark::DoNotOptimize(hardware_loop(q.data(), u.data(), n, d)); });
}

void divrem_1(benchmark::State &state, xk_limb_t d) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1), q = u;
  run(state, d, [&](xk_size_t n) { benchmark::DoNotOptimize(__oxkn_divrem_1(q.data(), 0, u.data(), n, d)); });
}

void divrem_1_portable(benchmark::State &state, xk_limb_t d) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1), q = u;
  int s = oxk::count_leading_zeros(d);
  xk_limb_t dn = d << s, dinv = __oxkn_invert_limb(dn);
  run(state, d, [&](xk_size_t n) {
    benchmark::DoNotOptimize(oxk::portable::divrem_1_preinv(q.data(), 0, u.data(), n, dn, dinv, s, 0));
  });
  state.SetLabel("portable");
}

void mod_1(benchmark::State &state, xk_limb_t d) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1);
  run(state, d, [&](xk_size_t n) { benchmark::DoNotOptimize(__oxkn_mod_1(u.data(), n, d)); });
}

// A member of the reduction family through its portable body, constants made once.
void mod_1_portable(benchmark::State &state, xk_limb_t d) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1);
  xk_limb_t cps[7];
  if (d & 0x80000000u) __oxkn_mod_1_1p_cps(cps, d);
  else __oxkn_mod_1s_2p_cps(cps, d);
  xk_limb_t bd = d << cps[1];
  run(state, d, [&](xk_size_t n) {
    benchmark::DoNotOptimize(d & 0x80000000u ? oxk::portable::mod_1_1p(u.data(), n, bd, cps)
                                             : oxk::portable::mod_1s_2p(u.data(), n, bd, cps));
  });
  state.SetLabel(d & 0x80000000u ? "portable mod_1_1p" : "portable mod_1s_2p");
}

void divexact_1(benchmark::State &state, xk_limb_t d) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1), q = u;
  run(state, d, [&](xk_size_t n) { __oxkn_divexact_1(q.data(), u.data(), n, d); });
}

void modexact_1_odd(benchmark::State &state, xk_limb_t d) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1);
  run(state, d, [&](xk_size_t n) { benchmark::DoNotOptimize(__oxkn_modexact_1_odd(u.data(), n, d)); });
}

void divexact_by3(benchmark::State &state) {
  auto u = bench::random_limbs(static_cast<size_t>(state.range(0)), 1), q = u;
  run(state, 3, [&](xk_size_t n) { benchmark::DoNotOptimize(__oxkn_divexact_by3(q.data(), u.data(), n)); });
}

BENCHMARK_CAPTURE(hardware_divisions, small, SMALL)->Arg(1000);
BENCHMARK_CAPTURE(hardware_divisions, normalised, NORMALISED)->Arg(1000);
BENCHMARK_CAPTURE(divrem_1, small, SMALL)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(divrem_1, mid, MID)->Arg(1000);
BENCHMARK_CAPTURE(divrem_1, normalised, NORMALISED)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(divrem_1_portable, small, SMALL)->Arg(1000);
BENCHMARK_CAPTURE(divrem_1_portable, normalised, NORMALISED)->Arg(1000);
BENCHMARK_CAPTURE(mod_1, small, SMALL)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(mod_1, mid, MID)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(mod_1, normalised, NORMALISED)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(mod_1_portable, mid, MID)->Arg(1000);
BENCHMARK_CAPTURE(mod_1_portable, normalised, NORMALISED)->Arg(1000);
BENCHMARK_CAPTURE(divexact_1, odd, SMALL)->Arg(1000);
BENCHMARK_CAPTURE(divexact_1, even, SMALL << 3)->Arg(1000);
BENCHMARK_CAPTURE(modexact_1_odd, small, SMALL)->Arg(1000);
BENCHMARK_CAPTURE(modexact_1_odd, normalised, NORMALISED)->Arg(1000);
BENCHMARK(divexact_by3)->Arg(1000);

}  // namespace
