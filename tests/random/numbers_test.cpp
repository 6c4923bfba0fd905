// Random words, integers, long-run operands and floats: their ranges, the
// number of draws and bits they ask for (through a scripted generator), their
// distribution (chi-square with fixed seeds), the legacy process-wide state,
// and their errors.
#include <csignal>
#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "integer/integer_support.hpp"
#include "kernel/guarded_limbs.hpp"
#include "random_models.hpp"
#include "support/operands.hpp"

namespace {

using itest::make_signed;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;
using rtest::MtModel;
using rtest::Script;
using rtest::State;

// Gives the stream expected from an unseeded default state, so tests can step it beside the
// library. The two stay aligned only while the model's next() is called once for each 32-bit word
// the library uses up.
MtModel default_model() { return rtest::seeded(ref::from_u64(5489)); }

// ---- Words ----

TEST(UrandombUi, TakesAtMostOneWordOfBits) {
  MtModel model = default_model();
  State s;
  __oxk_randinit_default(s.get());
  const struct {
    xk_ulong_t n;
    uint32_t mask;
  } cases[] = {{1, 1}, {7, 0x7F}, {31, 0x7FFFFFFF}, {32, 0xFFFFFFFF}, {33, 0xFFFFFFFF}, {1000, 0xFFFFFFFF}};
  // The left side must use one generator word per call, whatever n is, because the model advances
  // by one word per case. For n = 33 and n = 1000 the mask stays at 32 bits, so neither may draw a
  // second word.
  for (const auto &c : cases) EXPECT_EQ(__oxk_urandomb_ui(s.get(), c.n), model.next() & c.mask) << c.n;
  EXPECT_EQ(__oxk_urandomb_ui(s.get(), 0), 0u);
  EXPECT_EQ(__oxk_urandomb_ui(s.get(), 32), model.next()) << "a 0-bit draw consumed a word";
}

TEST(UrandommUi, AsksForTheBitLengthOfNMinusOne) {
  const struct {
    xk_ulong_t n;
    uint32_t bits;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {0x80000000, 31}, {0x80000001, 32}, {0xFFFFFFFF, 32}};
  // The script is empty, so each draw answers 0, which is below any n here, and one request
  // settles the call. The width is that of n - 1: n = 4 needs 2 bits for 3, while n = 5 needs 3
  // bits for 4. For n = 1 a request of 0 bits is still made.
  for (const auto &c : cases) {
    Script sc;
    oxk_rand_rec s = rtest::scripted_state(sc);
    EXPECT_EQ(__oxk_urandomm_ui(&s, c.n), 0u);
    EXPECT_EQ(sc.requests, std::vector<uint32_t>{c.bits}) << c.n;
  }
}

TEST(UrandommUi, RejectsOutOfRangeDrawsUpToEightyTimes) {
  Script sc;
  // Each answer is cut to the 3 bits that n = 5 asks for. 6, 7, 5 and 6 are refused, 5 because the
  // bound itself is out of range, and the fifth answer, 2, is returned.
  sc.answers = {{6}, {7}, {5}, {6}, {2}};
  oxk_rand_rec s = rtest::scripted_state(sc);
  EXPECT_EQ(__oxk_urandomm_ui(&s, 5), 2u);
  EXPECT_EQ(sc.requests.size(), 5u);

  // Eighty misses: the last draw less n.
  Script all_miss;
  // The script holds more answers than the limit on tries. If it ran out, the generator would
  // answer 0, which is accepted, and the cap would not be what ended the loop. The result is 7 - 5
  // = 2.
  all_miss.answers.assign(100, Limbs{7});
  oxk_rand_rec t = rtest::scripted_state(all_miss);
  EXPECT_EQ(__oxk_urandomm_ui(&t, 5), 2u);
  EXPECT_EQ(all_miss.requests.size(), static_cast<size_t>(oxk::URANDOMM_MAX_TRIES));
}

TEST(UrandommUi, StaysInRange) {
  State s;
  __oxk_randinit_mt(s.get());
  // 0x80000001 is the costly bound: it needs 32-bit draws and refuses almost half of them.
  // 0x80000000 needs 31 bits and refuses none.
  for (xk_ulong_t n : {1u, 2u, 3u, 7u, 1000u, 0x80000000u, 0x80000001u, 0xFFFFFFFFu})
    for (int i = 0; i < 2000; ++i) ASSERT_LT(__oxk_urandomm_ui(s.get(), n), n);
}

TEST(UrandomDeath, ZeroBoundsDivideByZero) {
  State s;
  __oxk_randinit_mt(s.get());
  Z r, zero;
  EXPECT_EXIT(__oxk_urandomm_ui(s.get(), 0), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxkz_urandomm(r.get(), s.get(), zero.get()), testing::KilledBySignal(SIGFPE), "");
}

// ---- Integers ----

class RandomIntegers : public CountedTest {};

TEST_F(RandomIntegers, UrandombIsBelowTwoToTheNbitsAndSound) {
  State s;
  __oxk_randinit_mt(s.get());
  Z r;
  // A uniform draw has its top bit set half the time, so 40 draws miss it with a chance of about
  // 2^-40. At nbits = 0 the value is 0, with length 0, and the check holds at once.
  for (xk_bitcount_t nbits : {0u, 1u, 2u, 31u, 32u, 33u, 64u, 65u, 1000u, 4097u}) {
    bool top_seen = false;
    for (int i = 0; i < 40; ++i) {
      __oxkz_urandomb(r.get(), s.get(), nbits);
      ASSERT_TRUE(sound(r.rec()));
      const uint64_t len = ref::bit_length(r.value().mag);
      ASSERT_LE(len, nbits);
      top_seen |= len == nbits;
    }
    EXPECT_TRUE(top_seen) << nbits;
  }
}

TEST_F(RandomIntegers, UrandombOfMoreBitsThanARecordHoldsStopsAtTheLimit) {
  // ceil(nbits/32) computed in 32 bits would wrap to 0 limbs here, and randget
  // would then write past the record.
  State s;
  __oxk_randinit_mt(s.get());
  Z r;
  // 0xFFFFFFE1 is the smallest count for which nbits + 31 wraps: 2^32 - 31 + 31 is 0 in 32 bits.
  // 0xFFFFFFFF wraps to 30, which also divides down to 0 limbs.
  for (xk_bitcount_t nbits : {0xFFFFFFE1u, 0xFFFFFFFFu})
    EXPECT_DEATH(__oxkz_urandomb(r.get(), s.get(), nbits), "oxk: overflow in xkz type") << nbits;
}

TEST_F(RandomIntegers, UrandommIsInRangeForEveryShapeOfBound) {
  State s;
  __oxk_randinit_mt(s.get());
  ref::Operands ops(10);
  // Limbs run from least to most significant, so {0, 1} is 2^32 and {1, 1} is 2^32 + 1. Powers of
  // two and their neighbours matter because the number of bits drawn changes between them.
  const std::vector<Limbs> bounds = {
      {1}, {2}, {3}, {0xFFFFFFFF}, {0, 1}, {1, 1}, {0, 0, 1}, {1, 0, 1},
      ref::pow2(100), ref::add(ref::pow2(100), {1}), Limbs(5, 0xFFFFFFFF), ops.uniform(7), ops.uniform(40),
  };
  Z r;
  for (const Limbs &b : bounds)
    for (bool negative : {false, true}) {
      // The sign of the bound must not matter: the result is compared with the magnitude b and
      // must be non-negative for both signs.
      Z n(make_signed(b, negative));
      for (int i = 0; i < 50; ++i) {
        __oxkz_urandomm(r.get(), s.get(), n.get());
        ASSERT_TRUE(sound(r.rec()));
        ASSERT_FALSE(r.value().negative);
        ASSERT_LT(ref::cmp(r.value().mag, b), 0) << ref::hex(b);
      }
    }
}

TEST_F(RandomIntegers, UrandommMayOverwriteItsBound) {
  State s, t;
  __oxk_randinit_mt(s.get());
  __oxk_randinit_mt(t.get());
  const Limbs b = {0x12345678, 0x9ABCDEF0, 0x11};
  Z n(make_signed(b, true)), r, bound(make_signed(b, true));
  // Both states start alike and use the same number of draws per round, so the two calls see the
  // same words. The bound is 69 bits long with 0x11 on top, so nearly half the draws are refused;
  // a draw stored over n before the comparison is done would spoil the retry. n is overwritten by
  // its result and must be set again each round.
  for (int i = 0; i < 20; ++i) {
    n.assign(make_signed(b, true));
    __oxkz_urandomm(n.get(), s.get(), n.get());
    __oxkz_urandomm(r.get(), t.get(), bound.get());
    ASSERT_TRUE(sound(n.rec()));
    ASSERT_EQ(n.value(), r.value());
  }
}

TEST(UrandommTries, CountsBitsAndTriesFromTheBound) {
  const struct {
    const char *name;
    Signed n;
    std::vector<Limbs> answers;
    std::vector<uint32_t> requests;
    Limbs result;
  } cases[] = {
      {"2^64: 64 bits, never a second try", make_signed(ref::pow2(64), false), {{5, 6, 7}}, {64}, {5, 6}},
      {"-2^64", make_signed(ref::pow2(64), true), {{~0u, ~0u}}, {64}, {~0u, ~0u}},
      {"2^32 + 1: 33 bits", make_signed({1, 1}, false), {{5, 1}, {~0u, 7}, {1, 1}, {0, 1}}, {33, 33, 33, 33}, {0, 1}},
      {"1: no draw", make_signed({1}, false), {}, {}, {}},
      {"-1: no draw", make_signed({1}, true), {}, {}, {}},
      {"3", make_signed({3}, false), {{3}, {2}}, {2, 2}, {2}},
  };
  // A power of two asks for one bit less than its own length, so 2^64 takes 64 bits and any draw
  // fits; the third limb of {5, 6, 7} is cut off. For 2^32 + 1 the answers become 2^32 + 5, 2^33 -
  // 1 after the cut to 33 bits, the bound itself, and 2^32, which is the first one in range.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Script sc;
    sc.answers.assign(c.answers.begin(), c.answers.end());
    oxk_rand_rec s = rtest::scripted_state(sc);
    Z r, n(c.n);
    __oxkz_urandomm(r.get(), &s, n.get());
    EXPECT_EQ(sc.requests, c.requests);
    EXPECT_EQ(r.value().mag, c.result);
  }
  // Eighty misses: the last draw less the bound.
  Script sc;
  // {2, 1} is 2^32 + 2 and fits in 33 bits, so it is refused each time. Less the bound it leaves
  // 1, and the result must drop its zero top limb.
  sc.answers.assign(90, Limbs{2, 1});
  oxk_rand_rec s = rtest::scripted_state(sc);
  Z r, n(make_signed({1, 1}, false));
  __oxkz_urandomm(r.get(), &s, n.get());
  EXPECT_EQ(sc.requests.size(), static_cast<size_t>(oxk::URANDOMM_MAX_TRIES));
  EXPECT_EQ(r.value().mag, Limbs{1});
}

