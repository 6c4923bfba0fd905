// Quotient and remainder by one limb (divrem_1, divrem_1c, divmod_1,
// preinv_divrem_1 and the bodies of their quotient loop) against plain long
// division, at every length the paths distinguish, with the quotient written
// over the dividend, and on dividends built to reach the rare corrections.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "div_support.hpp"
#include "oxken.h"
#include "support/long_division.hpp"
#include "support/operands.hpp"

namespace {

using div_test::bodies;
using div_test::bound_divisors;
using div_test::Guarded;
using ref::Limbs;

// Lengths around every size the quotient loops tell apart: the hardware
// division cut-off, the odd/even split of the wide body, its two-chain
// cut-off, and a long dividend.
std::vector<xk_size_t> lengths() {
  std::vector<xk_size_t> ns;
  for (xk_size_t n = 0; n <= 24; ++n) ns.push_back(n);
  for (xk_size_t n = oxk::DIVREM_1_SPLIT_CUTOFF - 3; n <= oxk::DIVREM_1_SPLIT_CUTOFF + 4; ++n) ns.push_back(n);
  for (xk_size_t n : {193, 194, 1000, 1001}) ns.push_back(n);
  return ns;
}

// Normalised and unnormalised divisors: the bounds, then random ones of every width.
std::vector<xk_limb_t> divisors(ref::Operands &gen) {
  std::vector<xk_limb_t> ds = bound_divisors();
  for (int bits = 1; bits <= 32; bits += 3) ds.push_back((gen.limb() >> (32 - bits)) | (xk_limb_t{1} << (bits - 1)));
  return ds;
}

std::string label(xk_size_t un, xk_size_t qxn, xk_limb_t d) {
  return "un=" + std::to_string(un) + " qxn=" + std::to_string(qxn) + " d=" + ref::hex({d});
}

TEST(DivremByLimb, MatchesLongDivisionAtEveryLength) {
  ref::Operands gen(101);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen)) {
    for (xk_size_t un : lengths()) {
      for (xk_size_t qxn : {0, 1, 2, 3}) {
        SCOPED_TRACE(label(un, qxn, d));
        Limbs u = gen.any(static_cast<size_t>(un)), want;
        xk_limb_t want_r = ref::divrem_1(want, u, d, qxn);
        Guarded q(static_cast<size_t>(un + qxn));
        EXPECT_EQ(__oxkn_divrem_1(q.data(), qxn, u.data(), un, d), want_r);
        EXPECT_EQ(q.value(), want);
        EXPECT_TRUE(q.intact());

        // With an incoming remainder.
        xk_limb_t c = static_cast<xk_limb_t>(gen.below(d));
        want_r = ref::divrem_1(want, u, d, qxn, c);
        Guarded qc(static_cast<size_t>(un + qxn));
        EXPECT_EQ(__oxkn_divrem_1c(qc.data(), qxn, u.data(), un, d, c), want_r);
        EXPECT_EQ(qc.value(), want);
        EXPECT_TRUE(qc.intact());

        if (un >= 1) {
          int s = oxk::count_leading_zeros(d);
          xk_limb_t dinv = __oxkn_invert_limb(d << s);
          want_r = ref::divrem_1(want, u, d, qxn);
          Guarded qp(static_cast<size_t>(un + qxn));
          EXPECT_EQ(__oxkn_preinv_divrem_1(qp.data(), qxn, u.data(), un, d, dinv, s), want_r);
          EXPECT_EQ(qp.value(), want);
          EXPECT_TRUE(qp.intact());
        }
      }
    }
  }
}

TEST(DivremByLimb, EveryBodyMatchesLongDivision) {
  ref::Operands gen(102);
  SCOPED_TRACE(gen.trace());
  for (const auto &body : bodies()) {
    SCOPED_TRACE(body.name);
    for (xk_limb_t d : divisors(gen)) {
      int s = oxk::count_leading_zeros(d);
      xk_limb_t dn = d << s, dinv = __oxkn_invert_limb(dn);
      for (xk_size_t un : lengths()) {
        for (xk_size_t qxn : {0, 1, 3}) {
          SCOPED_TRACE(label(un, qxn, d));
          Limbs u = gen.any(static_cast<size_t>(un)), want;
          xk_limb_t c = static_cast<xk_limb_t>(gen.below(d));
          xk_limb_t want_r = ref::divrem_1(want, u, d, qxn, c);
          Guarded q(static_cast<size_t>(un + qxn));
          EXPECT_EQ(body.divrem_1_preinv(q.data(), qxn, u.data(), un, dn, dinv, s, c), want_r);
          EXPECT_EQ(q.value(), want);
          EXPECT_TRUE(q.intact());
        }
      }
    }
  }
}

