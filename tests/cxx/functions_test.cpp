// The functions of the C++ layer: the division family against the
// reference division, the number-theoretic functions against known values
// and brute force, the random generator's copies, moves and seeds, and the
// exception of every error the C layer would end the process on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "cxx_support.hpp"

namespace {

using cxxtest::integer;
using cxxtest::of;
using divtest::Family;
using itest::Signed;
using oxk::Integer;
using oxk::Rational;
using ref::CountedTest;

class CxxFunctions : public CountedTest {};

TEST_F(CxxFunctions, DivisionFamilyRoundsAsNamed) {
  ref::Operands gen(3002);
  SCOPED_TRACE(gen.trace());
  std::vector<std::pair<Signed, Signed>> pairs;
  // Pairs every edge value with every nonzero one. Zero divisors are left out because they throw,
  // which a later test covers.
  for (const Signed &a : cxxtest::edge_integers())
    for (const Signed &b : cxxtest::edge_integers())
      if (!b.mag.empty()) pairs.emplace_back(a, b);
  for (int i = 0; i < 40; ++i)
    pairs.emplace_back(divtest::random_signed(gen, 1 + gen.below(12), gen.below(2)),
                       divtest::nonzero(gen, 1 + gen.below(6), gen.below(2)));
  for (auto &[a, b] : pairs) {
    SCOPED_TRACE(itest::show(a) + " by " + itest::show(b));
    const Integer n = integer(a), d = integer(b);
    auto t = divtest::divide(a, b, Family::T), f = divtest::divide(a, b, Family::F),
         c = divtest::divide(a, b, Family::C);
    // These unqualified calls are found through their Integer arguments. Functions that take only
    // built-in numbers, such as oxk::factorial, have to be qualified.
    auto [tq, tr] = divmod(n, d);
    auto [fq, fr] = divmod_floor(n, d);
    auto [cq, cr] = divmod_ceil(n, d);
    EXPECT_EQ(of(tq), t.q);
    EXPECT_EQ(of(tr), t.r);
    EXPECT_EQ(of(fq), f.q);
    EXPECT_EQ(of(fr), f.r);
    EXPECT_EQ(of(cq), c.q);
    EXPECT_EQ(of(cr), c.r);
    EXPECT_EQ(of(div_floor(n, d)), f.q);
    EXPECT_EQ(of(div_ceil(n, d)), c.q);
    // mod gives a result that is not negative whatever the sign of d. A negative floor remainder
    // means b is negative, so subtracting b lifts it into range: 7 by -3 has floor remainder -2,
    // and -2 - (-3) = 1.
    EXPECT_EQ(of(mod(n, d)), f.r.negative ? itest::difference(f.r, b) : f.r);
    EXPECT_EQ(divisible(n, d), t.r.mag.empty());
    // divexact is given n - tr because that is an exact multiple of d, and its quotient is then
    // the truncated one.
    EXPECT_EQ(of(divexact(n - tr, d)), t.q);
    EXPECT_TRUE(congruent(n, tr, d));
  }
}

TEST_F(CxxFunctions, NumberTheoryKnownValues) {
  EXPECT_EQ(gcd(Integer(-12), 18), 6);
  EXPECT_EQ(lcm(Integer(-4), 6), 12);
  EXPECT_EQ(gcd(Integer(0), 0), 0);
  ref::Operands gen(3003);
  for (int i = 0; i < 20; ++i) {
    Integer a = integer(divtest::random_signed(gen, 1 + gen.below(8), gen.below(2)));
    Integer b = integer(divtest::random_signed(gen, 1 + gen.below(8), gen.below(2)));
    // More than one pair of cofactors satisfies the identity, so the test checks s * a + t * b
    // instead of fixed values for s and t.
    auto [g, s, t] = gcdext(a, b);
    EXPECT_EQ(g, gcd(a, b));
    EXPECT_EQ(s * a + t * b, g);
  }
  EXPECT_EQ(invert(Integer(3), 7), Integer(5));
  // The sign of the modulus does not matter to the result, which lies between 0 and its absolute
  // value: -3 * 2 = -6, which is 1 more than -7.
  EXPECT_EQ(invert(Integer(-3), -7), Integer(2));
  // 6 and 9 share the factor 3, so there is no inverse. That is an empty optional, whereas a zero
  // modulus throws.
  EXPECT_FALSE(invert(Integer(6), 9).has_value());

  EXPECT_EQ(pow(Integer(-3), 5), -243);
  EXPECT_EQ(pow(Integer(0), 0), 1);
  // The shift binds tighter than the or, so the exponent is 2^40 + 1, which is odd. Bases 0 and -1
  // must work with exponents whose result would be far too long for a larger base.
  EXPECT_EQ(pow(Integer(-1), uint64_t{1} << 40 | 1), -1);
  EXPECT_EQ(pow(Integer(0), uint64_t{1} << 40), 0);
  EXPECT_EQ(pow(Integer(2), 100), Integer(1) << 100);
  EXPECT_EQ(powm(Integer(4), 13, 497), 445);
  EXPECT_EQ(powm(Integer(3), -1, 7), 5);
  // A negative exponent raises the inverse: 3 has inverse 5 modulo 7, and 5 * 5 = 25 leaves 4.
  EXPECT_EQ(powm(Integer(3), -2, -7), 4);
  // Modulo 1 every value is congruent to 0, so an inverse exists even here and the result is 0.
  EXPECT_EQ(powm(Integer(6), -1, 1), 0);
  EXPECT_EQ(powm_sec(Integer(4), 13, 497), 445);

  EXPECT_EQ(sqrt(Integer(99)), 9);
  auto [s, r] = sqrtrem(Integer(99));
  EXPECT_EQ(s, 9);
  EXPECT_EQ(r, 18);
  // The root is truncated toward zero: (-3)^3 = -27 is in reach of -30, while (-4)^3 = -64 is past
  // it.
  EXPECT_EQ(root(Integer(-30), 3), -3);
  auto [rt, rem] = rootrem(Integer(-30), 3);
  EXPECT_EQ(rt, -3);
  EXPECT_EQ(rem, 3);
  EXPECT_TRUE(is_perfect_square(Integer(1) << 64));
  EXPECT_FALSE(is_perfect_square(Integer(-4)));

  EXPECT_EQ(oxk::factorial(20), Integer(UINT64_C(2432902008176640000)));
  EXPECT_EQ(oxk::binomial(100, 50), Integer("100891344545564193334812497256"));
  EXPECT_EQ(oxk::binomial(-5, 3), -35);
  EXPECT_EQ(oxk::fibonacci(100), Integer("354224848179261915075"));
  EXPECT_EQ(oxk::lucas(10), 123);

  EXPECT_EQ(oxk::primality(Integer(97)), oxk::Primality::certain);
  // 561 = 3 * 11 * 17 is a Carmichael number, so it passes a plain Fermat test for every base
  // coprime to it.
  EXPECT_FALSE(is_probable_prime(Integer(561)));
  EXPECT_TRUE(is_probable_prime((Integer(1) << 127) - 1));
  EXPECT_EQ(next_prime(Integer(UINT64_MAX)), Integer("18446744073709551629"));
  EXPECT_EQ(jacobi(Integer(2), 15), 1);
  EXPECT_EQ(jacobi(Integer(7), 15), -1);
  EXPECT_EQ(kronecker(Integer(3), -8), -1);
  EXPECT_EQ(kronecker(Integer(2), 8), 0);

  EXPECT_EQ(popcount(Integer(255) << 100), 8u);
  EXPECT_EQ(bit_length(Integer(0)), 0u);
  // The length is that of the magnitude: 256 is 2^8 and takes nine bits.
  EXPECT_EQ(bit_length(Integer(-256)), 9u);
  Integer bits = 0;
  bits.set_bit(70);
  bits.flip_bit(3);
  EXPECT_EQ(bits, (Integer(1) << 70) + 8);
  bits.clear_bit(70);
  EXPECT_EQ(bits, 8);
  // Negative values read as two's complement with endless sign bits, so any index past the stored
  // limbs gives 1 for -1 and 0 for 8.
  EXPECT_TRUE(Integer(-1).test_bit(1000));
  EXPECT_TRUE(Integer(-1).test_bit(uint64_t{1} << 40));
  EXPECT_FALSE(Integer(8).test_bit(uint64_t{1} << 40));
}

TEST_F(CxxFunctions, PerfectPowersMatchBruteForce) {
  std::set<int64_t> powers = {0, 1, -1};
  // Bases up to 100 are enough because 100^2 is already the limit of 10000.
  for (int64_t r = 2; r <= 100; ++r)
    for (int64_t p = r * r; p <= 10000; p *= r) {
      powers.insert(p);
      // The rounded quotient of logarithms recovers the exponent, and only an odd one gives a
      // negative power: 8 = 2^3 adds -8. 64 = 2^6 adds nothing here, but 4^3 later adds -64.
      if (static_cast<int64_t>(std::round(std::log(p) / std::log(r))) % 2 == 1) powers.insert(-p);
    }
  for (int64_t v = -10000; v <= 10000; ++v) ASSERT_EQ(is_perfect_power(Integer(v)), powers.count(v) == 1) << v;
  EXPECT_TRUE(is_perfect_power(pow(Integer(-3), 41)));
  EXPECT_FALSE(is_perfect_power(pow(Integer(3), 41) + 1));
}

TEST_F(CxxFunctions, EveryFatalErrorOfTheCLayerThrows) {
  const Integer zero, one = 1, minus = -4;
  // Each entry makes one failing call and runs only in the loop below, which prints its index on
  // failure. The entries capture by reference, so zero, one and minus must outlive the table.
  const std::function<void()> domain_errors[] = {
      [&] { (void)(one / zero); },
      [&] { (void)(one % 0); },
      [&] { (void)(5 / zero); },
      [&] { Integer x = 1; x /= 0u; },
      [&] { Integer x = 1; x %= zero; },
      [&] { (void)div_floor(one, zero); },
      [&] { (void)div_ceil(one, zero); },
      [&] { (void)mod(one, zero); },
      [&] { (void)divmod(one, zero); },
      [&] { (void)divmod_floor(one, zero); },
      [&] { (void)divmod_ceil(one, zero); },
      [&] { (void)divexact(one, zero); },
      [&] { (void)invert(one, zero); },
      [&] { (void)powm(one, one, zero); },
      [&] { (void)powm(Integer(2), -1, 4); },
      [&] { (void)powm_sec(one, one, 10); },
      [&] { (void)powm_sec(one, one, zero); },
      [&] { (void)powm_sec(one, -1, 7); },
      [&] { (void)pow(one, -1); },
      [&] { (void)sqrt(minus); },
      [&] { (void)sqrtrem(minus); },
      [&] { (void)root(minus, 2); },
      [&] { (void)rootrem(minus, 4); },
      [&] { (void)root(one, 0); },
      [&] { (void)oxk::factorial(-1); },
      [&] { (void)jacobi(one, 8); },
      [&] { (void)jacobi(one, -3); },
      [&] { (void)popcount(minus); },
      [&] { (void)Integer(std::nan("")); },
      [&] { (void)Integer(-std::numeric_limits<double>::infinity()); },
      [&] { (void)Rational(one, zero); },
      [&] { (void)(Rational(1) / zero); },
      [&] { (void)(Rational(1) / 0); },
      [&] { Rational q = 1; q /= Rational(); },
      [&] { (void)inverse(Rational()); },
      [&] { (void)Rational(std::numeric_limits<double>::infinity()); },
      [&] { oxk::Random r; (void)r.below(zero); },
  };
  for (size_t i = 0; i < std::size(domain_errors); ++i) EXPECT_THROW(domain_errors[i](), std::domain_error) << i;
  EXPECT_THROW((void)pow(Integer(2), uint64_t{1} << 32), std::length_error);
  // This exponent fits in 32 bits, but 3^n needs about 1.58 * n bits, so the length check has to
  // take the base into account as well.
  EXPECT_THROW((void)pow(Integer(3), 0xFFFFFFF0u), std::length_error);
  EXPECT_THROW((void)oxk::fibonacci(uint64_t{1} << 32), std::length_error);
  EXPECT_THROW(oxk::Random::linear_congruential(129), std::invalid_argument);
}

TEST_F(CxxFunctions, RandomGeneratorsCopyMoveAndSeed) {
  oxk::Random a(7);
  oxk::Random b(7);
  const Integer bound = Integer(1) << 100;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.below(bound), b.below(bound));
  // The copy is taken after five draws, so it must carry the current state and not just the seed.
  oxk::Random copy = a;
  Integer next = a.bits(77);
  EXPECT_EQ(copy.bits(77), next);
  EXPECT_LT(next, Integer(1) << 77);

  // A copy reseeds like a fresh generator.
  copy.seed(99);
  oxk::Random fresh(99);
  EXPECT_EQ(copy.bits(64), fresh.bits(64));

  oxk::Random moved = std::move(a);
  oxk::Random def;
  // A moved-from generator must still work, and it draws the same numbers as a default-constructed
  // one.
  EXPECT_EQ(a.bits(64), def.bits(64));
  a = moved;
  EXPECT_EQ(a.bits(64), moved.bits(64));
  oxk::Random &alias = a;  // a self-move the compiler cannot see
  // Only survival is checked here: after the self-move the generator must still be able to produce
  // a number.
  a = std::move(alias);
  (void)a.runs(100);

  auto lc = oxk::Random::linear_congruential(64);
  auto lc_copy = lc;
  // Both are seeded after the copy, so equal draws show that the copy kept the generator's
  // parameters as well.
  lc.seed(5);
  lc_copy.seed(5);
  for (int i = 0; i < 3; ++i) {
    Integer x = lc.below(1000);
    EXPECT_EQ(x, lc_copy.below(1000));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 1000);
  }
}

}  // namespace
