// The division entry points. Every Euclidean result is checked against the
// library's product: N = Q·D + R with 0 <= R < D; Hensel results by
// Q·D ≡ N (mod B^k) and the full Hensel identity. Sizes run over all small
// shapes and around every size the dispatch distinguishes: divisors of
// 18/19 and 61/62 limbs, short quotients of 1, 2, 18/19 and 1307/1308
// limbs, the balance tests at 2616 and 1996 dividend limbs and at the
// product boundary dn·n = c1·dn + 62·n. Operands are built as N = Q·D + R
// so that the rare corrections (quotient estimates two too large, a window
// remainder that carries a limb, guard limbs of 0 to 5) come up by design.
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/div_entry.hpp"
#include "oxken.h"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

xk_size_t sz(size_t n) { return static_cast<xk_size_t>(n); }

// Normalised product through the library's product dispatch.
Limbs product(const Limbs &a, const Limbs &b) {
  Limbs x = ref::normalised(a), y = ref::normalised(b);
  if (x.empty() || y.empty()) return {};
  if (x.size() < y.size()) std::swap(x, y);
  Limbs r(x.size() + y.size());
  __oxkn_mul(r.data(), x.data(), sz(x.size()), y.data(), sz(y.size()));
  return ref::normalised(r);
}

// A value padded (or cut, when the top limbs are zero) to n limbs.
Limbs sized(Limbs v, size_t n) {
  v = ref::normalised(v);
  EXPECT_LE(v.size(), n) << "value does not fit";
  v.resize(n, 0);
  return v;
}

std::string shape(size_t nn, size_t dn) { return "nn=" + std::to_string(nn) + " dn=" + std::to_string(dn); }

// A divisor of dn limbs with a non-zero top limb; with normalised set its top bit.
Limbs divisor(ref::Operands &gen, size_t dn, bool normalised) {
  Limbs d = gen.any(dn);
  if (normalised) d.back() |= 0x80000000u;
  if (d.back() == 0) d.back() = 1 + gen.limb() % 0xFFFF;
  return d;
}

// N = Q·D + R in nn limbs, for a Q of qlimbs limbs and R below D of the
// given kind: 0, D - 1, or random.
enum class Rem { Zero, Max, Random };
Limbs dividend(ref::Operands &gen, const Limbs &d, const Limbs &q, Rem kind) {
  Limbs r;
  if (kind == Rem::Max)
    r = ref::sub(ref::normalised(d), Limbs{1});
  else if (kind == Rem::Random)
    r = ref::normalised(d).size() > 1 ? ref::normalised(gen.any(ref::normalised(d).size() - 1)) : Limbs{};
  return ref::add(product(q, d), ref::normalised(r));
}

// Runs tdiv_qr with guard limbs around qp and rp, again with rp in a heap
// block of exactly dn limbs (so that the sanitizer build sees any write past
// it), and with rp = np.
void check_tdiv_qr(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size();
  SCOPED_TRACE(shape(nn, dn));
  Guarded q(nn - dn + 1), r(dn);
  __oxkn_tdiv_qr(q.data(), r.data(), 0, n.data(), sz(nn), d.data(), sz(dn));
  EXPECT_TRUE(q.guards_intact()) << "quotient written outside its nn - dn + 1 limbs";
  EXPECT_TRUE(r.guards_intact()) << "remainder written outside its dn limbs";
  EXPECT_LT(ref::cmp(ref::normalised(r.value()), ref::normalised(d)), 0) << "remainder not below the divisor";
  EXPECT_EQ(ref::add(product(q.value(), d), ref::normalised(r.value())), ref::normalised(n)) << "N != Q·D + R";

  // The remainder in a heap block of exactly dn limbs.
  std::unique_ptr<xk_limb_t[]> exact(new xk_limb_t[dn]);
  Limbs q1(nn - dn + 1);
  __oxkn_tdiv_qr(q1.data(), exact.get(), 0, n.data(), sz(nn), d.data(), sz(dn));
  EXPECT_EQ(Limbs(exact.get(), exact.get() + dn), r.value()) << "remainder differs in an exact-size block";

  // rp = np: the remainder overwrites the dividend, in an exact-size block.
  std::unique_ptr<xk_limb_t[]> same(new xk_limb_t[nn]);
  std::copy(n.begin(), n.end(), same.get());
  Limbs q2(nn - dn + 1);
  __oxkn_tdiv_qr(q2.data(), same.get(), 0, same.get(), sz(nn), d.data(), sz(dn));
  EXPECT_EQ(q2, q.value()) << "quotient differs with rp = np";
  EXPECT_EQ(Limbs(same.get(), same.get() + dn), r.value()) << "remainder differs with rp = np";
}

