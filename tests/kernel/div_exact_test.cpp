// Hensel (exact) division by a limb: divexact_1, the remainder test
// modexact_1c_odd for every incoming c below B, the running difference
// bdiv_dbm1c and the exact division by 3, checked by multiplying back.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "div_support.hpp"
#include "oxken.h"
#include "support/long_division.hpp"
#include "support/operands.hpp"

namespace {

using div_test::bodies;
using div_test::bound_divisors;
using div_test::Guarded;
using ref::Limbs;

std::vector<xk_size_t> lengths() {
  std::vector<xk_size_t> ns;
  for (xk_size_t n = 1; n <= 24; ++n) ns.push_back(n);
  for (xk_size_t n : {63, 64, 1000, 1001}) ns.push_back(n);
  return ns;
}

std::vector<xk_limb_t> divisors(ref::Operands &gen) {
  std::vector<xk_limb_t> ds = bound_divisors();
  for (int bits = 1; bits <= 32; bits += 2) ds.push_back((gen.limb() >> (32 - bits)) | (xk_limb_t{1} << (bits - 1)));
  for (int k = 0; k < 8; ++k) ds.push_back(gen.limb() << (gen.below(31)) | 1u << 31 >> gen.below(32));
  return ds;
}

std::string label(xk_size_t n, xk_limb_t d) { return "n=" + std::to_string(n) + " d=" + ref::hex({d}); }

// {q,n}·d over n + 1 limbs.
Limbs times(const Limbs &q, xk_limb_t d) {
  Limbs p(q.size() + 1);
  p.back() = ref::mul_1(p.data(), q.data(), static_cast<xk_size_t>(q.size()), d);
  return p;
}

// A quotient whose product with d still fits n limbs: its top limb stays
// below (B - 1)/d - 1.
Limbs multiplier(ref::Operands &gen, xk_size_t n, xk_limb_t d) {
  Limbs q = gen.any(static_cast<size_t>(n));
  xk_limb_t room = 0xFFFFFFFFu / d;
  q.back() = room > 1 ? q.back() % (room - 1) : 0;
  return q;
}

TEST(ExactDivision, DivexactRecoversEveryMultiple) {
  ref::Operands gen(501);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen)) {
    for (xk_size_t n : lengths()) {
      SCOPED_TRACE(label(n, d));
      Limbs q = multiplier(gen, n, d);
      Limbs u = times(q, d);
      ASSERT_EQ(u.back(), 0u);
      u.pop_back();
      Guarded out(static_cast<size_t>(n));
      __oxkn_divexact_1(out.data(), u.data(), n, d);
      EXPECT_EQ(out.value(), q);
      EXPECT_TRUE(out.intact());
      Limbs w = u;  // the quotient over the dividend
      __oxkn_divexact_1(w.data(), w.data(), n, d);
      EXPECT_EQ(w, q);
      for (const auto &body : bodies()) {
        Guarded b(static_cast<size_t>(n));
        body.divexact_1(b.data(), u.data(), n, d);
        EXPECT_EQ(b.value(), q) << body.name;
        Limbs w = u;  // the quotient over the dividend
        body.divexact_1(w.data(), w.data(), n, d);
        EXPECT_EQ(w, q) << body.name << " in place";
      }
    }
  }
}

TEST(ExactDivision, InexactDividendGivesTheTwoAdicQuotient) {
  // For any dividend the result is floor(u / 2^k) times the inverse of the odd
  // part d' modulo B^n: multiplied back by d' it gives floor(u / 2^k) mod B^n.
  ref::Operands gen(502);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen)) {
    int k = oxk::count_trailing_zeros(d);
    xk_limb_t odd = d >> k;
    for (xk_size_t n : lengths()) {
      SCOPED_TRACE(label(n, d));
      Limbs u = gen.any(static_cast<size_t>(n)), shifted(static_cast<size_t>(n));
      if (k == 0) shifted = u;
      else ref::rshift(shifted.data(), u.data(), n, static_cast<unsigned>(k));
      for (const auto &body : bodies()) {
        Limbs q(static_cast<size_t>(n));
        body.divexact_1(q.data(), u.data(), n, d);
        Limbs back = times(q, odd);
        back.pop_back();
        EXPECT_EQ(back, shifted) << body.name;
      }
    }
  }
}

