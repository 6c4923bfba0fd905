// Float comparisons, leading-bit equality, integer parts, range tests, the
// machine-word readers, and floats as integers and rationals.
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "float_support.hpp"
#include "integer/integer_support.hpp"

namespace {

using ftest::F;
using ftest::holds;
using ftest::make_rf;
using ftest::RF;
using ref::CountedTest;
using ref::Limbs;

// Checks float comparison, leading-bit equality, integer parts, range tests, word readers and the
// conversions to integers and rationals. Expected results come either from exact RF values worked
// out limb by limb or from tables of edge cases. Operands reach the records by direct field
// writes, through assign for canonical values or assign_limbs when low zero limbs must survive, so
// the functions under test do not prepare their own input. The closing death tests use hand-built
// records with extreme exponents and expect the process to end with the overflow message.
constexpr xk_limb_t M = 0xFFFFFFFFu;

using FloatCompare = CountedTest;

// Random pairs with equal exponents and shared leading limbs, some records
// carrying zero low limbs, against the exact comparison.
TEST_F(FloatCompare, CmpIsExactWhateverTheTrailingZeroLimbs) {
  ref::Operands ops(501);
  for (int round = 0; round < 400; ++round) {
    const size_t n = 1 + ops.below(6);
    Limbs a = ops.any(n);
    // A record needs a non-zero top limb, so bit 0 is forced on before b is copied from a.
    a.back() |= 1;
    Limbs b = a;
    if (ops.below(3) != 0) b[ops.below(n)] ^= static_cast<xk_limb_t>(1 + ops.below(3));
    // The exponent counts from the top, so an extra low limb leaves the weights of the others
    // alone. A zero limb changes only the size, not the value, and the comparison must still see
    // equality.
    if (ops.below(3) == 0) b.insert(b.begin(), ops.below(2) == 0 ? 0 : ops.limb());
    if (ops.below(3) == 0) a.insert(a.begin(), 0);
    const int64_t ea = static_cast<int64_t>(ops.below(3)) - 1, eb = ops.below(4) == 0 ? ea + 1 : ea;
    const bool na = ops.below(4) == 0, nb = ops.below(4) == 0;
    F u(8), v(8);
    u.assign_limbs(a, ea, na);
    v.assign_limbs(b, b.back() == 0 ? ea : eb, nb);
    // The XOR above can clear b's top limb, as 1 ^ 1 does, which leaves an invalid record. Such
    // rounds are dropped before anything is compared.
    if (b.back() == 0) continue;
    const int want = ftest::compare(u.value(), v.value());
    // The result must be exactly -1, 0 or 1, not just a value of the right sign.
    EXPECT_EQ(__oxkf_cmp(u.get(), v.get()), want) << ftest::show(u.value()) << " vs " << ftest::show(v.value());
    EXPECT_EQ(__oxkf_cmp(v.get(), u.get()), -want);
    EXPECT_EQ(__oxkf_cmp(u.get(), u.get()), 0);
  }
  F z(3), pos(3, ftest::word(1)), neg(3, ftest::word(1, true));
  EXPECT_EQ(__oxkf_cmp(z.get(), z.get()), 0);
  EXPECT_EQ(__oxkf_cmp(z.get(), pos.get()), -1);
  EXPECT_EQ(__oxkf_cmp(z.get(), neg.get()), 1);
  EXPECT_EQ(__oxkf_cmp(neg.get(), z.get()), -1);
}

TEST_F(FloatCompare, WordComparisons) {
  const RF values[] = {RF{},
                       ftest::word(7),
                       ftest::word(7, true),
                       make_rf({1, 7}, -1),  // just above 7
                       make_rf({1, 7}, -1, true),
                       make_rf({M}, -1),  // below 1
                       make_rf({1}, 1),   // B
                       ftest::word(0x80000000u, true),
                       make_rf({1, 0x80000000u}, -1, true),
                       ftest::word(M)};
  const xk_ulong_t uwords[] = {0, 1, 6, 7, 8, 0x7FFFFFFF, 0x80000000u, M};
  const xk_slong_t swords[] = {0, 1, -1, 7, -7, -8, INT32_MAX, INT32_MIN};
  for (const RF &a : values) {
    F f(3, a);
    for (xk_ulong_t w : uwords)
      EXPECT_EQ(__oxkf_cmp_ui(f.get(), w), ftest::compare(a, ftest::word(w))) << ftest::show(a) << " vs " << w;
    for (xk_slong_t w : swords) {
      // The magnitude is formed in unsigned arithmetic because negating INT32_MIN as a signed
      // value overflows; here it gives 0x80000000.
      const xk_limb_t m = w < 0 ? 0u - static_cast<xk_limb_t>(w) : static_cast<xk_limb_t>(w);
      EXPECT_EQ(__oxkf_cmp_si(f.get(), w), ftest::compare(a, ftest::word(m, w < 0)))
          << ftest::show(a) << " vs " << w;
    }
  }
}

// The first bits + c bits of the zero-padded mantissas, from the top.
bool leading_bits_agree(const RF &a, const RF &b, uint64_t bits) {
  if (a.negative != b.negative) return false;
  // Zero equals only zero, even for a count of 0 bits. Returning here also keeps back() below from
  // running on an empty mantissa.
  if (a.zero() || b.zero()) return a.zero() && b.zero();
  if (a.exp() != b.exp()) return false;
  const int c = __builtin_clz(a.mag.back());
  if (c != __builtin_clz(b.mag.back())) return false;
  // The count starts at the highest set bit, so the leading zeros are added to it. With a top limb
  // of 1, c is 31 and bits = 1 covers exactly that limb. The sum is 64 bits wide, so a count of
  // 0xFFFFFFFF cannot wrap.
  bits += static_cast<uint64_t>(c);
  const size_t n = std::max(a.mag.size(), b.mag.size());
  for (uint64_t i = 0; i < bits && i < 32 * n; ++i) {
    // Bit i is counted from the top of the mantissa: i = 40 lands in the second limb at bit 23.
    // Positions below the shorter mantissa read as zero through digit.
    const int64_t pos = a.exp() - 1 - static_cast<int64_t>(i / 32);
    const unsigned bit = 31 - static_cast<unsigned>(i % 32);
    if (((ftest::digit(a, pos) >> bit) & 1) != ((ftest::digit(b, pos) >> bit) & 1)) return false;
  }
  return true;
}

TEST_F(FloatCompare, EqComparesLeadingBitsWithoutReadingPastTheMantissa) {
  ref::Operands ops(502);
  // The counts sit on both sides of limb boundaries, then run past the end of every mantissa used
  // here, up to the top of the 32-bit range.
  const xk_bitcount_t bit_counts[] = {0, 1, 5, 31, 32, 33, 63, 64, 65, 100, 200, 0xFFFFFFE0u, 0xFFFFFFFFu};
  for (int round = 0; round < 300; ++round) {
    const size_t n = 1 + ops.below(5);
    Limbs a = ops.any(n);
    a.back() = ops.below(2) == 0 ? a.back() | 0x100 : 0x1FF;
    Limbs b = a;
    switch (ops.below(4)) {
      case 0:  // one bit flipped
        b[ops.below(n)] ^= xk_limb_t{1} << ops.below(32);
        break;
      case 1:  // longer, with zero or non-zero extra low limbs
        b.insert(b.begin(), ops.below(2) == 0 ? 0 : ops.limb());
        break;
      case 2:  // shorter
        // A single limb is kept, since removing it would leave no top limb for the fix-up after
        // the switch.
        if (n > 1) b.erase(b.begin());
        break;
      default: break;
    }
    // Copying a's low byte and setting bit 8 keeps the top limb non-zero, and undoes a flip in its
    // lowest nine bits: 0x1FF flipped to 0x1F7 becomes 0x1FF again. A flip higher up survives and
    // may change the bit length.
    b.back() = (b.back() & ~0xFFu) | (a.back() & 0xFF) | 0x100;  // equal bit lengths mostly
    const bool negative = ops.below(3) == 0;
    F u(8), v(8);
    u.assign_limbs(a, 2, negative);
    v.assign_limbs(b, 2, negative != (ops.below(10) == 0));
    for (xk_bitcount_t bits : bit_counts) {
      const bool want = leading_bits_agree(u.value(), v.value(), bits);
      EXPECT_EQ(__oxkf_eq(u.get(), v.get(), bits) != 0, want)
          << ref::hex(a) << " vs " << ref::hex(b) << " bits " << bits;
    }
  }
  F z(3), one(3, ftest::word(1)), two(3, ftest::word(2));
  EXPECT_NE(__oxkf_eq(z.get(), z.get(), 0), 0);
  EXPECT_EQ(__oxkf_eq(z.get(), one.get(), 0), 0);
  EXPECT_EQ(__oxkf_eq(one.get(), two.get(), 0), 0);  // different bit lengths
  EXPECT_NE(__oxkf_eq(one.get(), one.get(), 0), 0);
}

// ---- Integer parts ----

const RF part_values[] = {
    make_rf({0x80000000u}, -1),        // 0.5
    make_rf({0x80000000u}, -1, true),  // -0.5
    make_rf({1}, -3),                  // tiny
    make_rf({1}, -3, true),
    ftest::word(5),
    ftest::word(5, true),
    make_rf({1, 5}, -1),  // 5 + a bit
    make_rf({1, 5}, -1, true),
    make_rf({7, M, M}, -1),  // all-ones integer limbs with a fraction: carries out
    make_rf({7, M, M}, -1, true),
    make_rf({9, 1, 2, 3, 4, 5, 6}, 2),  // integer part longer than p + 1 limbs
    make_rf({9, 1, 2, 3, 4, 5, 6}, 2, true),
    make_rf({0, 0, 0, M, M, M, M}, 0),  // dropped limbs zero
    make_rf({1, 2}, 40),                // huge exponent
};

TEST_F(FloatCompare, CeilFloorAndTruncOfTheTopLimbs) {
  for (const RF &u : part_values) {
    for (int dir : {1, -1, 0}) {
      SCOPED_TRACE(testing::Message() << ftest::show(u) << " dir " << dir);
      // The destination has precision 3, so four limbs are kept. Rounding {7, M, M} at B^-1 up
      // drops the 7 and carries through both M limbs to B^2. For {9, 1, 2, 3, 4, 5, 6} the kept
      // limbs are 3, 4, 5, 6, and rounding away from zero turns the 3 into 4.
      const RF want = ftest::model_integer_part(u, 3, dir);
      const auto op = dir == 1 ? __oxkf_ceil : dir == -1 ? __oxkf_floor : __oxkf_trunc;
      F fu(8, u), r(3);
      op(r.get(), fu.get());
      EXPECT_TRUE(holds(r.rec(), want));
      __oxkf_ceil_or_floor(r.get(), fu.get(), dir);
      EXPECT_TRUE(holds(r.rec(), want));
      // The in-place call needs u to fit the four limbs of a precision 3 record.
      if (u.mag.size() <= 4) {
        F self(3, u);
        op(self.get(), self.get());
        EXPECT_TRUE(holds(self.rec(), want)) << "r is u";
      }
    }
  }
  F z(3), r(3, ftest::word(3));
  // r starts at 3, so the zero result has to overwrite both its size and its exponent.
  __oxkf_ceil(r.get(), z.get());
  EXPECT_TRUE(holds(r.rec(), RF{}));
}

TEST_F(FloatCompare, IntegerTestLooksAtTheFractionLimbs) {
  F z(3);
  EXPECT_NE(__oxkf_integer_p(z.get()), 0);
  const struct {
    Limbs m;
    int64_t exp;
    bool integer;
  } cases[] = {{{5}, 1, true}, {{0, 5}, 1, true},    {{1, 5}, 1, false},   {{5}, 0, false},
               {{5}, 3, true}, {{0, 0, 1}, 2, true}, {{1, 0, 1}, 2, false}};
  for (const auto &c : cases) {
    F f(3);
    // assign_limbs keeps the low zero limbs that make_rf would strip. {0, 5} with exponent 1 has a
    // fraction limb yet is an integer, so comparing size with exponent is not enough.
    f.assign_limbs(c.m, c.exp, false);
    EXPECT_EQ(__oxkf_integer_p(f.get()) != 0, c.integer) << ref::hex(c.m) << " exp " << c.exp;
  }
}

TEST_F(FloatCompare, RangeTestsAndWordReadersAtTheEdges) {
  const struct {
    RF v;
    // The fraction is dropped before the range check, so -(2^31 + 5/B) still fits a signed int.
    // The unsigned flags are false for every negative value, even -0.5, which truncates to 0.
    bool sint, sshort, uint, ushort;
    // Out of range, the expected value comes from the units limb L alone. A positive float gives L
    // & 0x7FFFFFFF, so 2^31 reads as 0. A negative one gives -1 - ((L - 1) & 0x7FFFFFFF), so
    // -(2^31 + 1) reads as -1 and -B, with L = 0, as INT32_MIN.
    xk_slong_t si;
    // The unsigned reader returns the units limb of the magnitude and ignores the sign, so -1
    // reads as 1.
    xk_ulong_t ui;
  } cases[] = {
      {RF{}, true, true, true, true, 0, 0},
      {make_rf({0x80000000u}, -1), true, true, true, true, 0, 0},
      {make_rf({0x80000000u}, -1, true), true, true, false, false, 0, 0},
      {ftest::word(1, true), true, true, false, false, -1, 1},
      {make_rf({1, 0x7FFFFFFF}, -1), true, false, true, false, INT32_MAX, 0x7FFFFFFF},
      {ftest::word(0x80000000u), false, false, true, false, 0, 0x80000000u},
      {make_rf({5, 0x80000000u}, -1, true), true, false, false, false, INT32_MIN, 0x80000000u},
      {ftest::word(0x80000001u, true), false, false, false, false, -1, 0x80000001u},
      {ftest::word(32767), true, true, true, true, 32767, 32767},
      {ftest::word(32768), true, false, true, true, 32768, 32768},
      {ftest::word(32768, true), true, true, false, false, -32768, 32768},
      {ftest::word(32769, true), true, false, false, false, -32769, 32769},
      {ftest::word(65535), true, false, true, true, 65535, 65535},
      {ftest::word(65536), true, false, true, false, 65536, 65536},
      {ftest::word(M), false, false, true, false, INT32_MAX, M},
      {make_rf({3, 1}, 0), false, false, false, false, 3, 3},  // B + 3
      {make_rf({1}, 1), false, false, false, false, 0, 0},     // B: zero units limb
      {make_rf({1}, 1, true), false, false, false, false, INT32_MIN, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(ftest::show(c.v));
    F f(3, c.v);
    EXPECT_EQ(__oxkf_fits_sint_p(f.get()) != 0, c.sint);
    EXPECT_EQ(__oxkf_fits_slong_p(f.get()) != 0, c.sint);
    EXPECT_EQ(__oxkf_fits_sshort_p(f.get()) != 0, c.sshort);
    EXPECT_EQ(__oxkf_fits_uint_p(f.get()) != 0, c.uint);
    EXPECT_EQ(__oxkf_fits_ulong_p(f.get()) != 0, c.uint);
    EXPECT_EQ(__oxkf_fits_ushort_p(f.get()) != 0, c.ushort);
    EXPECT_EQ(__oxkf_get_si(f.get()), c.si);
    EXPECT_EQ(__oxkf_get_ui(f.get()), c.ui);
  }
}

// ---- Floats as integers and rationals ----

TEST_F(FloatCompare, IntegerAndRationalFromAFloatAreExact) {
  ref::Operands ops(503);
  itest::Z z;
  xkq_rec q;
  __oxkq_init(&q);
  for (int round = 0; round < 200; ++round) {
    const size_t n = 1 + ops.below(6);
    Limbs m = ops.any(n);
    if (ops.below(3) == 0) m[0] = 0;
    // Clearing the low byte leaves factors of two to cancel against the denominator: 0x100 / B
    // must reduce to 1 / 2^24.
    if (ops.below(3) == 0) m[0] &= ~xk_limb_t{0xFF};
    m.back() |= 1;
    const int64_t exp = static_cast<int64_t>(ops.below(13)) - 6;
    const bool negative = ops.below(2) == 0;
    F f(8);
    f.assign_limbs(m, exp, negative);
    const RF v = f.value();
    SCOPED_TRACE(ftest::show(v));

    __oxkz_set_f(z.get(), f.get());
    const RF t = ftest::truncated_at(v, 0);
    EXPECT_TRUE(itest::sound(z.rec()));
    EXPECT_EQ(z.value(), itest::make_signed(ftest::scaled(t, 0), negative));

    // num / den == v: num * B^-low == den * mag with den a power of two.
    __oxkq_set_f(&q, f.get());
    const itest::Signed num = itest::value_of(q._xk_num);
    const Limbs den = itest::value_of(q._xk_den).mag;
    EXPECT_EQ(num.negative, negative);
    if (v.low >= 0) {
      EXPECT_EQ(den, Limbs{1});
      EXPECT_EQ(num.mag, ftest::scaled(ftest::absolute(v), 0));
    } else {
      // Cross-multiplying avoids a division. For 0.5 the mantissa is 2^31 at B^-1, num is 1 and
      // den is 2, and both sides come to B.
      Limbs lhs(static_cast<size_t>(-v.low), 0);  // num * B^-low
      lhs.insert(lhs.end(), num.mag.begin(), num.mag.end());
      EXPECT_EQ(ref::normalised(lhs), ref::normalised(ref::mul(den, v.mag)));
    }
    EXPECT_EQ(ref::popcount(den.data(), ref::size_of(den)), 1u);  // a power of two
    // With a power of two below, 2 is the only prime the two parts could share, so an odd
    // numerator proves the fraction reduced.
    EXPECT_TRUE((num.mag[0] & 1) != 0 || den == Limbs{1});        // lowest terms
  }
  F zero(3);
  // q still holds the last random value, so both parts have to be rewritten to give 0/1.
  __oxkq_set_f(&q, zero.get());
  EXPECT_EQ(q._xk_num._xk_size, 0);
  EXPECT_EQ(itest::value_of(q._xk_den).mag, Limbs{1});
  __oxkq_clear(&q);
}

TEST(FloatCompareDeathTest, RationalOfAFloatFarBelowOneEndsThroughTheRecordLimit) {
  // A denominator of B^(s - x) limbs with x near the bottom of its range
  // needs more limbs than a record holds (s - x does not fit 32 bits).
  xk_limb_t limbs[2] = {1, 1};
  // Here s - x is 2 - (INT32_MIN + 1) = 2147483649, which is above INT32_MAX. The limbs live on
  // the stack, so this record is never cleared.
  xkf_rec f{1, 2, INT32_MIN + 1, limbs};
  EXPECT_DEATH(
      {
        xkq_rec q;
        __oxkq_init(&q);
        __oxkq_set_f(&q, &f);
      },
      "^oxk: overflow in xkz type\n$");
  // One limb at this exponent stands for B^(INT32_MAX - 1), an integer of INT32_MAX limbs.
  xkf_rec g{1, 1, INT32_MAX, limbs};
  EXPECT_DEATH(
      {
        xkz_rec z;
        __oxkz_init(&z);
        __oxkz_set_f(&z, &g);
      },
      "^oxk: overflow in xkz type\n$");
}

}  // namespace
