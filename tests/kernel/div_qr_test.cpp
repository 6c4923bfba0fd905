// Euclidean schoolbook and divide-and-conquer division by divisors of three
// limbs and more. Every result is checked by an identity with the library's
// own product: N = Q·D + R with 0 <= R < D for the exact forms, and
// (Q - 1)·D <= N < (Q + 1)·D for the approximate ones. Sizes run over every
// n from 3 to 40 and around each cut-off; the rare corrections (the add-back
// of the schoolbook step, the B - 2 limb of the approximate loop, qh = 1, the
// first blocks of one, two and dn limbs) are built as named cases.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "oxken.h"
#include "support/counting_allocator.hpp"
#include "support/long_division.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

// Normalised product of two vectors through the schoolbook product.
Limbs product(const Limbs &a, const Limbs &b) {
  Limbs x = ref::normalised(a), y = ref::normalised(b);
  if (x.empty() || y.empty()) return {};
  if (x.size() < y.size()) std::swap(x, y);
  Limbs r(x.size() + y.size());
  __oxkn_mul_basecase(r.data(), x.data(), static_cast<xk_size_t>(x.size()), y.data(),
                      static_cast<xk_size_t>(y.size()));
  return ref::normalised(r);
}

// The quotient qh·B^qn + {q, qn} as a normalised vector.
Limbs quotient(xk_limb_t qh, const Limbs &q) {
  Limbs r = q;
  r.push_back(qh);
  return ref::normalised(r);
}

xk_limb_t inverse_of(const Limbs &d) { return ref::reciprocal_3by2(d.back(), d[d.size() - 2]); }

std::string sizes(size_t nn, size_t dn) { return "nn=" + std::to_string(nn) + " dn=" + std::to_string(dn); }

// N = Q·D + R and R < D.
void expect_exact(const Limbs &n, const Limbs &d, const Limbs &q, const Limbs &r) {
  Limbs rn = ref::normalised(r);
  EXPECT_LT(ref::cmp(rn, ref::normalised(d)), 0) << "remainder not below the divisor";
  EXPECT_EQ(ref::add(product(q, d), rn), ref::normalised(n)) << "N != Q·D + R";
}

// (Q - 1)·D <= N < (Q + 1)·D: the quotient is exact or one too large.
void expect_approximate(const Limbs &n, const Limbs &d, const Limbs &q) {
  Limbs nn = ref::normalised(n);
  Limbs qd = product(q, d);
  EXPECT_LT(ref::cmp(nn, ref::add(qd, ref::normalised(d))), 0) << "quotient below floor(N/D)";
  if (!ref::normalised(q).empty()) {
    Limbs q1 = ref::sub(ref::normalised(q), {1});
    EXPECT_LE(ref::cmp(product(q1, d), nn), 0) << "quotient more than one too large";
  }
}

// The 2n-by-n approximate kernel alone: never below floor(N/D) and a few
// units above at most (its truncated low halves each add to the error); the
// drivers divide N·B so that a guard limb absorbs it.
void expect_near_above(const Limbs &n, const Limbs &d, const Limbs &q) {
  Limbs nn = ref::normalised(n);
  EXPECT_LT(ref::cmp(nn, ref::add(product(q, d), ref::normalised(d))), 0) << "quotient below floor(N/D)";
  Limbs q16 = ref::cmp(ref::normalised(q), {16}) > 0 ? ref::sub(ref::normalised(q), {16}) : Limbs{};
  EXPECT_LE(ref::cmp(product(q16, d), nn), 0) << "quotient 16 or more too large";
}

// floor(N/D) by the same identity's reference: the schoolbook remainder form.
Limbs exact_quotient(const Limbs &n, const Limbs &d) {
  Limbs np = n, q(n.size() - d.size());
  xk_limb_t qh = __oxkn_sbpi1_div_qr(q.data(), np.data(), static_cast<xk_size_t>(n.size()), d.data(),
                                     static_cast<xk_size_t>(d.size()), inverse_of(d));
  return quotient(qh, q);
}

// The functions under test, by family.
using QrFn = std::function<xk_limb_t(xk_limb_t *, xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t, xk_limb_t)>;

