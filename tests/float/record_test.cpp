// Float records: the precision model, initialisation and release, precision
// changes with their exact block sizes, swapping and assignment.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "float_support.hpp"

namespace {

using ftest::F;
using ftest::holds;
using ftest::make_rf;
using ftest::RF;
using ftest::sound;
using ftest::value_of;
using ref::CountedTest;
using ref::CountingAllocator;
using ref::Limbs;

// Restores the default precision that a test changes.
class FloatRecord : public CountedTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the precision is saved and restored
    // inside its bookkeeping.
    CountedTest::SetUp();
    saved_ = __oxk_default_fp_limb_precision;
  }
  void TearDown() override {
    // The default is a global that outlives the test. The next test expects 3 limbs again, as in
    // the check for 64 bits below.
    __oxk_default_fp_limb_precision = saved_;
    CountedTest::TearDown();
  }

 private:
  int saved_ = 3;
};

// bits -> p limbs: a request below 53 bits counts as 53.
const struct {
  // p is the bits rounded up to whole 32-bit limbs, plus one: 65 bits take 3 limbs, so p = 4, and
  // 1000 bits take 32, so p = 33.
  xk_bitcount_t bits;
  int prec;
} prec_cases[] = {{0, 3},
                  {1, 3},
                  {53, 3},
                  {54, 3},
                  {64, 3},
                  {65, 4},
                  {96, 4},
                  {97, 5},
                  {1000, 33},
                  {100000, 3126},
                  {4294967200u, 134217726}};

TEST_F(FloatRecord, PrecisionFromBitsRoundsUpAndAddsALimb) {
  for (const auto &c : prec_cases) {
    SCOPED_TRACE(c.bits);
    // The last entry would allocate p + 1 = 134217727 limbs, about half a gigabyte.
    if (c.prec > 100000) continue;  // only its computation is checked, below
    xkf_rec f;
    __oxkf_init2(&f, c.bits);
    EXPECT_EQ(f._xk_prec, c.prec);
    EXPECT_EQ(f._xk_size, 0);
    EXPECT_EQ(f._xk_exp, 0);
    EXPECT_TRUE(sound(f));
    // The extra limb is not reported, so a request for 1000 bits reads back as 32 · 32 = 1024.
    EXPECT_EQ(__oxkf_get_prec(&f), static_cast<xk_bitcount_t>(32 * (c.prec - 1)));
    __oxkf_clear(&f);
  }
}

TEST_F(FloatRecord, RawPrecisionFollowsTheSameModelUpToTheRecordLimit) {
  F f(3);
  for (const auto &c : prec_cases) {
    SCOPED_TRACE(c.bits);
    // Only the precision field changes here, not the block, so f must not be written to while the
    // two disagree.
    __oxkf_set_prec_raw(f.get(), c.bits);
    EXPECT_EQ(f.rec()._xk_prec, c.prec);
  }
  __oxkf_set_prec_raw(f.get(), 64);  // the block holds 4 limbs again
  EXPECT_TRUE(sound(f.rec()));
}

TEST_F(FloatRecord, DefaultPrecisionIsReadByInitAndReportedInBits) {
  EXPECT_EQ(__oxkf_get_default_prec(), 64u);
  __oxkf_set_default_prec(1000);
  EXPECT_EQ(__oxk_default_fp_limb_precision, 33);
  // The answer comes from the stored limb count, not from the 1000 requested.
  EXPECT_EQ(__oxkf_get_default_prec(), 1024u);
  xkf_rec a, b, c;
  // The list ends at a null pointer. The cast gives it the pointer type, since variadic arguments
  // are not converted to a parameter type.
  __oxkf_inits(&a, &b, &c, static_cast<xkf_rec *>(nullptr));
  for (const xkf_rec *f : {&a, &b, &c}) {
    EXPECT_EQ(f->_xk_prec, 33);
    EXPECT_TRUE(sound(*f));
  }
  EXPECT_EQ(CountingAllocator::live_blocks(), 3u);
  // b's block shrinks from 34 limbs to 4 while a and c keep theirs, so one size for the whole list
  // would be wrong.
  __oxkf_set_prec(&b, 64);  // clears frees each record with its own size
  __oxkf_clears(&a, &b, &c, static_cast<xkf_rec *>(nullptr));
  EXPECT_EQ(CountingAllocator::counts().frees, 3u);
}

TEST(FloatRecordDeathTest, PrecisionsBeyondTheRecordLimitAbort) {
  // 0xFFFFFFFF bits would need 2^27 + 2 limbs; in 32-bit arithmetic the
  // limb count would wrap to a block of one or two limbs.
  for (xk_bitcount_t bits : {0xFFFFFFFFu, 0xFFFFFFC1u, 4294967201u}) {
    SCOPED_TRACE(bits);
    // The statement runs in a child process, so neither the abort nor a changed default reaches
    // this one.
    EXPECT_DEATH(
        {
          xkf_rec f;
          __oxkf_init2(&f, bits);
        },
        "^oxk: overflow in xkz type\n$");
    EXPECT_DEATH(__oxkf_set_default_prec(bits), "^oxk: overflow in xkz type\n$");
    EXPECT_DEATH(
        {
          xkf_rec f;
          __oxkf_init(&f);
          __oxkf_set_prec(&f, bits);
        },
        "^oxk: overflow in xkz type\n$");
  }
}

