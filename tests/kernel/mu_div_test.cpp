// Block-wise ("mu") Euclidean division against the divide-and-conquer
// division: quotients and remainders equal, approximate quotients never below
// the true one and at most a few units above. Every call gets exactly the
// scratch its _itch function names, followed by a guard zone (poisoned under
// AddressSanitizer, checked for writes otherwise), and destinations between
// guard limbs; the dividend must come back unchanged. Sizes sit at the block
// size changes, the skewed/direct switch, the 40/41-limb switch to wrapped
// products and the guard-limb bounds of the exact quotient.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/mu_impl.hpp"
#include "oxken.h"
#include "support/long_division.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using kernel_test::Scratch;
using ref::Limbs;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

xk_size_t sz(size_t n) { return static_cast<xk_size_t>(n); }

std::string sizes(size_t nn, size_t dn) { return "nn=" + std::to_string(nn) + " dn=" + std::to_string(dn); }

struct Quotient {
  xk_limb_t qh = 0;
  Limbs q;  // qn limbs below qh
  Limbs value() const {
    Limbs v = q;
    v.push_back(qh);
    return ref::normalised(v);
  }
};

struct Division {
  Quotient q;
  Limbs r;
};

// floor(N/D) and N mod D by the divide-and-conquer division (schoolbook for
// the one- and two-limb quotients it leaves to it).
Division reference_div(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size(), qn = nn - dn;
  Limbs np = n;
  Division out;
  out.q.q.assign(qn, 0);
  if (qn == 0) {
    out.q.qh = ref::cmp(np.data(), d.data(), sz(dn)) >= 0;
    if (out.q.qh) ref::sub_n(np.data(), np.data(), d.data(), sz(dn));
  } else {
    xk_pi1_rec inv{ref::reciprocal_3by2(d[dn - 1], d[dn - 2])};
    if (qn >= 3 || qn > dn)
      out.q.qh = __oxkn_dcpi1_div_qr(out.q.q.data(), np.data(), sz(nn), d.data(), sz(dn), &inv);
    else
      out.q.qh = __oxkn_sbpi1_div_qr(out.q.q.data(), np.data(), sz(nn), d.data(), sz(dn), inv._xk_inv);
  }
  out.r.assign(np.begin(), np.begin() + static_cast<std::ptrdiff_t>(dn));
  return out;
}

// The functions under test, each with exactly its promised scratch; every
// guard checked and the dividend compared after the call.
Division run_mu_div_qr(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size();
  const Limbs before = n;
  Scratch s(__oxkn_mu_div_qr_itch(sz(nn), sz(dn), 0));
  Guarded q(nn - dn), r(dn);
  Division out;
  out.q.qh = __oxkn_mu_div_qr(q.data(), r.data(), n.data(), sz(nn), d.data(), sz(dn), s.data());
  EXPECT_TRUE(s.guard_intact()) << "mu_div_qr wrote past its scratch";
  EXPECT_TRUE(q.guards_intact() && r.guards_intact()) << "mu_div_qr wrote outside its destinations";
  EXPECT_EQ(n, before) << "mu_div_qr changed the dividend";
  out.q.q = q.value();
  out.r = r.value();
  return out;
}

Quotient run_mu_divappr_q(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size();
  const Limbs before = n;
  Scratch s(__oxkn_mu_divappr_q_itch(sz(nn), sz(dn), 0));
  Guarded q(nn - dn);
  Quotient out;
  out.qh = __oxkn_mu_divappr_q(q.data(), n.data(), sz(nn), d.data(), sz(dn), s.data());
  EXPECT_TRUE(s.guard_intact()) << "mu_divappr_q wrote past its scratch";
  EXPECT_TRUE(q.guards_intact()) << "mu_divappr_q wrote outside its quotient";
  EXPECT_EQ(n, before) << "mu_divappr_q changed the dividend";
  out.q = q.value();
  return out;
}

