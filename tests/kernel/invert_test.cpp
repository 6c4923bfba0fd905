// Newton inverses. The Euclidean inverse I of a normalised D is checked by
// its definition with the library's product: (B^n + I)·D <= B^2n - 1 <
// (B^n + I + 1)·D; invert must meet it exactly, invertappr may fall one short
// and only when it says so. The binary inverse R of an odd U is checked by
// U·R ≡ 1 (mod B^n). Sizes sit on both sides of every cut-off and of the
// halvings above them; every call runs on exactly the scratch it is promised,
// with a guard zone behind it.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "oxken.h"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using kernel_test::Scratch;
using ref::Limbs;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

xk_size_t sz(size_t n) { return static_cast<xk_size_t>(n); }

// How far I falls below the inverse of D: 0 when exact, 1 when one short, -1
// when it is too large, 2 or more when it is further off (capped at 3).
int inverse_deficit(const Limbs &inv, const Limbs &d) {
  const size_t n = d.size();
  Limbs p(2 * n);
  __oxkn_mul_n(p.data(), inv.data(), d.data(), sz(n));
  if (__oxkn_add_n(p.data() + n, p.data() + n, d.data(), sz(n)) != 0) return -1;  // (B^n + I)·D >= B^2n
  for (int k = 0; k < 3; ++k)
    if (__oxkn_add(p.data(), p.data(), sz(2 * n), d.data(), sz(n)) != 0) return k;
  return 3;
}

Limbs normalised_divisor(ref::Operands &gen, size_t n) {
  Limbs d = gen.any(n);
  d[n - 1] |= 0x80000000u;
  return d;
}

// The divisors the inverse handles differently: B^n - 1 (I = 1), B^n/2
// (I = B^n - 1), just above B^n/2, all-ones top limbs over a random tail,
// and random ones of every operand pattern.
std::vector<Limbs> divisors(ref::Operands &gen, size_t n, int random_count) {
  std::vector<Limbs> all;
  all.push_back(Limbs(n, MAX));
  Limbs half(n, 0);
  half[n - 1] = 0x80000000u;
  all.push_back(half);
  half[0] |= 1;
  all.push_back(half);
  Limbs top_ones = gen.uniform(n);
  for (size_t i = n / 2; i < n; ++i) top_ones[i] = MAX;
  all.push_back(top_ones);
  for (int k = 0; k < random_count; ++k) all.push_back(normalised_divisor(gen, n));
  return all;
}

const std::vector<size_t> &euclidean_sizes() {
  static const std::vector<size_t> all = {1,   2,   3,   4,   59,  60,  61,  62,  79,  80,  81,  82,  83,
                                          84,  85,  160, 161, 162, 163, 164, 165, 166, 300, 331, 650, 1201};
  return all;
}

int random_count(size_t n) { return n < 100 ? 24 : n < 700 ? 8 : 3; }

TEST(NewtonInverse, InvertIsExactAtEverySize) {
  ref::Operands gen(0x1417);
  SCOPED_TRACE(gen.trace());
  for (size_t n : euclidean_sizes()) {
    for (const Limbs &d : divisors(gen, n, random_count(n))) {
      Guarded ip(n);
      Scratch scratch(3 * n + 2);
      __oxkn_invert(ip.data(), d.data(), sz(n), scratch.data());
      ASSERT_EQ(inverse_deficit(ip.value(), d), 0) << "n=" << n;
      ASSERT_TRUE(ip.guards_intact()) << "n=" << n;
      ASSERT_TRUE(scratch.guard_intact()) << "n=" << n;
    }
  }
}

TEST(NewtonInverse, InvertapprIsExactOrOneShortAndSaysWhenShort) {
  ref::Operands gen(0x2417);
  SCOPED_TRACE(gen.trace());
  for (size_t n : euclidean_sizes()) {
    for (const Limbs &d : divisors(gen, n, random_count(n))) {
      Guarded ip(n);
      Scratch scratch(3 * n + 2);
      const xk_limb_t flag = __oxkn_invertappr(ip.data(), d.data(), sz(n), scratch.data());
      const int deficit = inverse_deficit(ip.value(), d);
      ASSERT_TRUE(deficit == 0 || deficit == 1) << "n=" << n << " deficit " << deficit;
      if (flag == 0) ASSERT_EQ(deficit, 0) << "n=" << n << " claimed exact";
      ASSERT_TRUE(ip.guards_intact()) << "n=" << n;
      ASSERT_TRUE(scratch.guard_intact()) << "n=" << n;
    }
  }
}

TEST(NewtonInverse, KnownInversesOfTheExtremeDivisors) {
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{61}, size_t{81}, size_t{83}, size_t{400}}) {
    Limbs ones(n, MAX);
    Limbs ip(n);
    __oxkn_invert(ip.data(), ones.data(), sz(n), nullptr);
    Limbs one(n, 0);
    one[0] = 1;
    EXPECT_EQ(ip, one) << "B^n - 1, n=" << n;
    Limbs half(n, 0);
    half[n - 1] = 0x80000000u;
    __oxkn_invert(ip.data(), half.data(), sz(n), nullptr);
    EXPECT_EQ(ip, Limbs(n, MAX)) << "B^n / 2, n=" << n;
  }
}

