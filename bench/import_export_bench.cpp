// Import and export of whole 32-bit words: the limb-copy fast paths at an
// aligned address beside the byte-wise general path on the same words one
// byte off, and raw stream writes and reads through a memory stream. Time and
// cycles per limb.
#include <cstdio>
#include <vector>

#include "bench_support.hpp"

namespace {

// Ties the integer's storage to a scope: the constructor initialises and fills it, the destructor
// clears it when the benchmark returns.
struct Record {
  xkz_rec z;
  explicit Record(size_t n) {
    __oxkz_init(&z);
    auto limbs = bench::random_limbs(n, 7);
    // A non-zero top limb keeps the value at exactly n limbs, whatever the generator gave; n must
    // be at least 1.
    limbs.back() |= 1;
    __oxkz_import(&z, n, -1, 4, -1, 0, limbs.data());
  }
  ~Record() { __oxkz_clear(&z); }
};

// args: limbs, order, endian, byte offset of the words (0: aligned fast path).
void export_words(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  int order = static_cast<int>(state.range(1)), endian = static_cast<int>(state.range(2));
  size_t offset = static_cast<size_t>(state.range(3));
  Record r(n);
  // Two spare limbs leave space for the byte offset: with n = 1000 and offset 1 the words fill
  // bytes 1 to 4000 of 4008.
  std::vector<xk_limb_t> store(n + 2);
  auto *data = reinterpret_cast<unsigned char *>(store.data()) + offset;
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    size_t count;
    benchmark::DoNotOptimize(__oxkz_export(data, &count, order, 4, endian, 0, &r.z));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

void import_words(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  int order = static_cast<int>(state.range(1)), endian = static_cast<int>(state.range(2));
  size_t offset = static_cast<size_t>(state.range(3));
  Record r(n);
  std::vector<xk_limb_t> store(n + 2);
  auto *data = reinterpret_cast<unsigned char *>(store.data()) + offset;
  size_t count;
  // The input comes from an export in the same order and endianness, so each timed import rebuilds
  // the value the record already holds and its size stays the same between iterations.
  __oxkz_export(data, &count, order, 4, endian, 0, &r.z);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkz_import(&r.z, count, order, 4, endian, 0, data);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(n), start);
}

void raw_out(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  Record r(n);
  std::vector<char> buf(4 * n + 16);
  FILE *f = fmemopen(buf.data(), buf.size(), "w");
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    // Each write starts again at the front; otherwise the stream would run off the end of the
    // fixed buffer. Rewinding also flushes the previous iteration's pending output, so that cost
    // is part of the timing.
    std::rewind(f);
    benchmark::DoNotOptimize(__oxkz_out_raw(f, &r.z));
  }
  bench::per_limb(state, static_cast<double>(n), start);
  std::fclose(f);
}

void raw_in(benchmark::State &state) {
  auto n = static_cast<size_t>(state.range(0));
  Record r(n);
  std::vector<char> buf(4 * n + 16);
  // The update mode lets one stream first write the number and then read it back.
  FILE *f = fmemopen(buf.data(), buf.size(), "w+");
  __oxkz_out_raw(f, &r.z);
  // C requires a flush or a reposition between writing and reading on the same stream.
  std::fflush(f);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    std::rewind(f);
    benchmark::DoNotOptimize(__oxkz_inp_raw(&r.z, f));
  }
  bench::per_limb(state, static_cast<double>(n), start);
  std::fclose(f);
}

void word_args(benchmark::internal::Benchmark *b) {
  // Gives eight runs, with aligned and one-byte-off neighbours for each pair of order and
  // endianness.
  for (int order : {-1, 1})
    for (int endian : {-1, 1})
      for (int offset : {0, 1}) b->Args({1000, order, endian, offset});
}

}  // namespace

BENCHMARK(export_words)->Apply(word_args);
BENCHMARK(import_words)->Apply(word_args);
BENCHMARK(raw_out)->Arg(1000)->Arg(100000);
BENCHMARK(raw_in)->Arg(1000)->Arg(100000);