// ---- Distribution ----

// Pearson's statistic of the counts against equal expectations.
double chi_square(const std::vector<double> &counts) {
  double total = 0;
  for (double c : counts) total += c;
  // The counts must not all be zero, or this expectation becomes a zero divisor below. Counts of 2
  // and 4 expect 3 each and give 1/3 + 1/3 = 2/3.
  const double expected = total / counts.size();
  double x = 0;
  for (double c : counts) x += (c - expected) * (c - expected) / expected;
  return x;
}

// Thresholds are the 0.001 upper quantiles for the degrees of freedom; the
// seeds are fixed, so the test is deterministic.
TEST(Distribution, SmallBoundsShowNoBias) {
  const struct {
    const char *name;
    void (*init)(oxk_rand_rec *);
  } generators[] = {
      {"mt", [](oxk_rand_rec *s) { __oxk_randinit_mt(s); }},
      {"lc 64", [](oxk_rand_rec *s) { __oxk_randinit_lc_2exp_size(s, 32); }},
      {"lc 33", [](oxk_rand_rec *s) { __oxk_randinit_lc_2exp_size(s, 16); }},
  };
  for (const auto &g : generators) {
    SCOPED_TRACE(g.name);
    State s;
    g.init(s.get());
    __oxk_randseed_ui(s.get(), 2027);
    // The degrees of freedom are n - 1, so 2 and 9. Reducing 2-bit draws modulo 3 instead of
    // refusing the 3 would give about 15000, 7500 and 7500, a statistic near 3750 against the
    // limit of 13.82.
    for (const auto &[n, limit] : {std::pair{3u, 13.82}, std::pair{10u, 27.88}}) {
      std::vector<double> counts(n, 0);
      for (int i = 0; i < 30000; ++i) counts[__oxk_urandomm_ui(s.get(), n)] += 1;
      EXPECT_LT(chi_square(counts), limit) << "n = " << n;
    }
    // 2^32 + 1 in eight buckets of its top bits, and its low bits in 16.
    Z r, n(make_signed({1, 1}, false));
    std::vector<double> high(8, 0), low(16, 0);
    for (int i = 0; i < 30000; ++i) {
      __oxkz_urandomm(r.get(), s.get(), n.get());
      const Limbs v = r.value().mag;
      const xk_limb_t w = v.empty() ? 0 : v[0];
      // The value 2^32 is the one result with two limbs. Its low limb is 0, so without the size
      // test it would land in bucket 0 and not beside the largest values.
      high[v.size() == 2 ? 7 : w >> 29] += 1;
      low[w & 15] += 1;
    }
    EXPECT_LT(chi_square(high), 24.32);
    EXPECT_LT(chi_square(low), 37.70);
  }
}

