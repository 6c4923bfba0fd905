// Division by a normalised two-limb divisor (divrem_2) and the 3/2 step it
// runs, against bit-by-bit long division: every length with fraction limbs,
// the divisor bounds, the quotient stored above the remainder, and dividends
// built to reach the 3/2 step's rare second correction.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "div_support.hpp"
#include "oxken.h"
#include "support/long_division.hpp"
#include "support/operands.hpp"

namespace {

using div_test::Guarded;
using ref::Limbs;

uint64_t two(xk_limb_t hi, xk_limb_t lo) { return (static_cast<uint64_t>(hi) << 32) | lo; }

std::vector<uint64_t> divisors(ref::Operands &gen) {
  std::vector<uint64_t> ds = {two(0x80000000, 0),          two(0x80000000, 1),          two(0x80000000, 0xFFFFFFFF),
                              two(0xFFFFFFFF, 0xFFFFFFFF), two(0xFFFFFFFF, 0),          two(0xFFFFFFFE, 0xFFFFFFFF),
                              two(0x80000001, 0x80000000), two(0xC0000000, 0x00000001)};
  for (int k = 0; k < 24; ++k) ds.push_back(two(gen.edgy_limb() | 0x80000000u, gen.edgy_limb()));
  return ds;
}

// Checks divrem_2 on {u}·B^qxn by d against the long division.
void check_divrem_2(const Limbs &u, xk_size_t qxn, uint64_t d) {
  auto nn = static_cast<xk_size_t>(u.size());
  SCOPED_TRACE("nn=" + std::to_string(nn) + " qxn=" + std::to_string(qxn) + " d=" +
               ref::hex({static_cast<xk_limb_t>(d), static_cast<xk_limb_t>(d >> 32)}));
  Limbs want_q;
  uint64_t want_r;
  ref::divrem_2(want_q, want_r, u, d, static_cast<size_t>(qxn));
  const xk_limb_t dp[2] = {static_cast<xk_limb_t>(d), static_cast<xk_limb_t>(d >> 32)};
  Limbs n = u;
  auto qn = static_cast<size_t>(nn - 2 + qxn);
  Guarded q(qn);
  xk_limb_t most = __oxkn_divrem_2(q.data(), qxn, n.data(), nn, dp);
  EXPECT_EQ(q.value(), Limbs(want_q.begin(), want_q.begin() + static_cast<long>(qn)));
  EXPECT_EQ(most, want_q[qn]);
  EXPECT_EQ(want_q[qn + 1], 0u);  // the quotient has at most nn - 1 + qxn limbs
  EXPECT_EQ(two(n[1], n[0]), want_r);
  EXPECT_TRUE(q.intact());
}

TEST(DivremByTwoLimbs, MatchesLongDivisionAtEveryLength) {
  ref::Operands gen(401);
  SCOPED_TRACE(gen.trace());
  for (uint64_t d : divisors(gen)) {
    for (xk_size_t nn = 2; nn <= 24; ++nn) {
      for (xk_size_t qxn : {0, 1, 2, 5}) {
        check_divrem_2(gen.any(static_cast<size_t>(nn)), qxn, d);
      }
    }
    check_divrem_2(gen.any(300), 0, d);
    check_divrem_2(Limbs(50, 0xFFFFFFFF), 3, d);
  }
}

TEST(DivremByTwoLimbs, TwoLimbDividendOnlyComparesAndSubtracts) {
  const xk_limb_t dp[2] = {5, 0x80000000};
  Limbs n = {4, 0x80000000};  // just below d
  EXPECT_EQ(__oxkn_divrem_2(nullptr, 0, n.data(), 2, dp), 0u);
  EXPECT_EQ(n, (Limbs{4, 0x80000000}));
  n = {5, 0x80000000};  // d itself
  EXPECT_EQ(__oxkn_divrem_2(nullptr, 0, n.data(), 2, dp), 1u);
  EXPECT_EQ(n, (Limbs{0, 0}));
  n = {0xFFFFFFFF, 0xFFFFFFFF};
  EXPECT_EQ(__oxkn_divrem_2(nullptr, 0, n.data(), 2, dp), 1u);
  EXPECT_EQ(n, (Limbs{0xFFFFFFFA, 0x7FFFFFFF}));
}

TEST(DivremByTwoLimbs, QuotientStoredAboveTheRemainder) {
  // The quotient may occupy the dividend's limbs from 2 up: each is read
  // before the quotient limb two places lower lands on it.
  ref::Operands gen(402);
  SCOPED_TRACE(gen.trace());
  for (uint64_t d : divisors(gen)) {
    for (xk_size_t nn : {3, 4, 7, 40}) {
      Limbs u = gen.any(static_cast<size_t>(nn)), want_q;
      uint64_t want_r;
      ref::divrem_2(want_q, want_r, u, d);
      const xk_limb_t dp[2] = {static_cast<xk_limb_t>(d), static_cast<xk_limb_t>(d >> 32)};
      Limbs n = u;
      xk_limb_t most = __oxkn_divrem_2(n.data() + 2, 0, n.data(), nn, dp);
      EXPECT_EQ(Limbs(n.begin() + 2, n.end()), Limbs(want_q.begin(), want_q.begin() + nn - 2));
      EXPECT_EQ(most, want_q[static_cast<size_t>(nn - 2)]);
      EXPECT_EQ(two(n[1], n[0]), want_r);
    }
  }
}

// The 3/2 step on (u2, u1, u0) with the reference inverse, as the algorithm
// takes it: true when the partial remainder still reaches (d1, d0) after the
// first correction.
bool takes_second_correction(xk_limb_t u2, xk_limb_t u1, xk_limb_t u0, xk_limb_t d1, xk_limb_t d0) {
  xk_limb_t v = ref::reciprocal_3by2(d1, d0);
  uint64_t p = static_cast<uint64_t>(v) * u2 + two(u2, u1);
  auto q1 = static_cast<xk_limb_t>(p >> 32), q0 = static_cast<xk_limb_t>(p);
  uint64_t r = two(u1 - q1 * d1, u0) - two(d1, d0) - static_cast<uint64_t>(d0) * q1;
  if (static_cast<xk_limb_t>(r >> 32) >= q0) r += two(d1, d0);
  return r >= two(d1, d0);
}

struct ThreeByTwoCase {
  xk_limb_t u2, u1, u0, d1, d0;
};
const ThreeByTwoCase second_corrections[] = {
    {0x9D346F0A, 0xF148B014, 0xFFFFFFFA, 0x9D346F0E, 0xFFFFFF62},
    {0x80000079, 0xFA7D959E, 0x24C496FC, 0x8000007C, 0x42071467},
    {0xA3C5BBC6, 0xE46CF71B, 0x62BC0F50, 0xA3C5BBC9, 0xFFFFFF0C},
    {0x841AB002, 0xEA060709, 0xFFFFFFF4, 0x841AB006, 0xFFFFFF32},
};

TEST(ThreeByTwoStep, NamedCasesTakeTheSecondCorrection) {
  for (const auto &c : second_corrections) {
    SCOPED_TRACE(ref::hex({c.u0, c.u1, c.u2}) + " / " + ref::hex({c.d0, c.d1}));
    ASSERT_TRUE(takes_second_correction(c.u2, c.u1, c.u0, c.d1, c.d0));
    Limbs want_q;
    uint64_t want_r;
    ref::divrem_2(want_q, want_r, Limbs{c.u0, c.u1, c.u2}, two(c.d1, c.d0));
    xk_limb_t r1, r0;
    EXPECT_EQ(oxk::udiv_qr_3by2(r1, r0, c.u2, c.u1, c.u0, c.d1, c.d0, ref::reciprocal_3by2(c.d1, c.d0)), want_q[0]);
    EXPECT_EQ(two(r1, r0), want_r);
    // The same step inside divrem_2, as its first quotient limb and with
    // fraction limbs after it.
    check_divrem_2(Limbs{c.u0, c.u1, c.u2}, 0, two(c.d1, c.d0));
    check_divrem_2(Limbs{c.u0, c.u1, c.u2}, 3, two(c.d1, c.d0));
  }
}

TEST(ThreeByTwoStep, MatchesLongDivisionNearTheLargestRemainders) {
  ref::Operands gen(403);
  SCOPED_TRACE(gen.trace());
  for (int k = 0; k < 200000; ++k) {
    xk_limb_t d1 = gen.edgy_limb() | 0x80000000u, d0 = gen.edgy_limb();
    // (u2, u1) just below (d1, d0) half the time: quotient limbs near B - 1.
    uint64_t top = k % 2 ? two(d1, d0) - 1 - gen.below(1000) : gen.below(two(d1, d0));
    xk_limb_t u2 = static_cast<xk_limb_t>(top >> 32), u1 = static_cast<xk_limb_t>(top), u0 = gen.edgy_limb();
    xk_limb_t v = oxk::invert_pi1(d1, d0), r1, r0;
    xk_limb_t q = oxk::udiv_qr_3by2(r1, r0, u2, u1, u0, d1, d0, v);
    // q·d + r reproduces the dividend and r < d.
    uint64_t lo = static_cast<uint64_t>(q) * d0 + r0;
    uint64_t mid = static_cast<uint64_t>(q) * d1 + (lo >> 32) + r1;
    ASSERT_EQ(static_cast<xk_limb_t>(lo), u0);
    ASSERT_EQ(mid, top) << ref::hex({u0, u1, u2}) << " / " << ref::hex({d0, d1});
    ASSERT_LT(two(r1, r0), two(d1, d0));
  }
}

}  // namespace
