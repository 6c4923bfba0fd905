// The generators' sequences, pinned against independent models of their
// formulas: MT19937 with the library's seeding and its unseeded start, and
// the linear congruential generator for every built-in scheme and for odd
// moduli. Also copies, clearing, seeding, and the errors of initialisation.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "integer/integer_support.hpp"
#include "kernel/guarded_limbs.hpp"
#include "random_models.hpp"
#include "support/operands.hpp"

namespace {

using itest::make_signed;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;
using rtest::LcModel;
using rtest::MtModel;
using rtest::State;

// ---- MT19937 ----

TEST(MtModel, MatchesTheStandardTenThousandthOutput) {
  // The C++ standard fixes the 10000th output of std::mt19937 from its
  // default seed; the model's recurrence and tempering must give it too.
  MtModel m = MtModel::standard(5489);
  uint32_t last = 0;
  for (int i = 0; i < 10000; ++i) last = m.next();
  EXPECT_EQ(last, 4123659995u);
}

TEST(MtDefaultState, IsTheSeedingOf5489WithItsListedWords) {
  const MtModel model = rtest::seeded(ref::from_u64(5489));
  const std::vector<uint32_t> first = {0xD247B233, 0x9E5AA8F1, 0x0FFA981B, 0x9DCB0980};
  const std::vector<uint32_t> last = {0xAE4B2B2F, 0x9D120712, 0xBEE8EACB, 0x776A1112};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(model.mt[i], first[i]) << i;
    EXPECT_EQ(model.mt[620 + i], last[i]) << i;
  }
  State s;
  __oxk_randinit_mt_noseed(s.get());
  const xk_limb_t *mt = s.get()->_xk_state._xk_d;
  EXPECT_EQ(s.get()->_xk_state._xk_alloc, 625);
  for (size_t i = 0; i < 624; ++i) ASSERT_EQ(mt[i], model.mt[i]) << "word " << i;
  EXPECT_EQ(mt[624], 128u);
}

// The first 2000 outputs (three regenerations) of a state against the model.
void expect_mt_sequence(oxk_rand_rec *s, MtModel model, const char *what) {
  const std::vector<uint32_t> got = rtest::words(s, 2000);
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], model.next()) << what << ", output " << i;
}

TEST(MtSequence, UnseededDefaultAndMtStatesFollowTheModel) {
  const MtModel model = rtest::seeded(ref::from_u64(5489));
  State a, b, c;
  __oxk_randinit_mt_noseed(a.get());
  __oxk_randinit_mt(b.get());
  __oxk_randinit_default(c.get());
  expect_mt_sequence(a.get(), model, "noseed");
  expect_mt_sequence(b.get(), model, "mt");
  expect_mt_sequence(c.get(), model, "default");
}

TEST(MtSequence, SeededStatesFollowTheModel) {
  const Limbs m1 = ref::sub(ref::pow2(19937), ref::from_u64(20027));
  ref::Operands ops(22);
  const struct {
    const char *name;
    Limbs seed;
  } seeds[] = {
      {"0", {}},
      {"1", {1}},
      {"5489", {5489}},
      {"2^32 - 1", {0xFFFFFFFF}},
      {"five random limbs", ops.uniform(5)},
      {"2^19936 + 12345", ref::add(ref::pow2(19936), {12345})},
  };
  std::vector<std::vector<uint32_t>> firsts;
  for (const auto &sd : seeds) {
    SCOPED_TRACE(sd.name);
    State s;
    __oxk_randinit_mt(s.get());
    Z seed(make_signed(sd.seed, false));
    __oxk_randseed(s.get(), seed.get());
    EXPECT_EQ(s.get()->_xk_state._xk_d[624], 128u);
    expect_mt_sequence(s.get(), rtest::seeded(sd.seed), sd.name);
    State t;
    __oxk_randinit_mt(t.get());
    __oxk_randseed(t.get(), seed.get());
    firsts.push_back(rtest::words(t.get(), 8));
  }
  // Distinct seeds, distinct sequences.
  for (size_t i = 0; i < firsts.size(); ++i)
    for (size_t j = i + 1; j < firsts.size(); ++j) EXPECT_NE(firsts[i], firsts[j]) << i << " " << j;
}

