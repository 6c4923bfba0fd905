// 64-bit words in and out of integers: every boundary of the two-limb range,
// both signs, and the truncation rules of the reading functions beyond it.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "integer_support.hpp"

namespace {

using itest::make_signed;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;

Signed from_u64(uint64_t m, bool negative) { return make_signed(ref::from_u64(m), negative); }

using Word64 = CountedTest;

// Each row: a value, and whether it fits the unsigned and the signed form.
TEST_F(Word64, SetGetAndFitAcrossTheTwoLimbRange) {
  struct Case {
    uint64_t magnitude;
    bool negative, fits_u64, fits_s64;
  } cases[] = {
      {0, false, true, true},
      {1, false, true, true},
      {1, true, false, true},
      {0xFFFFFFFFu, false, true, true},
      {0x100000000u, false, true, true},
      {0x100000000u, true, false, true},
      {INT64_MAX, false, true, true},
      {uint64_t{1} << 63, false, true, false},
      {uint64_t{1} << 63, true, false, true},
      {(uint64_t{1} << 63) + 1, true, false, false},
      {UINT64_MAX, false, true, false},
      {UINT64_MAX, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.negative ? "-" : "") << c.magnitude);
    const Signed want = from_u64(c.magnitude, c.negative);
    Z z(want);
    EXPECT_EQ(__oxkz_fits_u64_p(z.get()), c.fits_u64);
    EXPECT_EQ(__oxkz_fits_s64_p(z.get()), c.fits_s64);
    EXPECT_EQ(__oxkz_get_u64(z.get()), c.magnitude);
    if (c.fits_u64) {
      Z w;
      __oxkz_set_u64(w.get(), c.magnitude);
      EXPECT_TRUE(sound(w.rec()));
      EXPECT_EQ(w.value(), want);
    }
    if (c.fits_s64) {
      const int64_t v = c.negative ? static_cast<int64_t>(0 - c.magnitude) : static_cast<int64_t>(c.magnitude);
      EXPECT_EQ(__oxkz_get_s64(z.get()), v);
      Z w;
      __oxkz_set_s64(w.get(), v);
      EXPECT_TRUE(sound(w.rec()));
      EXPECT_EQ(w.value(), want);
      xkz_rec fresh;
      __oxkz_init_set_s64(&fresh, v);
      EXPECT_EQ(itest::value_of(fresh), want);
      __oxkz_clear(&fresh);
    }
  }
  xkz_rec fresh;
  __oxkz_init_set_u64(&fresh, UINT64_MAX);
  EXPECT_EQ(itest::value_of(fresh), from_u64(UINT64_MAX, false));
  __oxkz_clear(&fresh);
}

// Beyond two limbs nothing fits; the readers keep the low bits of |u|, the
// signed one with u's sign, as the 32-bit readers do.
TEST_F(Word64, ReadersTruncateLargeValues) {
  const Limbs mag{0x89ABCDEFu, 0x81234567u, 5};
  Z pos(make_signed(mag, false)), neg(make_signed(mag, true));
  for (Z *z : {&pos, &neg}) {
    EXPECT_FALSE(__oxkz_fits_u64_p(z->get()));
    EXPECT_FALSE(__oxkz_fits_s64_p(z->get()));
    EXPECT_EQ(__oxkz_get_u64(z->get()), 0x8123456789ABCDEFu);
  }
  EXPECT_EQ(__oxkz_get_s64(pos.get()), 0x0123456789ABCDEF);
  EXPECT_EQ(__oxkz_get_s64(neg.get()), -0x0123456789ABCDEF);
}

// A returned string is freed with exactly the size it was allocated with.
TEST_F(Word64, FreeStrReturnsTheExactBlock) {
  Z z(from_u64(UINT64_MAX, true));
  char *s = __oxkz_get_str(nullptr, 10, z.get());
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "-18446744073709551615");
  __oxk_free_str(s);
  __oxk_free_str(nullptr);
}

}  // namespace
