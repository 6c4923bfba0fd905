// Factorials and binomial coefficients against their definitions: n! by
// repeated multiplication, binomials by Pascal's rule and by the
// multiplicative formula, under the counting allocator.
#include <bit>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "integer_support.hpp"
#include "support/operands.hpp"
#include "support/sequences.hpp"

namespace {

using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::Limbs;

class FactorialTest : public ref::CountedTest {};
class BinomialTest : public ref::CountedTest {};

Signed positive(Limbs mag) { return make_signed(std::move(mag), false); }

// The block the factorial sizes its result to: 4w bits, w = n·floor(log2(2n/e))/4 + 1.
xk_size_t factorial_block(uint32_t n) {
  const uint64_t t = (static_cast<uint64_t>(n) * 0xBC5C254Bu) >> 32;
  const uint64_t w = static_cast<uint64_t>(n) * (std::bit_width(t) - 1) / 4 + 1;
  return static_cast<xk_size_t>((4 * w + 31) / 32);
}

// Every method switch (12/13, 32/33, 64/65, 128/129) and sizes where the odd
// products grow deeper trees.
TEST_F(FactorialTest, EqualsRepeatedMultiplication) {
  std::vector<uint32_t> ns;
  for (uint32_t n = 0; n <= 300; ++n) ns.push_back(n);
  for (uint32_t n : {511u, 512u, 513u, 1000u, 1023u, 1024u, 1025u, 1627u, 1628u, 3000u, 4097u})
    ns.push_back(n);
  ref::Operands gen(29);
  for (int i = 0; i < 5; ++i) ns.push_back(static_cast<uint32_t>(300 + gen.below(5000)));
  for (uint32_t n : ns) {
    SCOPED_TRACE("n = " + std::to_string(n));
    Z r;
    __oxkz_fac_ui(r.get(), n);
    ASSERT_TRUE(sound(r.rec()));
    ASSERT_EQ(r.value(), positive(ref::factorial(n)));
    // the 2-adic valuation of n! is n - popcount(n)
    ASSERT_EQ(__oxkz_scan1(r.get(), 0), n - static_cast<uint32_t>(std::popcount(n)));
  }
}

TEST_F(FactorialTest, ResultTakesOneBlockOfTheEstimatedSize) {
  for (uint32_t n : {13u, 33u, 65u, 129u, 1000u, 20000u}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    Z r;
    const size_t before = heap_calls();
    __oxkz_fac_ui(r.get(), n);
    ASSERT_TRUE(sound(r.rec()));
    EXPECT_EQ(r.rec()._xk_alloc, factorial_block(n));
    EXPECT_GT(heap_calls(), before);  // the scratch records come and go; the fixture checks they all went
  }
  // A block that is already large enough is kept.
  Z r;
  r.reserve(5000);
  __oxkz_fac_ui(r.get(), 1000);
  EXPECT_EQ(r.rec()._xk_alloc, 5000);
}

TEST(FactorialSlowTest, LargeFactorialHasTheRightValue) {
  Z r;
  __oxkz_fac_ui(r.get(), 30011);
  ASSERT_TRUE(sound(r.rec(), false));
  EXPECT_EQ(r.value(), positive(ref::factorial(30011)));
}

// n! of more than 2^32 bits: the record-limit message, before any large block is made.
TEST(FactorialDeathTest, FactorialBeyondTheRecordLimitAborts) {
  for (uint32_t n : {0xFFFFFFFFu, 400000000u}) {
    EXPECT_DEATH(
        {
          Z r;
          __oxkz_fac_ui(r.get(), n);
        },
        "^oxk: overflow in xkz type\n$")
        << n;
  }
}

// Numerators of more than 2^32 bits: the record-limit message, before the
// scratch for their factors is taken.
TEST(BinomialDeathTest, NumeratorBeyondTheRecordLimitAborts) {
  EXPECT_DEATH(
      {
        Z r;
        __oxkz_bin_uiui(r.get(), 0xFFFFFFFFu, 0x80000000u);
      },
      "^oxk: overflow in xkz type\n$");
  EXPECT_DEATH(
      {
        Z n(make_signed(Limbs{0, 0, 1}, false));
        Z r;
        __oxkz_bin_ui(r.get(), n.get(), 1u << 28);
      },
      "^oxk: overflow in xkz type\n$");
}

// Pascal's rule builds every row up to 200; each entry is checked, and k > n gives 0.
TEST_F(BinomialTest, WordBinomialsFollowPascalsRule) {
  std::vector<Limbs> row{Limbs{1}};
  for (uint32_t n = 0; n <= 200; ++n) {
    for (uint32_t k = 0; k <= n + 2; ++k) {
      Z r;
      __oxkz_bin_uiui(r.get(), n, k);
      ASSERT_TRUE(sound(r.rec()));
      ASSERT_EQ(r.value(), positive(k <= n ? row[k] : Limbs{})) << "binomial(" << n << ", " << k << ")";
    }
    std::vector<Limbs> next(n + 2);
    next[0] = next[n + 1] = Limbs{1};
    for (uint32_t k = 1; k <= n; ++k) next[k] = ref::add(row[k - 1], row[k]);
    row = std::move(next);
  }
}

// Large n on both sides of the switches to the product tree and to the prime
// factorisation, k = n - 1 (which is k = 1) and n, k at the top of the word range.
TEST_F(BinomialTest, LargeWordBinomialsMatchTheMultiplicativeFormula) {
  struct Case {
    uint32_t n, k;
  };
  // The tree's cut-off in k, and the smallest k of the prime factorisation at n = 32768.
  constexpr uint32_t tree = oxk::BIN_TREE_CUTOFF, prime = 32768 >> oxk::BIN_PRIME_K_SHIFT;
  const std::vector<Case> cases = {
      {1000000, tree - 1},     {1000000, tree},         {1000000, tree + 1},   {1000000, 999999},
      {0xFFFFFFFFu, tree - 1}, {0xFFFFFFFFu, tree},     {0xFFFFFFFFu, tree + 1}, {0xFFFFFFFFu, 0xFFFFFFFEu},
      {0xFFFFFFFFu, 0xFFFFFFFFu}, {0xFFFFFFFEu, 0xFFFFFFFFu}, {0xFFFFFFFFu, 1},  {0xFFFFFFFFu, 300},
      {0xFFFFFFFFu, 0xFFFFFFFFu - tree}, {65536, 32768}, {70000, 200},         {5000, 2500},
      {4000, 1},               {100, 0},                {32768, prime - 1},    {32768, prime},
      {32768, prime + 1},      {32767, prime - 1},      {98304, 3 * prime + 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("binomial(" + std::to_string(c.n) + ", " + std::to_string(c.k) + ")");
    const uint32_t k = c.k > c.n ? c.k : std::min(c.k, c.n - c.k);
    Z r;
    __oxkz_bin_uiui(r.get(), c.n, c.k);
    ASSERT_TRUE(sound(r.rec()));
    ASSERT_EQ(r.value(), positive(ref::binomial(ref::from_u64(c.n), k)));
  }
}

// binomial(n, k) = binomial(n - 1, k - 1) + binomial(n - 1, k) across the
// largest n of the prime factorisation: n - 1 is the largest, n just above.
TEST(BinomialSlowTest, PascalsRuleAtTheTopOfThePrimeRange) {
  const uint32_t n = oxk::BIN_PRIME_MAX + 1, k = oxk::BIN_PRIME_MAX >> oxk::BIN_PRIME_K_SHIFT;
  Z r, a, b;
  __oxkz_bin_uiui(r.get(), n, k);
  __oxkz_bin_uiui(a.get(), n - 1, k - 1);
  __oxkz_bin_uiui(b.get(), n - 1, k);
  __oxkz_add(a.get(), a.get(), b.get());
  EXPECT_EQ(r.value(), a.value());
}

// Below the product tree the result grows 32 limbs at a time from its first limb.
TEST_F(BinomialTest, SmallKGrowsTheResultByThirtyTwoLimbs) {
  Z r;
  __oxkz_bin_uiui(r.get(), 0xFFFFFFFFu, oxk::BIN_TREE_CUTOFF - 1);
  ASSERT_TRUE(sound(r.rec()));
  const xk_size_t size = r.rec()._xk_size, alloc = r.rec()._xk_alloc;
  EXPECT_EQ((alloc - 1) % 32, 0) << alloc;
  EXPECT_LE(size, alloc);
  EXPECT_LT(alloc - size, 33);
}

TEST_F(BinomialTest, IntegerTopArgument) {
  struct Case {
    int32_t n;
    uint32_t k;
    int64_t want;
  };
  const std::vector<Case> cases = {
      {-1, 0, 1},  {-1, 1, -1}, {-1, 2, 1},   {-1, 7, -1},    {-3, 2, 6},  {-3, 3, -10},
      {-10, 4, 715}, {5, 7, 0}, {0, 0, 1},    {0, 1, 0},      {7, 7, 1},   {10, 3, 120},
  };
  for (const Case &c : cases) {
    Z n, r;
    __oxkz_set_si(n.get(), c.n);
    __oxkz_bin_ui(r.get(), n.get(), c.k);
    ASSERT_TRUE(sound(r.rec()));
    EXPECT_EQ(r.value(), make_signed(ref::from_u64(static_cast<uint64_t>(c.want < 0 ? -c.want : c.want)), c.want < 0))
        << "binomial(" << c.n << ", " << c.k << ")";
  }
}

// n of several limbs (beyond the word form), both signs, against the
// multiplicative formula on |n| or on |n| + k - 1.
TEST_F(BinomialTest, MultiLimbTopArgument) {
  ref::Operands gen(2029);
  constexpr uint32_t tree = oxk::BIN_TREE_CUTOFF;
  const uint32_t ks[] = {0, 1, 2, 7, tree - 1, tree, tree + 1, 100, 301};
  for (int trial = 0; trial < 18; ++trial) {
    const bool negative = trial % 2 != 0;
    Limbs mag = gen.any(2 + gen.below(4));
    mag.back() |= 1;  // keep |n| above any k
    const uint32_t k = ks[trial / 2];
    SCOPED_TRACE(gen.trace() + " k = " + std::to_string(k) + " n = " + (negative ? "-" : "") + ref::hex(mag));
    Z n(make_signed(mag, negative)), r;
    __oxkz_bin_ui(r.get(), n.get(), k);
    ASSERT_TRUE(sound(r.rec()));
    Limbs top = negative ? ref::sub(ref::add(mag, ref::from_u64(k)), Limbs{1}) : mag;
    EXPECT_EQ(r.value(), make_signed(ref::binomial(top, k), negative && (k & 1) != 0));
    __oxkz_bin_ui(n.get(), n.get(), k);  // the result over its own argument
    EXPECT_EQ(n.value(), r.value());
  }
}

// n of one limb, and negative n whose reflection fits a word, take the word
// form; the value must not depend on which.
TEST_F(BinomialTest, WordSizedIntegerArgumentsAgreeWithTheWordForm) {
  for (uint32_t n : {100u, 1000u, 0xFFFFFFFFu}) {
    for (uint32_t k : {1u, 40u, 64u, 90u}) {
      Z nz, r, w;
      __oxkz_set_ui(nz.get(), n);
      __oxkz_bin_ui(r.get(), nz.get(), k);
      __oxkz_bin_uiui(w.get(), n, k);
      EXPECT_EQ(r.value(), w.value()) << n << " " << k;
      // binomial(-m, k) = (-1)^k binomial(m + k - 1, k)
      __oxkz_set_si(nz.get(), -1000);
      __oxkz_bin_ui(r.get(), nz.get(), k);
      __oxkz_bin_uiui(w.get(), 1000 + k - 1, k);
      EXPECT_EQ(r.value(), (k & 1) != 0 ? itest::negated(w.value()) : w.value());
    }
  }
}

}  // namespace
