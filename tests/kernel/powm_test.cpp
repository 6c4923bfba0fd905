// Montgomery reduction and modular exponentiation of limb vectors: every REDC
// body and entry against the congruence it must satisfy and against each
// other, the silent table read and conditional subtraction, and powm,
// powm_sec (through every body) and powlo against square-and-multiply.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guarded_limbs.hpp"
#include "core/cutoffs.hpp"
#include "kernel/powm_kernels.hpp"
#include "oxken.h"
#include "support/number_theory.hpp"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using kernel_test::Guarded;
using kernel_test::Scratch;
using ref::Limbs;
using ref::Operands;
using ref::Pattern;

using Redc = xk_limb_t (*)(xk_limb_t *, xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t);
using PowmSec = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t,
                         const xk_limb_t *, xk_size_t, xk_limb_t *);

// Pairs a REDC body with the powm_sec of the same variant, so that check_redc_family and
// check_powm can loop over one table. Both skip a row whose usable() is false before calling
// either of its pointers.
struct Body {
  const char *name;
  Redc redc;
  PowmSec powm_sec;
  bool usable() const {
#if OXK_ADX
    // The adx row is recognised by its function pointer. A build can contain this body and still
    // run on a processor without the instructions, so the answer has to come at run time.
    if (redc == oxk::adx::redc_1) return oxk::adx::has_mulx_adx();
#endif
    return true;
  }
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the pointers.
void PrintTo(const Body &body, std::ostream *os) { *os << body.name; }

const Body bodies[] = {
    {"portable", oxk::portable::redc_1, oxk::portable::powm_sec},
#if OXK_WIDE
    {"wide", oxk::wide::redc_1, oxk::wide::powm_sec},
#endif
#if OXK_ADX
    {"adx", oxk::adx::redc_1, oxk::adx::powm_sec},
#endif
};

xk_size_t size(const Limbs &a) { return static_cast<xk_size_t>(a.size()); }

// An odd modulus of exactly n limbs.
Limbs odd_modulus(Operands &ops, Pattern p, size_t n) {
  Limbs m = ops.pattern(p, n);
  // Montgomery reduction needs an inverse of m modulo a power of two, which exists only for odd m.
  m[0] |= 1;
  // A zero top limb would make the modulus shorter than n limbs. For n = 1 the line above has
  // already made this limb nonzero.
  if (m[n - 1] == 0) m[n - 1] = 1;
  return m;
}

// A 2n-limb U < m B^n: its high half below m.
Limbs redc_input(Operands &ops, const Limbs &m) {
  const size_t n = m.size();
  Limbs u = ops.any(n), hi = ref::mod(ops.any(n), m);
  // The remainder may come back with fewer than n limbs. Padding it keeps U at exactly 2n limbs,
  // with the remainder as its high half.
  hi.resize(n, 0);
  u.insert(u.end(), hi.begin(), hi.end());
  return u;
}

// r B^n = U (mod m) and r < B^n.
::testing::AssertionResult reduces(const Limbs &r, const Limbs &u, const Limbs &m) {
  // Placing r above n zero limbs forms r B^n, so the congruence is checked without an inverse of
  // B^n. Only residues are compared: an r between m and B^n passes as well.
  Limbs shifted(m.size(), 0);
  shifted.insert(shifted.end(), r.begin(), r.end());
  if (ref::mod(shifted, m) == ref::mod(u, m)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "r = " << ref::hex(r) << " is not U B^-n mod m";
}

// The two-limb -m^-1 mod B^2.
Limbs two_limb_inverse(const Limbs &m) {
  // A one-limb modulus is taken with a zero second limb, so the inverse is still computed to 64
  // bits.
  const uint64_t m0 = m.size() >= 2 ? (uint64_t{m[1]} << 32 | m[0]) : m[0];
  uint64_t x = m0;  // 3 bits, doubled by each Newton step
  // An odd square is 1 modulo 8, so x = m0 starts as an inverse correct to 3 bits. The steps give
  // 6, 12, 24, 48 and 96 bits; four would stop at 48, short of the 64 needed.
  for (int k = 0; k < 5; ++k) x *= 2 - m0 * x;
  x = 0 - x;
  return {static_cast<xk_limb_t>(x), static_cast<xk_limb_t>(x >> 32)};
}

struct RedcCase {
  size_t n;
  Pattern pattern;
};

// Every reduction of the same U: redc_1 through each body and its entry,
// redc_1_sec, redc_2, and redc_n (fully reduced) agree, and satisfy the
// congruence.
void check_redc_family(const Limbs &u, const Limbs &m) {
  const size_t n = m.size();
  const auto sn = static_cast<xk_size_t>(n);
  const xk_limb_t mi = oxk::redc_inverse(m[0]);
  // Fixes the sign convention: mi is the negated inverse. For m[0] = 3 it is 0x55555555, and 3 *
  // 0x55555555 = 0xFFFFFFFF, which is -1 modulo 2^32.
  ASSERT_EQ(static_cast<xk_limb_t>(mi * m[0]), 0xFFFFFFFFu);
  // redc_1's value: (U + q m) / B^n less m when it carried.
  Limbs u1 = u;
  Guarded r1(n);
  __oxkn_redc_1(r1.data(), u1.data(), m.data(), sn, mi);
  EXPECT_TRUE(r1.guards_intact());
  const Limbs want = r1.value();
  EXPECT_TRUE(reduces(want, u, m));
  for (const Body &body : bodies) {
    if (!body.usable()) continue;
    SCOPED_TRACE(body.name);
    Limbs ub = u;
    Guarded rb(n);
    const xk_limb_t cy = body.redc(rb.data(), ub.data(), m.data(), sn, mi);
    Limbs got = rb.value();
    // A body called directly returns the carry out of B^n and leaves the subtraction to its
    // caller. Taking m off once here makes the result comparable with that of the entry.
    if (cy != 0) ref::sub_n(got.data(), got.data(), m.data(), sn);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(rb.guards_intact());
  }
  Limbs us = u;
  Guarded rs(n);
  const xk_limb_t bw = __oxkn_redc_1_sec(rs.data(), us.data(), m.data(), sn, mi);
  EXPECT_EQ(rs.value(), want);
  Limbs u2 = u;
  Guarded r2(n);
  // The vector returned by two_limb_inverse lives until the end of this full expression, so its
  // data pointer stays valid throughout the call.
  const xk_limb_t bw2 = __oxkn_redc_2(r2.data(), u2.data(), m.data(), sn, two_limb_inverse(m).data());
  EXPECT_EQ(r2.value(), want);
  EXPECT_EQ(bw2, bw);
  // redc_n with m^-1 mod B^n.
  Limbs ip(n);
  Scratch scratch(__oxkn_binvert_itch(sn));
  // This inverse is positive, unlike mi and two_limb_inverse, which are negated.
  __oxkn_binvert(ip.data(), m.data(), sn, scratch.data());
  Limbs un = u;
  Guarded rn(n);
  __oxkn_redc_n(rn.data(), un.data(), m.data(), sn, ip.data());
  // The shared value is only known to be below B^n and may still be m or more, whereas redc_n
  // reduces fully, so it is compared with the remainder.
  Limbs reduced = ref::mod(want, m);
  reduced.resize(n, 0);
  EXPECT_EQ(rn.value(), reduced);
  EXPECT_TRUE(rn.guards_intact());
}

TEST(Redc, EveryReductionGivesTheSameValueFromOneToSeventyLimbs) {
  for (size_t n = 1; n <= 70; ++n) {
    for (Pattern p : {Pattern::Uniform, Pattern::AllOnes, Pattern::TopOnly, Pattern::BitRuns}) {
      // The seed depends on both n and the pattern, so a failing case can be repeated without
      // running those before it.
      Operands ops(1000 * n + static_cast<uint64_t>(p));
      SCOPED_TRACE(ops.trace() + ", n = " + std::to_string(n) + ", " + ref::pattern_name(p));
      const Limbs m = odd_modulus(ops, p, n);
      check_redc_family(redc_input(ops, m), m);
    }
  }
}

TEST(Redc, TopCarryTakesTheFinalSubtraction) {
  // m = B^n - 1 and U = (m - 1) B^n + (B^n - 1): the sum overflows B^n.
  for (size_t n : {1, 2, 3, 4, 5, 8, 19, 20, 33, 62, 63}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    Limbs m(n, 0xFFFFFFFFu), u(2 * n, 0xFFFFFFFFu);
    // The high half becomes B^n - 3 = m - 2, which stays below m. Here q = B^n - 1, so (U + q m) /
    // B^n = 2B^n - 4: it carries, and subtracting m leaves B^n - 3.
    u[n] = 0xFFFFFFFDu;
    check_redc_family(u, m);
    // A modulus with a small low limb: q m near its largest.
    Limbs m2 = m;
    m2[0] = 0x80000001u;
    Limbs u2 = u;
    // Keeps the high half below the new modulus by making its top limb one smaller. For n = 1 that
    // is 0x80000000 against 0x80000001.
    u2[2 * n - 1] = m2[n - 1] - 1;
    check_redc_family(u2, m2);
  }
}

TEST(RedcSlow, SeveralHundredLimbs) {
  for (size_t n : {255, 300, 301}) {
    Operands ops(n);
    SCOPED_TRACE(ops.trace() + ", n = " + std::to_string(n));
    const Limbs m = odd_modulus(ops, Pattern::Uniform, n);
    check_redc_family(redc_input(ops, m), m);
  }
}

TEST(AddMul2, AddsTwoRowsAndReturnsTheTopCarry) {
  Operands ops(7);
  for (size_t n : {1, 2, 3, 7, 30}) {
    for (Pattern p : ref::all_patterns) {
      const Limbs u = ops.pattern(p, n), v = ops.pattern(p, 2), r0 = ops.pattern(p, n + 2);
      Limbs got = r0;
      got[n + 1] = __oxkn_addmul_2(got.data(), u.data(), size(u), v.data());
      Limbs want = r0;
      // The first row's carry replaces limb n, then the second row adds over limbs 1 to n and its
      // carry replaces limb n + 1. The old contents of those two top limbs must therefore not
      // affect the result.
      want[n] = ref::addmul_1(want.data(), u.data(), size(u), v[0]);
      want[n + 1] = ref::addmul_1(want.data() + 1, u.data(), size(u), v[1]);
      EXPECT_EQ(got, want) << "n = " << n << ", " << ref::pattern_name(p);
    }
  }
}

TEST(SilentHelpers, TabselectReadsTheWantedEntryOfEveryTableSize) {
  Operands ops(11);
  for (int w = 0; w <= 10; ++w) {
    const xk_size_t nents = xk_size_t{1} << w, n = 3;
    const Limbs tab = ops.uniform(static_cast<size_t>(nents * n));
    // First, middle and last entry. With a single entry all three are index 0.
    for (xk_size_t which : {xk_size_t{0}, nents / 2, nents - 1}) {
      Guarded r(static_cast<size_t>(n));
      __oxkn_tabselect(r.data(), tab.data(), n, nents, which);
      // Entries lie back to back, entry k starting at limb k * n: with n = 3, entry 4 is limbs 12
      // to 14.
      EXPECT_EQ(r.value(), Limbs(tab.begin() + which * n, tab.begin() + (which + 1) * n)) << nents << " " << which;
      EXPECT_TRUE(r.guards_intact());
    }
  }
}

TEST(SilentHelpers, SubcndSubtractsOnlyUnderTheCondition) {
  using Subcnd = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t);
  const Subcnd subcnds[] = {
      oxk::portable::subcnd_n,
#if OXK_WIDE
      oxk::wide::subcnd_n,
#endif
      __oxkn_subcnd_n};
  Operands ops(13);
  for (Subcnd subcnd : subcnds) {
    for (size_t n : {1, 2, 5, 16}) {
      for (Pattern p : ref::all_patterns) {
        const Limbs a = ops.pattern(p, n), b = ops.any(n);
        // Any nonzero condition must subtract. The value 0x80000000 catches code that looks only
        // at the low bit.
        for (xk_limb_t cnd : {0u, 1u, 0x80000000u}) {
          Limbs got(n), want = a;
          const xk_limb_t bw = subcnd(got.data(), a.data(), b.data(), size(a), cnd);
          // With a zero condition the result is a plain copy of a and the borrow is 0.
          const xk_limb_t want_bw = cnd != 0 ? ref::sub_n(want.data(), a.data(), b.data(), size(a)) : 0;
          EXPECT_EQ(got, want);
          EXPECT_EQ(bw, want_bw);
          Limbs in_place = a;
          // The destination may be the first operand itself.
          subcnd(in_place.data(), in_place.data(), b.data(), size(a), cnd);
          EXPECT_EQ(in_place, want);
        }
      }
    }
  }
}

TEST(Windows, SizesFollowTheTables) {
  struct Row {
    xk_limb_t eb;
    int powm, sec;
  };
  // Rows sit on both sides of a change in window size: powm goes from 1 to 2 between 7 and 8 bits,
  // while powm_sec does so between 4 and 5.
  for (const Row &row : {Row{2, 1, 1}, Row{4, 1, 1}, Row{5, 1, 2}, Row{7, 1, 2}, Row{8, 2, 2}, Row{25, 2, 2},
                         Row{26, 3, 2}, Row{27, 3, 2}, Row{28, 3, 3}, Row{28161, 9, 9}, Row{28162, 10, 9},
                         Row{51670, 10, 9}, Row{51671, 10, 10}, Row{0xFFFFFFFFu, 10, 10}}) {
    EXPECT_EQ(oxk::window_size(oxk::POWM_WINDOWS, row.eb), row.powm) << row.eb;
    EXPECT_EQ(oxk::window_size(oxk::POWLO_WINDOWS, row.eb), row.powm) << row.eb;
    EXPECT_EQ(oxk::window_size(oxk::POWM_SEC_WINDOWS, row.eb), row.sec) << row.eb;
  }
  // 32 exponent bits give w = 3: max(8 + 4, 7 + 2 + 1).
  EXPECT_EQ(__oxkn_powm_sec_itch(1, 1, 1), 12);
  // Two exponent limbs still give w = 3: eight entries of 10 limbs plus 4n = 40 more, 120 limbs in
  // all.
  EXPECT_EQ(__oxkn_powm_sec_itch(1, 2, 10), (10 << 3) + 40);
}

// An exponent of exactly eb bits (eb >= 2).
Limbs exponent(Operands &ops, xk_limb_t eb) {
  Limbs e = ops.uniform((eb + 31) / 32);
  const xk_limb_t top = (eb - 1) % 32;
  // For eb = 40 there are two limbs and top = 7: the mask keeps the low 8 bits of the upper limb
  // and the next line sets bit 7, giving exactly 40 bits. When eb is a multiple of 32 the whole
  // limb is kept.
  e.back() &= top == 31 ? 0xFFFFFFFFu : (xk_limb_t{2} << top) - 1;
  e.back() |= xk_limb_t{1} << top;
  return e;
}

// powm and every body of powm_sec against square-and-multiply.
void check_powm(const Limbs &b, const Limbs &e, const Limbs &m) {
  const Limbs want0 = ref::powm(b, e, m);
  Limbs want = want0;
  // The kernels write n limbs whatever the size of the result, so the expected value is padded
  // with zeros to match.
  want.resize(m.size(), 0);
  const xk_size_t n = size(m);
  {
    Guarded r(m.size());
    // powm needs room for the larger of the inversion's scratch and a 2n-limb product. The guard
    // check below shows that it stays within that.
    Scratch tp(std::max(__oxkn_binvert_itch(n), 2 * n));
    __oxkn_powm(r.data(), b.data(), size(b), e.data(), size(e), m.data(), n, tp.data());
    EXPECT_EQ(r.value(), want) << "powm";
    EXPECT_TRUE(r.guards_intact());
    EXPECT_TRUE(tp.guard_intact());
  }
  for (const Body &body : bodies) {
    if (!body.usable()) continue;
    Guarded r(m.size());
    Scratch tp(__oxkn_powm_sec_itch(size(b), size(e), n));
    body.powm_sec(r.data(), b.data(), size(b), e.data(), size(e), m.data(), n, tp.data());
    EXPECT_EQ(r.value(), want) << "powm_sec, " << body.name;
    EXPECT_TRUE(r.guards_intact());
    EXPECT_TRUE(tp.guard_intact());
  }
}

// The product switch at POWM_MUL_DISPATCH_CUTOFF, the reduction switch at
// REDC_N_CUTOFF (portable builds) and the odd and even word steps of redc_1.
TEST(Powm, OddModuliAroundTheProductAndReductionSwitches) {
  constexpr size_t P = oxk::POWM_MUL_DISPATCH_CUTOFF, R = oxk::REDC_N_CUTOFF;
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{18}, size_t{19}, size_t{20},
                   size_t{21}, P - 1, P, P + 1, R - 2, R - 1, R, R + 1}) {
    for (Pattern p : {Pattern::Uniform, Pattern::AllOnes, Pattern::TopOnly, Pattern::TopLimbOne}) {
      Operands ops(100 * n + static_cast<uint64_t>(p));
      SCOPED_TRACE(ops.trace() + ", n = " + std::to_string(n) + ", " + ref::pattern_name(p));
      const Limbs m = odd_modulus(ops, p, n);
      // The base length varies around that of the modulus, so shorter and longer bases are both
      // drawn.
      const size_t bn = 1 + ops.below(n + 2);
      check_powm(ops.pattern(p, bn), exponent(ops, n > 20 ? 40 : 90), m);
    }
  }
}

