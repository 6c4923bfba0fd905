// Integer bit operations on 1000-limb operands beside the limb primitives
// they must keep pace with: and / ior / xor of records (both signs, so the
// two's-complement paths run) against the plain logic kernels, and the
// integer popcount and hamdist against the limb counts.
#include <vector>

#include "bench_support.hpp"

namespace {

// Builds the record in place through its fields and returns it by value; the caller takes over the
// limb storage and must clear it. n must be at least 1, since the top limb is touched.
xkz_rec make_record(size_t n, uint64_t seed, bool negative) {
  xkz_rec z;
  // The extra limb is room for a result that grows: for one-limb operands, -(2^32 - 1) AND -2 is
  // -2^32, whose magnitude needs two limbs.
  __oxkz_init2(&z, static_cast<xk_bitcount_t>(32 * (n + 1)));
  auto limbs = bench::random_limbs(n, seed);
  for (size_t i = 0; i < n; ++i) z._xk_d[i] = limbs[i];
  // The size field counts limbs up to a non-zero top one, so the top limb must not be left at
  // zero.
  z._xk_d[n - 1] |= 1;
  // The sign lives in the size and the limbs hold the magnitude: a negative 1000-limb number has
  // size -1000.
  z._xk_size = negative ? -static_cast<int>(n) : static_cast<int>(n);
  return z;
}

// range(1): bit 0 makes u negative, bit 1 makes v negative.
template <void (*Op)(xkz_rec *, const xkz_rec *, const xkz_rec *)>
void logic_op(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  // Each masked bit converts to bool, so an argument of 3 makes both operands negative. r starts
  // with n limbs of its own and is overwritten by every call.
  xkz_rec u = make_record(n, 1, state.range(1) & 1), v = make_record(n, 2, state.range(1) & 2),
          r = make_record(n, 3, false);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Op(&r, &u, &v);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
  // The null pointer ends the argument list, whose length differs between the calls in this file.
  __oxkz_clears(&u, &v, &r, static_cast<xkz_rec *>(nullptr));
}

// The baseline for logic_op: the kernel sees bare limb arrays of one length, with no signs to
// convert and no result size to work out. Taking it as a template argument fixes the call target
// at compile time.
template <void (*Kernel)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t)>
void logic_kernel(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2), r = std::vector<xk_limb_t>(n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    Kernel(r.data(), u.data(), v.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

// The complement of u is -u - 1, so the sign always flips and the magnitude moves by one: 5
// becomes -6, and -6 becomes 5. The second argument picks which of the two directions is timed.
void oxkz_com(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  xkz_rec u = make_record(n, 1, state.range(1) != 0), r = make_record(n, 3, false);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkz_com(&r, &u);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
  __oxkz_clears(&u, &r, static_cast<xkz_rec *>(nullptr));
}

// Flips the bits limb by limb with no carry between limbs, which is the pace the record version is
// compared with.
void oxkn_com(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), r = std::vector<xk_limb_t>(n);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_com(r.data(), u.data(), n);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

void oxkz_popcount(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  // The operand is positive because a negative number in endless two's complement has no finite
  // count of one bits.
  xkz_rec u = make_record(n, 1, false);
  uint64_t start = bench::cycles();
  // DoNotOptimize keeps the count in use, so the call cannot be dropped as dead. Nothing is
  // written to memory, so no clobber is needed.
  for (auto _ : state) benchmark::DoNotOptimize(__oxkz_popcount(&u));
  bench::per_limb(state, static_cast<double>(n), start);
  __oxkz_clear(&u);
}

void oxkn_popcount(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1);
  uint64_t start = bench::cycles();
  for (auto _ : state) benchmark::DoNotOptimize(__oxkn_popcount(u.data(), n));
  bench::per_limb(state, static_cast<double>(n), start);
}

// range(1) = 1: both negative, through the two's-complement low limbs.
void oxkz_hamdist(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  bool negative = state.range(1) != 0;
  // Both operands share one sign: with opposite signs the endless sign bits would differ
  // everywhere and the distance would not be finite.
  xkz_rec u = make_record(n, 1, negative), v = make_record(n, 2, negative);
  uint64_t start = bench::cycles();
  for (auto _ : state) benchmark::DoNotOptimize(__oxkz_hamdist(&u, &v));
  bench::per_limb(state, static_cast<double>(n), start);
  __oxkz_clears(&u, &v, static_cast<xkz_rec *>(nullptr));
}

void oxkn_hamdist(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto u = bench::random_limbs(n, 1), v = bench::random_limbs(n, 2);
  uint64_t start = bench::cycles();
  for (auto _ : state) benchmark::DoNotOptimize(__oxkn_hamdist(u.data(), v.data(), n));
  bench::per_limb(state, static_cast<double>(n), start);
}

void signs(benchmark::internal::Benchmark *b) {
  // The values are the sign bits read by logic_op: both positive, only u negative, both negative.
  // The value 2 would be the case of 1 with the operands exchanged, and and, ior and xor are
  // symmetric.
  for (int s : {0, 1, 3}) b->Args({1000, s});
}

// Name replaces the template spelling in the reports, and each record operation is registered next
// to its limb kernel so that their per-limb figures appear together.
BENCHMARK(logic_op<__oxkz_and>)->Name("oxkz_and")->Apply(signs);
BENCHMARK(logic_kernel<__oxkn_and_n>)->Name("oxkn_and_n")->Arg(1000);
BENCHMARK(logic_kernel<__oxkn_andn_n>)->Name("oxkn_andn_n")->Arg(1000);
BENCHMARK(logic_op<__oxkz_ior>)->Name("oxkz_ior")->Apply(signs);
BENCHMARK(logic_kernel<__oxkn_ior_n>)->Name("oxkn_ior_n")->Arg(1000);
BENCHMARK(logic_op<__oxkz_xor>)->Name("oxkz_xor")->Apply(signs);
BENCHMARK(logic_kernel<__oxkn_xor_n>)->Name("oxkn_xor_n")->Arg(1000);
BENCHMARK(oxkz_com)->Name("oxkz_com")->Args({1000, 0})->Args({1000, 1});
BENCHMARK(oxkn_com)->Name("oxkn_com")->Arg(1000);
BENCHMARK(oxkz_popcount)->Name("oxkz_popcount")->Arg(1000);
BENCHMARK(oxkn_popcount)->Name("oxkn_popcount")->Arg(1000);
BENCHMARK(oxkz_hamdist)->Name("oxkz_hamdist")->Args({1000, 0})->Args({1000, 1});
BENCHMARK(oxkn_hamdist)->Name("oxkn_hamdist")->Arg(1000);

}  // namespace
