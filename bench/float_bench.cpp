// Float arithmetic at precisions of 128 to 2^20 bits: multiplication,
// division, square root and addition of operands with every bit of the
// precision set, as the peer comparison builds them (values in [0.5, 1)).
#include "bench_support.hpp"

namespace {

// A value in [0.5, 1) with exactly `bits` significant bits, written into f.
void random_float(xkf_rec *f, xk_bitcount_t bits, uint64_t seed) {
  const size_t n = (bits + 31) / 32;
  auto limbs = bench::random_limbs(n, seed);
  limbs[0] &= ~xk_limb_t{0} << ((32 * n - bits) % 32);
  limbs[0] |= xk_limb_t{1} << ((32 * n - bits) % 32);
  limbs[n - 1] |= 0x80000000u;
  for (size_t i = 0; i < n; ++i) f->_xk_d[i] = limbs[i];
  f->_xk_size = static_cast<int>(n);
  f->_xk_exp = 0;
}

template <void (*Op)(xkf_rec *, const xkf_rec *, const xkf_rec *)>
void binary_op(benchmark::State &state) {
  const auto bits = static_cast<xk_bitcount_t>(state.range(0));
  xkf_rec a, b, r;
  __oxkf_init2(&a, bits);
  __oxkf_init2(&b, bits);
  __oxkf_init2(&r, bits);
  random_float(&a, bits, 21);
  random_float(&b, bits, 22);
  for (auto _ : state) {
    Op(&r, &a, &b);
    benchmark::ClobberMemory();
  }
  __oxkf_clears(&a, &b, &r, static_cast<xkf_rec *>(nullptr));
}

void float_sqrt(benchmark::State &state) {
  const auto bits = static_cast<xk_bitcount_t>(state.range(0));
  xkf_rec a, r;
  __oxkf_init2(&a, bits);
  __oxkf_init2(&r, bits);
  random_float(&a, bits, 23);
  for (auto _ : state) {
    __oxkf_sqrt(&r, &a);
    benchmark::ClobberMemory();
  }
  __oxkf_clears(&a, &r, static_cast<xkf_rec *>(nullptr));
}

void precisions(benchmark::internal::Benchmark *b) {
  for (int64_t bits : {128, 1024, 65536, 1048576}) b->Arg(bits);
}

}  // namespace

BENCHMARK(binary_op<__oxkf_mul>)->Name("float_mul")->Apply(precisions)->Unit(benchmark::kMicrosecond);
BENCHMARK(binary_op<__oxkf_div>)->Name("float_div")->Apply(precisions)->Unit(benchmark::kMicrosecond);
BENCHMARK(float_sqrt)->Apply(precisions)->Unit(benchmark::kMicrosecond);
BENCHMARK(binary_op<__oxkf_add>)->Name("float_add")->Apply(precisions)->Unit(benchmark::kMicrosecond);