// ---- Long runs ----

// The longest run of equal bits in the low nbits of v.
uint64_t longest_run(const Limbs &v, uint64_t nbits) {
  uint64_t best = 0, run = 0;
  for (uint64_t i = 0; i < nbits; ++i) {
    // Bit 0 has no neighbour below it and starts a run of 1. For the four bits 0110 the runs go 1,
    // 1, 2, 1 and the answer is 2; for nbits = 0 the loop is skipped and the answer is 0.
    run = i > 0 && ref::test_bit(v, i) == ref::test_bit(v, i - 1) ? run + 1 : 1;
    best = std::max(best, run);
  }
  return best;
}

TEST_F(RandomIntegers, RrandombHasExactlyNbitsAndLongRuns) {
  State s;
  __oxk_randinit_mt(s.get());
  Z r;
  __oxkz_rrandomb(r.get(), s.get(), 0);
  EXPECT_EQ(r.rec()._xk_size, 0);
  __oxkz_rrandomb(r.get(), s.get(), 1);
  EXPECT_EQ(r.value().mag, Limbs{1});
  for (xk_bitcount_t nbits : {2u, 31u, 32u, 33u, 64u, 65u, 100u, 2000u, 10000u}) {
    uint64_t runs = 0;
    bool has_zero = false;
    for (int i = 0; i < 30; ++i) {
      __oxkz_rrandomb(r.get(), s.get(), nbits);
      ASSERT_TRUE(sound(r.rec()));
      ASSERT_EQ(r.rec()._xk_size, static_cast<int>((nbits + 31) / 32));
      ASSERT_EQ(ref::bit_length(r.value().mag), nbits);
      // The longest run is taken over all 30 draws, since a single draw may happen to have short
      // runs. For 10000 bits the bound checked below is 1250.
      runs = std::max(runs, longest_run(r.value().mag, nbits));
      // A popcount below nbits means some bit is 0. Without this, a generator that returned all
      // ones would pass both the length and the run checks.
      has_zero |= ref::popcount(r.value().mag.data(), r.rec()._xk_size) != nbits;
    }
    EXPECT_TRUE(has_zero) << nbits;
    // Uniform bits would rarely give a run of more than about log2(nbits) + 5.
    if (nbits >= 100) EXPECT_GE(runs, nbits / 8) << nbits;
  }
}

