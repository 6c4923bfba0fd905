// Modular powers of integers against square-and-multiply on the magnitudes:
// odd, even, power-of-two and mixed moduli, signs, negative exponents through
// the inverse, aliasing, the silent form and the word exponent, and the
// divisions by zero.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/number_theory.hpp"
#include "support/operands.hpp"

namespace {

using itest::from_slong;
using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;
using ref::Operands;
using ref::Pattern;

// b^e mod |m| in [0, |m|) for e >= 0, the oracle's way.
Signed oracle(const Signed &b, const Limbs &e, const Signed &m) {
  // The magnitudes are raised first and the sign is settled afterwards, since (-b)^e is b^e or its
  // negative according to the parity of e.
  Limbs r = ref::powm(b.mag, e, m.mag);
  // An empty limb vector is the exponent zero, which counts as even and has no low limb to read.
  const bool odd = !e.empty() && (e[0] & 1) != 0;
  // A negative odd power r becomes |m| - r: for (-2)^3 mod 7, 8 mod 7 = 1 turns into 6. A zero r
  // is left alone, because |m| - 0 would fall outside [0, |m|).
  if (b.negative && odd && !r.empty()) r = ref::sub(m.mag, r);
  return make_signed(r, false);
}

using Powm = void (*)(xkz_rec *, const xkz_rec *, const xkz_rec *, const xkz_rec *);

// Each operand gets its own record and the result a fresh one, so nothing aliases here;
// DestinationMayBeAnyOperand covers shared records.
Signed run(Powm f, const Signed &b, const Signed &e, const Signed &m) {
  Z r, zb(b), ze(e), zm(m);
  f(r.get(), zb.get(), ze.get(), zm.get());
  EXPECT_TRUE(sound(r.rec()));
  return r.value();
}

// The exponent is an unsigned word, so callers with a negative exponent must not come this way.
Signed run_ui(const Signed &b, xk_ulong_t e, const Signed &m) {
  Z r, zb(b), zm(m);
  __oxkz_powm_ui(r.get(), zb.get(), e, zm.get());
  EXPECT_TRUE(sound(r.rec()));
  return r.value();
}

// 2^k as k / 32 zero limbs below one limb holding the bit: k = 33 gives {0, 2}. The top limb is
// never zero.
Signed pow2(unsigned k) {
  Limbs a(k / 32 + 1, 0);
  a.back() = xk_limb_t{1} << (k % 32);
  return make_signed(a, false);
}

using IntegerPowm = CountedTest;

TEST_F(IntegerPowm, SmallExamples) {
  struct Row {
    xk_slong_t b, e, m, want;
  };
  // Modulus 1 gives 0 even for exponent 0, while 0^0 modulo 7 gives 1. Negative exponents go
  // through the inverse: 3^-1 mod 7 is 5, as 3·5 = 15 = 2·7 + 1.
  for (const Row &row : {Row{5, 0, 1, 0}, Row{5, 0, -7, 1}, Row{0, 0, 7, 1}, Row{0, 5, 7, 0}, Row{3, -1, 7, 5},
                         Row{4, 2, 16, 0}, Row{2, 3, 24, 8}, Row{2, 2, 24, 4}, Row{-2, 3, 7, 6}, Row{-2, 2, 7, 4},
                         Row{-2, 3, -7, 6}, Row{3, 5, 1, 0}, Row{7, 1, 12, 7}, Row{-7, 1, 12, 5}, Row{5, 3, 12, 5},
                         Row{-6, -1, 7, 1}, Row{3, -2, 8, 1}}) {
    SCOPED_TRACE(std::to_string(row.b) + "^" + std::to_string(row.e) + " mod " + std::to_string(row.m));
    const Signed b = from_slong(row.b), e = from_slong(row.e), m = from_slong(row.m), want = from_slong(row.want);
    EXPECT_EQ(run(__oxkz_powm, b, e, m), want);
    if (row.e >= 0) {
      EXPECT_EQ(run_ui(b, static_cast<xk_ulong_t>(row.e), m), want);
      // The silent form takes odd moduli and non-negative exponents only; the death test below
      // expects a signal for the others.
      if ((row.m & 1) != 0) EXPECT_EQ(run(__oxkz_powm_sec, b, e, m), want);
    }
  }
}

TEST_F(IntegerPowm, NegativeBaseShorterThanTheModulusWithZeroLimbsBetween) {
  // m = B^2, b = -(B^2 - 1), e = 1: |m| - |b| = 1, of one limb.
  const Signed m = make_signed({0, 0, 1}, false), b = make_signed({0xFFFFFFFFu, 0xFFFFFFFFu}, true);
  const Signed one = from_slong(1);
  EXPECT_EQ(run(__oxkz_powm, b, one, m), one);
  EXPECT_EQ(run_ui(b, 1, m), one);
}

// Moduli of every shape the even split meets.
std::vector<Signed> moduli(Operands &ops) {
  std::vector<Signed> ms = {from_slong(12), from_slong(-12), from_slong(3), from_slong(0x7FFFFFFF)};
  for (unsigned k : {1u, 5u, 31u, 32u, 33u, 64u, 100u}) ms.push_back(pow2(k));
  ms.push_back(make_signed({0, 0, 3}, false));  // 2^64 3
  for (size_t n : {1, 2, 3, 19, 20, 63}) {
    Limbs odd = ops.any(n);
    odd[0] |= 1;
    // Setting the top limb to 1 when it came out zero keeps the modulus at n limbs.
    odd.back() |= odd.back() == 0;
    ms.push_back(make_signed(odd, false));
    for (unsigned k : {1u, 31u, 32u, 40u, 96u}) {  // m_odd 2^k
      // A shift by k is k / 32 whole zero limbs plus k % 32 bits, with a spare top limb for the
      // bits carried out: k = 40 puts one zero limb below and shifts by 8. For k = 32 and 96 no
      // bit shift remains.
      Limbs mixed(k / 32, 0);
      mixed.insert(mixed.end(), odd.begin(), odd.end());
      mixed.push_back(0);
      if (k % 32 != 0) ref::lshift(mixed.data(), mixed.data(), static_cast<xk_size_t>(mixed.size()), k % 32);
      ms.push_back(make_signed(mixed, n == 2));
    }
  }
  return ms;
}

TEST_F(IntegerPowm, RandomOperandsOnEveryModulusShape) {
  Operands ops(31);
  for (const Signed &m : moduli(ops)) {
    for (int trial = 0; trial < 4; ++trial) {
      // Bases run from one limb to two limbs more than the modulus, so both shorter and longer
      // ones occur.
      const size_t bn = 1 + ops.below(m.mag.size() + 2);
      const Signed b = make_signed(trial == 3 ? Limbs{2} : ops.any(bn), trial % 2 == 1);
      // Moduli above 20 limbs get a one-limb exponent, which bounds the work of the
      // square-and-multiply oracle. Normalising may leave the exponent empty, that is zero.
      const Limbs e = ref::normalised(m.mag.size() > 20 ? ops.any(1) : ops.any(1 + ops.below(3)));
      SCOPED_TRACE(ops.trace() + ": " + show(b) + " ^ " + ref::hex(e) + " mod " + show(m));
      const Signed want = oracle(b, e, m);
      EXPECT_EQ(run(__oxkz_powm, b, make_signed(e, false), m), want);
      // The word form sees only the lowest limb of e, so it needs an expected value of its own.
      if (!e.empty()) EXPECT_EQ(run_ui(b, e[0], m), oracle(b, Limbs{e[0]}, m));
      if ((m.mag[0] & 1) != 0) EXPECT_EQ(run(__oxkz_powm_sec, b, make_signed(e, false), m), want);
    }
  }
}

TEST_F(IntegerPowm, EvenBasesWhosePowerVanishesModuloTheEvenPart) {
  // b = 2^j c: b^e has j e factors 2, so the power mod 2^k may be 0 even
  // for an exponent of one limb; all of these take the even split.
  for (xk_slong_t b : {2, 4, 6, 8, 12, 16, -8}) {
    // With b = 2, exponent 32 leaves 2^32 modulo 2^33 and exponent 33 leaves 0. With b = 4 and
    // 0x80000001, j e is 2^32 + 2, which would wrap to 2 in 32 bits.
    for (xk_ulong_t e : {2u, 3u, 11u, 32u, 33u, 0x80000001u}) {
      for (const Signed &m : {pow2(8), pow2(33), pow2(96), make_signed({0, 0, 3}, false), from_slong(24)}) {
        const Limbs el = {e};
        EXPECT_EQ(run(__oxkz_powm, from_slong(b), make_signed(el, false), m), oracle(from_slong(b), el, m))
            << b << "^" << e << " mod " << show(m);
      }
    }
  }
}

TEST_F(IntegerPowm, NegativeExponentsRaiseTheInverse) {
  Operands ops(37);
  for (const Signed &m : moduli(ops)) {
    // Modulo 1 every product is 0, so the check against 1 below could not hold.
    if (m.mag == Limbs{1}) continue;
    Signed b = make_signed(ops.any(m.mag.size()), ops.below(2) == 1);
    // A base sharing a factor with m has no inverse; 1 or -1 replaces it, being coprime to every
    // modulus.
    if (ref::gcd(b.mag, m.mag) != Limbs{1}) b = from_slong(1 - 2 * static_cast<xk_slong_t>(ops.below(2)));
    const Limbs e = ref::normalised(ops.any(1));
    const Signed x = run(__oxkz_powm, b, make_signed(e, true), m);
    // x b^|e| = 1 (mod m), x in [0, |m|).
    EXPECT_LT(ref::cmp(x.mag, m.mag), 0);
    // The oracle knows only non-negative exponents, so the inverse is checked by multiplying back:
    // for 3^-1 mod 7, 5·3 = 15 leaves 1.
    const Signed p = oracle(b, e, m);
    EXPECT_EQ(ref::mod(ref::mul(x.mag, p.mag), m.mag), Limbs{1}) << show(b) << " mod " << show(m);
  }
}

TEST_F(IntegerPowm, DestinationMayBeAnyOperand) {
  Operands ops(41);
  const Signed b = make_signed(ops.any(4), true), e = make_signed(ops.any(2), false);
  for (const Signed &m : {make_signed(ops.any(3), false), make_signed({0, 5, 1}, false)}) {
    Signed modd = m;
    modd.mag[0] |= 1;
    for (Powm f : {__oxkz_powm, __oxkz_powm_sec}) {
      // The silent form gets the variant with its low bit set, since the second modulus is even.
      const Signed mm = f == __oxkz_powm_sec ? modd : m;
      const Signed want = oracle(b, e.mag, mm);
      Z zb(b), ze(e), zm(mm);
      f(zb.get(), zb.get(), ze.get(), zm.get());
      EXPECT_EQ(zb.value(), want);
      // Each call overwrites one operand with the result, so that operand is rebuilt before the
      // next call. The modulus is overwritten last because all three calls need it.
      Z zb2(b);
      f(ze.get(), zb2.get(), ze.get(), zm.get());
      EXPECT_EQ(ze.value(), want);
      Z ze2(e);
      f(zm.get(), zb2.get(), ze2.get(), zm.get());
      EXPECT_EQ(zm.value(), want);
    }
    Z zb(b), zm(m);
    __oxkz_powm_ui(zb.get(), zb.get(), 12345, zm.get());
    EXPECT_EQ(zb.value(), oracle(b, {12345}, m));
    Z zb3(b);
    __oxkz_powm_ui(zm.get(), zb3.get(), 12345, zm.get());
    EXPECT_EQ(zm.value(), oracle(b, {12345}, m));
  }
}

TEST_F(IntegerPowm, WordExponentOfAZeroBaseIsZero) {
  // A zero base on entry, and one that the reduction by the modulus makes zero.
  const Signed zero = from_slong(0), m = make_signed({7, 9}, false);
  // This is -(3·2^32)·m, non-zero on entry with residue 0; the negative sign must not turn that 0
  // into |m| for odd exponents.
  const Signed multiple = make_signed(ref::mul(m.mag, {0, 3}), true);
  for (xk_ulong_t e : {1u, 2u, 0xFFFFFFFFu}) {
    EXPECT_EQ(run_ui(zero, e, m), zero);
    EXPECT_EQ(run_ui(multiple, e, m), zero);
  }
  EXPECT_EQ(run_ui(zero, 0, m), from_slong(1));
}

TEST_F(IntegerPowm, WordPowerOfAMultipleOfAnUnnormalisedModulusIsZero) {
  // The power stays non-zero modulo the shifted modulus M = m 2^c until the
  // last step brings it back to m, where it vanishes.
  for (const Signed &m : {from_slong(7), make_signed({3, 5}, false)}) {
    // For m = 7 the shift is c = 29, so M = 7·2^29. The base 14 is below M, and even 14^5 = 537824
    // is, yet each power is 0 modulo 7.
    const Signed b = make_signed(ref::mul(m.mag, {2}), false);
    for (xk_ulong_t e : {1u, 2u, 5u}) EXPECT_EQ(run_ui(b, e, m), from_slong(0)) << show(m) << " " << e;
  }
}

TEST_F(IntegerPowm, WordExponentOneReducesABaseAsLongAsTheModulus) {
  // |b| has as many limbs as m and, normalised, exceeds the normalised m.
  for (const Signed &m : {make_signed({5, 0x80000001u}, false), make_signed({5, 3}, false)}) {
    // The first modulus already has its top bit set and needs no shift; the second, with top limb
    // 3, is shifted by 30 bits.
    const Signed b = make_signed({0xFFFFFFFFu, 0xFFFFFFFFu}, false);
    EXPECT_EQ(run_ui(b, 1, m), make_signed(ref::mod(b.mag, m.mag), false));
    EXPECT_EQ(run_ui(itest::negated(b), 1, m), oracle(itest::negated(b), {1}, m));
  }
}

TEST(IntegerPowmDeathTest, ImpossibleModuliAndExponentsDivideByZero) {
  Z r, zero, b(from_slong(6)), e(from_slong(3)), neg(from_slong(-1)), even(from_slong(10)), odd(from_slong(9));
  // EXPECT_EXIT runs the call in a child process, so the signal ends only the child and the same
  // operands serve every case.
  auto signals = [](auto call) { EXPECT_EXIT(call(), testing::KilledBySignal(SIGFPE), ""); };
  signals([&] { __oxkz_powm(r.get(), b.get(), e.get(), zero.get()); });
  // A zero exponent does not bypass the zero modulus: the division by zero is still expected.
  signals([&] { __oxkz_powm(r.get(), b.get(), zero.get(), zero.get()); });
  signals([&] { __oxkz_powm_ui(r.get(), b.get(), 3, zero.get()); });
  signals([&] { __oxkz_powm_sec(r.get(), b.get(), e.get(), zero.get()); });
  signals([&] { __oxkz_powm_sec(r.get(), b.get(), e.get(), even.get()); });
  signals([&] { __oxkz_powm_sec(r.get(), b.get(), neg.get(), odd.get()); });
  // gcd(6, 9) = 3: no inverse for a negative exponent.
  signals([&] { __oxkz_powm(r.get(), b.get(), neg.get(), odd.get()); });
}

}  // namespace