TEST(DivremByLimb, QuotientOverDividend) {
  ref::Operands gen(103);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen)) {
    int s = oxk::count_leading_zeros(d);
    xk_limb_t dn = d << s, dinv = __oxkn_invert_limb(dn);
    for (xk_size_t un : lengths()) {
      if (un == 0) continue;
      SCOPED_TRACE(label(un, 0, d));
      Limbs u = gen.any(static_cast<size_t>(un)), want;
      xk_limb_t want_r = ref::divrem_1(want, u, d);
      Limbs w = u;
      EXPECT_EQ(__oxkn_divrem_1(w.data(), 0, w.data(), un, d), want_r);
      EXPECT_EQ(w, want);
      w = u;
      EXPECT_EQ(__oxkn_divmod_1(w.data(), w.data(), un, d), want_r);
      EXPECT_EQ(w, want);
      w = u;
      EXPECT_EQ(__oxkn_preinv_divrem_1(w.data(), 0, w.data(), un, d, dinv, s), want_r);
      EXPECT_EQ(w, want);

      xk_limb_t c = static_cast<xk_limb_t>(gen.below(d));
      want_r = ref::divrem_1(want, u, d, 0, c);
      w = u;
      EXPECT_EQ(__oxkn_divrem_1c(w.data(), 0, w.data(), un, d, c), want_r);
      EXPECT_EQ(w, want);
      for (const auto &body : bodies()) {
        SCOPED_TRACE(body.name);
        w = u;
        EXPECT_EQ(body.divrem_1_preinv(w.data(), 0, w.data(), un, dn, dinv, s, c), want_r);
        EXPECT_EQ(w, want);
      }
    }
  }
}

TEST(DivremByLimb, FractionLimbsOfAnEmptyDividendAreZero) {
  for (xk_limb_t d : bound_divisors()) {
    Guarded q(Limbs{7, 7});
    EXPECT_EQ(__oxkn_divrem_1(q.data(), 2, nullptr, 0, d), 0u);
    EXPECT_EQ(q.value(), (Limbs{0, 0}));
    EXPECT_TRUE(q.intact());
  }
}

TEST(DivremByLimb, TopLimbBelowDivisorGivesZeroTopQuotientLimb) {
  const Limbs u = {0x12345678, 0x9ABCDEF0, 0x00000005};
  Guarded q(Limbs{9, 9, 9});
  xk_limb_t r = __oxkn_divrem_1(q.data(), 0, u.data(), 3, 6);
  Limbs want;
  EXPECT_EQ(r, ref::divrem_1(want, u, 6));
  EXPECT_EQ(q.value()[2], 0u);
  EXPECT_EQ(q.value(), want);
}

TEST(DivremByLimb, HardwareAndReciprocalPathsAgreeAtTheCutoff) {
  // un + qxn = 3 runs hardware divisions, 4 the reciprocal: the extra fraction
  // limb must continue the three-limb division exactly.
  static_assert(oxk::DIVREM_1_INVERSE_CUTOFF == 4);
  ref::Operands gen(104);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : bound_divisors()) {
    for (int k = 0; k < 20; ++k) {
      Limbs u = gen.any(3);
      Limbs q3(3), q4(4);
      xk_limb_t r3 = __oxkn_divrem_1(q3.data(), 0, u.data(), 3, d);
      xk_limb_t r4 = __oxkn_divrem_1(q4.data(), 1, u.data(), 3, d);
      EXPECT_EQ(Limbs(q4.begin() + 1, q4.end()), q3);
      uint64_t x = static_cast<uint64_t>(r3) << 32;
      EXPECT_EQ(q4[0], x / d);
      EXPECT_EQ(r4, x % d);
    }
  }
}