// The reduction switch of the wide builds, REDC_N_WIDE_CUTOFF.
TEST(PowmSlow, OddModuliAroundTheWideReductionSwitch) {
  // Ties the literal sizes below to the constant: if the cutoff moves, the build stops instead of
  // the test silently missing the switch.
  static_assert(oxk::REDC_N_WIDE_CUTOFF == 160);
  for (size_t n : {159, 160}) {
    Operands ops(n);
    SCOPED_TRACE(ops.trace() + ", n = " + std::to_string(n));
    check_powm(ops.uniform(n), exponent(ops, 12), odd_modulus(ops, Pattern::Uniform, n));
  }
}

TEST(Powm, EveryWindowSizeBoundary) {
  Operands ops(17);
  const Limbs m = odd_modulus(ops, Pattern::Uniform, 2);
  for (xk_limb_t eb : {2u, 3u, 4u, 5u, 7u, 8u, 25u, 26u, 27u, 28u, 32u, 33u, 81u, 82u, 100u, 101u, 241u, 242u}) {
    SCOPED_TRACE("eb = " + std::to_string(eb));
    check_powm(ops.uniform(2), exponent(ops, eb), m);
    // One limb more than eb bits need, so this exponent is longer than the one above: eb = 33
    // gives three limbs.
    Limbs runs = ops.pattern(Pattern::BitRuns, (eb + 31) / 32 + 1);
    runs.back() |= 1;
    runs[0] |= 2;
    check_powm(ops.uniform(3), runs, m);
  }
}