Quotient run_mu_div_q(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size();
  const Limbs before = n;
  Scratch s(__oxkn_mu_div_q_itch(sz(nn), sz(dn), 0));
  Guarded q(nn - dn);
  Quotient out;
  out.qh = __oxkn_mu_div_q(q.data(), n.data(), sz(nn), d.data(), sz(dn), s.data());
  EXPECT_TRUE(s.guard_intact()) << "mu_div_q wrote past its scratch";
  EXPECT_TRUE(q.guards_intact()) << "mu_div_q wrote outside its quotient";
  EXPECT_EQ(n, before) << "mu_div_q changed the dividend";
  out.q = q.value();
  return out;
}

// Approximate quotients: at least the true one and at most this much above
// (the last block estimate is up to 3 below its block before 3 is added; a
// shortened divisor adds at most one more).
constexpr xk_limb_t APPROX_SLACK = 4;

void expect_near_above(const Quotient &appr, const Quotient &exact) {
  const Limbs a = appr.value(), e = exact.value();
  ASSERT_GE(ref::cmp(a, e), 0) << "approximate quotient below the true one";
  Limbs diff = ref::normalised(ref::sub(a, e));
  EXPECT_TRUE(diff.empty() || (diff.size() == 1 && diff[0] <= APPROX_SLACK))
      << "approximate quotient " << ref::hex(diff) << " above the true one";
}

// Every function of the family on one division, checked against the
// reference.
void check_all(const Limbs &n, const Limbs &d) {
  SCOPED_TRACE(sizes(n.size(), d.size()));
  const Division want = reference_div(n, d);
  const Division got = run_mu_div_qr(n, d);
  EXPECT_EQ(got.q.qh, want.q.qh);
  EXPECT_EQ(got.q.q, want.q.q) << "mu_div_qr quotient";
  EXPECT_EQ(got.r, want.r) << "mu_div_qr remainder";
  const Quotient exact = run_mu_div_q(n, d);
  EXPECT_EQ(exact.qh, want.q.qh);
  EXPECT_EQ(exact.q, want.q.q) << "mu_div_q quotient";
  expect_near_above(run_mu_divappr_q(n, d), want.q);
}

Limbs divisor(ref::Operands &gen, size_t dn, bool patterned) {
  Limbs d = patterned ? gen.any(dn) : gen.uniform(dn);
  d.back() |= 0x80000000u;
  return d;
}

// Quotient sizes that move the block size: one block (3·qn <= dn), two
// halves, one block of qn = dn, and b = 2, 3 blocks of nearly equal size.
std::vector<size_t> quotient_sizes(size_t dn) {
  std::vector<size_t> qs = {1, 2, 3, dn / 3, dn / 3 + 1, dn - 1, dn, dn + 1, 2 * dn, 2 * dn + 1, 3 * dn - 1};
  std::sort(qs.begin(), qs.end());
  qs.erase(std::unique(qs.begin(), qs.end()), qs.end());
  qs.erase(std::remove(qs.begin(), qs.end(), size_t{0}), qs.end());
  return qs;
}

TEST(MuBlockSize, FollowsTheBlockRule) {
  struct Row {
    xk_size_t qn, dn;
    int k;
    xk_size_t in;
  };
  const Row rows[] = {
      {10, 4, 0, 4},   {4, 10, 0, 2},   {3, 10, 0, 3},  {7, 3, 2, 2},   // worked examples
      {1, 1, 0, 1},    {8, 4, 0, 4},    {9, 4, 0, 3},   {12, 4, 0, 4},  // b = ceil(qn/dn) blocks
      {30, 90, 0, 30}, {31, 90, 0, 16}, {90, 90, 0, 45}, {91, 90, 0, 46},
      {10, 4, 3, 2},   {4, 10, 1, 4},   {100, 60, 7, 9},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(__oxkn_mu_div_qr_choose_in(row.qn, row.dn, row.k), row.in) << row.qn << " " << row.dn << " " << row.k;
    EXPECT_EQ(__oxkn_mu_divappr_q_choose_in(row.qn, row.dn, row.k), row.in) << row.qn << " " << row.dn;
  }
}

