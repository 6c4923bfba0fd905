// The generators: 10^6 random bits into an integer (__oxkz_urandomb) and one
// word at a time (__oxk_urandomb_ui), for MT19937 and the linear congruential
// generator, each beside the C++ library's std::mt19937 in the same run: time
// and cycles per 32-bit word, and the ratio to std::mt19937 per word.
#include <algorithm>
#include <chrono>
#include <random>

#include "bench_support.hpp"

namespace {

constexpr xk_bitcount_t MILLION_BITS = 1000000;
constexpr double MILLION_BITS_WORDS = MILLION_BITS / 32.0;

// Nanoseconds per word of std::mt19937 filling a block of words, best of
// several rounds: the yardstick of every benchmark here.
double std_mt_ns_per_word() {
  static const double ns = [] {
    std::mt19937 mt(5489);
    std::vector<uint32_t> w(31250);
    double best = 1e300;
    for (int round = 0; round < 20; ++round) {
      auto t0 = std::chrono::steady_clock::now();
      for (int k = 0; k < 20; ++k) {
        for (auto &x : w) x = mt();
        benchmark::DoNotOptimize(w.data());
        benchmark::ClobberMemory();
      }
      auto spent = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0);
      best = std::min(best, spent.count() / (20.0 * w.size()));
    }
    return best;
  }();
  return ns;
}

enum class Gen { Mt, Lc64, Lc128 };

void init(oxk_rand_rec *s, Gen g) {
  switch (g) {
    case Gen::Mt: __oxk_randinit_mt(s); break;
    case Gen::Lc64: __oxk_randinit_lc_2exp_size(s, 32); break;  // m2exp = 64
    case Gen::Lc128: __oxk_randinit_lc_2exp_size(s, 64); break;  // m2exp = 128
  }
}

// Times the loop on its own clock as well, for the ratio to std::mt19937.
template <class Body>
void per_word(benchmark::State &state, double words, Body body) {
  const uint64_t start = bench::cycles();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const auto spent = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0);
  const double total = words * static_cast<double>(state.iterations());
  state.counters["ns/word"] = spent.count() / total;
  if (start != 0) state.counters["cycles/word"] = static_cast<double>(bench::cycles() - start) / total;
  state.counters["x std::mt19937"] = spent.count() / total / std_mt_ns_per_word();
}

void urandomb_million(benchmark::State &state, Gen g) {
  oxk_rand_rec s;
  init(&s, g);
  xkz_rec r;
  __oxkz_init2(&r, MILLION_BITS);
  per_word(state, MILLION_BITS_WORDS, [&] {
    __oxkz_urandomb(&r, &s, MILLION_BITS);
    benchmark::DoNotOptimize(r._xk_d);
    benchmark::ClobberMemory();
  });
  __oxkz_clear(&r);
  __oxk_randclear(&s);
}

void urandomb_ui(benchmark::State &state, Gen g) {
  oxk_rand_rec s;
  init(&s, g);
  per_word(state, 1, [&] { benchmark::DoNotOptimize(__oxk_urandomb_ui(&s, 32)); });
  __oxk_randclear(&s);
}

void std_mt19937_million(benchmark::State &state) {
  std::mt19937 mt(5489);
  std::vector<uint32_t> w(31250);
  per_word(state, MILLION_BITS_WORDS, [&] {
    for (auto &x : w) x = mt();
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  });
}

void std_mt19937_word(benchmark::State &state) {
  std::mt19937 mt(5489);
  per_word(state, 1, [&] { benchmark::DoNotOptimize(mt()); });
}

BENCHMARK_CAPTURE(urandomb_million, mt, Gen::Mt);
BENCHMARK_CAPTURE(urandomb_million, lc_m2exp64, Gen::Lc64);
BENCHMARK_CAPTURE(urandomb_million, lc_m2exp128, Gen::Lc128);
BENCHMARK(std_mt19937_million);
BENCHMARK_CAPTURE(urandomb_ui, mt, Gen::Mt);
BENCHMARK_CAPTURE(urandomb_ui, lc_m2exp64, Gen::Lc64);
BENCHMARK_CAPTURE(urandomb_ui, lc_m2exp128, Gen::Lc128);
BENCHMARK(std_mt19937_word);

}  // namespace