// ---- The legacy state ----

// Installs a fresh legacy state for the test and restores none: the library
// never clears the legacy state, so the tests start it again from scratch.
void restart_legacy_state() {
  // The flag says whether the record holds a live state, so the record is cleared only when it is
  // set. With the flag back at 0, the next legacy call initialises the state again.
  if (__oxk_rands_initialized != 0) __oxk_randclear(&__oxk_rands);
  __oxk_rands_initialized = 0;
}

TEST(LegacyState, StartsUnseededOnFirstUse) {
  restart_legacy_state();
  MtModel model = default_model();
  Limbs v(4);
  __oxkn_random(v.data(), 4);
  EXPECT_EQ(__oxk_rands_initialized, 1);
  for (xk_limb_t w : v) EXPECT_EQ(w, model.next());
  // It has no seed operation.
  __oxk_randseed_ui(&__oxk_rands, 99);
  // The model is not restarted, so these four words must continue the stream from the fifth word.
  // A seed that took effect would break the match.
  __oxkn_random(v.data(), 4);
  for (xk_limb_t w : v) EXPECT_EQ(w, model.next());
}

// Puts a scripted generator behind the legacy functions for one test.
class ScriptedLegacy : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old state has to be cleared before the record is overwritten, or its storage could no
    // longer be reached. The flag is then set by hand, as otherwise the first legacy call would
    // initialise a real generator over the scripted one.
    restart_legacy_state();
    __oxk_rands = rtest::scripted_state(script);
    __oxk_rands_initialized = 1;
  }
  // The record still points at this fixture's script, which is about to be destroyed. Dropping the
  // flag keeps later code from using it, and there is nothing to free because the scripted state
  // owns no memory.
  void TearDown() override { __oxk_rands_initialized = 0; }
  Script script;
};

