// Integer comparisons: the sign of every result against the reference, and
// the exact values the interface fixes (differences of sizes, or 1/0/-1).
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::compare;
using itest::from_slong;
using itest::from_word;
using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;

// The difference of two truth values gives -1, 0 or 1 for every int without negating c: -4 gives 0
// - 1 = -1.
int sign_of(int c) { return (c > 0) - (c < 0); }

// The limb count carries the sign of the value, so a negative value of three limbs gives -3 and an
// empty magnitude gives 0 whatever the flag. The count is cast before it is negated, because
// size() is unsigned.
xk_size_t signed_size(const Signed &a) {
  auto n = static_cast<xk_size_t>(a.mag.size());
  return a.negative ? -n : n;
}

using Comparison = CountedTest;

TEST_F(Comparison, SizeDifferencesAreReturnedAsTheyAre) {
  const Signed p3 = make_signed({1, 2, 3}, false), p1 = from_word(9);
  const Signed p5 = make_signed({1, 1, 1, 1, 1}, true), p2 = make_signed({4, 4}, false);
  // Each expected value is the first size minus the second, with the sign counted for cmp and
  // dropped for cmpabs: -3 - 1 = -4 and 1 - (-3) = 4, but 2 - 5 = -3 for the absolute form. Equal
  // sizes leave the decision to the limbs, where a larger magnitude means a smaller value if both
  // are negative, hence -1 in the last row.
  const struct {
    const char *what;
    int (*fn)(const xkz_rec *, const xkz_rec *);
    Signed a, b;
    int want;
  } cases[] = {
      {"cmp 3 limbs with 1 limb", __oxkz_cmp, p3, p1, 2},
      {"cmp -(3 limbs) with 1 limb", __oxkz_cmp, itest::negated(p3), p1, -4},
      {"cmp 1 limb with -(3 limbs)", __oxkz_cmp, p1, itest::negated(p3), 4},
      {"cmp equal values", __oxkz_cmp, p3, p3, 0},
      {"cmp equal negative values", __oxkz_cmp, p5, p5, 0},
      {"cmp zero with -(5 limbs)", __oxkz_cmp, Signed{}, p5, 5},
      {"cmpabs 5 limbs with 2 limbs", __oxkz_cmpabs, p5, p2, 3},
      {"cmpabs 2 limbs with -(5 limbs)", __oxkz_cmpabs, p2, p5, -3},
      {"cmpabs -x with x", __oxkz_cmpabs, itest::negated(p3), p3, 0},
      {"cmp same size, top limbs differ", __oxkz_cmp, make_signed({0, 5}, false), make_signed({9, 4}, false), 1},
      {"cmp same negative size, low limbs differ", __oxkz_cmp, make_signed({2, 5}, true),
       make_signed({1, 5}, true), -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Two separate records are built even for equal values, so a result of 0 there has to come
    // from the contents; the second check below passes one record as both arguments.
    Z u(c.a), v(c.b);
    EXPECT_EQ(c.fn(u.get(), v.get()), c.want);
    EXPECT_EQ(c.fn(u.get(), u.get()), 0);
  }
}

TEST_F(Comparison, RecordComparisonsAgreeWithTheReference) {
  ref::Operands gen(5150);
  SCOPED_TRACE(gen.trace());
  // Both records live across all iterations, so a short value is often loaded where a longer one
  // was before.
  Z u, v;
  for (int iter = 0; iter < 4000; ++iter) {
    Signed a = make_signed(gen.any(gen.below(41)), gen.below(2) != 0), b;
    if (gen.below(2) == 0) {
      b = make_signed(gen.any(gen.below(41)), gen.below(2) != 0);
    } else {  // same signed size, differing in a random limb (or not at all)
      Limbs m = a.mag;
      // Independent operands mostly differ in size, which settles the comparison early; copying a
      // and changing one limb drives it into the limbs. About one copy in four stays equal, and an
      // empty magnitude has no limb to pick.
      if (!m.empty() && gen.below(4) != 0) m[gen.below(m.size())] = gen.edgy_limb();
      b = make_signed(m, a.negative);
    }
    u.assign(a);
    v.assign(b);
    SCOPED_TRACE(show(a) + " vs " + show(b));
    int cmp = __oxkz_cmp(u.get(), v.get()), cmpabs = __oxkz_cmpabs(u.get(), v.get());
    ASSERT_EQ(sign_of(cmp), compare(a, b));
    ASSERT_EQ(sign_of(cmpabs), ref::cmp(a.mag, b.mag));
    xk_size_t as = signed_size(a), bs = signed_size(b);
    // Operands of different sign have different signed sizes, so the reference decides only
    // between values of one sign and one length.
    ASSERT_EQ(cmp, as != bs ? as - bs : compare(a, b));
    // The sizes become int before the subtraction, since 2 - 5 on unsigned sizes would wrap.
    auto an = static_cast<int>(a.mag.size()), bn = static_cast<int>(b.mag.size());
    ASSERT_EQ(cmpabs, an != bn ? an - bn : ref::cmp(a.mag, b.mag));
    ASSERT_EQ(__oxkz_cmp(u.get(), u.get()), 0);
  }
}

TEST_F(Comparison, WordComparisonsAgreeWithTheReference) {
  // cmp_ui and cmpabs_ui return only -1, 0 or 1; cmp_si may return a size
  // difference, whose sign is the answer.
  std::vector<Signed> values;
  {
    // Limb vectors that differ only in high zero limbs normalise to one magnitude, and the set
    // keeps a single copy of it.
    std::set<Limbs> mags;
    for (const Limbs &m : ref::small_domain(3)) mags.insert(ref::normalised(m));
    for (const Limbs &m : mags) {
      values.push_back(make_signed(m, false));
      values.push_back(make_signed(m, true));
    }
  }
  // The minimum has no positive counterpart in its type, and -0x7FFFFFFF, its neighbour, has the
  // magnitude of the maximum.
  const xk_slong_t slongs[] = {0, 1, -1, 2, -2, std::numeric_limits<xk_slong_t>::max(),
                               std::numeric_limits<xk_slong_t>::min(), -0x7FFFFFFF};
  Z u;
  for (const Signed &a : values) {
    u.assign(a);
    SCOPED_TRACE(show(a));
    for (xk_limb_t v : ref::edge_limbs) {
      int c = __oxkz_cmp_ui(u.get(), v);
      ASSERT_EQ(c, compare(a, from_word(v))) << v;
      int ca = __oxkz_cmpabs_ui(u.get(), v);
      ASSERT_EQ(ca, ref::cmp(a.mag, from_word(v).mag)) << v;
    }
    for (xk_slong_t v : slongs) ASSERT_EQ(sign_of(__oxkz_cmp_si(u.get(), v)), compare(a, from_slong(v))) << v;
  }
}

TEST_F(Comparison, CmpSiReturnsTheSizeRules) {
  // A word counts as size 1, 0 or -1 by its sign, so zero against -5 gives 0 - (-1) = 1.
  const struct {
    Signed u;
    xk_slong_t v;
    int want;
  } cases[] = {
      {Signed{}, 0, 0},
      {Signed{}, 5, -1},
      {Signed{}, -5, 1},
      {make_signed({1, 2, 3}, false), -1, 4},      // size 3 against sign -1
      {make_signed({1, 2, 3}, true), 1, -4},
      {make_signed({1, 2}, false), 7, 1},          // size 2 against sign 1
      {from_word(7, true), -7, 0},
      {from_word(8, true), -7, -1},                // limb 0 above |v|: the size itself
      {from_word(6, true), -7, 1},                 // limb 0 below |v|: the size negated
      {from_word(0x80000000, true), std::numeric_limits<xk_slong_t>::min(), 0},
      {from_word(0x80000000), std::numeric_limits<xk_slong_t>::max(), 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.u) + " vs " + std::to_string(c.v));
    Z u(c.u);
    EXPECT_EQ(__oxkz_cmp_si(u.get(), c.v), c.want);
  }
}

}  // namespace
