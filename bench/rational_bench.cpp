// Rational arithmetic: the harmonic sum H(n) = 1/1 + ... + 1/n by n calls
// of __oxkq_add (each step one small gcd with the denominator, the
// cofactor products and the second gcd with the small common factor), and
// a product and a quotient of rationals whose parts have 10^4 bits, where
// the two gcds of the parts are most of the cost.
#include <vector>

#include "bench_support.hpp"

namespace {

// H(n) from 0/1, as the independent implementations compute it.
void harmonic(benchmark::State &state) {
  const auto n = static_cast<xk_ulong_t>(state.range(0));
  xkq_rec h, term;
  __oxkq_inits(&h, &term, static_cast<xkq_rec *>(nullptr));
  for (auto _ : state) {
    __oxkq_set_ui(&h, 0, 1);
    for (xk_ulong_t k = 1; k <= n; ++k) {
      __oxkq_set_ui(&term, 1, k);
      __oxkq_add(&h, &h, &term);
    }
    benchmark::DoNotOptimize(h._xk_den._xk_d);
  }
  state.counters["den_limbs"] = h._xk_den._xk_size;
  __oxkq_clears(&h, &term, static_cast<xkq_rec *>(nullptr));
}

// A canonical rational with random parts of `bits` bits each.
void random_rational(xkq_rec *q, xk_bitcount_t bits, uint64_t seed) {
  const size_t n = (bits + 31) / 32;
  auto num = bench::random_limbs(n, seed), den = bench::random_limbs(n, seed + 1);
  const xk_limb_t top = xk_limb_t{1} << ((bits - 1) % 32);
  num[n - 1] = (num[n - 1] & (2 * top - 1)) | top;
  den[n - 1] = (den[n - 1] & (2 * top - 1)) | top;
  xkz_rec *parts[] = {&q->_xk_num, &q->_xk_den};
  const std::vector<xk_limb_t> *limbs[] = {&num, &den};
  for (int i = 0; i < 2; ++i) {
    __oxkz_realloc(parts[i], static_cast<xk_size_t>(n));
    for (size_t j = 0; j < n; ++j) parts[i]->_xk_d[j] = (*limbs[i])[j];
    parts[i]->_xk_size = static_cast<int>(n);
  }
  __oxkq_canonicalize(q);
}

template <void (*Op)(xkq_rec *, const xkq_rec *, const xkq_rec *)>
void binary_op(benchmark::State &state) {
  const auto bits = static_cast<xk_bitcount_t>(state.range(0));
  xkq_rec a, b, q;
  __oxkq_inits(&a, &b, &q, static_cast<xkq_rec *>(nullptr));
  random_rational(&a, bits, 11);
  random_rational(&b, bits, 13);
  for (auto _ : state) {
    Op(&q, &a, &b);
    benchmark::ClobberMemory();
  }
  __oxkq_clears(&a, &b, &q, static_cast<xkq_rec *>(nullptr));
}

}  // namespace

BENCHMARK(harmonic)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(binary_op<__oxkq_mul>)->Name("rational_mul")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(binary_op<__oxkq_div>)->Name("rational_div")->Arg(10000)->Unit(benchmark::kMicrosecond);
