// Concurrency: the library keeps no state between calls apart from the
// allocation hooks and the legacy random state, so eight threads working on
// their own records and their own random states must compute exactly what
// the same work computes on one thread. CI also runs this program under
// ThreadSanitizer, which reports any data race the work reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/cutoffs.hpp"
#include "integer/integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::text;
using itest::Z;

constexpr int THREADS = 8;

// One thread's work from its seed: products through the Toom sizes to the
// FFT, divisions, text conversions both ways and random numbers from its own
// Mersenne Twister and linear congruential states. Every result goes into
// the returned log, in order.
std::vector<std::string> work(uint64_t seed) {
  ref::Operands gen(seed);
  std::vector<std::string> log;
  const size_t sizes[] = {5, oxk::MUL_TOOM33_CUTOFF + 3, oxk::MUL_TOOM8H_CUTOFF + 1, oxk::MUL_FFT_CUTOFF + 11};
  for (size_t n : sizes) {
    Z a(itest::make_signed(gen.any(n), seed & 1)), b(itest::make_signed(gen.any(n / 2 + 1), false)), p, q, r, back;
    __oxkz_mul(p.get(), a.get(), b.get());
    log.push_back(text(p.get()));
    __oxkz_mul(p.get(), a.get(), a.get());
    log.push_back(text(p.get()));
    if (b.rec()._xk_size != 0) {
      __oxkz_tdiv_qr(q.get(), r.get(), p.get(), b.get());
      log.push_back(text(q.get()) + " " + text(r.get()));
    }
    const std::string dec = text(a.get(), 10);
    log.push_back(dec);
    EXPECT_EQ(__oxkz_set_str(back.get(), dec.c_str(), 10), 0);
    EXPECT_EQ(__oxkz_cmp(back.get(), a.get()), 0);
  }
  oxk_rand_rec mt, lc;
  __oxk_randinit_mt(&mt);
  __oxk_randseed_ui(&mt, static_cast<xk_ulong_t>(seed));
  EXPECT_NE(__oxk_randinit_lc_2exp_size(&lc, 64), 0);
  __oxk_randseed_ui(&lc, static_cast<xk_ulong_t>(seed >> 8));
  Z x;
  for (xk_bitcount_t bits : {17u, 1000u, 40000u}) {
    __oxkz_urandomb(x.get(), &mt, bits);
    log.push_back(text(x.get()));
    __oxkz_urandomb(x.get(), &lc, bits);
    log.push_back(text(x.get()));
  }
  __oxk_randclear(&mt);
  __oxk_randclear(&lc);
  return log;
}

TEST(Threads, EightThreadsComputeWhatOneThreadDoes) {
  std::vector<std::vector<std::string>> alone(THREADS), together(THREADS);
  for (int t = 0; t < THREADS; ++t) alone[t] = work(0x7001 + 977 * t);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) threads.emplace_back([t, &together] { together[t] = work(0x7001 + 977 * t); });
  for (auto &th : threads) th.join();
  for (int t = 0; t < THREADS; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t));
    ASSERT_EQ(together[t].size(), alone[t].size());
    for (size_t i = 0; i < alone[t].size(); ++i) EXPECT_EQ(together[t][i], alone[t][i]) << "result " << i;
  }
}

}  // namespace
