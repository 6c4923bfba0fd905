// Modular exponentiation with b, e and m all of n bits (m odd): __oxkz_powm
// and the silent __oxkz_powm_sec at the cryptographic sizes, and the REDC
// bodies beside the square they follow in every step.
#include <vector>

#include "bench_support.hpp"
#include "kernel/powm_kernels.hpp"

namespace {

// Builds an n-limb operand from a seed, the same on each run. The caller owns the returned record
// and must clear it. n must be at least 1, since the first and last limbs are both written.
xkz_rec make_record(size_t n, uint64_t seed) {
  xkz_rec z;
  __oxkz_init2(&z, static_cast<xk_bitcount_t>(32 * n));
  auto limbs = bench::random_limbs(n, seed);
  for (size_t i = 0; i < n; ++i) z._xk_d[i] = limbs[i];
  // The low bit makes the value odd, which the modulus must be; the top bit fixes its length at
  // exactly 32n bits and keeps the top limb nonzero, as a size of n requires.
  z._xk_d[0] |= 1;
  z._xk_d[n - 1] |= 0x80000000u;
  z._xk_size = static_cast<xk_size_t>(n);
  return z;
}

template <void (*Powm)(xkz_rec *, const xkz_rec *, const xkz_rec *, const xkz_rec *)>
void powm(benchmark::State &state) {
  // The argument is in bits: 2048 gives 64 limbs.
  const auto n = static_cast<size_t>(state.range(0)) / 32;
  xkz_rec b = make_record(n, 1), e = make_record(n, 2), m = make_record(n, 3), r;
  // The result is below m, so n limbs hold it.
  __oxkz_init2(&r, static_cast<xk_bitcount_t>(32 * n));
  for (auto _ : state) {
    Powm(&r, &b, &e, &m);
    benchmark::ClobberMemory();
  }
  state.SetLabel(oxk::kernel_path());
  // The typed null pointer ends the variable argument list.
  __oxkz_clears(&b, &e, &m, &r, static_cast<xkz_rec *>(nullptr));
}

// A 2n-limb U below m B^n and its odd n-limb m.
struct RedcInput {
  // u0 keeps the input intact; u is the working copy that each reduction overwrites.
  std::vector<xk_limb_t> m, u0, u, r;
  explicit RedcInput(xk_size_t n)
      : m(bench::random_limbs(static_cast<size_t>(n), 4)),
        u0(bench::random_limbs(2 * static_cast<size_t>(n), 5)),
        u(u0.size()),
        r(static_cast<size_t>(n)) {
    m[0] |= 1;
    m[static_cast<size_t>(n) - 1] |= 0x80000000u;
    // A zero top limb keeps U below m B^n. For n = 8, U is below 2^480, while m is at least 2^255
    // and so m B^n at least 2^511.
    u0.back() = 0;
  }
};

using Redc = xk_limb_t (*)(xk_limb_t *, xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t);

// One reduction (with the copy of U it destroys, n/2 word moves).
template <Redc redc>
void redc_body(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  RedcInput in(n);
  // Depends only on the low limb of m, which has an inverse modulo a power of two because it is
  // odd. Computed once, before the cycle count starts.
  const xk_limb_t mi = oxk::redc_inverse(in.m[0]);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_copyi(in.u.data(), in.u0.data(), 2 * n);
    benchmark::DoNotOptimize(redc(in.r.data(), in.u.data(), in.m.data(), n, mi));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

// Reduces with an n-limb inverse of m in place of the single-limb one. The inverse and its scratch
// space are set up outside the loop, but the copy of U is timed as in redc_body, so the figures
// compare directly.
void redc_n(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  RedcInput in(n);
  std::vector<xk_limb_t> ip(static_cast<size_t>(n)), tp(static_cast<size_t>(__oxkn_binvert_itch(n)));
  __oxkn_binvert(ip.data(), in.m.data(), n, tp.data());
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_copyi(in.u.data(), in.u0.data(), 2 * n);
    __oxkn_redc_n(in.r.data(), in.u.data(), in.m.data(), n, ip.data());
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

// The square every step of the exponentiation starts with: through the
// dispatch and by schoolbook (POWM_MUL_DISPATCH_CUTOFF picks between them).
template <void (*Sqr)(xk_limb_t *, const xk_limb_t *, xk_size_t)>
void sqr(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(static_cast<size_t>(n), 6);
  std::vector<xk_limb_t> r(2 * static_cast<size_t>(n));
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Sqr(r.data(), u.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

// The same for the products by table entries.
template <void (*Mul)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t)>
void mul(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(static_cast<size_t>(n), 6), v = bench::random_limbs(static_cast<size_t>(n), 7);
  std::vector<xk_limb_t> r(2 * static_cast<size_t>(n));
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Mul(r.data(), u.data(), v.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}
// Passes n for both lengths, giving the schoolbook product the signature that the mul template
// takes.
void mul_basecase_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  __oxkn_mul_basecase(rp, up, n, vp, n);
}

}  // namespace

#define OXK_POWM_SIZES ->Arg(256)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond)
// These sizes are in limbs, while the powm sizes are in bits: 8, 32, 64 and 128 here match 256,
// 1024, 2048 and 4096 there.
#define OXK_REDC_SIZES ->Arg(8)->Arg(19)->Arg(20)->Arg(32)->Arg(40)->Arg(48)->Arg(56)->Arg(63)->Arg(64)->Arg(96)->Arg(128)->Arg(160)->Arg(192)->Arg(224)->Arg(256)
BENCHMARK(powm<__oxkz_powm>)->Name("oxkz_powm") OXK_POWM_SIZES;
BENCHMARK(powm<__oxkz_powm_sec>)->Name("oxkz_powm_sec") OXK_POWM_SIZES;
BENCHMARK(redc_body<oxk::portable::redc_1>)->Name("redc_1/portable") OXK_REDC_SIZES;
#if OXK_WIDE
// Registered only in builds that enable this kernel, so the list of benchmarks varies with the
// build.
BENCHMARK(redc_body<oxk::wide::redc_1>)->Name("redc_1/wide") OXK_REDC_SIZES;
#endif
#if OXK_ADX
BENCHMARK(redc_body<oxk::adx::redc_1>)->Name("redc_1/adx") OXK_REDC_SIZES;
#endif
BENCHMARK(redc_n)->Name("redc_n") OXK_REDC_SIZES;
BENCHMARK(sqr<__oxkn_sqr>)->Name("sqr") OXK_REDC_SIZES;
BENCHMARK(sqr<__oxkn_sqr_basecase>)->Name("sqr_basecase") OXK_REDC_SIZES;
BENCHMARK(mul<__oxkn_mul_n>)->Name("mul_n") OXK_REDC_SIZES;
BENCHMARK(mul<mul_basecase_n>)->Name("mul_basecase") OXK_REDC_SIZES;