TEST(MtSeed, ReducesModuloTheFirstModulusAndByFloor) {
  // 2^19937 - 20027 is 0 modulo itself; -1 is 2^19937 - 20028.
  const Limbs m1 = ref::sub(ref::pow2(19937), ref::from_u64(20027));
  const struct {
    const char *name;
    itest::Signed seed;
    Limbs same_as;
  } cases[] = {
      {"the modulus", make_signed(m1, false), {}},
      {"-1", make_signed({1}, true), ref::sub(m1, {1})},
      {"modulus + 5489", make_signed(ref::add(m1, {5489}), false), {5489}},
  };
  for (const auto &c : cases) {
    State s;
    __oxk_randinit_mt(s.get());
    Z seed(c.seed);
    __oxk_randseed(s.get(), seed.get());
    expect_mt_sequence(s.get(), rtest::seeded(c.same_as), c.name);
  }
}

TEST(MtSeed, SeedsSummingToTheFirstModulusCollide) {
  // s and M1 - s give the offsets s + 2 and M1 - s + 2 = M2 - (s + 2) modulo
  // M2 = 2^19937 - 20023: opposite, and the exponent is even. Only seeds near
  // 2^19937 meet their partner; the sequence is kept as it is.
  const Limbs m1 = ref::sub(ref::pow2(19937), ref::from_u64(20027));
  State a, b;
  __oxk_randinit_mt(a.get());
  __oxk_randinit_mt(b.get());
  __oxk_randseed_ui(a.get(), 1);
  Z far(make_signed(ref::sub(m1, {1}), false));
  __oxk_randseed(b.get(), far.get());
  EXPECT_EQ(rtest::words(a.get(), 100), rtest::words(b.get(), 100));
}

TEST(MtSeed, SeedUiIsTheOneLimbSeed) {
  for (xk_ulong_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
    State a, b;
    __oxk_randinit_mt(a.get());
    __oxk_randinit_mt(b.get());
    __oxk_randseed_ui(a.get(), seed);
    Z z(make_signed(seed == 0 ? Limbs{} : Limbs{seed}, false));
    __oxk_randseed(b.get(), z.get());
    EXPECT_EQ(rtest::words(a.get(), 700), rtest::words(b.get(), 700)) << seed;
  }
}

TEST(MtSeed, StatesWithoutASeedOperationAreLeftAsTheyAre) {
  State s, copy;
  __oxk_randinit_mt_noseed(s.get());
  __oxk_randseed_ui(s.get(), 12345);
  expect_mt_sequence(s.get(), rtest::seeded(ref::from_u64(5489)), "noseed after seeding");

  // A copy of a seedable state has no seed operation either.
  State seedable;
  __oxk_randinit_mt(seedable.get());
  __oxk_randinit_set(copy.get(), seedable.get());
  __oxk_randseed_ui(copy.get(), 12345);
  expect_mt_sequence(copy.get(), rtest::seeded(ref::from_u64(5489)), "copy after seeding");
}

TEST(MtRandget, PartialLimbsTakeTheLowBitsOfOneWord) {
  MtModel model = rtest::seeded(ref::from_u64(5489));
  State s;
  __oxk_randinit_mt(s.get());
  for (xk_ulong_t nbits : {0u, 1u, 31u, 32u, 33u, 95u, 19968u, 19969u, 40000u}) {
    SCOPED_TRACE(nbits);
    const size_t n = (nbits + 31) / 32;
    kernel_test::Guarded dest(n);
    __oxk_randget_mt(s.get(), dest.data(), nbits);
    ASSERT_TRUE(dest.guards_intact());
    const Limbs got = dest.value();
    for (size_t i = 0; i < n; ++i) {
      uint32_t want = model.next();
      if (i == nbits / 32) want &= (uint32_t{1} << (nbits % 32)) - 1;
      ASSERT_EQ(got[i], want) << "limb " << i;
    }
  }
}

TEST(MtRecalc, RegeneratesAsTheTextbookRecurrence) {
  ref::Operands ops(8);
  for (const Limbs &start : {ops.uniform(624), Limbs(624, 0xFFFFFFFF), ops.pattern(ref::Pattern::BitRuns, 624)}) {
    MtModel m;
    std::copy(start.begin(), start.end(), m.mt.begin());
    m.regenerate();
    Limbs got = start;
    __oxk_mt_recalc_buffer(got.data());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), m.mt.begin()));
  }
}