TEST(MuDivision, MatchesDivideAndConquerAtBlockSizeChanges) {
  ref::Operands gen(0x31);
  SCOPED_TRACE(gen.trace());
  for (size_t dn : {3, 4, 5, 10, 39, 40, 41, 47, 80, 82, 83, 103, 150}) {
    for (size_t qn : quotient_sizes(dn)) {
      for (int rep = 0; rep < 3; ++rep) {
        const Limbs d = divisor(gen, dn, rep > 0);
        const Limbs n = rep == 2 ? gen.any(qn + dn) : gen.uniform(qn + dn);
        check_all(n, d);
      }
    }
  }
}

TEST(MuDivision, MatchesDivideAndConquerOnAdversarialOperands) {
  ref::Operands gen(0xad5);
  SCOPED_TRACE(gen.trace());
  // The first four are the worked block-size examples: 4, 2, 3 limbs, and
  // 3 for (7, 3) with k = 0.
  for (auto [qn, dn] : {std::pair<size_t, size_t>{10, 4}, {4, 10}, {3, 10}, {7, 3}, {5, 5}, {40, 90}, {82, 82},
                        {123, 41}, {200, 90}, {60, 170}}) {
    for (ref::Pattern pn : ref::all_patterns) {
      for (ref::Pattern pd : ref::all_patterns) {
        Limbs d = gen.pattern(pd, dn);
        d.back() |= 0x80000000u;
        check_all(gen.pattern(pn, qn + dn), d);
      }
    }
    // D = B^dn/2 and D = B^dn - 1, under an all-ones dividend: the largest
    // and the smallest quotients the sizes allow.
    Limbs half(dn, 0), ones(dn, MAX);
    half.back() = 0x80000000u;
    check_all(Limbs(qn + dn, MAX), half);
    check_all(Limbs(qn + dn, MAX), ones);
  }
}

// mu_div_qr divides by the whole divisor while qn + 100 >= dn, and by its top
// qn + 1 limbs with a final correction below that.
TEST(MuDivQr, SkewedAndDirectFormsAgreeWithTheReferenceAtTheSwitch) {
  ref::Operands gen(0x5e3);
  SCOPED_TRACE(gen.trace());
  for (size_t qn : {1, 2, 3, 40, 41, 82, 83, 200}) {
    const size_t skew = oxk::MU_DIV_QR_SKEW_CUTOFF;
    for (size_t dn : {qn + skew - 1, qn + skew, qn + skew + 1, qn + skew + 2, 3 * qn + 300}) {
      for (int rep = 0; rep < 3; ++rep) check_all(gen.any(qn + dn), divisor(gen, dn, rep > 0));
      // Quotient limbs all ones with a remainder just below D: the skewed
      // form's correction is most likely to borrow here.
      const Limbs d = divisor(gen, dn, false);
      Limbs q(qn, MAX);
      Limbs n = ref::add(ref::mul(q, d), ref::sub(d, {1}));
      n.resize(qn + dn);
      check_all(n, d);
    }
  }
}

// Blocks of 40 limbs take plain products; from 41 the product is formed modulo
// B^m - 1 and repaired. 47, 83 and 103 limbs have m = dn + 1, the fewest
// limbs above the divisor to read the repair from.
TEST(MuDivision, PlainAndWrappedBlockProductsAgree) {
  ref::Operands gen(0x4041);
  SCOPED_TRACE(gen.trace());
  const std::pair<size_t, size_t> cases[] = {
      {80, 80},  {82, 82},  {80, 40},   {82, 41},  {120, 40}, {123, 41},
      {94, 47},  {47, 47},  {166, 83},  {83, 83},  {206, 103}, {250, 103},
  };
  for (auto [qn, dn] : cases) {
    for (int rep = 0; rep < 6; ++rep) {
      const Limbs d = divisor(gen, dn, rep % 2 == 1);
      check_all(rep >= 4 ? gen.any(qn + dn) : gen.uniform(qn + dn), d);
    }
    // Exact multiples: every block leaves a zero remainder.
    const Limbs d = divisor(gen, dn, false);
    Limbs n = ref::mul(gen.uniform(qn), d);
    n.resize(qn + dn);
    check_all(n, d);
  }
}