TEST_F(ScriptedLegacy, RandomRedrawsAZeroTopLimb) {
  // The first request covers all three limbs, 96 bits. After that only the top limb is drawn
  // again, 32 bits at a time, until it is 9; the limbs 5 and 6 keep their first values.
  script.answers = {{5, 6, 0}, {0}, {0}, {9}};
  Limbs v(3);
  __oxkn_random(v.data(), 3);
  EXPECT_EQ(v, (Limbs{5, 6, 9}));
  EXPECT_EQ(script.requests, (std::vector<uint32_t>{96, 32, 32, 32}));
  __oxkn_random(v.data(), 0);
  EXPECT_EQ(script.requests.size(), 4u);
}

TEST_F(ScriptedLegacy, RandomIntegersTakeTheSignOfTheSize) {
  // Unlike the limb function above, the integer one accepts zero top limbs: {3, 0, 0} becomes the
  // one-limb value 3 with no new draw.
  script.answers = {{1, 2}, {3, 0, 0}};
  Z r;
  __oxkz_random(r.get(), -2);
  EXPECT_EQ(r.value(), make_signed({1, 2}, true));
  __oxkz_random(r.get(), 3);
  EXPECT_EQ(r.value(), make_signed({3}, false));
  __oxkz_random(r.get(), 0);
  EXPECT_EQ(r.rec()._xk_size, 0);
  // 2^27 limbs make 2^32 bits, which would wrap to 0 in a 32-bit bit count.
  EXPECT_DEATH(__oxkz_random(r.get(), 0x8000000), "oxk: overflow in xkz type");
}

