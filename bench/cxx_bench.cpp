// The cost of the C++ layer over the C calls it makes: each operation as C
// calls on records and as the C++ expression that does the same work, at
// one limb and at 1000 bits (32 limbs), in the same run. The C++ forms must
// stay within 10 ns of the C ones at one limb and within 5% at 1000 bits.
#include <oxken.hpp>

#include "bench_support.hpp"

namespace {

// Operands of n limbs: a and b with the top bit set, c smaller.
struct Operands {
  oxk::Integer a, b, c;
  explicit Operands(size_t n) {
    xkz_rec ra = bench::random_record(n, 1), rb = bench::random_record(n, 2), rc = bench::random_record(n, 3);
    __oxkz_swap(a.c_rec(), &ra);
    __oxkz_swap(b.c_rec(), &rb);
    __oxkz_swap(c.c_rec(), &rc);
    __oxkz_clears(&ra, &rb, &rc, static_cast<xkz_rec *>(nullptr));
    c >>= 7;
  }
};

// x += b then x -= b: in-place arithmetic into a record large enough.
void BM_c_add_sub(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  xkz_rec x;
  __oxkz_init_set(&x, o.a.c_rec());
  for (auto _ : state) {
    __oxkz_add(&x, &x, o.b.c_rec());
    __oxkz_sub(&x, &x, o.b.c_rec());
    benchmark::DoNotOptimize(x._xk_d);
  }
  __oxkz_clear(&x);
}
void BM_cxx_add_sub(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  oxk::Integer x = o.a;
  for (auto _ : state) {
    x += o.b;
    x -= o.b;
    benchmark::DoNotOptimize(x.c_rec()->_xk_d);
  }
}

// x = a * b + c into a fresh value each time, the C way with one record.
void BM_c_mul_add(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    xkz_rec x;
    __oxkz_init(&x);
    __oxkz_mul(&x, o.a.c_rec(), o.b.c_rec());
    __oxkz_add(&x, &x, o.c.c_rec());
    benchmark::DoNotOptimize(x._xk_d);
    __oxkz_clear(&x);
  }
}
void BM_cxx_mul_add(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    oxk::Integer x = o.a * o.b + o.c;
    benchmark::DoNotOptimize(x.c_rec()->_xk_d);
  }
}

// x = x * 3 - 1 with built-in operands, in place.
void BM_c_word_operands(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  xkz_rec x;
  __oxkz_init_set(&x, o.a.c_rec());
  for (auto _ : state) {
    __oxkz_mul_ui(&x, &x, 3);
    __oxkz_sub_ui(&x, &x, 1);
    __oxkz_tdiv_q_ui(&x, &x, 3);
    benchmark::DoNotOptimize(x._xk_d);
  }
  __oxkz_clear(&x);
}
void BM_cxx_word_operands(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  oxk::Integer x = o.a;
  for (auto _ : state) {
    x *= 3;
    x -= 1;
    x /= 3;
    benchmark::DoNotOptimize(x.c_rec()->_xk_d);
  }
}

// A comparison with a record and with a 64-bit word.
void BM_c_compare(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  xkz_rec w;
  __oxkz_init_set_s64(&w, -(int64_t{1} << 40));
  for (auto _ : state) {
    int r = (__oxkz_cmp(o.a.c_rec(), o.b.c_rec()) < 0) + (__oxkz_cmp(o.a.c_rec(), &w) > 0);
    benchmark::DoNotOptimize(r);
  }
  __oxkz_clear(&w);
}
void BM_cxx_compare(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    int r = (o.a < o.b) + (o.a > -(int64_t{1} << 40));
    benchmark::DoNotOptimize(r);
  }
}

// Division with its remainder into fresh values.
void BM_c_divmod(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    xkz_rec q, r;
    __oxkz_init(&q);
    __oxkz_init(&r);
    __oxkz_tdiv_qr(&q, &r, o.a.c_rec(), o.c.c_rec());
    benchmark::DoNotOptimize(q._xk_d);
    __oxkz_clear(&q);
    __oxkz_clear(&r);
  }
}
void BM_cxx_divmod(benchmark::State &state) {
  Operands o(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto [q, r] = divmod(o.a, o.c);
    benchmark::DoNotOptimize(q.c_rec()->_xk_d);
  }
}

}  // namespace

BENCHMARK(BM_c_add_sub)->Arg(1)->Arg(32);
BENCHMARK(BM_cxx_add_sub)->Arg(1)->Arg(32);
BENCHMARK(BM_c_mul_add)->Arg(1)->Arg(32);
BENCHMARK(BM_cxx_mul_add)->Arg(1)->Arg(32);
BENCHMARK(BM_c_word_operands)->Arg(1)->Arg(32);
BENCHMARK(BM_cxx_word_operands)->Arg(1)->Arg(32);
BENCHMARK(BM_c_compare)->Arg(1)->Arg(32);
BENCHMARK(BM_cxx_compare)->Arg(1)->Arg(32);
BENCHMARK(BM_c_divmod)->Arg(1)->Arg(32);
BENCHMARK(BM_cxx_divmod)->Arg(1)->Arg(32);