// A given block size smaller than the gap between the divisor and the wrapped
// size: the product of a block then fits the residue without wrapping (w <=
// 0), just fits (w = 0) or wraps by one limb. The preinv forms get the
// scratch their callers give them: the _itch of k blocks less the inverse.
TEST(MuDivision, BlockProductsThatDoNotWrap) {
  ref::Operands gen(0x1472);
  SCOPED_TRACE(gen.trace());
  const size_t dn = 1472;
  ASSERT_EQ(__oxkn_mulmod_bnm1_next_size(sz(dn + 1)), 1536);
  for (size_t in : {41, 64, 65}) {
    const size_t qn = 3 * in - 2;  // two full blocks and a shorter last one
    const int k = 3;
    ASSERT_EQ(static_cast<size_t>(__oxkn_mu_div_qr_choose_in(sz(qn), sz(dn), k)), in);
    const Limbs d = divisor(gen, dn, false);
    const Limbs n = gen.uniform(qn + dn);
    const Division want = reference_div(n, d);

    Limbs ip(in), tp(2 * in + 2);
    oxk::mu::form_inverse(ip.data(), d.data(), sz(dn), sz(in), tp.data());
    {
      Scratch s(__oxkn_mu_div_qr_itch(sz(qn + dn), sz(dn), k) - sz(in));
      Limbs q(qn), r(dn);
      xk_limb_t qh = __oxkn_preinv_mu_div_qr(q.data(), r.data(), n.data(), sz(qn + dn), d.data(), sz(dn), ip.data(),
                                             sz(in), s.data());
      EXPECT_TRUE(s.guard_intact());
      EXPECT_EQ(qh, want.q.qh) << in;
      EXPECT_EQ(q, want.q.q) << in;
      EXPECT_EQ(r, want.r) << in;
    }
    {
      Scratch s(__oxkn_mu_divappr_q_itch(sz(qn + dn), sz(dn), k) - sz(in));
      Quotient appr;
      appr.q.assign(qn, 0);
      appr.qh = __oxkn_preinv_mu_divappr_q(appr.q.data(), n.data(), sz(qn + dn), d.data(), sz(dn), ip.data(), sz(in),
                                           s.data());
      EXPECT_TRUE(s.guard_intact());
      expect_near_above(appr, want.q);
    }
  }
}

// When the top in + 1 divisor limbs are all ones, adding one to them carries
// out: the inverse of B^(in+1) is zero, and the divisions still come out right.
TEST(MuDivision, AllOnesTopLimbsGiveAZeroInverse) {
  ref::Operands gen(0x1111);
  SCOPED_TRACE(gen.trace());
  for (auto [qn, dn] : {std::pair<size_t, size_t>{4, 10}, {60, 90}, {90, 90}, {100, 60}, {41, 300}, {170, 82}}) {
    const size_t in = static_cast<size_t>(oxk::mu::choose_in(sz(qn), sz(dn), 0));
    ASSERT_LT(in, dn);
    Limbs d = gen.uniform(dn);
    std::fill(d.end() - static_cast<std::ptrdiff_t>(in + 1), d.end(), MAX);
    Limbs ip(in, 1), tp(2 * in + 2);
    oxk::mu::form_inverse(ip.data(), d.data(), sz(dn), sz(in), tp.data());
    EXPECT_EQ(ip, Limbs(in, 0)) << sizes(qn + dn, dn);
    for (int rep = 0; rep < 3; ++rep) check_all(rep == 0 ? Limbs(qn + dn, MAX) : gen.any(qn + dn), d);
    check_all(gen.uniform(qn + dn), Limbs(dn, MAX));
  }
}

