// Float text conversion in base 10 at 10^3, 10^5 and 10^6 digits: the float
// get_str and set_str of a value with that many digits, as a fraction
// (0.DIGITS, the power of ten is as long as the digits) and as an integer
// (DIGITS, no power), beside __oxkz_get_str and __oxkz_set_str of the
// integer with the same digits. The float conversions should stay within
// about 1.5 times the integer ones.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.hpp"

namespace {

// D random decimal digits, the first non-zero.
std::string random_digits(size_t d, uint64_t seed) {
  const std::vector<xk_limb_t> r = bench::random_limbs(d, seed);
  std::string s(d, '0');
  for (size_t i = 0; i < d; ++i) s[i] = static_cast<char>('0' + r[i] % 10);
  if (s[0] == '0') s[0] = '7';
  return s;
}

// Reports the time per digit converted.
void per_digit(benchmark::State &state, size_t d) {
  state.counters["ns/digit"] = benchmark::Counter(
      static_cast<double>(d), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A float precision that carries the D digits.
xk_bitcount_t bits_for_digits(size_t d) { return static_cast<xk_bitcount_t>(std::ceil(d * 3.3219280948873623) + 64); }

// `text` is "0." + digits for a fraction, the digits alone for an integer.
std::string float_text(const std::string &digits, bool fraction) { return fraction ? "0." + digits : digits; }

void float_get_str(benchmark::State &state, bool fraction) {
  const auto d = static_cast<size_t>(state.range(0));
  const std::string digits = random_digits(d, 51);
  xkf_rec f;
  __oxkf_init2(&f, bits_for_digits(d));
  __oxkf_set_str(&f, float_text(digits, fraction).c_str(), 10);
  std::vector<char> buffer(d + 2);
  xk_exponent_t exp;
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkf_get_str(buffer.data(), &exp, 10, d, &f));
    benchmark::ClobberMemory();
  }
  per_digit(state, d);
  __oxkf_clear(&f);
}

void float_set_str(benchmark::State &state, bool fraction) {
  const auto d = static_cast<size_t>(state.range(0));
  const std::string text = float_text(random_digits(d, 52), fraction);
  xkf_rec f;
  __oxkf_init2(&f, bits_for_digits(d));
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkf_set_str(&f, text.c_str(), 10));
    benchmark::ClobberMemory();
  }
  per_digit(state, d);
  __oxkf_clear(&f);
}

void integer_get_str(benchmark::State &state) {
  const auto d = static_cast<size_t>(state.range(0));
  xkz_rec z;
  __oxkz_init(&z);
  __oxkz_set_str(&z, random_digits(d, 51).c_str(), 10);
  std::vector<char> buffer(d + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkz_get_str(buffer.data(), 10, &z));
    benchmark::ClobberMemory();
  }
  per_digit(state, d);
  __oxkz_clear(&z);
}

void integer_set_str(benchmark::State &state) {
  const auto d = static_cast<size_t>(state.range(0));
  const std::string text = random_digits(d, 52);
  xkz_rec z;
  __oxkz_init(&z);
  for (auto _ : state) {
    benchmark::DoNotOptimize(__oxkz_set_str(&z, text.c_str(), 10));
    benchmark::ClobberMemory();
  }
  per_digit(state, d);
  __oxkz_clear(&z);
}

void digits_args(benchmark::internal::Benchmark *b) {
  b->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(float_get_str, fraction, true)->Apply(digits_args);
BENCHMARK_CAPTURE(float_get_str, integer, false)->Apply(digits_args);
BENCHMARK(integer_get_str)->Apply(digits_args);
BENCHMARK_CAPTURE(float_set_str, fraction, true)->Apply(digits_args);
BENCHMARK_CAPTURE(float_set_str, integer, false)->Apply(digits_args);
BENCHMARK(integer_set_str)->Apply(digits_args);