xk_limb_t dc_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t v) {
  xk_pi1_rec inv{v};
  return __oxkn_dcpi1_div_qr(qp, np, nn, dp, dn, &inv);
}
xk_limb_t dc_divappr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t v) {
  xk_pi1_rec inv{v};
  return __oxkn_dcpi1_divappr_q(qp, np, nn, dp, dn, &inv);
}
xk_limb_t dc_div_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t v) {
  xk_pi1_rec inv{v};
  return __oxkn_dcpi1_div_q(qp, np, nn, dp, dn, &inv);
}
xk_limb_t dc_qr_n(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t v) {
  xk_pi1_rec inv{v};
  Limbs tp(static_cast<size_t>(dn));
  EXPECT_EQ(nn, 2 * dn);
  return __oxkn_dcpi1_div_qr_n(qp, np, dp, dn, &inv, tp.data());
}
xk_limb_t dc_divappr_n(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                       xk_limb_t v) {
  xk_pi1_rec inv{v};
  Limbs tp(static_cast<size_t>(dn));
  EXPECT_EQ(nn, 2 * dn);
  return __oxkn_dcpi1_divappr_q_n(qp, np, dp, dn, &inv, tp.data());
}

enum class Kind { Exact, QuotientOnly, Approximate, ApproximateKernel };

struct Form {
  const char *name;
  QrFn fn;
  Kind kind;
};

// Runs one form on N / D and checks its identity. The dividend must stay
// unchanged for dcpi1_div_q; the quotient is written nowhere outside qn limbs.
void check_form(const Form &f, const Limbs &n, const Limbs &d) {
  SCOPED_TRACE(std::string(f.name) + " " + sizes(n.size(), d.size()));
  const size_t qn = n.size() - d.size();
  Guarded np(n), qp(qn);
  xk_limb_t qh = f.fn(qp.data(), np.data(), static_cast<xk_size_t>(n.size()), d.data(),
                      static_cast<xk_size_t>(d.size()), inverse_of(d));
  ASSERT_TRUE(qp.guards_intact()) << "quotient written outside its limbs";
  ASSERT_TRUE(np.guards_intact()) << "dividend area overrun";
  ASSERT_LE(qh, 1u);
  Limbs q = quotient(qh, qp.value());
  switch (f.kind) {
    case Kind::Exact: {
      Limbs r = np.value();
      r.resize(d.size());
      expect_exact(n, d, q, r);
      break;
    }
    case Kind::QuotientOnly:
      EXPECT_EQ(q, exact_quotient(n, d));
      break;
    case Kind::Approximate:
      expect_approximate(n, d, q);
      break;
    case Kind::ApproximateKernel:
      expect_near_above(n, d, q);
      break;
  }
  if (std::string(f.name) == "dcpi1_div_q") EXPECT_EQ(np.value(), n) << "dcpi1_div_q changed the dividend";

  // Again on a dividend of exactly nn heap limbs: the approximate forms'
  // windows may start one limb below it, a limb they must never read (the
  // address sanitizer reports such a read).
  std::unique_ptr<xk_limb_t[]> exact(new xk_limb_t[n.size()]);
  std::copy(n.begin(), n.end(), exact.get());
  Limbs q2(qn + 1);
  EXPECT_EQ(f.fn(q2.data(), exact.get(), static_cast<xk_size_t>(n.size()), d.data(),
                 static_cast<xk_size_t>(d.size()), inverse_of(d)),
            qh);
  q2.resize(qn);
  EXPECT_EQ(q2, qp.value()) << "not repeatable";
}

const Form sb_qr{"sbpi1_div_qr", __oxkn_sbpi1_div_qr, Kind::Exact};
const Form sb_q{"sbpi1_div_q", __oxkn_sbpi1_div_q, Kind::QuotientOnly};
const Form sb_appr{"sbpi1_divappr_q", __oxkn_sbpi1_divappr_q, Kind::Approximate};
const Form dcqr{"dcpi1_div_qr", dc_qr, Kind::Exact};
const Form dcq{"dcpi1_div_q", dc_div_q, Kind::QuotientOnly};
const Form dcappr{"dcpi1_divappr_q", dc_divappr, Kind::Approximate};
const Form dcqr_n{"dcpi1_div_qr_n", dc_qr_n, Kind::Exact};
const Form dcappr_n{"dcpi1_divappr_q_n", dc_divappr_n, Kind::ApproximateKernel};

const std::vector<Form> &schoolbook_forms() {
  static const std::vector<Form> all = {sb_qr, sb_q, sb_appr};
  return all;
}
const std::vector<Form> &dc_forms() {
  static const std::vector<Form> all = {dcqr, dcq, dcappr};
  return all;
}

Limbs normalised_divisor(ref::Operands &gen, size_t dn) {
  Limbs d = gen.any(dn);
  d.back() |= 0x80000000u;
  return d;
}