// Adding 3 to an approximate quotient that is already the largest its limbs
// hold carries out: into qh when it was 0, and when qh is 1 the limbs stay all
// ones (2·B^qn - 1, the largest quotient an nn-limb dividend can have).
TEST(MuDivapprQ, PlusThreeOverflowKeepsTheQuotientAbove) {
  ref::Operands gen(0x3333);
  SCOPED_TRACE(gen.trace());
  int carried_into_qh = 0;
  for (auto [qn, dn] : {std::pair<size_t, size_t>{3, 3}, {5, 40}, {50, 50}, {82, 82}, {130, 60}, {41, 141}}) {
    SCOPED_TRACE(sizes(qn + dn, dn));
    // True quotient B^qn - 1 (qh = 0): N = (B^qn - 1)·D + D - 1 = B^qn·D - 1.
    for (int rep = 0; rep < 4; ++rep) {
      const Limbs d = divisor(gen, dn, rep > 1);
      Limbs n(qn, 0);
      n.insert(n.end(), d.begin(), d.end());   // B^qn·D: quotient B^qn
      if (rep % 2 == 0) n = ref::sub(n, {1});  // B^qn·D - 1: quotient B^qn - 1
      n.resize(qn + dn);
      const Division want = reference_div(n, d);
      const Quotient appr = run_mu_divappr_q(n, d);
      expect_near_above(appr, want.q);
      carried_into_qh += appr.qh == 1 && want.q.qh == 0;
      check_all(n, d);
    }
    // True quotient 2·B^qn - 1 (qh = 1): D = B^dn/2 and N = B^nn - 1.
    Limbs half(dn, 0);
    half.back() = 0x80000000u;
    const Quotient appr = run_mu_divappr_q(Limbs(qn + dn, MAX), half);
    EXPECT_EQ(appr.qh, 1u);
    EXPECT_EQ(appr.q, Limbs(qn, MAX));
    // Directly through the preinv form, whose dividend is never truncated.
    const size_t in = static_cast<size_t>(oxk::mu::choose_in(sz(qn), sz(dn), 0));
    if (qn + 1 >= dn) {
      Limbs ip(in), tp(2 * in + 2);
      oxk::mu::form_inverse(ip.data(), half.data(), sz(dn), sz(in), tp.data());
      Scratch s(__oxkn_mu_divappr_q_itch(sz(qn + dn), sz(dn), 0) - sz(in));
      Limbs q(qn);
      Limbs n(qn + dn, MAX);
      EXPECT_EQ(__oxkn_preinv_mu_divappr_q(q.data(), n.data(), sz(qn + dn), half.data(), sz(dn), ip.data(), sz(in),
                                           s.data()),
                1u);
      EXPECT_EQ(q, Limbs(qn, MAX));
      EXPECT_TRUE(s.guard_intact());
    }
  }
  EXPECT_GT(carried_into_qh, 0) << "no case carried the +3 into qh";
}

// mu_div_q trusts its approximate quotient when the guard limb below it is
// large enough (at least 5 when qn >= dn, at least 7 below that) and checks
// it by a product otherwise. Remainders r with floor(r·B/D) = g put the true
// guard limb at g; with the approximation's excess the guard limbs seen run
// across those bounds, and just below multiples of D it wraps past B - 1.
TEST(MuDivQ, ExactAcrossTheGuardLimbBounds) {
  ref::Operands gen(0x6a7d);
  SCOPED_TRACE(gen.trace());
  for (auto [qn, dn] : {std::pair<size_t, size_t>{3, 10}, {45, 90}, {89, 90}, {90, 90}, {5, 5}, {123, 41}, {200, 83}}) {
    for (int rep = 0; rep < 3; ++rep) {
      const Limbs d = divisor(gen, dn, rep == 2);
      const Limbs q = gen.uniform(qn);
      const Limbs qd = ref::mul(q, d);
      for (xk_limb_t g = 0; g <= 9; ++g) {
        // r = ceil(g·D/B): the smallest remainder whose guard limb is g.
        Limbs gd(dn + 1);
        gd[dn] = ref::mul_1(gd.data(), d.data(), sz(dn), g);
        Limbs r(gd.begin() + 1, gd.end());
        if (gd[0] != 0) r = ref::add(r, {1});
        for (xk_limb_t extra : {0u, 1u}) {
          Limbs n = ref::add(qd, ref::add(r, {extra}));
          n.resize(qn + dn);
          check_all(n, d);
        }
      }
      for (xk_limb_t below : {1u, 2u, 3u, 100u}) {
        Limbs n = ref::sub(qd, {below});
        n.resize(qn + dn);
        check_all(n, d);
      }
    }
  }
}