TEST_F(ScriptedLegacy, Random2StartsItsTopLimbAtARandomBit) {
  // start = 37 mod 32 = 5, so 27 ones; cap = 27 / (3 mod 4 + 1) = 6; then
  // bi steps down by 1 + w mod 6: bit 22 cleared, 2^19 added (its carry
  // sets bit 22 again), bit 13 cleared, 2^12 added, bit 6 cleared, and 2^0
  // added, where bi reaches 0 and the runs stop.
  script.answers = {{37}, {3}, {4}, {2}, {5}, {0}, {5}, {5}};
  Limbs v(1);
  __oxkn_random2(v.data(), 1);
  // From the top, the result is 5 ones, 3 zeros, 6 ones, 1 zero, 6 ones and 6 zeros. These run
  // lengths are the six steps of bi, 27 to 22, 19, 13, 12, 6 and 0, and add up to 27 bits.
  const uint64_t want = (1u << 27) - 1 - (1u << 22) + (1u << 19) - (1u << 13) + (1u << 12) - (1u << 6) + 1;
  EXPECT_EQ(v, ref::from_u64(want));
  EXPECT_EQ(script.requests.size(), 8u);
  EXPECT_EQ(ref::bit_length(v), 27u);
}

TEST(LegacyRandom2, TopBitsVaryAndRunsAreLong) {
  restart_legacy_state();
  std::map<uint64_t, int> lengths;
  Z r;
  for (int i = 0; i < 400; ++i) {
    __oxkz_random2(r.get(), i % 2 == 0 ? 3 : -3);
    ASSERT_TRUE(sound(r.rec(), false));
    ASSERT_EQ(r.rec()._xk_size, i % 2 == 0 ? 3 : -3);
    lengths[ref::bit_length(r.value().mag)] += 1;
  }
  // The top bit falls anywhere in the top limb.
  EXPECT_GE(lengths.size(), 28u);
  // Lengths 65 to 96 are the 32 places the top bit can take in the third limb. A shorter value
  // would mean that the top limb was zero.
  EXPECT_GE(lengths.begin()->first, 65u);
  EXPECT_LE(lengths.rbegin()->first, 96u);
  __oxkz_random2(r.get(), 0);
  EXPECT_EQ(r.rec()._xk_size, 0);
}

// ---- Floats ----

// A float record over a guarded block of prec + 1 limbs.
struct FloatRec {
  explicit FloatRec(int prec) : block(static_cast<size_t>(prec) + 1) {
    f._xk_prec = prec;
    // Size and exponent start with junk, so a function that leaves them unset, for example when
    // its result is zero, is caught by the tests.
    f._xk_size = 7;
    f._xk_exp = 7;
    f._xk_d = block.data();
  }
  kernel_test::Guarded block;
  xkf_rec f{};
  Limbs mantissa() const { return Limbs(f._xk_d, f._xk_d + std::abs(f._xk_size)); }
};

TEST(FloatUrandomb, PutsTheBitsAtTheTopAsAFraction) {
  const struct {
    int prec;
    xk_bitcount_t nbits;
    size_t limbs;    // limbs drawn
    unsigned shift;  // left shift that puts the bits at the top
  } cases[] = {{3, 0, 4, 0}, {3, 40, 2, 24}, {3, 64, 2, 0}, {3, 129, 4, 0}, {3, 5000, 4, 0}, {1, 1, 1, 31}};
  // The limb count is ceil(nbits / 32), capped at prec + 1: 129 bits would need 5 limbs but get 4.
  // nbits = 0 also draws the full prec + 1 limbs. For 40 bits, 2 limbs are drawn and shifted left
  // by 64 - 40 = 24.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.nbits);
    MtModel model = default_model();
    State s;
    __oxk_randinit_default(s.get());
    FloatRec fr(c.prec);
    __oxkf_urandomb(&fr.f, s.get(), c.nbits);
    ASSERT_TRUE(fr.block.guards_intact());
    Limbs want(c.limbs);
    const uint64_t bits = c.limbs * 32 - c.shift;
    for (size_t i = 0; i < c.limbs; ++i) want[i] = model.next();
    // The last word keeps only the bits asked for, 8 of them when bits is 40. A whole number of
    // limbs must skip this step, since the mask would then be 0 and wipe the top word.
    if (bits % 32 != 0) want.back() &= (xk_limb_t{1} << (bits % 32)) - 1;
    if (c.shift != 0) ref::lshift(want.data(), want.data(), static_cast<xk_size_t>(c.limbs), c.shift);
    const Limbs stripped = ref::normalised(want);
    const auto size = static_cast<int>(stripped.size());
    EXPECT_EQ(fr.f._xk_size, size);
    // The point sits just above the drawn limbs, so each zero limb stripped from the top lowers
    // the exponent by one. A zero value has exponent 0 by rule, not minus the limb count.
    EXPECT_EQ(fr.f._xk_exp, size == 0 ? 0 : size - static_cast<int>(c.limbs));
    EXPECT_EQ(fr.mantissa(), stripped);
  }
}