TEST_F(FloatRecord, SetPrecKeepsTheTopLimbsAndResizesTheBlockExactly) {
  const struct {
    int from, to;
    int size;      // signed size before
    // The magnitude is the smaller of |size| and to + 1, with the sign kept: 11 limbs cut to p = 3
    // leave 4, while 3 limbs stay 3.
    int expected;  // signed size after
  } cases[] = {
      {10, 3, 11, 4},  {10, 3, -11, -4}, {10, 3, 4, 4}, {10, 3, -3, -3},
      {3, 10, -4, -4}, {5, 4, 6, 5},     {3, 3, 4, 4},
  };
  ref::Operands ops(11);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " size " << c.size);
    F f(c.from);
    // A full-length mantissa: its top and lowest limbs are non-zero.
    const auto n = static_cast<size_t>(std::abs(c.size));
    Limbs m = ops.uniform(n);
    m.front() |= 1;
    m.back() |= 1;
    // The lowest exponent falls as n grows, so the top of the mantissa stays at limb exponent -7
    // for every size.
    const RF full = make_rf(m, -7 - static_cast<int64_t>(n), c.size < 0);
    f.assign(full);
    // Read after the assignment, so that only the precision change is counted.
    const size_t reallocs = CountingAllocator::counts().reallocations;
    __oxkf_set_prec(f.get(), ftest::bits_for(c.to));
    EXPECT_EQ(f.rec()._xk_prec, c.to);
    EXPECT_EQ(f.rec()._xk_size, c.expected);
    // An unchanged precision must leave the block alone.
    EXPECT_EQ(CountingAllocator::counts().reallocations, reallocs + (c.from != c.to ? 1 : 0));
    EXPECT_TRUE(holds(f.rec(), ftest::top_limbs(full, std::abs(c.expected))));
  }
}

TEST_F(FloatRecord, SizeAndSwap) {
  F a(3, make_rf({5, 6}, 0, true));
  F b(7, make_rf({9}, 4));
  EXPECT_EQ(__oxkf_size(a.get()), 2u);
  // Swapping must exchange block pointers and precisions together, because the precision tells how
  // many limbs a block holds.
  const xk_limb_t *ad = a.rec()._xk_d;
  __oxkf_swap(a.get(), b.get());
  EXPECT_EQ(a.rec()._xk_prec, 7);
  EXPECT_EQ(b.rec()._xk_d, ad);
  EXPECT_TRUE(holds(a.rec(), make_rf({9}, 4)));
  EXPECT_TRUE(holds(b.rec(), make_rf({5, 6}, 0, true)));
  EXPECT_EQ(__oxkf_size(b.get()), 2u);
}

// ---- Assignment ----

TEST_F(FloatRecord, SetKeepsTheTopLimbsOfTheDestinationsPrecision) {
  ref::Operands ops(12);
  for (int up : {3, 8}) {
    for (int rp : {3, 5, 9}) {
      for (bool negative : {false, true}) {
        SCOPED_TRACE(testing::Message() << up << " -> " << rp << (negative ? " negative" : ""));
        // The source fills all up + 1 limbs: going from 8 to 3 drops the lowest 5 of 9, and going
        // from 3 to 5 keeps all 4.
        const RF a = ftest::random_rf(ops, static_cast<size_t>(up + 1), 12, negative);
        F u(up, a), r(rp);
        __oxkf_set(r.get(), u.get());
        EXPECT_TRUE(holds(r.rec(), ftest::top_limbs(a, rp + 1)));
        // Source and destination share one block here, and the value must survive.
        __oxkf_set(u.get(), u.get());
        EXPECT_TRUE(holds(u.rec(), a));
      }
    }
  }
  // r starts non-zero, so the assignment has to clear an old value.
  F z(3), r(3, ftest::word(7));
  __oxkf_set(r.get(), z.get());
  EXPECT_TRUE(holds(r.rec(), RF{}));
}

TEST_F(FloatRecord, WordAssignmentsGiveOneLimbAtExponentOne) {
  // The magnitude of the minimum, 0x80000000, does not fit the signed type, so it cannot be had by
  // a plain signed negation.
  constexpr xk_slong_t smin = std::numeric_limits<xk_slong_t>::min();
  F r(3);
  const struct {
    xk_slong_t v;
    RF want;
  } signed_cases[] = {{0, RF{}},
                      {1, ftest::word(1)},
                      {-1, ftest::word(1, true)},
                      {std::numeric_limits<xk_slong_t>::max(), ftest::word(0x7FFFFFFF)},
                      {smin, ftest::word(0x80000000u, true)}};
  for (const auto &c : signed_cases) {
    SCOPED_TRACE(c.v);
    __oxkf_set_si(r.get(), c.v);
    EXPECT_TRUE(holds(r.rec(), c.want));
    xkf_rec f;
    __oxkf_init_set_si(&f, c.v);
    EXPECT_TRUE(holds(f, c.want));
    __oxkf_clear(&f);
  }
  for (xk_ulong_t v : {0u, 1u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(v);
    // r still holds the minimum from the signed cases when 0 is assigned, so its old limb and sign
    // must go.
    __oxkf_set_ui(r.get(), v);
    EXPECT_TRUE(holds(r.rec(), ftest::word(v)));
    if (v != 0) EXPECT_EQ(r.rec()._xk_exp, 1);
    xkf_rec f;
    __oxkf_init_set_ui(&f, v);
    EXPECT_TRUE(holds(f, ftest::word(v)));
    __oxkf_clear(&f);
  }
}

TEST_F(FloatRecord, InitSetTakesTheDefaultPrecision) {
  // 200 bits round up to 7 limbs, so p = 8 and a record keeps at most 9.
  __oxkf_set_default_prec(200);
  const RF a = make_rf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, -3, true);
  F u(12, a);
  xkf_rec f;
  // The precision comes from the default, not from u's 12, so the lowest of the ten limbs, the 1,
  // is cut.
  __oxkf_init_set(&f, u.get());
  EXPECT_EQ(f._xk_prec, 8);
  EXPECT_TRUE(holds(f, ftest::top_limbs(a, 9)));
  __oxkf_clear(&f);
}

}  // namespace