// Dividends built so that a quotient estimate takes its rare correction: the
// incoming remainder c and the next limb u0 meet in the first step. `probe`
// recomputes the estimate the way the step does and says whether the case
// reaches the correction, so that each row keeps testing what it names.
struct RareCase {
  const char *name;
  xk_limb_t d, c, u0;  // d normalised
  bool fraction;       // the step of a fraction limb: u0 is 0 and no integer limbs
  bool (*probe)(xk_limb_t d, xk_limb_t u1, xk_limb_t u0);
};

// The step with the top bit of u0 folded in: estimate u1 + 1 + hi((u1 + t)·v + u0 + t·d).
uint64_t top_bit_estimate(xk_limb_t d, xk_limb_t u1, xk_limb_t u0) {
  xk_limb_t v = ref::reciprocal(d), t = u0 >> 31;
  uint64_t p = static_cast<uint64_t>(u1 + t) * v + static_cast<xk_limb_t>(u0 + (t ? d : 0));
  return static_cast<uint64_t>(u1) + 1 + (p >> 32);
}
uint64_t true_quotient(xk_limb_t d, xk_limb_t u1, xk_limb_t u0) {
  return ((static_cast<uint64_t>(u1) << 32) | u0) / d;
}
// The 2/1 step's candidate q1 + 1, and whether its remainder needs the second (upward) correction.
bool needs_second_correction(xk_limb_t d, xk_limb_t u1, xk_limb_t u0) {
  xk_limb_t v = ref::reciprocal(d);
  uint64_t p = static_cast<uint64_t>(v) * u1 + ((static_cast<uint64_t>(u1) << 32) | u0);
  xk_limb_t q1 = static_cast<xk_limb_t>(p >> 32) + 1, r = u0 - q1 * d;
  if (r > static_cast<xk_limb_t>(p)) r += d;
  return r >= d;
}
bool estimate_reaches_b(xk_limb_t d, xk_limb_t u1, xk_limb_t u0) {
  return top_bit_estimate(d, u1, u0) == (uint64_t{1} << 32);
}
bool estimate_one_too_large(xk_limb_t d, xk_limb_t u1, xk_limb_t u0) {
  return top_bit_estimate(d, u1, u0) == true_quotient(d, u1, u0) + 1;
}
bool fraction_estimate_one_too_large(xk_limb_t d, xk_limb_t u1, xk_limb_t) {
  uint64_t est = static_cast<uint64_t>(u1) + 1 + ((static_cast<uint64_t>(u1) * ref::reciprocal(d)) >> 32);
  return est == true_quotient(d, u1, 0) + 1;
}

const RareCase rare_cases[] = {
    {"estimate reaches B", 0xFFFFFAB3, 0xFFFFFAB2, 0xFFFFFFF5, false, estimate_reaches_b},
    {"estimate reaches B, top bit of u0 set", 0xB06DFB9D, 0xB06DFB9C, 0xEA36947D, false, estimate_reaches_b},
    {"estimate one too large, add back", 0xFA34C162, 0xFA34C15B, 0x0000000C, false, estimate_one_too_large},
    {"estimate one too large near B", 0xFFFFFBB9, 0xFFFFFBB4, 0x00000001, false, estimate_one_too_large},
    {"fraction estimate one too large, add back", 0xFA34C162, 0xFA34C15B, 0, true,
     fraction_estimate_one_too_large},
    {"fraction estimate one too large, small remainder", 0xEB247B16, 0x0000000C, 0, true,
     fraction_estimate_one_too_large},
    {"2/1 step second correction", 0x800005CE, 0x800005C3, 0xFFFFFFF2, false, needs_second_correction},
    {"2/1 step second correction, other divisor", 0x800000B6, 0x800000AB, 0xFFFFFFF0, false,
     needs_second_correction},
};