// The quotient of div_q against the one of tdiv_qr, with a scratch of its
// own and with scratch = np.
void check_div_q(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size();
  SCOPED_TRACE(shape(nn, dn));
  Limbs want(nn - dn + 1), rem(dn);
  __oxkn_tdiv_qr(want.data(), rem.data(), 0, n.data(), sz(nn), d.data(), sz(dn));

  Guarded q(nn - dn + 1);
  Limbs scratch(nn + 1);
  __oxkn_div_q(q.data(), n.data(), sz(nn), d.data(), sz(dn), scratch.data());
  EXPECT_TRUE(q.guards_intact());
  EXPECT_EQ(q.value(), want) << "div_q quotient";

  Limbs inplace(n);
  inplace.push_back(0);  // scratch = np holds nn + 1 limbs
  Limbs q2(nn - dn + 1);
  __oxkn_div_q(q2.data(), inplace.data(), sz(nn), d.data(), sz(dn), inplace.data());
  EXPECT_EQ(q2, want) << "div_q quotient with scratch = np";
}

// ---- tdiv_qr ----

TEST(TdivQr, QuotientAndRemainderOverAllSmallShapes) {
  ref::Operands gen(0x7d1f0001);
  SCOPED_TRACE(gen.trace());
  for (size_t dn = 1; dn <= 24; ++dn)
    for (size_t nn = dn; nn <= dn + 26; ++nn)
      for (int k = 0; k < 3; ++k) {
        Limbs d = divisor(gen, dn, k == 0);
        Limbs n = gen.any(nn);
        check_tdiv_qr(n, d);
      }
}

TEST(TdivQr, EqualSizesGiveQuotientZeroOrOne) {
  struct Case {
    Limbs n, d;
    xk_limb_t q;
  } cases[] = {
      {{5, 6, 7}, {5, 6, 8}, 0},
      {{5, 6, 8}, {5, 6, 8}, 1},
      {{0, 0, MAX}, {MAX, MAX, 0x7FFFFFFF}, 1},
      {{MAX, MAX, 0x7FFFFFFF}, {0, 0, 0x80000000}, 0},
      {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 1},
      {{7, 9}, {8, 9}, 0},
  };
  for (const Case &c : cases) {
    Limbs q(1), r(c.d.size());
    __oxkn_tdiv_qr(q.data(), r.data(), 0, c.n.data(), sz(c.n.size()), c.d.data(), sz(c.d.size()));
    EXPECT_EQ(q[0], c.q) << ref::hex(c.n);
    check_tdiv_qr(c.n, c.d);
  }
}

TEST(TdivQr, TwoLimbDivisorWhoseShiftCarriesOutOfTheDividend) {
  ref::Operands gen(0x7d1f0002);
  SCOPED_TRACE(gen.trace());
  for (size_t nn = 2; nn <= 12; ++nn)
    for (xk_limb_t top : {1u, 2u, 0x7FFFFFFFu, 0x0000FFFFu})
      for (xk_limb_t ntop : {MAX, 0x80000000u, 1u}) {
        Limbs d = {gen.limb(), top};
        Limbs n = gen.uniform(nn);
        n.back() = ntop;
        check_tdiv_qr(n, d);
      }
}