// ---- Linear congruential generator ----

// Draws nbits through the state's randget into a guarded destination of
// exactly ceil(nbits/32) limbs, and checks them against the model.
void expect_lc_bits(oxk_rand_rec *s, LcModel &model, xk_ulong_t nbits) {
  kernel_test::Guarded dest((nbits + 31) / 32);
  oxk::randget(s, dest.data(), nbits);
  ASSERT_TRUE(dest.guards_intact()) << "m2exp " << model.m2exp << ", nbits " << nbits;
  ASSERT_EQ(dest.value(), rtest::lc_bits(model, nbits)) << "m2exp " << model.m2exp << ", nbits " << nbits;
}

// Request sizes around the limb and chunk boundaries of an m2exp.
std::vector<xk_ulong_t> request_sizes(uint32_t m2exp) {
  const xk_ulong_t chunk = m2exp / 2;
  std::vector<xk_ulong_t> sizes = {0, 1, 16, 31, 32, 33, 64, 65, 100, 1000};
  for (xk_ulong_t k : {1u, 2u, 3u, 7u})
    for (xk_ulong_t d : {-1, 0, 1}) sizes.push_back(k * chunk + d);
  return sizes;
}

TEST(LcSequence, EverySchemeRowFollowsTheModel) {
  for (const auto &row : rtest::scheme_rows) {
    SCOPED_TRACE(row.m2exp);
    // Rows 33 to 39 share their output size with a row before them: they
    // are reached only through their parameters.
    State by_size, by_parameters;
    ASSERT_EQ(__oxk_randinit_lc_2exp_size(by_size.get(), row.m2exp / 2), 1);
    const bool reached = oxk::lc_state(by_size.get())->m2exp == row.m2exp;
    Z a(make_signed(rtest::from_hex(row.a), false));
    __oxk_randinit_lc_2exp(by_parameters.get(), a.get(), 1, row.m2exp);
    for (oxk_rand_rec *s : {by_parameters.get(), by_size.get()}) {
      if (s == by_size.get() && !reached) continue;
      LcModel model(rtest::from_hex(row.a), 1, row.m2exp);
      for (xk_ulong_t nbits : request_sizes(row.m2exp)) expect_lc_bits(s, model, nbits);
    }
  }
}

TEST(LcSequence, OddAndSmallModuliFollowTheModel) {
  // 65 and 129: a step's output has one limb more than a chunk's (its extra
  // bit starts a limb of its own).
  ref::Operands ops(33);
  for (uint32_t m2exp : {2u, 3u, 5u, 31u, 33u, 63u, 64u, 65u, 97u, 127u, 129u, 161u, 255u}) {
    for (uint32_t c : {0u, 1u, 0xFFFFFFFFu}) {
      Limbs a = ref::low_bits(ops.uniform((m2exp + 31) / 32), m2exp);
      a[0] |= 1;
      State s;
      Z za(make_signed(a, false));
      __oxk_randinit_lc_2exp(s.get(), za.get(), c, m2exp);
      LcModel model(a, c, m2exp);
      for (xk_ulong_t nbits : request_sizes(m2exp)) expect_lc_bits(s.get(), model, nbits);
    }
  }
}

TEST(LcSequence, MultiplierIsReducedByFloorAndMayBeZero) {
  // -3 mod 2^40 is 2^40 - 3; 2^40 + 7 is 7; 0 (and 2^40) leave only the addend.
  const struct {
    itest::Signed a;
    Limbs reduced;
  } cases[] = {
      {make_signed({3}, true), ref::sub(ref::pow2(40), {3})},
      {make_signed(ref::add(ref::pow2(40), {7}), false), {7}},
      {make_signed({}, false), {}},
      {make_signed(ref::pow2(40), false), {}},
  };
  for (const auto &c : cases) {
    State s;
    Z a(c.a);
    __oxk_randinit_lc_2exp(s.get(), a.get(), 0x12345, 40);
    const oxk::lc_state_rec *p = oxk::lc_state(s.get());
    EXPECT_GE(p->mult._xk_size, 1);
    EXPECT_EQ(p->current._xk_size, 2);
    LcModel model(c.reduced, 0x12345, 40);
    for (xk_ulong_t nbits : {20u, 64u, 300u}) expect_lc_bits(s.get(), model, nbits);
  }
}