TEST(DivremRareSteps, NamedCasesReachTheirCorrection) {
  for (const auto &rc : rare_cases) {
    SCOPED_TRACE(rc.name);
    ASSERT_TRUE(rc.probe(rc.d, rc.c, rc.u0));
    // The case's step first: alone, padded with fraction limbs past the
    // hardware cut-off, and above four more limbs (an odd length, which the
    // wide body starts with one limb step).
    std::vector<std::pair<Limbs, xk_size_t>> shapes;
    if (rc.fraction) {
      shapes.push_back({{}, 4});
    } else {
      shapes.push_back({{rc.u0}, 3});
      shapes.push_back({{0x31415926, 0x27182818, 0x16180339, 0x14142135, rc.u0}, 0});
    }
    for (const auto &[u, qxn] : shapes) {
      auto un = static_cast<xk_size_t>(u.size());
      SCOPED_TRACE(label(un, qxn, rc.d));
      Limbs want;
      xk_limb_t want_r = ref::divrem_1(want, u, rc.d, qxn, rc.c);
      Guarded q(static_cast<size_t>(un + qxn));
      EXPECT_EQ(__oxkn_divrem_1c(q.data(), qxn, u.data(), un, rc.d, rc.c), want_r);
      EXPECT_EQ(q.value(), want);
      for (const auto &body : bodies()) {
        SCOPED_TRACE(body.name);
        Guarded qb(static_cast<size_t>(un + qxn));
        EXPECT_EQ(body.divrem_1_preinv(qb.data(), qxn, u.data(), un, rc.d, ref::reciprocal(rc.d), 0, rc.c), want_r);
        EXPECT_EQ(qb.value(), want);
      }
    }
    // The 2/1 step alone, as the reductions use it.
    Limbs two = {rc.u0, rc.c};
    EXPECT_EQ(__oxkn_preinv_mod_1(two.data(), 2, rc.d, ref::reciprocal(rc.d)), ref::mod_1(two, rc.d));
    Limbs four = {0x31415926, 0x27182818, rc.u0, rc.c};
    EXPECT_EQ(__oxkn_mod_1(four.data(), 4, rc.d), ref::mod_1(four, rc.d));
    xk_limb_t r;
    EXPECT_EQ(oxk::udiv_qrnnd_preinv(r, rc.c, rc.u0, rc.d, ref::reciprocal(rc.d)), true_quotient(rc.d, rc.c, rc.u0));
    EXPECT_EQ(r, ref::mod_1(two, rc.d));
  }
}

TEST(DivremRareSteps, WideStepSecondCorrection) {
  // In base 2^64 against D = d·B, the remainder word c·B + u[3] and the next
  // word (u[2], u[1]) need the second correction of the 64-bit 2/1 step.
  const xk_limb_t d = 0x800000F7, c = 0x800000F6;
  const Limbs u = {0x13579BDF, 0xFFFFC99D, 0xFFFFFFFF, 0xFFFF259E};
  Limbs want;
  xk_limb_t want_r = ref::divrem_1(want, u, d, 0, c);
  Guarded q(4);
  EXPECT_EQ(__oxkn_divrem_1c(q.data(), 0, u.data(), 4, d, c), want_r);
  EXPECT_EQ(q.value(), want);
  for (const auto &body : bodies()) {
    SCOPED_TRACE(body.name);
    Guarded qb(4);
    EXPECT_EQ(body.divrem_1_preinv(qb.data(), 0, u.data(), 4, d, ref::reciprocal(d), 0, c), want_r);
    EXPECT_EQ(qb.value(), want);
  }
}

TEST(DivremByLimb, LargestQuotientsAndRemainders) {
  // All-ones dividends with divisors just above 2^31 and just below B give
  // quotient limbs near B - 1 and remainders near d - 1 at every step.
  for (xk_limb_t d : {0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x7FFFFFFFu, 3u}) {
    for (xk_size_t un : {3, 4, 5, 97, 1000}) {
      SCOPED_TRACE(label(un, 0, d));
      Limbs u(static_cast<size_t>(un), 0xFFFFFFFF), want;
      xk_limb_t want_r = ref::divrem_1(want, u, d, 2, d - 1);
      for (const auto &body : bodies()) {
        SCOPED_TRACE(body.name);
        int s = oxk::count_leading_zeros(d);
        Guarded q(static_cast<size_t>(un + 2));
        EXPECT_EQ(body.divrem_1_preinv(q.data(), 2, u.data(), un, d << s, ref::reciprocal(d << s), s, d - 1), want_r);
        EXPECT_EQ(q.value(), want);
      }
    }
  }
}

}  // namespace