TEST(PowmSlow, LongExponentsAtTheLastWindowBoundaries) {
  Operands ops(19);
  const Limbs m = odd_modulus(ops, Pattern::Uniform, 1);
  // By the table in the Windows test, powm uses w = 9 for the first length and 10 for the second,
  // while powm_sec stays at 9. The one-limb modulus keeps such long exponents affordable.
  for (xk_limb_t eb : {28161u, 28162u}) check_powm(ops.uniform(1), exponent(ops, eb), m);
}

TEST(Powm, ModulusOneAndSmallBases) {
  Operands ops(23);
  for (const Limbs &b : {Limbs{0}, Limbs{1}, Limbs{2}, Limbs{0, 0, 1}}) {
    // Modulo 1 every power is 0, including those of base 1.
    check_powm(b, Limbs{2}, Limbs{1});
    // This modulus is B^2 - 1, so the last base, B^2, is longer than the modulus and congruent to
    // 1.
    check_powm(b, Limbs{0x12345}, Limbs{0xFFFFFFFFu, 0xFFFFFFFFu});
    check_powm(b, exponent(ops, 70), odd_modulus(ops, Pattern::TopOnly, 3));
  }
}

TEST(Powlo, LowHalfPowersAgainstTruncatedProducts) {
  for (size_t n : {1, 2, 3, 17, 40}) {
    for (xk_limb_t eb : {2u, 7u, 8u, 26u, 70u}) {
      Operands ops(1000 * n + eb);
      const Limbs b = ops.any(n), e = exponent(ops, eb);
      // Builds B^n as n zero limbs below a one. Reducing by it keeps the low n limbs, which is the
      // value powlo must return.
      Limbs mod_bn(n + 1, 0);
      mod_bn[n] = 1;
      Limbs want = ref::powm(b, e, mod_bn);
      want.resize(n, 0);
      Guarded r(n);
      Scratch tp(3 * static_cast<xk_size_t>(n));
      __oxkn_powlo(r.data(), b.data(), e.data(), size(e), static_cast<xk_size_t>(n), tp.data());
      EXPECT_EQ(r.value(), want) << ops.trace() << ", n = " << n << ", eb = " << eb;
      EXPECT_TRUE(r.guards_intact());
      EXPECT_TRUE(tp.guard_intact());
    }
  }
}

}  // namespace