// Dividends that exercise the shortcuts: top dn limbs equal to the divisor
// (qh = 1), equal to it less one (the B - 1 shortcut on the first step, as
// the top limbs are (d1, d0) with qh = 0), and all ones.
std::vector<Limbs> adversarial_dividends(ref::Operands &gen, const Limbs &d, size_t nn) {
  const size_t dn = d.size();
  std::vector<Limbs> out;
  Limbs n = gen.any(nn);
  std::copy(d.begin(), d.end(), n.end() - static_cast<long>(dn));
  out.push_back(n);  // top limbs = D
  Limbs m = gen.any(nn);
  std::copy(d.begin(), d.end(), m.end() - static_cast<long>(dn));
  if (m[nn - dn] != 0) {
    --m[nn - dn];
    out.push_back(m);  // top limbs = D - 1: the B - 1 shortcut
  }
  out.push_back(Limbs(nn, MAX));
  return out;
}

// Sweeps nn over dn..dn + qmax for every form given, with random and
// adversarial operands.
void sweep(const std::vector<Form> &forms, size_t dn, size_t qmax, uint64_t seed, int rounds) {
  ref::Operands gen(seed);
  SCOPED_TRACE(gen.trace());
  std::vector<Limbs> divisors = {Limbs(dn, MAX), normalised_divisor(gen, dn)};
  Limbs top(dn, 0);
  top.back() = 0x80000000u;
  divisors.push_back(top);
  for (size_t qn = 0; qn <= qmax; ++qn) {
    const size_t nn = dn + qn;
    for (const Limbs &d : divisors) {
      std::vector<Limbs> ns = adversarial_dividends(gen, d, nn);
      for (int k = 0; k < rounds; ++k) ns.push_back(gen.any(nn));
      for (const Form &f : forms) {
        for (const Limbs &n : ns) {
          // The two drivers need a quotient limb below qh.
          const std::string name = f.name;
          if (qn == 0 && (name == "dcpi1_div_qr" || name == "dcpi1_divappr_q")) continue;
          check_form(f, n, d);
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(SchoolbookDivision, EverySizeFrom3To40HoldsItsIdentity) {
  for (size_t dn = 3; dn <= 40; ++dn) sweep(schoolbook_forms(), dn, dn + 4, 1000 + dn, 2);
}

TEST(SchoolbookDivision, LongQuotientsOfShortDivisors) {
  for (size_t dn : {3, 4, 7}) sweep(schoolbook_forms(), dn, 60, 77 + dn, 1);
}

// The 3/2 step on the top three limbs gives q exactly while the all-ones low
// divisor limbs make q·D exceed the dividend: the step must add back once.
TEST(SchoolbookDivision, StepAddsBackWhenLowDivisorLimbsOvershoot) {
  ref::Operands gen(5);
  for (size_t dn : {3, 4, 8, 20}) {
    for (int k = 0; k < 8; ++k) {
      Limbs d(dn, MAX);
      d[dn - 1] = gen.limb() | 0x80000000u;
      d[dn - 2] = gen.limb();
      const xk_limb_t q = gen.limb() | 1;
      // (n2, n1, n0) = q·(d1, d0), zeros below: the 3/2 estimate is q, the quotient q - 1.
      Limbs n(dn + 1, 0);
      uint64_t lo = static_cast<uint64_t>(q) * d[dn - 2];
      uint64_t hi = static_cast<uint64_t>(q) * d[dn - 1] + (lo >> 32);
      n[dn - 2] = static_cast<xk_limb_t>(lo);
      n[dn - 1] = static_cast<xk_limb_t>(hi);
      n[dn] = static_cast<xk_limb_t>(hi >> 32);
      SCOPED_TRACE(sizes(n.size(), dn) + " q=" + std::to_string(q));
      Limbs np = n, qp(1);
      EXPECT_EQ(__oxkn_sbpi1_div_qr(qp.data(), np.data(), static_cast<xk_size_t>(dn + 1), d.data(),
                                    static_cast<xk_size_t>(dn), inverse_of(d)),
                0u);
      EXPECT_EQ(qp[0], q - 1);
      np.resize(dn);
      expect_exact(n, d, {qp[0]}, np);
      for (const Form &f : {sb_q, sb_appr, dcqr, dcq}) check_form(f, n, d);
    }
  }
}

// Top limbs (d1, 0) against a divisor whose d0 = B - 1 exceeds d1: the
// approximate loop takes its B - 1 path (n1 >= d1), finds one too many and
// stores B - 2; the exact quotient-only form must still be exact.
TEST(SchoolbookDivision, ApproximateLoopStoresBMinus2) {
  ref::Operands gen(6);
  // (dn, qn): qn + 1 < dn shortens the divisor; qn = dn - 1 does not.
  for (auto [dn, qn] : std::vector<std::pair<size_t, size_t>>{{5, 2}, {8, 3}, {6, 5}, {12, 11}, {4, 3}}) {
    for (int k = 0; k < 6; ++k) {
      Limbs d = gen.uniform(dn);
      d[dn - 1] = 0x80000000u | (gen.limb() & 0xFFFF);
      d[dn - 2] = MAX;
      Limbs n = gen.uniform(dn + qn);
      n[dn + qn - 1] = d[dn - 1];
      n[dn + qn - 2] = 0;
      SCOPED_TRACE(sizes(n.size(), dn));
      Limbs np = n, qp(qn);
      xk_limb_t qh = __oxkn_sbpi1_divappr_q(qp.data(), np.data(), static_cast<xk_size_t>(n.size()), d.data(),
                                            static_cast<xk_size_t>(dn), inverse_of(d));
      EXPECT_EQ(qh, 0u);
      EXPECT_EQ(qp[qn - 1], MAX - 1) << "the B - 2 correction did not run";
      expect_approximate(n, d, quotient(qh, qp));
      check_form(sb_q, n, d);
      check_form(dcq, n, d);
    }
  }
}

// The dividend's top dn limbs equal the divisor: the top quotient limb is 1.
TEST(SchoolbookDivision, TopLimbsEqualToDivisorGiveQh) {
  ref::Operands gen(7);
  for (size_t dn : {3, 5, 19, 33}) {
    for (size_t qn : {0, 1, 2, 7}) {
      Limbs d = normalised_divisor(gen, dn);
      Limbs n = gen.uniform(dn + qn);
      std::copy(d.begin(), d.end(), n.begin() + static_cast<long>(qn));
      for (const Form &f : schoolbook_forms()) {
        SCOPED_TRACE(std::string(f.name) + " " + sizes(n.size(), dn));
        Limbs np = n, qp(qn + 1);
        EXPECT_EQ(f.fn(qp.data(), np.data(), static_cast<xk_size_t>(n.size()), d.data(),
                       static_cast<xk_size_t>(dn), inverse_of(d)),
                  1u);
        check_form(f, n, d);
      }
    }
  }
}

// ---- Divide and conquer ----

TEST(DcDivision, EverySizeFrom3To40HoldsItsIdentity) {
  for (size_t dn = 3; dn <= 40; ++dn) sweep(dc_forms(), dn, dn + 3, 2000 + dn, 1);
}

// The first block of dcpi1_div_qr has q0 = qn reduced into 1..dn limbs: one
// limb (a single schoolbook step), two (divrem_2 on the top four limbs), a
// whole block (no low-limb correction), and sizes either side of the cut-off.
TEST(DcDivision, FirstBlockOfOneTwoOrDnLimbs) {
  ref::Operands gen(8);
  SCOPED_TRACE(gen.trace());
  for (size_t dn : {3, 6, 18, 19, 20, 25, 40, 57}) {
    std::vector<size_t> qns = {dn + 1, dn + 2, 2 * dn, 3 * dn, 2 * dn + 1, 3 * dn + 2};
    for (size_t q0 : {3, 18, 19, 20})
      if (q0 <= dn) qns.push_back(dn + q0), qns.push_back(q0);
    for (size_t qn : qns) {
      Limbs d = normalised_divisor(gen, dn);
      std::vector<Limbs> ns = adversarial_dividends(gen, d, dn + qn);
      ns.push_back(gen.uniform(dn + qn));
      for (const Limbs &n : ns)
        for (const Form &f : dc_forms()) check_form(f, n, d);
    }
  }
}

// Top limbs equal to the divisor: qh = 1 in the first block, and the B - 1
// shortcut in the single schoolbook step of a one-limb first block.
TEST(DcDivision, TopLimbsEqualToDivisorGiveQh) {
  ref::Operands gen(9);
  for (size_t dn : {3, 19, 40}) {
    for (size_t qn : {dn + 1, dn + 2, 2 * dn, size_t{5}}) {
      Limbs d = normalised_divisor(gen, dn);
      Limbs n = gen.uniform(dn + qn);
      std::copy(d.begin(), d.end(), n.end() - static_cast<long>(dn));
      SCOPED_TRACE(sizes(n.size(), dn));
      Limbs np = n, qp(qn);
      EXPECT_EQ(dc_qr(qp.data(), np.data(), static_cast<xk_size_t>(n.size()), d.data(),
                      static_cast<xk_size_t>(dn), inverse_of(d)),
                1u);
      for (const Form &f : dc_forms()) check_form(f, n, d);
    }
  }
}

// The 2n-by-n kernels at halves either side of the cut-offs: the exact one
// around DC_DIV_QR_CUTOFF, the approximate one around DC_DIVAPPR_Q_CUTOFF.
TEST(DcDivision, KernelsAroundTheCutoffs) {
  ref::Operands gen(10);
  SCOPED_TRACE(gen.trace());
  const size_t c = oxk::DC_DIV_QR_CUTOFF, a = oxk::DC_DIVAPPR_Q_CUTOFF;
  for (size_t n : {size_t{6}, size_t{7}, 2 * c - 2, 2 * c - 1, 2 * c, 2 * c + 1, 2 * c + 2, 4 * c, 2 * a - 2,
                   2 * a - 1, 2 * a, 2 * a + 1, 2 * a + 2, size_t{300}}) {
    Limbs d = normalised_divisor(gen, n);
    std::vector<Limbs> ns = adversarial_dividends(gen, d, 2 * n);
    ns.push_back(gen.uniform(2 * n));
    ns.push_back(gen.pattern(ref::Pattern::BitRuns, 2 * n));
    for (const Limbs &nv : ns) {
      check_form(dcqr_n, nv, d);
      check_form(dcappr_n, nv, d);
    }
    Limbs ones(n, MAX);
    check_form(dcqr_n, Limbs(2 * n, MAX), ones);
    check_form(dcappr_n, Limbs(2 * n, MAX), ones);
  }
}

// N = (Q + 1)·D - 1 with the low half of Q all ones: after the exact top
// half the partial remainder is B^lo·D - 1, whose top lo limbs equal the
// divisor's, so the approximate low half returns a top limb of 1 and the
// kernel saturates the low quotient to B - 1 limbs, which is exact here.
TEST(DcDivision, ApproximateKernelSaturatesAFullLowHalf) {
  ref::Operands gen(13);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {size_t{6}, size_t{12}, size_t{41}, size_t{120}, size_t{230}}) {
    Limbs d = normalised_divisor(gen, n);
    d[0] |= 1;
    Limbs q = gen.uniform(n);
    for (size_t i = 0; i < n / 2; ++i) q[i] = MAX;
    q.back() &= 0x7FFFFFFF;
    Limbs nv = ref::sub(product(ref::add(q, {1}), d), {1});
    nv.resize(2 * n, 0);
    SCOPED_TRACE("n=" + std::to_string(n));
    Limbs np = nv, qp(n), tp(n);
    xk_pi1_rec inv{inverse_of(d)};
    EXPECT_EQ(__oxkn_dcpi1_divappr_q_n(qp.data(), np.data(), d.data(), static_cast<xk_size_t>(n), &inv, tp.data()),
              0u);
    EXPECT_EQ(qp, q);
    for (const Form &f : dc_forms()) check_form(f, nv, d);
  }
}

// Drivers at the cut-offs: quotients shorter than the divisor (the
// approximate form switches at DC_DIVAPPR_Q_CUTOFF there) and longer ones.
TEST(DcDivision, DriversAroundTheCutoffs) {
  ref::Operands gen(11);
  SCOPED_TRACE(gen.trace());
  const size_t a = oxk::DC_DIVAPPR_Q_CUTOFF;
  for (size_t qn : {a - 1, a, a + 1}) {
    for (size_t dn : {qn + 1, qn + 2, qn + 30}) {
      Limbs d = normalised_divisor(gen, dn);
      for (const Limbs &n : {gen.uniform(dn + qn), adversarial_dividends(gen, d, dn + qn)[1]})
        for (const Form &f : dc_forms()) check_form(f, n, d);
    }
  }
  for (size_t dn : {size_t{60}, size_t{120}}) {
    for (size_t qn : {dn - 1, dn, dn + 1, 2 * dn + 7, 3 * dn}) {
      Limbs d = normalised_divisor(gen, dn);
      Limbs n = gen.uniform(dn + qn);
      for (const Form &f : dc_forms()) check_form(f, n, d);
    }
  }
}

// Divisors of 17000 limbs: the drivers' scratch of dn (and nn + 1) limbs
// passes the 65536-byte stack limit and comes from heap chunks, all released.
class DcDivisionScratch : public ref::CountedTest {};

TEST_F(DcDivisionScratch, LargeDivisorsTakeHeapScratchAndReleaseIt) {
  ref::Operands gen(12);
  SCOPED_TRACE(gen.trace());
  const size_t dn = 17000;
  Limbs d = normalised_divisor(gen, dn);
  for (size_t qn : {3, 4}) {
    Limbs n = gen.uniform(dn + qn);
    for (const Form &f : dc_forms()) check_form(f, n, d);
  }
  EXPECT_GT(heap_calls(), 0u);
}

}  // namespace