TEST(LcSeed, StartsFromTheSeedModuloTheModulus) {
  const struct {
    itest::Signed seed;
    Limbs x0;
  } cases[] = {
      {make_signed({}, false), {}},
      {make_signed({5}, false), {5}},
      {make_signed({1}, true), ref::sub(ref::pow2(100), {1})},
      {make_signed(ref::add(ref::pow2(100), {9}), false), {9}},
      {make_signed(ref::pow2(200), false), {}},
  };
  for (const auto &c : cases) {
    State s;
    ASSERT_EQ(__oxk_randinit_lc_2exp_size(s.get(), 50), 1);  // m2exp = 100
    Z seed(c.seed);
    __oxk_randseed(s.get(), seed.get());
    EXPECT_EQ(oxk::lc_state(s.get())->current._xk_size, 4);
    LcModel model(rtest::from_hex(rtest::scheme_rows[11].a), 1, 100);
    model.x = c.x0;
    for (xk_ulong_t nbits : {50u, 77u, 1000u}) expect_lc_bits(s.get(), model, nbits);
  }
}

TEST(LcRandget, ChunksThatFillTheRequestLeaveNoBitAboveIt) {
  // m2exp = 33 steps give 17 bits 16 apart; a 16-bit request takes one whole
  // chunk, whose 17th bit lies above the request. The third draw of this
  // generator has that bit set: it must be cleared (0x1A6AE without).
  State s;
  Z a(make_signed({0x51F666D}, false));
  __oxk_randinit_lc_2exp(s.get(), a.get(), 1, 33);
  Z r;
  std::vector<xk_limb_t> got;
  for (int i = 0; i < 3; ++i) {
    __oxkz_urandomb(r.get(), s.get(), 16);
    ASSERT_LE(r.rec()._xk_size, 1);
    got.push_back(r.rec()._xk_size == 0 ? 0 : r.rec()._xk_d[0]);
  }
  EXPECT_EQ(got[2], 0xA6AEu);
  for (xk_limb_t v : got) EXPECT_LT(v, 1u << 16);
}

TEST(LcRandget, ResultsStayBelowTheRequestForEverySchemeAndOddModulus) {
  std::vector<uint32_t> moduli = {3, 33, 65, 129, 255};
  for (const auto &row : rtest::scheme_rows) moduli.push_back(row.m2exp);
  for (uint32_t m2exp : moduli) {
    State s;
    Z a(make_signed({0x51F666D}, false));
    __oxk_randinit_lc_2exp(s.get(), a.get(), 1, m2exp);
    Z r;
    for (xk_bitcount_t nbits = 1; nbits <= 2 * m2exp + 40; ++nbits) {
      __oxkz_urandomb(r.get(), s.get(), nbits);
      ASSERT_LE(ref::bit_length(r.value().mag), nbits) << "m2exp " << m2exp;
    }
  }
}

TEST(LcInit, SizePicksTheFirstRowWideEnough) {
  const struct {
    xk_ulong_t size;
    uint32_t m2exp;
  } cases[] = {{0, 32}, {1, 32}, {16, 32}, {17, 34}, {20, 40}, {21, 56}, {28, 56}, {29, 64},
               {32, 64}, {33, 100}, {50, 100}, {51, 128}, {64, 128}, {65, 156}, {100, 200}, {128, 256}};
  for (const auto &c : cases) {
    State s;
    ASSERT_EQ(__oxk_randinit_lc_2exp_size(s.get(), c.size), 1) << c.size;
    EXPECT_EQ(oxk::lc_state(s.get())->m2exp, c.m2exp) << c.size;
  }
  oxk_rand_rec untouched{};
  EXPECT_EQ(__oxk_randinit_lc_2exp_size(&untouched, 129), 0);
  EXPECT_EQ(__oxk_randinit_lc_2exp_size(&untouched, 0xFFFFFFFF), 0);
  EXPECT_EQ(untouched._xk_funcs, nullptr);
}