TEST(ExactDivision, ByPowersOfTwoShiftsAndByOneCopies) {
  ref::Operands gen(503);
  Limbs u = gen.uniform(37);
  for (int k = 0; k < 32; ++k) {
    Limbs want(37), q(37);
    if (k == 0) want = u;
    else ref::rshift(want.data(), u.data(), 37, static_cast<unsigned>(k));
    __oxkn_divexact_1(q.data(), u.data(), 37, xk_limb_t{1} << k);
    EXPECT_EQ(q, want) << "2^" << k;
  }
}

// The one r in [0, d] with u - c + r·B^n ≡ 0 (mod d) and, when that leaves a
// choice between 0 and d, r = d exactly when c exceeds u.
xk_limb_t expected_modexact(const Limbs &u, xk_limb_t d, xk_limb_t c) {
  // r ≡ (c - u)·B^(-n) (mod d); B^(-n) by the extended Euclidean algorithm.
  int64_t bn = ref::pow_b_mod(static_cast<unsigned>(u.size()), d), m = d;
  int64_t a = bn, x0 = 1, x1 = 0, b = m;
  while (b != 0) {
    int64_t t = a / b;
    a -= t * b;
    std::swap(a, b);
    x0 -= t * x1;
    std::swap(x0, x1);
  }
  int64_t inv = ((x0 % m) + m) % m;
  int64_t diff = (static_cast<int64_t>(c % d) - ref::mod_1(u, d) + m) % m;
  auto r = static_cast<xk_limb_t>(static_cast<uint64_t>(diff) * static_cast<uint64_t>(inv) % d);
  Limbs nu = ref::normalised(u);
  bool c_exceeds = nu.empty() ? c > 0 : nu.size() == 1 && c > nu[0];
  return r == 0 && c_exceeds ? d : r;
}

TEST(RemainderTest, ModexactForEveryIncomingLimb) {
  ref::Operands gen(504);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen)) {
    d |= 1;
    for (xk_size_t n : lengths()) {
      SCOPED_TRACE(label(n, d));
      Limbs u = gen.any(static_cast<size_t>(n));
      if (n == 1 && gen.below(2)) u[0] = static_cast<xk_limb_t>(gen.below(d));  // c may exceed u
      for (xk_limb_t c : {xk_limb_t{0}, d - 1, static_cast<xk_limb_t>(gen.below(d)), gen.limb(), 0xFFFFFFFFu, d}) {
        xk_limb_t want = expected_modexact(u, d, c);
        EXPECT_EQ(__oxkn_modexact_1c_odd(u.data(), n, d, c), want) << "c=" << c;
        for (const auto &body : bodies()) EXPECT_EQ(body.modexact_1c_odd(u.data(), n, d, c), want) << body.name;
      }
      EXPECT_EQ(__oxkn_modexact_1_odd(u.data(), n, d), expected_modexact(u, d, 0));
    }
  }
}

TEST(RemainderTest, ZeroExactlyForMultiplesAndDAtAnIncomingExcess) {
  const Limbs three = {3}, four = {4};
  EXPECT_EQ(__oxkn_modexact_1_odd(three.data(), 1, 3), 0u);
  EXPECT_EQ(__oxkn_modexact_1_odd(four.data(), 1, 3), 2u);  // 4 + 2·B ≡ 0 (mod 3)
  // u - c = -d: divisible, with c above u, gives d rather than 0.
  const Limbs one = {1};
  for (xk_limb_t d : {3u, 5u, 0x7FFFFFFFu, 0xFFFFFFFDu}) {
    for (const auto &body : bodies()) EXPECT_EQ(body.modexact_1c_odd(one.data(), 1, d, d + 1), d) << body.name;
    EXPECT_EQ(__oxkn_modexact_1c_odd(one.data(), 1, d, d + 1), d);
  }
  ref::Operands gen(505);
  for (xk_limb_t d : {3u, 0x12345u, 0xFFFFFFFFu}) {
    for (xk_size_t n : lengths()) {
      Limbs q = multiplier(gen, n, d);
      Limbs u = times(q, d);
      u.pop_back();
      EXPECT_EQ(__oxkn_modexact_1_odd(u.data(), n, d), 0u) << label(n, d);
      u[0] ^= 1;
      EXPECT_NE(__oxkn_modexact_1_odd(u.data(), n, d), 0u) << label(n, d);
    }
  }
}

