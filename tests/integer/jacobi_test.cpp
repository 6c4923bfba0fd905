// Jacobi, Legendre and Kronecker symbols against the definition (the twos
// of the denominator, its sign, then reciprocity on the odd part): every
// pair on a dense small domain through all six entry points, word extremes,
// powers of two over whole limbs, and random multi-limb values either side
// of the one-limb reduction switch.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "div_oracle.hpp"
#include "support/number_theory.hpp"

namespace {

using namespace divtest;
using ref::CountedTest;

int want(const Signed &a, const Signed &b) { return ref::kronecker(a.negative, a.mag, b.negative, b.mag); }

// All six forms that apply to (a, b); returns a description of the first
// one that differs from the definition.
std::string mismatch(const Signed &a, const Signed &b) {
  const int w = want(a, b);
  Z za(a), zb(b);
  auto fits_slong = [](const Signed &x) {
    return x.mag.size() <= 1 && (x.mag.empty() || x.mag[0] < 0x80000000u || (x.negative && x.mag[0] == 0x80000000u));
  };
  auto to_slong = [](const Signed &x) -> xk_slong_t {
    const xk_limb_t m = x.mag.empty() ? 0 : x.mag[0];
    return static_cast<xk_slong_t>(x.negative ? 0u - m : m);
  };
  const xk_limb_t bw = b.mag.empty() ? 0 : b.mag[0], aw = a.mag.empty() ? 0 : a.mag[0];
  if (__oxkz_jacobi(za.get(), zb.get()) != w) return "jacobi";
  if (__oxkz_legendre(za.get(), zb.get()) != w) return "legendre";
  if (b.mag.size() <= 1) {
    if (fits_slong(b) && __oxkz_kronecker_si(za.get(), to_slong(b)) != w) return "kronecker_si";
    if (!b.negative && __oxkz_kronecker_ui(za.get(), bw) != w) return "kronecker_ui";
  }
  if (a.mag.size() <= 1) {
    if (fits_slong(a) && __oxkz_si_kronecker(to_slong(a), zb.get()) != w) return "si_kronecker";
    if (!a.negative && __oxkz_ui_kronecker(aw, zb.get()) != w) return "ui_kronecker";
  }
  return "";
}

using IntegerSymbols = CountedTest;

TEST_F(IntegerSymbols, DenseSmallDomainInEveryForm) {
  for (int a = -299; a < 300; ++a) {
    for (int b = -299; b < 300; ++b) {
      const std::string form = mismatch(from_long(a), from_long(b));
      ASSERT_EQ(form, "") << "(" << a << "/" << b << ") want " << ref::kronecker(a, b);
    }
  }
}

TEST_F(IntegerSymbols, WordExtremesAndPowersOfTwo) {
  EXPECT_EQ(__oxkz_si_kronecker(3, Z(power_of_two(31)).get()), -1);  // 3 = 3 (mod 8)
  EXPECT_EQ(__oxkz_si_kronecker(3, Z(power_of_two(63)).get()), -1);  // low limb 0
  const std::vector<int64_t> words = {0,          1,          -1,          2,          -2,         3,
                                      -3,         INT32_MIN,  INT32_MAX,   INT32_MIN + 1, 0xFFFFFFFF, 0x80000000,
                                      0x7FFFFFFE, -0x7FFFFFFE, 0xFFFFFFFE,  12,         -12,        5};
  std::vector<Signed> values;
  for (int64_t w : words) values.push_back(from_long(w));
  for (unsigned k : {1u, 2u, 30u, 31u, 32u, 33u, 63u, 64u, 95u, 100u})
    for (bool neg : {false, true}) {
      Signed p = power_of_two(k);
      values.push_back(make_signed(p.mag, neg));
      values.push_back(make_signed(ref::mul(p.mag, {3}), neg));
      values.push_back(make_signed(ref::add(p.mag, {1}), neg));
    }
  for (const Signed &a : values)
    for (const Signed &b : values) ASSERT_EQ(mismatch(a, b), "") << "(" << show(a) << "/" << show(b) << ")";
}

TEST_F(IntegerSymbols, RandomMultiLimbValues) {
  ref::Operands gen(1941);
  SCOPED_TRACE(gen.trace());
  const size_t c = oxk::MOD_1_ODD_CUTOFF;
  for (int iter = 0; iter < 400; ++iter) {
    const size_t sizes[] = {1, 2, 3, 5, c - 1, c, c + 1};
    Signed a = random_signed(gen, sizes[gen.below(7)], iter & 1);
    Signed b = random_signed(gen, sizes[gen.below(iter % 3 == 0 ? 7 : 4)], iter & 2);
    if (iter % 5 == 0) {  // a shared factor
      const Limbs f = gen.any(1 + gen.below(2));
      a = make_signed(ref::mul(a.mag, f), a.negative);
      b = make_signed(ref::mul(b.mag, f), b.negative);
    }
    if (iter % 7 == 0) b = make_signed(ref::mul(b.mag, power_of_two(gen.below(70)).mag), b.negative);
    if (iter % 11 == 0) a = make_signed(ref::mul(a.mag, power_of_two(gen.below(70)).mag), a.negative);
    ASSERT_EQ(mismatch(a, b), "") << "(" << show(a) << "/" << show(b) << ")";
    ASSERT_EQ(mismatch(b, a), "") << "(" << show(b) << "/" << show(a) << ")";
  }
}

}  // namespace