TEST(RandInit, ReportsThroughTheErrorWord) {
  const int saved = __oxk_errno;
  oxk_rand_rec s{};
  __oxk_errno = 0;
  __oxk_randinit(&s, 1, xk_ulong_t{32});
  EXPECT_EQ(__oxk_errno, 1);
  EXPECT_EQ(s._xk_funcs, nullptr);
  __oxk_errno = 0;
  __oxk_randinit(&s, 0, xk_ulong_t{129});
  EXPECT_EQ(__oxk_errno, 8);
  EXPECT_EQ(s._xk_funcs, nullptr);
  __oxk_errno = 0;
  __oxk_randinit(&s, 0, xk_ulong_t{64});
  EXPECT_EQ(__oxk_errno, 0);
  EXPECT_EQ(oxk::lc_state(&s)->m2exp, 128u);
  __oxk_randclear(&s);
  __oxk_errno = saved;
}

TEST(LcInitDeath, ModulusOfZeroOrOneBitsIsAnAssertion) {
  Z a(make_signed({5}, false));
  oxk_rand_rec s{};
  EXPECT_DEATH(__oxk_randinit_lc_2exp(&s, a.get(), 1, 0), "Oxken assertion failed: m2exp != 0");
  EXPECT_DEATH(__oxk_randinit_lc_2exp(&s, a.get(), 1, 1), "Oxken assertion failed: m2exp != 1");
}

// ---- Copies and clearing ----

class RandStateHeap : public CountedTest {};

// init_set copies continue the source's sequence, and drawing from one
// leaves the other alone.
TEST_F(RandStateHeap, CopiesContinueIdenticallyAndIndependently) {
  const struct {
    const char *name;
    void (*init)(oxk_rand_rec *);
  } kinds[] = {
      {"mt", [](oxk_rand_rec *s) { __oxk_randinit_mt(s); }},
      {"lc 32", [](oxk_rand_rec *s) { __oxk_randinit_lc_2exp_size(s, 16); }},
      {"lc 129", [](oxk_rand_rec *s) {
         xk_limb_t a = 0x29CF535;
         const xkz_rec za{1, 1, &a};
         __oxk_randinit_lc_2exp(s, &za, 1, 129);
       }},
  };
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.name);
    oxk_rand_rec src, copy, again;
    k.init(&src);
    k.init(&again);
    std::vector<xk_limb_t> skip(50);
    oxk::randget(&src, skip.data(), 1500);
    oxk::randget(&again, skip.data(), 1500);
    __oxk_randinit_set(&copy, &src);

    std::vector<xk_limb_t> a(700), b(700), c(700);
    oxk::randget(&src, a.data(), 22400);  // src moves on ...
    oxk::randget(&copy, b.data(), 22400);  // ... the copy follows from where it was
    EXPECT_EQ(a, b);
    oxk::randget(&copy, b.data(), 22400);  // the copy moves on alone
    oxk::randget(&again, c.data(), 22400);
    oxk::randget(&again, c.data(), 22400);
    EXPECT_EQ(b, c);
    oxk::randget(&src, a.data(), 22400);  // and src was not moved by it
    EXPECT_EQ(a, c);
    __oxk_randclear(&src);
    __oxk_randclear(&copy);
    __oxk_randclear(&again);
  }
}

TEST_F(RandStateHeap, ClearReturnsExactlyWhatInitTook) {
  oxk_rand_rec s;
  __oxk_randinit_mt(&s);
  EXPECT_EQ(ref::CountingAllocator::size_of(s._xk_state._xk_d), 625u * 4);
  __oxk_randclear(&s);
  EXPECT_EQ(__oxk_randinit_lc_2exp_size(&s, 128), 1);
  EXPECT_EQ(ref::CountingAllocator::size_of(s._xk_state._xk_d), sizeof(oxk::lc_state_rec));
  Z seed(make_signed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true));
  __oxk_randseed(&s, seed.get());
  std::vector<xk_limb_t> out(40);
  oxk::randget(&s, out.data(), 1280);
  __oxk_randclear(&s);
  // CountedTest fails the test on any block left live or freed with a wrong size.
}

}  // namespace
