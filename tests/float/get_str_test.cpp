// Float to text: the digits of the exact value rounded once, against the
// long-division reference, in every base, at exponents near and far from 0.
#include <cmath>
#include <cstring>
#include <limits>

#include "conversion_support.hpp"
#include "float/conversion.hpp"

namespace ftest {
namespace {

using ref::Limbs;

class FloatGetStr : public ref::CountedTest {};

struct TextCase {
  const char *name;
  RF value;
  int base;
  size_t n;
  const char *digits;
  int64_t exp;
};

RF ratio_limbs(xk_limb_t limb, int p) { return make_rf(Limbs(static_cast<size_t>(p), limb), -p); }

TEST_F(FloatGetStr, KnownValues) {
  const TextCase cases[] = {
      {"one and a half", make_rf({0x80000000u, 1}, -1), 10, 0, "15", 1},
      {"minus a quarter", make_rf({0x40000000u}, -1, true), 10, 0, "-25", 0},
      {"zero", RF{}, 10, 0, "", 0},
      {"a third to three digits", ratio_limbs(0x55555555u, 3), 10, 3, "333", 0},
      {"two thirds rounds up", ratio_limbs(0xAAAAAAAAu, 3), 10, 3, "667", 0},
      {"trailing zeros go", word(100), 10, 0, "1", 3},
      {"carry through every digit", word(9999), 10, 3, "1", 5},
      {"carry through some digits", word(12999), 10, 3, "13", 5},
      {"half rounds up", word(125), 10, 2, "13", 3},
      {"base 0 is decimal", word(255), 0, 0, "255", 3},
      {"hexadecimal", word(255), 16, 0, "ff", 2},
      {"negative base, upper case", word(255), -16, 0, "FF", 2},
      {"base 36", word(35), 36, 0, "z", 1},
      {"base 62 upper before lower", word(61 * 62 + 36), 62, 0, "za", 2},
      {"binary fraction", make_rf({0xA0000000u}, -1), 2, 0, "101", 0},
      {"base 3 of one ninth", ratio_limbs(0x1C71C71Cu, 3), 3, 4, "1", -1},
      {"a double needing a correct ninth digit", rf_of_double(5.511438849288666e-280), 10, 9, "551143885", -279},
      {"a double needing all nineteen digits", rf_of_double(8388530679.057421), 10, 19, "8388530679057420731", 10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    F f(3, c.value);
    const auto [s, x] = text_of(f.get(), c.base, c.n);
    EXPECT_EQ(s, c.digits);
    EXPECT_EQ(x, c.exp);
  }
}

TEST_F(FloatGetStr, UnsupportedBasesGiveNull) {
  F f(3, word(7));
  xk_exponent_t x;
  for (int base : {63, 64, 1000, 1, -1, -37, -62}) {
    SCOPED_TRACE(base);
    EXPECT_EQ(__oxkf_get_str(nullptr, &x, base, 0, f.get()), nullptr);
  }
  EXPECT_EQ(ref::CountingAllocator::live_blocks(), 1u);  // only f's block
}

// A caller's buffer receives the sign, the digits and the NUL, nothing more;
// a returned string is exactly strlen + 1 bytes; counts above the precision's
// digits are cut to it before anything is sized by them.
TEST_F(FloatGetStr, BufferAndAllocationSizes) {
  F f(3, make_rf({0x12345678u, 0x9ABCDEF0u, 0x0FEDCBA9u}, -1, true));
  const size_t most = oxk::float_max_digits(3, 10) + 2;
  for (size_t n : {size_t{1}, size_t{5}, most, size_t{0}, most + 1, std::numeric_limits<size_t>::max()}) {
    SCOPED_TRACE(n);
    const auto want = reference_text(f.value(), 10, n == 0 || n > most ? most : n);
    char buf[64];
    std::memset(buf, 'Z', sizeof buf);
    xk_exponent_t x;
    ASSERT_EQ(__oxkf_get_str(buf, &x, 10, n, f.get()), buf);
    EXPECT_EQ(std::string(buf), want.first);
    EXPECT_EQ(x, want.second);
    for (size_t i = want.first.size() + 1; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 'Z') << i;

    char *s = __oxkf_get_str(nullptr, &x, 10, n, f.get());
    EXPECT_EQ(ref::CountingAllocator::size_of(s), std::strlen(s) + 1);
    EXPECT_EQ(std::string(s), want.first);
    __oxk_free_str(s);
  }
}

// Random mantissas with low zero limbs, all-ones runs and more, exponents
// around 0, precisions of 3 to 8 limbs, every base and every digit count
// from 1 to the precision's maximum.
TEST_F(FloatGetStr, MatchesExactDigitsOnRandomFloats) {
  ref::Operands ops(0xF6E7);
  SCOPED_TRACE(ops.trace());
  const int bases[] = {2, 3, 7, 10, 16, 36, 37, 62, -10, -16, -36, 5, 8, 32, 60};
  for (int i = 0; i < 3000; ++i) {
    const int p = 3 + static_cast<int>(ops.below(6));
    const size_t n = 1 + ops.below(static_cast<uint64_t>(p) + 1);
    const int64_t e = static_cast<int64_t>(ops.below(41)) - 20;
    const RF v = random_rf(ops, n, e, ops.below(2) == 1);
    const int base = bases[ops.below(std::size(bases))];
    const int b = base < 0 ? -base : base;
    const size_t most = oxk::float_max_digits(p, b) + 2;
    const size_t digits = ops.below(4) == 0 ? 0 : 1 + ops.below(most);
    F f(p, v);
    const auto got = text_of(f.get(), base, digits);
    const auto want = reference_text(v, base, digits == 0 ? most : digits);
    ASSERT_EQ(got, want) << show(v) << " base " << base << " digits " << digits << " p " << p;
  }
}

// Values whose expansions end within the digits asked for: the scaled value
// is an exact integer, which a truncated power can only approach from one
// side, so the conversion must notice and compute exactly.
TEST_F(FloatGetStr, TerminatingExpansionsAreExact) {
  const struct {
    RF value;
    int base;
    size_t n;
  } cases[] = {
      {make_rf({1}, -4), 10, 200},                 // 2^-128, 128 digits
      {make_rf({1}, -40), 10, 1300},               // 2^-1280
      {make_rf({0x80000000u}, -30), 6, 1100},      // 2^-929 in base 6
      {make_rf({1}, -33), 12, 1000},               // base 12 = 4·3
      {make_rf({0xFFFFFFFFu, 0xFFFFFFFFu}, -20), 10, 700},
      {make_rf({3}, -10), 48, 700},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.value));
    F f(260, c.value);
    EXPECT_EQ(text_of(f.get(), c.base, c.n), reference_text(c.value, c.base, c.n));
  }
}

// b^-j cut to p + 1 limbs from below and from above: in base b its digits
// are a run of b - 1 (or 0) as long as the precision, then others. A
// truncated power cannot tell such digits apart until the guard digits pass
// the run, so the conversion has to widen them.
RF near_power_of_base(xk_ulong_t b, xk_ulong_t j, int p, bool above) {
  // floor(B^s / b^j) for s limbs, from the library's integer division.
  const xk_size_t s = p + 1 + static_cast<xk_size_t>(j / 19);
  xkz_rec num, den, q;
  __oxkz_init(&num);
  __oxkz_init(&den);
  __oxkz_init(&q);
  __oxkz_set_ui(&num, 1);
  __oxkz_mul_2exp(&num, &num, static_cast<xk_bitcount_t>(32 * s));
  __oxkz_ui_pow_ui(&den, b, j);
  __oxkz_tdiv_q(&q, &num, &den);
  if (above) __oxkz_add_ui(&q, &q, 1);
  const RF v = top_limbs(make_rf(Limbs(q._xk_d, q._xk_d + q._xk_size), -s), p + 1);
  __oxkz_clear(&num);
  __oxkz_clear(&den);
  __oxkz_clear(&q);
  return v;
}

TEST_F(FloatGetStr, LongRunsOfEdgeDigitsAfterTheKeptOnes) {
  for (xk_ulong_t b : {3u, 10u, 7u}) {
    for (xk_ulong_t j : {200u, 1000u}) {
      for (bool above : {false, true}) {
        const RF v = near_power_of_base(b, j, 4, above);
        SCOPED_TRACE(show(v));
        F f(4, v);
        for (size_t n : {size_t{1}, size_t{5}, size_t{30}})
          EXPECT_EQ(text_of(f.get(), static_cast<int>(b), n), reference_text(v, static_cast<int>(b), n));
      }
    }
  }
}

// At limb exponents of 2^20 and more no reference expands the value, but the
// leading decimal digits of 2^t are those of 10^frac(t·log10 2), which long
// double gives to about ten places; powers of 2 bases are exact.
TEST_F(FloatGetStr, ExponentsFarFromZero) {
  for (int64_t e : {int64_t{1} << 20, -(int64_t{1} << 20), int64_t{1} << 26, -(int64_t{1} << 26),
                    int64_t{1} << 30, int64_t{INT32_MIN} + 1, int64_t{INT32_MAX}}) {
    SCOPED_TRACE(e);
    F f(3);
    f.get()->_xk_size = 1;
    f.get()->_xk_d[0] = 1;
    f.get()->_xk_exp = static_cast<xk_exponent_t>(e);
    const int64_t t = 32 * (e - 1);  // f = 2^t
    const long double lg = static_cast<long double>(t) * std::log10(2.0L);
    const long double fl = std::floor(lg);
    const auto lead = static_cast<uint64_t>(std::pow(10.0L, lg - fl + 7));  // eight digits
    const auto [s, x] = text_of(f.get(), 10, 8);
    if (fl + 1 <= INT32_MAX && fl + 1 >= INT32_MIN) EXPECT_EQ(x, static_cast<int64_t>(fl) + 1);
    const uint64_t got = std::stoull(s + std::string(8 - s.size(), '0'));
    EXPECT_LE(got > lead ? got - lead : lead - got, 1u) << s;

    // In base 16 the digit is 2^(t mod 4) with exponent floor(t / 4) + 1.
    const auto [h, hx] = text_of(f.get(), 16, 0);
    const int64_t q = t >= 0 ? t / 4 : -((-t + 3) / 4);
    EXPECT_EQ(h, std::string(1, "1248"[t - 4 * q]));
    if (q + 1 <= INT32_MAX && q + 1 >= INT32_MIN) EXPECT_EQ(hx, q + 1);
  }
  // Base 3 exponents of such floats pass 32 bits and saturate.
  F big(3), tiny(3);
  for (F *g : {&big, &tiny}) {
    g->get()->_xk_size = 1;
    g->get()->_xk_d[0] = 1;
  }
  big.get()->_xk_exp = INT32_MAX;
  tiny.get()->_xk_exp = INT32_MIN + 1;
  EXPECT_EQ(text_of(big.get(), 3, 4).second, INT32_MAX);
  EXPECT_EQ(text_of(tiny.get(), 3, 4).second, INT32_MIN);
}

// The truncated power against the exact one: never above it, exact when no
// non-zero limb was cut, and within the error bound the conversions assume.
TEST(FloatTruncatedPower, StaysBelowTheExactPowerWithinTheBound) {
  for (xk_limb_t b : {3u, 10u, 16u, 61u, 62u}) {
    for (uint64_t k : {0u, 1u, 2u, 7u, 100u, 321u, 1000u}) {
      for (xk_size_t m : {1, 2, 3, 5, 40}) {
        SCOPED_TRACE(testing::Message() << b << "^" << k << " in " << m << " limbs");
        Limbs exact{1};
        for (uint64_t i = 0; i < k; ++i) {
          Limbs t(exact.size() + 1, 0);
          t.back() = ref::mul_1(t.data(), exact.data(), ref::size_of(exact), b);
          exact = ref::normalised(t);
        }
        Limbs rp(2 * static_cast<size_t>(m) + 2), tp(2 * static_cast<size_t>(m) + 2);
        const oxk::TruncatedPower pw = oxk::pow_1_highpart(rp.data(), b, k, m, tp.data());
        ASSERT_LE(pw.n, m);
        ASSERT_NE(rp[static_cast<size_t>(pw.n) - 1], 0u);
        Limbs approx(static_cast<size_t>(pw.d), 0);
        approx.insert(approx.end(), rp.begin(), rp.begin() + pw.n);
        ASSERT_LE(ref::cmp(approx, exact), 0);
        const Limbs gap = ref::normalised(ref::sub(exact, ref::resized(approx, exact.size())));
        EXPECT_EQ(pw.exact, gap.empty());
        // gap <= exact · 2^(bits(k) + 1) · B^(1 - m), compared as
        // gap · B^(m - 1) <= exact · 2^(bits(k) + 1).
        Limbs lhs(static_cast<size_t>(m) - 1, 0);
        lhs.insert(lhs.end(), gap.begin(), gap.end());
        Limbs rhs = exact;
        for (int i = 0; i <= static_cast<int>(std::bit_width(k)); ++i) rhs = ref::add(rhs, rhs);
        EXPECT_LE(ref::cmp(ref::normalised(lhs), ref::normalised(rhs)), 0);
      }
    }
  }
}

}  // namespace
}  // namespace ftest