// A too large inverse makes a block estimate overflow its limbs, which the
// loops refuse with the invariant message instead of dividing wrongly.
TEST(MuDivisionDeathTest, OverflowingBlockEstimateIsAnInvariantFailure) {
  const size_t dn = 50, qn = 50;
  Limbs d(dn, 0x12345678);
  d.back() = 0x90000000u;
  Limbs n(qn + dn, 0);
  std::copy(d.begin(), d.end(), n.begin() + qn);
  __oxkn_sub_1(n.data() + qn, n.data() + qn, sz(dn), 1);  // top limbs D - 1: qh = 0, R = D - 1
  const size_t in = static_cast<size_t>(oxk::mu::choose_in(sz(qn), sz(dn), 0));
  const Limbs ip(in, MAX);
  Limbs q(qn), r(dn), s(static_cast<size_t>(__oxkn_mu_divappr_q_itch(sz(qn + dn), sz(dn), 0)));
  EXPECT_DEATH(__oxkn_preinv_mu_div_qr(q.data(), r.data(), n.data(), sz(qn + dn), d.data(), sz(dn), ip.data(), sz(in),
                                       s.data()),
               "mu_div_qr\\.cpp:[0-9]+: Oxken assertion failed: cy == 0\n");
  EXPECT_DEATH(__oxkn_preinv_mu_divappr_q(q.data(), n.data(), sz(qn + dn), d.data(), sz(dn), ip.data(), sz(in),
                                          s.data()),
               "mu_divappr_q\\.cpp:[0-9]+: Oxken assertion failed: cy == 0\n");
}

// 200000 limbs by 100000: every block wrapped, the FFT inside the products.
// Checked by the identity N = Q·D + R, 0 <= R < D, with the library product.
// Well under a second, also under the sanitizers, so it runs there too.
TEST(MuDivisionLarge, TwoHundredThousandByOneHundredThousandLimbs) {
  ref::Operands gen(0x200000);
  SCOPED_TRACE(gen.trace());
  const size_t dn = 100000, nn = 200000, qn = nn - dn;
  const Limbs d = divisor(gen, dn, false);
  const Limbs n = gen.uniform(nn);
  const Division got = run_mu_div_qr(n, d);
  EXPECT_LT(ref::cmp(got.r.data(), d.data(), sz(dn)), 0) << "remainder not below the divisor";
  Limbs qd(nn + 1, 0);
  Limbs q = got.q.q;
  q.push_back(got.q.qh);
  __oxkn_mul(qd.data(), q.data(), sz(qn + 1), d.data(), sz(dn));
  EXPECT_EQ(__oxkn_add(qd.data(), qd.data(), sz(nn + 1), got.r.data(), sz(dn)), 0u);
  EXPECT_EQ(qd.back(), 0u);
  qd.pop_back();
  EXPECT_TRUE(qd == n) << "N != Q·D + R";

  const Quotient exact = run_mu_div_q(n, d);
  EXPECT_EQ(exact.qh, got.q.qh);
  EXPECT_TRUE(exact.q == got.q.q) << "mu_div_q differs from mu_div_qr";
  expect_near_above(run_mu_divappr_q(n, d), got.q);
}

}  // namespace