TEST(RunningDifference, DividesByEveryDivisorOfBMinus1) {
  // d·{q,n} = {u,n} - c + r·B^n with 0 <= r < d, and the result is r·bd.
  ref::Operands gen(506);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : {1u, 3u, 5u, 15u, 17u, 51u, 85u, 255u, 257u, 771u, 65535u, 65537u, 196611u, 0xFFFFFFFFu}) {
    xk_limb_t bd = 0xFFFFFFFFu / d;
    for (xk_size_t n : lengths()) {
      SCOPED_TRACE(label(n, d));
      Limbs u = gen.any(static_cast<size_t>(n));
      xk_limb_t c = static_cast<xk_limb_t>(gen.below(d));
      for (bool in_place : {false, true}) {
        Limbs q = in_place ? u : Limbs(static_cast<size_t>(n));
        xk_limb_t h = __oxkn_bdiv_dbm1c(q.data(), in_place ? q.data() : u.data(), n, bd, c * bd);
        ASSERT_EQ(h % bd, 0u);
        xk_limb_t r = h / bd;
        ASSERT_LT(r, d);
        // d·q + c = u + r·B^n.
        Limbs lhs = times(q, d);
        Limbs cl(lhs.size(), 0);
        cl[0] = c;
        ref::add_n(lhs.data(), lhs.data(), cl.data(), static_cast<xk_size_t>(lhs.size()));
        Limbs rhs = u;
        rhs.push_back(r);
        EXPECT_EQ(lhs, rhs) << (in_place ? "in place" : "");
      }
    }
  }
}

TEST(RunningDifference, AnyMultiplierAndRunningLimbFollowTheLimbRecurrence) {
  // Multipliers that divide no B - 1, and running limbs that are no multiple
  // of bd, still give the recurrence limb by limb (a faster path serves the
  // exact divisors only).
  ref::Operands gen(508);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : lengths()) {
    for (int trial = 0; trial < 4; ++trial) {
      Limbs u = gen.any(static_cast<size_t>(n));
      const xk_limb_t bd = trial == 0 ? 0x55555555u : gen.limb(), h0 = trial < 2 ? gen.limb() : 0x55555555u * 3;
      SCOPED_TRACE(label(n, bd) + " h=" + std::to_string(h0));
      Limbs want(u.size());
      xk_limb_t h = h0;
      for (size_t i = 0; i < u.size(); ++i) {
        const uint64_t p = static_cast<uint64_t>(u[i]) * bd;
        const xk_limb_t x = h - static_cast<xk_limb_t>(p);
        want[i] = x;
        h = x - static_cast<xk_limb_t>(p >> 32) - (h < static_cast<xk_limb_t>(p));
      }
      Limbs q(u.size());
      EXPECT_EQ(__oxkn_bdiv_dbm1c(q.data(), u.data(), n, bd, h0), h);
      EXPECT_EQ(q, want);
    }
  }
}

TEST(ExactDivisionBy3, ExamplesAndCarryIn) {
  xk_limb_t q;
  const Limbs four = {4};
  EXPECT_EQ(__oxkn_divexact_by3c(&q, four.data(), 1, 0), 2u);
  EXPECT_EQ(q, 0xAAAAAAACu);
  EXPECT_EQ(__oxkn_divexact_by3c(&q, four.data(), 1, 1), 0u);
  EXPECT_EQ(q, 1u);
}

TEST(ExactDivisionBy3, ThreeTimesQuotientRestoresTheDividend) {
  ref::Operands gen(507);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : lengths()) {
    for (auto p : ref::all_patterns) {
      Limbs u = gen.pattern(p, static_cast<size_t>(n));
      for (xk_limb_t c : {0u, 1u, 2u}) {
        SCOPED_TRACE(label(n, 3) + " " + ref::pattern_name(p) + " c=" + std::to_string(c));
        Limbs q = u;  // in place
        xk_limb_t r = __oxkn_divexact_by3c(q.data(), q.data(), n, c);
        ASSERT_LE(r, 2u);
        Limbs lhs = times(q, 3), cl(lhs.size(), 0), rhs = u;
        cl[0] = c;
        ref::add_n(lhs.data(), lhs.data(), cl.data(), static_cast<xk_size_t>(lhs.size()));
        rhs.push_back(r);
        EXPECT_EQ(lhs, rhs);
      }
      Limbs q(static_cast<size_t>(n));
      EXPECT_EQ(__oxkn_divexact_by3(q.data(), u.data(), n) == 0, ref::mod_1(u, 3) == 0);
    }
  }
}

}  // namespace