// Short quotients q = nn - dn + a < dn with D built so that the window
// estimate runs high: the top window limbs of D are 2^31·B^(q-1) (s = 0) or
// 1·B^(q-1) (s = 31) and the limbs below are all ones, and N = Q·D + R with
// Q and R at their extremes.
TEST(TdivQr, ShortQuotientCorrectionsAndRemainderCarry) {
  ref::Operands gen(0x7d1f0003);
  SCOPED_TRACE(gen.trace());
  for (size_t dn : {3u, 4u, 7u, 20u, 40u})
    for (size_t q = 1; q < dn && q <= 22; ++q)
      for (xk_limb_t top : {0x80000000u, 1u, 0x80000001u, 0x0000FFFFu, MAX}) {
        // With a top limb of B - 1 the whole divisor is B^dn - 1 or just
        // below: a remainder R = D - 1 then fills the window past B^q.
        Limbs d(dn, MAX);
        if (top != MAX)
          for (size_t i = dn - q; i < dn; ++i) d[i] = 0;
        else
          d[0] = MAX - static_cast<xk_limb_t>(gen.below(3));
        d.back() = top;
        for (Rem kind : {Rem::Zero, Rem::Max, Rem::Random}) {
          Limbs qv = gen.pattern(gen.below(2) ? ref::Pattern::AllOnes : ref::Pattern::Uniform, q);
          Limbs n = dividend(gen, d, qv, kind);
          if (n.size() < dn) n.resize(dn, 0);
          check_tdiv_qr(n, d);
        }
      }
}

TEST(TdivQr, RandomOperandsAroundTheSchoolbookAndBlockwiseDivisorBounds) {
  ref::Operands gen(0x7d1f0004);
  SCOPED_TRACE(gen.trace());
  for (size_t dn : {18u, 19u, 20u, 61u, 62u, 63u})
    for (size_t qn : {0u, 1u, 2u, 3u, 17u, 18u, 19u, 20u, 60u, 61u, 62u, 63u, 130u})
      for (bool norm : {true, false}) {
        Limbs d = divisor(gen, dn, norm);
        Limbs n = gen.any(dn + qn);
        if (n.back() == 0) n.back() = 1;
        check_tdiv_qr(n, d);
        Limbs qv = gen.pattern(ref::Pattern::AllOnes, qn + 1);
        Limbs m = dividend(gen, d, qv, Rem::Max);
        if (m.size() >= dn) check_tdiv_qr(m, d);
      }
}