// The Newton form on its own, from its base (80 limbs: no step at all) up,
// with a null scratch for the dispatching entry at the same time.
TEST(NewtonInverse, NewtonFormAgreesWithDispatchAndNullScratch) {
  ref::Operands gen(0x3417);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {size_t{3}, size_t{80}, size_t{81}, size_t{83}, size_t{167}, size_t{333}}) {
    for (int k = 0; k < 6; ++k) {
      const Limbs d = normalised_divisor(gen, n);
      Limbs a(n), b(n), scratch(3 * n + 2);
      const xk_limb_t fa = __oxkn_ni_invertappr(a.data(), d.data(), sz(n), scratch.data());
      const xk_limb_t fb = __oxkn_invertappr(b.data(), d.data(), sz(n), nullptr);
      const int deficit = inverse_deficit(a, d);
      ASSERT_TRUE(deficit == 0 || (deficit == 1 && fa != 0)) << "n=" << n;
      if (n >= static_cast<size_t>(oxk::INV_NEWTON_CUTOFF)) {
        EXPECT_EQ(a, b) << "n=" << n;
        EXPECT_EQ(fa, fb) << "n=" << n;
      }
    }
  }
}

TEST(NewtonInverseSlow, InvertAtSeveralThousandLimbs) {
  ref::Operands gen(0x4417);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {size_t{2999}, size_t{5000}, size_t{12001}}) {
    for (const Limbs &d : divisors(gen, n, 1)) {
      Limbs ip(n);
      Scratch scratch(3 * n + 2);
      __oxkn_invert(ip.data(), d.data(), sz(n), scratch.data());
      ASSERT_EQ(inverse_deficit(ip, d), 0) << "n=" << n;
      const xk_limb_t flag = __oxkn_invertappr(ip.data(), d.data(), sz(n), scratch.data());
      const int deficit = inverse_deficit(ip, d);
      ASSERT_TRUE(deficit == 0 || (deficit == 1 && flag != 0)) << "n=" << n;
      ASSERT_TRUE(scratch.guard_intact());
    }
  }
}

// ---- Binary inverse ----

bool inverts_modulo_bn(const Limbs &r, const Limbs &u) {
  const size_t n = u.size();
  Limbs p(2 * n);
  __oxkn_mul_n(p.data(), r.data(), u.data(), sz(n));
  if (p[0] != 1) return false;
  for (size_t i = 1; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

TEST(BinaryInverse, InvertsModuloBnAroundTheLiftingCutoffs) {
  ref::Operands gen(0x5417);
  SCOPED_TRACE(gen.trace());
  // 131/132: the base switches to the divide-and-conquer quotient; 275/276:
  // the first lifting step; 551/552: the second.
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{17}, size_t{131}, size_t{132}, size_t{275},
                   size_t{276}, size_t{277}, size_t{551}, size_t{552}, size_t{553}, size_t{1100}, size_t{2207}}) {
    std::vector<Limbs> us = {Limbs(n, MAX), gen.uniform(n), gen.any(n), gen.any(n)};
    Limbs one(n, 0);
    one[0] = 1;
    us.push_back(one);
    for (Limbs u : us) {
      u[0] |= 1;
      Guarded rp(n);
      const size_t itch = static_cast<size_t>(__oxkn_binvert_itch(sz(n)));
      Scratch scratch(itch);
      __oxkn_binvert(rp.data(), u.data(), sz(n), scratch.data());
      ASSERT_TRUE(inverts_modulo_bn(rp.value(), u)) << "n=" << n;
      ASSERT_TRUE(rp.guards_intact()) << "n=" << n;
      ASSERT_TRUE(scratch.guard_intact()) << "n=" << n;
    }
  }
}

TEST(BinaryInverse, ScratchBoundIsTheWrappedProductOfTheFullSize) {
  for (xk_size_t n : {1, 275, 276, 1000, 20000})
    EXPECT_EQ(__oxkn_binvert_itch(n), 3 * __oxkn_mulmod_bnm1_next_size(n) + 66) << n;
}

TEST(BinaryInverseSlow, InvertsModuloBnAtTwentyThousandLimbs) {
  ref::Operands gen(0x6417);
  SCOPED_TRACE(gen.trace());
  const size_t n = 20011;
  Limbs u = gen.uniform(n);
  u[0] |= 1;
  Limbs rp(n);
  Scratch scratch(static_cast<size_t>(__oxkn_binvert_itch(sz(n))));
  __oxkn_binvert(rp.data(), u.data(), sz(n), scratch.data());
  EXPECT_TRUE(inverts_modulo_bn(rp, u));
  EXPECT_TRUE(scratch.guard_intact());
}

}  // namespace