TEST(FloatUrandomb, ZeroTopLimbsLowerTheExponentAndAZeroDrawIsZero) {
  const struct {
    Limbs draw;
    int size;
    int exp;
  } cases[] = {
      {{5, 0, 9}, 3, 0},
      {{5, 9, 0}, 2, -1},
      {{5, 0, 0}, 1, -2},
      {{0, 0, 0}, 0, 0},  // no stop at size 0 would strip past the block
  };
  // Only zeros at the top are stripped: {5, 0, 9} keeps its inner zero and all three limbs, while
  // {5, 9, 0} becomes two limbs with exponent -1.
  for (const auto &c : cases) {
    Script sc;
    sc.answers = {c.draw};
    oxk_rand_rec s = rtest::scripted_state(sc);
    FloatRec fr(2);
    __oxkf_urandomb(&fr.f, &s, 96);
    ASSERT_TRUE(fr.block.guards_intact());
    EXPECT_EQ(fr.f._xk_size, c.size);
    EXPECT_EQ(fr.f._xk_exp, c.exp);
  }
  // A small draw is often zero.
  Script sc;
  oxk_rand_rec s = rtest::scripted_state(sc);
  FloatRec fr(5);
  __oxkf_urandomb(&fr.f, &s, 3);
  EXPECT_EQ(fr.f._xk_size, 0);
  EXPECT_EQ(fr.f._xk_exp, 0);
}

TEST(FloatRandom2, SizeAndExponentFollowTheirBounds) {
  restart_legacy_state();
  FloatRec fr(4);
  __oxkf_random2(&fr.f, 0, 10);
  EXPECT_EQ(fr.f._xk_size, 0);
  EXPECT_EQ(fr.f._xk_exp, 0);
  const struct {
    xk_size_t max_size;
    xk_exponent_t max_exp;
    int size;
  } cases[] = {{3, 2, 3}, {-3, -2, -3}, {100, 0, 5}, {-100, 7, -5}, {2, INT32_MIN, 2}, {1, INT32_MAX, 1}};
  // The size is capped at prec + 1 = 5 limbs and keeps the sign of max_size, so -100 gives -5. The
  // sign of max_exp does not restrict the result, which may lie on either side of 0.
  for (const auto &c : cases) {
    std::map<int, int> exps;
    for (int i = 0; i < 200; ++i) {
      __oxkf_random2(&fr.f, c.max_size, c.max_exp);
      ASSERT_TRUE(fr.block.guards_intact());
      ASSERT_EQ(fr.f._xk_size, c.size);
      ASSERT_NE(fr.f._xk_d[std::abs(c.size) - 1], 0u);
      // The widening comes before abs because the magnitude of INT32_MIN, 2^31, does not fit in 32
      // signed bits.
      const int64_t span = std::abs(static_cast<int64_t>(c.max_exp));
      ASSERT_LE(std::abs(static_cast<int64_t>(fr.f._xk_exp)), span);
      exps[fr.f._xk_exp] += 1;
    }
    if (std::abs(c.max_exp) <= 2) EXPECT_EQ(exps.size(), 2u * std::abs(c.max_exp) + 1) << c.max_exp;
  }
}

}  // namespace