// The balance tests pick block-wise division only past both size bounds
// and at or past the product boundary dn·n = c1·dn + 62·n, with the product
// in double precision (dn·n of the last rows does not fit 32 bits).
TEST(DivisionBalanceTest, BlockwiseOnlyPastTheSizeBoundsAndTheProductBoundary) {
  struct Case {
    xk_size_t n, dn;
    bool qr, q;  // block-wise for quotient and remainder, for quotient only
  } cases[] = {
      {2616, 1308, true, true},    {2615, 1308, false, true},  {2616, 1307, false, true},
      {4984, 124, true, true},     {4983, 124, false, true},   {3744, 124, false, true},
      {3743, 124, false, false},   {1996, 998, false, true},   {1995, 998, false, false},
      {1996, 997, false, false},   {100000, 61, false, false}, {100000, 62, false, false}, {100000, 70, true, true},
      {80000, 40000, true, true},  {2000000, 1100, true, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(oxk::div_entry::mu_div_qr_pays(c.n, c.dn), c.qr) << "qr n=" << c.n << " dn=" << c.dn;
    EXPECT_EQ(oxk::div_entry::mu_div_q_pays(c.n, c.dn), c.q) << "q n=" << c.n << " dn=" << c.dn;
  }
}

class TdivQrLarge : public ref::CountedTest {};

// Block-wise division: balanced at n' = 2616 and at the product boundary
// (dn = 124: dn·n' = 2492·dn + 62·n' at n' = 4984), and short quotients of
// 1307 and 1308 limbs (schoolbook-window by divide and conquer, then
// block-wise).
TEST_F(TdivQrLarge, BalanceTestBoundariesAndLongShortQuotients) {
  ref::Operands gen(0x7d1f0005);
  SCOPED_TRACE(gen.trace());
  struct Shape {
    size_t nn, dn;
  } shapes[] = {
      {2615, 1307}, {2616, 1308}, {2616, 1307}, {4983, 124}, {4984, 124}, {4985, 124},
      {2620, 61},   {2620, 62},   {2616, 1309}, {2615, 1309}, {2700, 1392}, {2700, 1393},
  };
  for (const Shape &s : shapes)
    for (bool norm : {true, false}) {
      Limbs d = divisor(gen, s.dn, norm);
      Limbs n = gen.uniform(s.nn);
      check_tdiv_qr(n, d);
    }
  // Top dividend limb at or above the divisor's (a = 1) and below it (a = 0)
  // with the short quotient of 1308 and 1307 limbs.
  for (size_t q : {1307u, 1308u}) {
    Limbs d = divisor(gen, 1400, false);
    Limbs qv = gen.uniform(q);
    for (Rem kind : {Rem::Zero, Rem::Max, Rem::Random}) {
      Limbs n = dividend(gen, d, qv, kind);
      check_tdiv_qr(n, d);
    }
  }
}

TEST(TdivQrDeathTest, FractionLimbsAndZeroDivisorAreRefused) {
  Limbs n = {1, 2, 3}, d = {5, 6}, q(3), r(2);
  EXPECT_DEATH(__oxkn_tdiv_qr(q.data(), r.data(), 1, n.data(), 3, d.data(), 2), "Oxken assertion failed: qxn == 0");
  EXPECT_EXIT(__oxkn_tdiv_qr(q.data(), r.data(), 0, n.data(), 3, d.data(), 0), testing::KilledBySignal(SIGFPE), "");
}

// ---- div_q ----

TEST(DivQ, MatchesTdivQrOverSmallShapes) {
  ref::Operands gen(0x7d1f0006);
  SCOPED_TRACE(gen.trace());
  for (size_t dn = 1; dn <= 20; ++dn)
    for (size_t nn = dn; nn <= dn + 20; ++nn)
      for (bool norm : {true, false}) check_div_q(gen.any(nn), divisor(gen, dn, norm));
}

// dn = qn + 6 is divided whole, dn = qn + 7 on truncated operands. Exact
// quotients (R = 0) and R = D - 1 bring the guard limb to its extremes,
// and exact multiples of B^k (guard limbs 0) need the product check.
TEST(DivQ, SkewBoundaryAndGuardLimbs) {
  ref::Operands gen(0x7d1f0007);
  SCOPED_TRACE(gen.trace());
  for (size_t qn = 0; qn <= 70; qn += (qn < 8 ? 1 : 9))
    for (size_t extra : {5u, 6u, 7u, 8u, 30u})
      for (bool norm : {true, false}) {
        const size_t dn = qn + extra;
        Limbs d = divisor(gen, dn, norm);
        for (Rem kind : {Rem::Zero, Rem::Max, Rem::Random}) {
          Limbs qv = gen.any(qn + 1);
          Limbs n = dividend(gen, d, qv, kind);
          if (n.size() < dn) continue;
          check_div_q(n, d);
        }
        // Guard limbs just above and below zero: Q·D ± small.
        Limbs qv = gen.uniform(qn + 1);
        qv.back() |= 1;
        Limbs n = product(qv, d);
        for (xk_limb_t small : {0u, 1u, 4u, 5u}) check_div_q(ref::add(n, Limbs{small}), d);
        check_div_q(ref::sub(n, Limbs{1}), d);
        // Limbs below the truncated divisor all ones: the truncated divisor
        // falls short by almost a unit, the estimate of Q·D - k overshoots
        // into guard limbs 1 to 4, and only the product check corrects it.
        Limbs dl = d;
        for (size_t i = 0; i + qn + 2 < dn; ++i) dl[i] = MAX;
        Limbs m = product(qv, dl);
        for (xk_limb_t k : {1u, 2u, 3u}) check_div_q(ref::sub(m, Limbs{k}), dl);
      }
}

class DivQLarge : public ref::CountedTest {};

// The quotient-only balance test: n = 1996 with dn = 998, and the product
// boundary at dn = 124 (dn·nn = 1872·dn + 62·nn at nn = 3744); truncated
// operands whose window goes block-wise (qn + 2 >= 998).
TEST_F(DivQLarge, BalanceTestBoundariesAndBlockwiseWindows) {
  ref::Operands gen(0x7d1f0008);
  SCOPED_TRACE(gen.trace());
  struct Shape {
    size_t nn, dn;
  } shapes[] = {{1995, 997}, {1996, 998}, {1996, 997}, {3743, 124}, {3744, 124}, {3745, 124},
                {2000, 61},  {2000, 62},  {2100, 1100}, {2000, 1003}, {2100, 1103}};
  for (const Shape &s : shapes)
    for (bool norm : {true, false}) {
      Limbs d = divisor(gen, s.dn, norm);
      check_div_q(gen.uniform(s.nn), d);
      Limbs qv = gen.uniform(s.nn - s.dn + 1);
      Limbs n = sized(product(qv, d), s.nn + 1);
      n = ref::normalised(n);
      if (n.size() >= s.dn) check_div_q(n, d);
    }
}

// ---- divrem ----

TEST(Divrem, FractionLimbsExtendTheQuotient) {
  ref::Operands gen(0x7d1f0009);
  SCOPED_TRACE(gen.trace());
  for (size_t dn = 1; dn <= 8; ++dn)
    for (size_t nn = dn; nn <= dn + 6; ++nn)
      for (size_t qxn = 0; qxn <= 3; ++qxn) {
        SCOPED_TRACE(shape(nn, dn) + " qxn=" + std::to_string(qxn));
        Limbs d = divisor(gen, dn, true);
        Limbs n = gen.any(nn);
        // Reference: tdiv_qr of N·B^qxn.
        Limbs shifted(qxn, 0);
        shifted.insert(shifted.end(), n.begin(), n.end());
        Limbs wantq(nn + qxn - dn + 1), wantr(dn);
        __oxkn_tdiv_qr(wantq.data(), wantr.data(), 0, shifted.data(), sz(nn + qxn), d.data(), sz(dn));

        Limbs work(n);
        Guarded q(nn + qxn - dn);
        const xk_limb_t qh = __oxkn_divrem(q.data(), sz(qxn), work.data(), sz(nn), d.data(), sz(dn));
        EXPECT_TRUE(q.guards_intact());
        Limbs got = q.value();
        got.push_back(qh);
        EXPECT_EQ(got, wantq);
        EXPECT_EQ(Limbs(work.begin(), work.begin() + dn), wantr);
      }
}

// ---- Hensel division and exact division ----

// The low k limbs of a value (zero padded).
Limbs low(const Limbs &v, size_t k) {
  Limbs r(v);
  r.resize(std::max(r.size(), k), 0);
  r.resize(k);
  return r;
}

void check_bdiv_q(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size();
  SCOPED_TRACE(shape(nn, dn));
  Guarded q(nn);
  Limbs scratch(__oxkn_bdiv_q_itch(sz(nn), sz(dn)));
  const xk_limb_t ret = __oxkn_bdiv_q(q.data(), n.data(), sz(nn), d.data(), sz(dn), scratch.data());
  EXPECT_TRUE(q.guards_intact());
  EXPECT_EQ(low(product(q.value(), d), nn), n) << "Q·D != N mod B^nn";
  EXPECT_EQ(ret, ref::normalised(q.value()).empty() ? 1u : 0u) << "return value";
}

void check_bdiv_qr(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size(), qn = nn - dn;
  SCOPED_TRACE(shape(nn, dn));
  Guarded q(qn), r(dn);
  Limbs scratch(__oxkn_bdiv_qr_itch(sz(nn), sz(dn)));
  const xk_limb_t rh = __oxkn_bdiv_qr(q.data(), r.data(), n.data(), sz(nn), d.data(), sz(dn), scratch.data());
  EXPECT_TRUE(q.guards_intact());
  EXPECT_TRUE(r.guards_intact());
  ASSERT_LE(rh, 1u);
  // N + r·B^nn = Q·D + B^qn·R.
  Limbs lhs = n;
  lhs.push_back(rh);
  Limbs shiftedr(qn, 0);
  for (xk_limb_t x : r.value()) shiftedr.push_back(x);
  EXPECT_EQ(ref::normalised(lhs), ref::add(product(q.value(), d), ref::normalised(shiftedr)))
      << "N != Q·D + B^qn·(R - r·B^dn)";
}

Limbs odd_divisor(ref::Operands &gen, size_t dn) {
  Limbs d = gen.any(dn);
  d[0] |= 1;
  if (d.back() == 0) d.back() = 1;
  return d;
}

TEST(BdivQ, QuotientTimesDivisorIsTheDividendModuloTheLimbBase) {
  ref::Operands gen(0x7d1f000a);
  SCOPED_TRACE(gen.trace());
  for (size_t dn = 1; dn <= 12; ++dn)
    for (size_t nn = dn; nn <= dn + 12; ++nn) check_bdiv_q(gen.any(nn), odd_divisor(gen, dn));
  for (size_t dn : {131u, 132u, 133u})
    for (size_t nn : {dn, dn + 1, 2 * dn + 5}) check_bdiv_q(gen.uniform(nn), odd_divisor(gen, dn));
  check_bdiv_q(Limbs(20, 0), odd_divisor(gen, 7));  // zero quotient returns 1
}

TEST(BdivQr, HenselIdentityAcrossTheSchoolbookBound) {
  ref::Operands gen(0x7d1f000b);
  SCOPED_TRACE(gen.trace());
  for (size_t dn = 1; dn <= 10; ++dn)
    for (size_t nn = dn; nn <= dn + 10; ++nn) check_bdiv_qr(gen.any(nn), odd_divisor(gen, dn));
  for (size_t dn : {59u, 60u, 61u})
    for (size_t qn : {1u, 59u, 60u, 61u, 150u}) check_bdiv_qr(gen.uniform(dn + qn), odd_divisor(gen, dn));
}

class HenselLarge : public ref::CountedTest {};

TEST_F(HenselLarge, BlockwiseFromTheirDivisorCutoffs) {
  ref::Operands gen(0x7d1f000c);
  SCOPED_TRACE(gen.trace());
  // Several draws each, so that both values of the returned borrow occur.
  for (size_t dn : {1441u, 1442u})
    for (size_t qn : {59u, 60u, 700u})
      for (int k = 0; k < 4; ++k) check_bdiv_qr(gen.uniform(dn + qn), odd_divisor(gen, dn));
  for (size_t dn : {1469u, 1470u}) check_bdiv_q(gen.uniform(dn + 300), odd_divisor(gen, dn));
  // Exact division with a block-wise Hensel quotient.
  Limbs d = odd_divisor(gen, 1500), qv = gen.uniform(1600);
  qv.back() |= 1;
  Limbs n = product(qv, d);
  Limbs q(n.size() - d.size() + 1);
  __oxkn_divexact(q.data(), n.data(), sz(n.size()), d.data(), sz(d.size()));
  EXPECT_EQ(ref::normalised(q), qv);
}

TEST(Divexact, RecoversTheQuotientForEvenAndZeroLowLimbDivisors) {
  ref::Operands gen(0x7d1f000d);
  SCOPED_TRACE(gen.trace());
  for (size_t dn = 1; dn <= 9; ++dn)
    for (size_t qn = 1; qn <= 12; ++qn)
      for (int shape_kind = 0; shape_kind < 4; ++shape_kind) {
        Limbs d = gen.any(dn);
        if (d.back() == 0) d.back() = 1;
        if (shape_kind == 1) d[0] &= ~xk_limb_t{0xFF};      // even low limb
        if (shape_kind == 2 && dn > 1) d[0] = 0;             // one zero low limb
        if (shape_kind == 3) std::fill(d.begin(), d.end() - 1, 0);  // D = top·B^(dn-1)
        if (d[0] == 0 && dn == 1) d[0] = 0x100;
        if (ref::normalised(d).empty()) continue;
        Limbs qv = gen.any(qn);
        if (qv.back() == 0) qv.back() = 1;
        Limbs n = product(qv, d);
        SCOPED_TRACE(shape(n.size(), dn));
        Guarded q(n.size() - dn + 1);
        __oxkn_divexact(q.data(), n.data(), sz(n.size()), d.data(), sz(dn));
        EXPECT_TRUE(q.guards_intact());
        EXPECT_EQ(ref::normalised(q.value()), qv);
      }
  for (size_t dn : {131u, 132u, 140u}) {
    Limbs d = gen.uniform(dn), qv = gen.uniform(200);
    d[0] &= ~xk_limb_t{7};
    d[0] |= 8;
    d.back() |= 1;
    qv.back() |= 1;
    Limbs n = product(qv, d);
    Limbs q(n.size() - dn + 1);
    __oxkn_divexact(q.data(), n.data(), sz(n.size()), d.data(), sz(dn));
    EXPECT_EQ(ref::normalised(q), qv) << "dn=" << dn;
  }
}

// ---- divisible_p ----

TEST(DivisibleP, TableOfDivisibleAndNonDivisiblePairs) {
  struct Case {
    const char *what;
    Limbs a, d;
    bool divisible;
  } cases[] = {
      {"zero dividend", {}, {7}, true},
      {"zero dividend, long divisor", {}, {1, 2, 3}, true},
      {"shorter dividend", {5}, {0, 1}, false},
      {"2^32 by 2^32", {0, 1}, {0, 1}, true},
      {"2^33 by 2^32", {0, 2}, {0, 1}, true},
      {"2^32 + 1 by 2^33", {1, 1}, {0, 2}, false},
      {"2^64 by 2^33", {0, 0, 1}, {0, 2}, true},
      {"2^64 + 2^32 by 2^33", {0, 1, 1}, {0, 2}, false},
      {"two-limb divisor 3·2^31 (odd part one limb)", {0x80000000u, 1}, {0x80000000u, 1}, true},
      {"6·2^31 by 3·2^31", {0, 3}, {0x80000000u, 1}, true},
      {"3·2^31·5 by 3·2^31", {0x80000000u, 7}, {0x80000000u, 1}, true},
      {"2^31 by 3·2^31", {0x80000000u, 0}, {0x80000000u, 1}, false},
      {"low bits set under a 2^k divisor", {4, 1}, {8}, false},
      {"B - 1 by 3", {MAX}, {3}, true},
      {"B by 3", {0, 1}, {3}, false},
  };
  for (const Case &c : cases) {
    Limbs a = ref::normalised(c.a);
    EXPECT_EQ(__oxkn_divisible_p(a.data(), sz(a.size()), c.d.data(), sz(c.d.size())) != 0, c.divisible) << c.what;
  }
}

TEST(DivisibleP, ProductsAreDivisibleAndNeighboursAreNot) {
  ref::Operands gen(0x7d1f000e);
  SCOPED_TRACE(gen.trace());
  auto check = [](const Limbs &a, const Limbs &d, bool want) {
    EXPECT_EQ(__oxkn_divisible_p(a.data(), sz(a.size()), d.data(), sz(d.size())) != 0, want)
        << shape(a.size(), d.size()) << " a=" << ref::hex(a) << " d=" << ref::hex(d);
  };
  for (size_t dn : {1u, 2u, 3u, 5u, 59u, 60u, 61u})
    for (size_t qn : {1u, 2u, 20u, 21u, 22u, 25u, 70u})
      for (int zeros : {0, 1, 2}) {
        Limbs d = gen.any(dn);
        if (d.back() == 0) d.back() = 1;
        if (zeros == 1) d[0] <<= 5;
        if (zeros == 2) {
          d.insert(d.begin(), 0);
          d.insert(d.begin(), 0);
        }
        d = ref::normalised(d);
        if (d.empty()) continue;
        Limbs qv = gen.any(qn);
        if (qv.back() == 0) qv.back() = 1;
        Limbs a = product(qv, d);
        check(a, d, true);
        check(ref::add(a, Limbs{1}), d, ref::normalised(d) == Limbs{1});
        // A + D·B^k ± 1 shifts: a non-zero low limb under zero divisor limbs.
        Limbs b = ref::add(a, ref::normalised(d));
        check(b, d, true);
        if (d.size() > 1 || d[0] > 2) check(ref::add(b, Limbs{2}), d, false);
      }
}

TEST_F(HenselLarge, DivisibilityByBlockwiseHenselDivision) {
  ref::Operands gen(0x7d1f000f);
  SCOPED_TRACE(gen.trace());
  for (size_t dn : {1441u, 1442u}) {
    Limbs d = gen.uniform(dn), qv = gen.uniform(80);
    d.back() |= 1;
    d[0] &= ~xk_limb_t{3};
    d[0] |= 4;
    qv.back() |= 1;
    Limbs a = product(qv, d);
    EXPECT_TRUE(__oxkn_divisible_p(a.data(), sz(a.size()), d.data(), sz(dn))) << dn;
    a[3] ^= 1;
    EXPECT_FALSE(__oxkn_divisible_p(a.data(), sz(a.size()), d.data(), sz(dn))) << dn;
  }
}

}  // namespace
