// Integer bit operations against an oracle that works on the two's
// complement itself: each operand is written out at a fixed width wide
// enough for every operand and result, the operation runs limb by limb on
// that form, and the result is read back as sign and magnitude.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;

// The value compared against when no bit qualifies or the count would be infinite: a scan that
// runs into sign bits of the other kind, the popcount of a negative value, the Hamming distance
// between values of opposite sign.
constexpr xk_bitcount_t NONE = 0xFFFFFFFF;

// ---- The fixed-width two's-complement oracle ----

// a as w limbs of two's complement (w must exceed its magnitude's limbs).
Limbs to_fixed(const Signed &a, size_t w) {
  // The zero fill is the sign extension of a non-negative value; for a negative one the inversion
  // below turns it into all-ones limbs.
  Limbs f(w, 0);
  std::copy(a.mag.begin(), a.mag.end(), f.begin());
  if (a.negative) {
    // Negation as NOT plus one, lowest limb first, with cy holding the one still to be added. For
    // -2^32 at w = 3, {0, 1, 0} becomes {0, 0xFFFFFFFF, 0xFFFFFFFF}: limb 0 wraps to zero and
    // passes the one on, limb 1 absorbs it, limb 2 is only inverted.
    xk_limb_t cy = 1;
    for (auto &x : f) {
      x = ~x + cy;
      // The carry goes on only while the sum wraps to zero. Testing x == 0 alone would not do: a
      // limb of 0xFFFFFFFF inverts to zero with no carry, and must not start a new one.
      cy = cy && x == 0;
    }
  }
  return f;
}

// Inverse of to_fixed. The sign is the top bit of the top limb, so the width must leave room for
// it above the magnitude, and f must not be empty. The parameter is taken by value because a
// negative number is negated in place; {0, 0xFFFFFFFF, 0xFFFFFFFF} comes back as {0, 1, 0} with
// the sign set, which is -2^32.
Signed from_fixed(Limbs f) {
  bool negative = (f.back() >> 31) != 0;
  if (negative) {
    xk_limb_t cy = 1;
    for (auto &x : f) {
      x = ~x + cy;
      cy = cy && x == 0;
    }
  }
  return make_signed(f, negative);
}

// A result of n-limb operands can reach -B^n, whose magnitude has n + 1 limbs; the second extra
// limb then holds nothing but sign bits. Two zeros still get two limbs, so from_fixed can read
// f.back().
size_t width_for(const Signed &a, const Signed &b) { return std::max(a.mag.size(), b.mag.size()) + 2; }

enum class Op { And, Ior, Xor };

// Both operands are extended to one width, so the sign limbs go through the operation like the
// others and the result's sign needs no case of its own. For -3 AND -5 the low limbs 0xFFFFFFFD
// and 0xFFFFFFFB give 0xFFFFFFF9, and the limb above stays all ones: -7.
Signed oracle(Op op, const Signed &a, const Signed &b) {
  size_t w = width_for(a, b);
  Limbs x = to_fixed(a, w), y = to_fixed(b, w);
  for (size_t i = 0; i < w; ++i) x[i] = op == Op::And ? x[i] & y[i] : op == Op::Ior ? x[i] | y[i] : x[i] ^ y[i];
  return from_fixed(x);
}

// Reads bit b of the infinite two's complement: a position past the last limb takes the sign, so
// it is 1 for a negative value and 0 otherwise.
bool fixed_bit(const Limbs &f, xk_bitcount_t b) {
  size_t i = b / 32;
  xk_limb_t limb = i < f.size() ? f[i] : (f.back() >> 31 ? 0xFFFFFFFF : 0);
  return (limb >> (b % 32)) & 1;
}

// Width for single-bit work on a at bit b.
size_t width_for_bit(const Signed &a, xk_bitcount_t b) { return std::max(a.mag.size(), size_t{b / 32 + 1}) + 2; }

Signed with_bit(const Signed &a, xk_bitcount_t b, int how) {  // how: 1 set, 0 clear, -1 toggle
  // The width leaves at least two limbs above the one that holds b, so changing the bit cannot
  // touch the sign. Setting bit 31 of zero gives +2^31, not a negative number.
  Limbs f = to_fixed(a, width_for_bit(a, b));
  xk_limb_t mask = xk_limb_t{1} << (b % 32);
  xk_limb_t &limb = f[b / 32];
  limb = how == 1 ? limb | mask : how == 0 ? limb & ~mask : limb ^ mask;
  return from_fixed(f);
}

// First bit equal to want at or above b; above the fixed width every bit is
// the sign bit.
xk_bitcount_t oracle_scan(const Signed &a, xk_bitcount_t b, bool want) {
  Limbs f = to_fixed(a, width_for_bit(a, b));
  // The top limb holds only sign bits, so a search that gets past it unmatched would find nothing
  // higher up either. The 64-bit counter lets k pass the largest 32-bit position without wrapping.
  for (uint64_t k = b; k < 32 * f.size(); ++k)
    if (fixed_bit(f, static_cast<xk_bitcount_t>(k)) == want) return static_cast<xk_bitcount_t>(k);
  return NONE;
}

xk_bitcount_t oracle_hamdist(const Signed &a, const Signed &b) {
  // With opposite signs the two sign extensions differ in infinitely many bits. With equal signs
  // they cancel in the XOR, so the count over w limbs is the whole distance: -1 and -2 differ only
  // in bit 0.
  if (a.negative != b.negative) return NONE;
  size_t w = width_for(a, b);
  Limbs x = to_fixed(a, w), y = to_fixed(b, w);
  xk_bitcount_t d = 0;
  for (size_t i = 0; i < w; ++i) d += static_cast<xk_bitcount_t>(__builtin_popcount(x[i] ^ y[i]));
  return d;
}

xk_bitcount_t oracle_popcount(const Signed &a) {
  // A negative value has infinitely many one bits above its magnitude; for any other value the
  // magnitude is already the two's complement.
  if (a.negative) return NONE;
  return ref::popcount(a.mag.data(), static_cast<xk_size_t>(a.mag.size()));
}

// ---- Operands ----

// A signed operand of 0 to 10 limbs; negative magnitudes often have zero
// limbs at the bottom, where the borrow of m - 1 runs.
Signed random_operand(ref::Operands &gen, size_t max_limbs = 10) {
  Limbs m = gen.any(gen.below(max_limbs + 1));
  if (!m.empty() && gen.below(3) == 0) {
    size_t low = gen.below(m.size() + 1);
    for (size_t i = 0; i < low; ++i) m[i] = 0;
    // When low covers the whole length, the top limb has been cleared too. A non-zero limb is put
    // back, the OR with 1 ensuring it, so that the operand keeps its length and its run of low
    // zeros.
    if (m.back() == 0) m.back() = gen.edgy_limb() | 1;
  }
  return make_signed(m, gen.below(2) != 0);
}

// Pairs whose result carries into a limb above both operands: -(t + 1) AND
// -(NOT t + 1) is -B^n, and NOT t XOR -(t + 1) is -B^n, for any n-limb t.
std::vector<std::pair<Signed, Signed>> carry_pairs(ref::Operands &gen) {
  // In two's complement -(t + 1) is NOT t, and -(NOT t + 1) is t, each with all ones above limb n
  // - 1. The AND therefore clears the n low limbs and leaves ones above: -B^n. In the second pair
  // the low limbs are equal and only the sign extensions differ, so the XOR gives the same. With n
  // = 1 and t = 5, -6 AND -0xFFFFFFFB is -2^32.
  std::vector<std::pair<Signed, Signed>> out;
  for (size_t n = 1; n <= 6; ++n) {
    Limbs t = gen.any(n), c(n);
    for (size_t i = 0; i < n; ++i) c[i] = ~t[i];
    Limbs t1 = ref::add(ref::normalised(t), {1}), c1 = ref::add(ref::normalised(c), {1});
    out.push_back({make_signed(t1, true), make_signed(c1, true)});
    out.push_back({make_signed(c, false), make_signed(t1, true)});
  }
  return out;
}

// ---- Checks in every aliasing form ----

using Binary = void (*)(xkz_rec *, const xkz_rec *, const xkz_rec *);
struct BinaryCase {
  const char *name;
  Binary fn;
  Op op;
};
const BinaryCase binary_cases[] = {
    {"and", __oxkz_and, Op::And}, {"ior", __oxkz_ior, Op::Ior}, {"xor", __oxkz_xor, Op::Xor}};

::testing::AssertionResult holds(const char *form, const Z &r, const Signed &want) {
  // The record's form is checked before its value, so a badly formed result is reported as such
  // and not as a wrong number.
  if (auto s = sound(r.rec()); !s) return s << " (" << form << ")";
  if (r.value() != want)
    return ::testing::AssertionFailure() << form << ": got " << show(r.value()) << ", want " << show(want);
  return ::testing::AssertionSuccess();
}

// op(a, b) with r distinct, r = u, r = v, u = v and r = u = v (the last two
// on (a, a)); sources that are not r must keep their values.
::testing::AssertionResult all_forms(const BinaryCase &c, const Signed &a, const Signed &b) {
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << c.name << "(" << show(a) << ", " << show(b) << ")";
  };
  Signed want = oracle(c.op, a, b);
  Z r, u(a), v(b);
  // r is a fresh record here, so this call has to obtain any room the result needs; the later
  // forms reuse r with whatever it has grown to.
  c.fn(r.get(), u.get(), v.get());
  if (auto h = holds("distinct", r, want); !h) return fail(h);
  if (u.value() != a || v.value() != b) return fail(::testing::AssertionFailure() << "a source changed");
  r.assign(a);
  c.fn(r.get(), r.get(), v.get());
  if (auto h = holds("r = u", r, want); !h) return fail(h);
  r.assign(b);
  c.fn(r.get(), u.get(), r.get());
  if (auto h = holds("r = v", r, want); !h) return fail(h);
  // The forms with u = v depend on a alone: AND and OR must give a back, XOR must give zero.
  Signed same = oracle(c.op, a, a);
  c.fn(r.get(), u.get(), u.get());
  if (auto h = holds("u = v", r, same); !h) return fail(h);
  r.assign(a);
  c.fn(r.get(), r.get(), r.get());
  if (auto h = holds("r = u = v", r, same); !h) return fail(h);
  return ::testing::AssertionSuccess();
}

using TwosComplementLogic = CountedTest;

// Each pair is run in both orders, so that the longer operand, and the negative one of a mixed
// pair, is met in either position.
TEST_F(TwosComplementLogic, RandomSignedOperandsMatchTheFixedWidthOracle) {
  ref::Operands gen(77);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 4000; ++iter) {
    Signed a = random_operand(gen), b = random_operand(gen);
    for (const BinaryCase &c : binary_cases) {
      ASSERT_TRUE(all_forms(c, a, b));
      ASSERT_TRUE(all_forms(c, b, a));
    }
  }
}

TEST_F(TwosComplementLogic, CarriesIntoALimbAboveBothOperands) {
  ref::Operands gen(5);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 20; ++iter)
    for (const auto &[a, b] : carry_pairs(gen))
      for (const BinaryCase &c : binary_cases) {
        ASSERT_TRUE(all_forms(c, a, b));
        ASSERT_TRUE(all_forms(c, b, a));
      }
  // The grown limb itself: -(2^32) AND -(2^64 - 2^32 + 1) is -(2^64).
  Z r, u(make_signed({0, 1}, true)), v(make_signed({1, 0xFFFFFFFF}, true));
  // Limb by limb, u is {0, 0xFFFFFFFF} and v is {0xFFFFFFFF, 0}, both with ones above. The AND
  // leaves two zero limbs under the ones, a magnitude of three limbs from two operands of two.
  __oxkz_and(r.get(), u.get(), v.get());
  EXPECT_EQ(r.value(), make_signed({0, 0, 1}, true));
}

TEST_F(TwosComplementLogic, EdgeValues) {
  const Signed m1 = make_signed({1}, true), zero{};
  // The expected values follow from the low bits. 5 OR -8 is ...0101 OR ...1000 = ...1101, which
  // is -3; -5 XOR -3 is ...1011 XOR ...1101 = ...0110, where the sign bits cancel and leave +6.
  const struct {
    const char *what;
    Binary fn;
    Signed a, b, want;
  } cases[] = {
      {"-1 AND x is x", __oxkz_and, m1, make_signed({5, 9}, false), make_signed({5, 9}, false)},
      {"-2^32 AND 2^32 + 5", __oxkz_and, make_signed({0, 1}, true), make_signed({5, 1}, false),
       make_signed({0, 1}, false)},
      {"-3 AND -5", __oxkz_and, make_signed({3}, true), make_signed({5}, true), make_signed({7}, true)},
      {"x AND 0", __oxkz_and, make_signed({5, 9}, true), zero, zero},
      {"-1 OR x", __oxkz_ior, m1, make_signed({5, 9}, false), m1},
      {"5 OR -8", __oxkz_ior, make_signed({5}, false), make_signed({8}, true), make_signed({3}, true)},
      {"-6 OR -3", __oxkz_ior, make_signed({6}, true), make_signed({3}, true), m1},
      {"-1 XOR x is -x - 1", __oxkz_xor, m1, make_signed({5, 9}, false), make_signed({6, 9}, true)},
      {"-5 XOR -3", __oxkz_xor, make_signed({5}, true), make_signed({3}, true), make_signed({6}, false)},
      {"0 XOR -7", __oxkz_xor, zero, make_signed({7}, true), make_signed({7}, true)},
      {"x XOR x", __oxkz_xor, make_signed({0, 0, 3}, true), make_signed({0, 0, 3}, true), zero},
  };
  for (const auto &c : cases) {
    Z r, u(c.a), v(c.b);
    c.fn(r.get(), u.get(), v.get());
    EXPECT_TRUE(holds(c.what, r, c.want));
  }
}

TEST_F(TwosComplementLogic, ComplementIsMinusOneMinusU) {
  ref::Operands gen(9);
  SCOPED_TRACE(gen.trace());
  // The magnitude goes up by one for u >= 0 and down by one for u < 0, so these cases sit where it
  // changes length or reaches zero: 2^32 - 1 grows to two limbs, -2^32 shrinks to one, and -1
  // becomes zero.
  const struct {
    Signed a, want;
  } cases[] = {{Signed{}, make_signed({1}, true)},
               {make_signed({1}, true), Signed{}},
               {make_signed({0xFFFFFFFF}, false), make_signed({0, 1}, true)},
               {make_signed({0, 1}, true), make_signed({0xFFFFFFFF}, false)}};
  for (const auto &c : cases) {
    Z r, u(c.a);
    __oxkz_com(r.get(), u.get());
    EXPECT_TRUE(holds("edge", r, c.want)) << show(c.a);
  }
  for (int iter = 0; iter < 2000; ++iter) {
    Signed a = random_operand(gen);
    Limbs f = to_fixed(a, a.mag.size() + 2);
    // Inverting the sign limbs along with the rest makes the result's sign come out of from_fixed;
    // a zero operand has two limbs here, which turn into -1.
    for (auto &x : f) x = ~x;
    Signed want = from_fixed(f);
    Z r, u(a);
    __oxkz_com(r.get(), u.get());
    ASSERT_TRUE(holds("distinct", r, want)) << show(a);
    __oxkz_com(u.get(), u.get());
    ASSERT_TRUE(holds("in place", u, want)) << show(a);
  }
}

TEST_F(TwosComplementLogic, NoHeapTrafficWhenTheResultFits) {
  ref::Operands gen(13);
  SCOPED_TRACE(gen.trace());
  Z r, u, v;
  // Operands have at most 10 limbs and results at most 11, so 16 limbs hold any of them. Only r
  // and u are ever destinations; v needs no reserve.
  r.reserve(16);
  u.reserve(16);
  for (int iter = 0; iter < 500; ++iter) {
    u.assign(random_operand(gen));
    v.assign(random_operand(gen));
    // The count is taken after the assignments, whose own allocations must not be charged to the
    // operations. The two in-place calls come last because they overwrite u.
    size_t before = heap_calls();
    __oxkz_and(r.get(), u.get(), v.get());
    __oxkz_ior(r.get(), u.get(), v.get());
    __oxkz_xor(r.get(), u.get(), v.get());
    __oxkz_com(r.get(), u.get());
    __oxkz_xor(u.get(), u.get(), v.get());
    __oxkz_com(u.get(), u.get());
    ASSERT_EQ(heap_calls(), before);
  }
  // A non-negative AND grows its destination only to the result's length.
  Z small;
  u.assign(make_signed({0, 0, 0, 0, 0, 7}, true));
  v.assign(make_signed({6, 0, 0, 0, 0, 0, 3}, false));
  size_t before = heap_calls();
  __oxkz_and(small.get(), u.get(), v.get());  // 3 * 2^192 + 6 AND -(7 * 2^160) = 3 * 2^192
  EXPECT_EQ(heap_calls(), before + 1);
  // Exactly seven limbs, the length of the result, with no spare limb for a carry.
  EXPECT_EQ(small.rec()._xk_alloc, 7);
  EXPECT_EQ(small.value(), oracle(Op::And, u.value(), v.value()));
  Z tiny;
  v.assign(make_signed({6, 0, 0, 0, 0, 6}, false));
  before = heap_calls();
  // In limb 5 the AND is 6 with -7, ...0110 with ...1001, which is zero, and the limbs below are
  // zero in u. A zero result must leave even a fresh destination without an allocation.
  __oxkz_and(tiny.get(), u.get(), v.get());  // 6 * 2^160 + 6 AND -(7 * 2^160) = 0
  EXPECT_EQ(heap_calls(), before);
  EXPECT_EQ(tiny.value(), Signed{});
}

// ---- Single bits ----

using TwosComplementBits = CountedTest;

TEST_F(TwosComplementBits, SetClearToggleAndTestAgainstTheOracle) {
  ref::Operands gen(21);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 3000; ++iter) {
    Signed a = random_operand(gen, 6);
    // Bits in, at the edges of and above the magnitude, limb boundaries often.
    xk_bitcount_t b = static_cast<xk_bitcount_t>(gen.below(32 * (a.mag.size() + 3)));
    // One time in three the position is moved to bit 0 or bit 31 of a limb, where borrows and
    // carries cross into the neighbour; the limb may lie up to two above the magnitude.
    if (gen.below(3) == 0) b = static_cast<xk_bitcount_t>(32 * gen.below(a.mag.size() + 3) + gen.below(2) * 31);
    Limbs f = to_fixed(a, width_for_bit(a, b));
    ASSERT_EQ(__oxkz_tstbit(Z(a).get(), b), fixed_bit(f, b) ? 1 : 0) << show(a) << " bit " << b;
    const struct {
      const char *name;
      void (*fn)(xkz_rec *, xk_bitcount_t);
      int how;
    } ops[] = {{"setbit", __oxkz_setbit, 1}, {"clrbit", __oxkz_clrbit, 0}, {"combit", __oxkz_combit, -1}};
    for (const auto &op : ops) {
      // The operations change their record in place, so each starts from a new copy of a.
      Z d(a);
      op.fn(d.get(), b);
      ASSERT_TRUE(holds(op.name, d, with_bit(a, b, op.how))) << show(a) << " bit " << b;
    }
  }
}

TEST_F(TwosComplementBits, EdgeValues) {
  // On a negative value, setting a clear bit b takes 2^b off the magnitude and clearing a set one
  // adds 2^b. Hence -8 with bit 1 set is -6, and clearing bit 40 of -2^32 makes limb 1 equal to 1
  // + 256 = 257. In the case at bit 31, 0x80000000 + 0x80000000 wraps to zero and the carry runs
  // through 0xFFFFFFFF into the 4, giving {0, 0, 5}.
  const struct {
    const char *what;
    void (*fn)(xkz_rec *, xk_bitcount_t);
    Signed a;
    xk_bitcount_t bit;
    Signed want;
  } cases[] = {
      {"setbit -8 at 1", __oxkz_setbit, make_signed({8}, true), 1, make_signed({6}, true)},
      {"setbit -8 at 3 (already set)", __oxkz_setbit, make_signed({8}, true), 3, make_signed({8}, true)},
      {"setbit -2^32 at 5", __oxkz_setbit, make_signed({0, 1}, true), 5, make_signed({0xFFFFFFE0}, true)},
      {"setbit 0 at 100", __oxkz_setbit, Signed{}, 100, make_signed({0, 0, 0, 16}, false)},
      {"clrbit -1 at 0", __oxkz_clrbit, make_signed({1}, true), 0, make_signed({2}, true)},
      {"clrbit -2^32 at 40", __oxkz_clrbit, make_signed({0, 1}, true), 40, make_signed({0, 257}, true)},
      {"clrbit the only bit of 2^64", __oxkz_clrbit, make_signed({0, 0, 1}, false), 64, Signed{}},
      {"clrbit -(2^32 - 1) at 0 carries out of the top", __oxkz_clrbit, make_signed({0xFFFFFFFF}, true), 0,
       make_signed({0, 1}, true)},
      {"clrbit -(2^32 - 2^31) at 31 carries into limb 1", __oxkz_clrbit,
       make_signed({0x80000000, 0xFFFFFFFF, 4}, true), 31, make_signed({0, 0, 5}, true)},
      {"combit -1 at 0", __oxkz_combit, make_signed({1}, true), 0, make_signed({2}, true)},
      {"combit -2 at 0", __oxkz_combit, make_signed({2}, true), 0, make_signed({1}, true)},
      {"combit 0 at 33", __oxkz_combit, Signed{}, 33, make_signed({0, 2}, false)},
      {"combit -2^32 at 31", __oxkz_combit, make_signed({0, 1}, true), 31, make_signed({0x80000000}, true)},
      {"combit -2^31 at 31", __oxkz_combit, make_signed({0x80000000}, true), 31, make_signed({0, 1}, true)},
  };
  for (const auto &c : cases) {
    Z d(c.a);
    c.fn(d.get(), c.bit);
    EXPECT_TRUE(holds(c.what, d, c.want));
  }
  // Bits above the magnitude read as the sign, so bit 1000 of -1 is 1. At the other end, -2^32 has
  // zeros in bits 0 to 31.
  EXPECT_EQ(__oxkz_tstbit(Z(make_signed({1}, true)).get(), 1000), 1);
  EXPECT_EQ(__oxkz_tstbit(Z(make_signed({2}, true)).get(), 0), 0);
  EXPECT_EQ(__oxkz_tstbit(Z(make_signed({0, 1}, false)).get(), 32), 1);
  EXPECT_EQ(__oxkz_tstbit(Z(make_signed({0, 1}, true)).get(), 31), 0);
}

TEST_F(TwosComplementBits, InPlaceChangesStayOffTheHeapUnlessTheMagnitudeGrows) {
  Z d(make_signed({0, 0, 5}, true));
  d.reserve(8);
  size_t before = heap_calls();
  // Setting and then clearing makes at least one real change whatever the bit was, and the two
  // toggles undo each other, so each listed bit ends up clear. Bit 200 lies in limb 6 and
  // lengthens the magnitude to seven limbs, still within the eight reserved.
  for (xk_bitcount_t b : {0u, 31u, 64u, 65u, 66u, 95u, 200u}) {
    __oxkz_setbit(d.get(), b);
    __oxkz_clrbit(d.get(), b);
    __oxkz_combit(d.get(), b);
    __oxkz_combit(d.get(), b);
  }
  EXPECT_EQ(heap_calls(), before);
  EXPECT_TRUE(sound(d.rec()));
}

// ---- Scans and counts ----

using TwosComplementScans = CountedTest;

TEST_F(TwosComplementScans, ScansAgainstTheOracle) {
  ref::Operands gen(31);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 3000; ++iter) {
    Signed a = random_operand(gen, 6);
    // The start may lie up to two limbs above the magnitude, where only sign bits are left and the
    // answer is either b itself or NONE.
    xk_bitcount_t b = static_cast<xk_bitcount_t>(gen.below(32 * (a.mag.size() + 2)));
    Z u(a);
    ASSERT_EQ(__oxkz_scan1(u.get(), b), oracle_scan(a, b, true)) << show(a) << " from " << b;
    ASSERT_EQ(__oxkz_scan0(u.get(), b), oracle_scan(a, b, false)) << show(a) << " from " << b;
  }
}

TEST_F(TwosComplementScans, CountsAgainstTheOracle) {
  ref::Operands gen(41);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 4000; ++iter) {
    Signed a = random_operand(gen), b = random_operand(gen);
    // Operands of opposite sign only ever give NONE, so the signs are made to agree more often.
    // Zero stays non-negative, as a negative zero is not a valid value.
    if (gen.below(4) == 0) b.negative = a.negative && !b.mag.empty();
    if (gen.below(8) == 0) {  // the same lowest non-zero limb
      b = a;
      if (!b.mag.empty()) b.mag.back() ^= 1 + static_cast<xk_limb_t>(gen.below(2));
      // The XOR can clear the top limb, as 1 ^ 1 does, so b is built again by make_signed and not
      // used as edited.
      b = make_signed(b.mag, a.negative);
    }
    Z u(a), v(b);
    ASSERT_EQ(__oxkz_popcount(u.get()), oracle_popcount(a)) << show(a);
    ASSERT_EQ(__oxkz_hamdist(u.get(), v.get()), oracle_hamdist(a, b)) << show(a) << " " << show(b);
    ASSERT_EQ(__oxkz_hamdist(v.get(), u.get()), oracle_hamdist(a, b)) << show(a) << " " << show(b);
    // The distance from a value to itself is zero for negative values too, although their popcount
    // is NONE.
    ASSERT_EQ(__oxkz_hamdist(u.get(), u.get()), 0u) << show(a);
  }
}

TEST_F(TwosComplementScans, EdgeValues) {
  const Signed zero{};
  EXPECT_EQ(__oxkz_scan1(Z(zero).get(), 0), NONE);
  // -4 is ...11100, so its lowest one is bit 2. A start at bit 500 is already among the sign bits,
  // and the scan returns the start itself.
  EXPECT_EQ(__oxkz_scan1(Z(make_signed({4}, true)).get(), 0), 2u);
  EXPECT_EQ(__oxkz_scan1(Z(make_signed({4}, true)).get(), 500), 500u);
  EXPECT_EQ(__oxkz_scan1(Z(make_signed({0, 1}, true)).get(), 0), 32u);
  EXPECT_EQ(__oxkz_scan0(Z(make_signed({1, 1}, true)).get(), 0), 32u);  // -(2^32 + 1): limb 0 all ones
  EXPECT_EQ(__oxkz_scan0(Z(make_signed({1}, true)).get(), 0), NONE);
  EXPECT_EQ(__oxkz_scan0(Z(make_signed({7}, false)).get(), 0), 3u);
  EXPECT_EQ(__oxkz_scan0(Z(zero).get(), 77), 77u);
  // Starting inside a run of ones, the scan has to cross both full limbs and stops at the first
  // bit above the magnitude, 64.
  EXPECT_EQ(__oxkz_scan0(Z(make_signed({0xFFFFFFFF, 0xFFFFFFFF}, false)).get(), 3), 64u);
  EXPECT_EQ(__oxkz_scan1(Z(make_signed({0, 0, 1}, false)).get(), 65), NONE);

  EXPECT_EQ(__oxkz_popcount(Z(zero).get()), 0u);
  EXPECT_EQ(__oxkz_popcount(Z(make_signed({1}, true)).get()), NONE);
  EXPECT_EQ(__oxkz_popcount(Z(make_signed({7, 3}, false)).get()), 5u);
  EXPECT_EQ(__oxkz_hamdist(Z(make_signed({5}, false)).get(), Z(make_signed({5}, true)).get()), NONE);
  EXPECT_EQ(__oxkz_hamdist(Z(zero).get(), Z(make_signed({5}, true)).get()), NONE);
  EXPECT_EQ(__oxkz_hamdist(Z(make_signed({1}, true)).get(), Z(make_signed({2}, true)).get()), 1u);
  // No excess limbs, and a zero operand: no kernel runs on zero limbs.
  EXPECT_EQ(__oxkz_hamdist(Z(make_signed({5}, false)).get(), Z(make_signed({7}, false)).get()), 1u);
  // Against zero the distance is the popcount of the other operand: three bits of 7 and one of the
  // upper limb.
  EXPECT_EQ(__oxkz_hamdist(Z(zero).get(), Z(make_signed({7, 1}, false)).get()), 4u);
  EXPECT_EQ(__oxkz_hamdist(Z(zero).get(), Z(zero).get()), 0u);
  // Negative values whose lowest non-zero limbs are the same limb: that limb counts once.
  // -(2^32 + 3) = ...1110 ...11101, -(2^32 + 1) = ...1110 ...11111: one bit apart.
  EXPECT_EQ(__oxkz_hamdist(Z(make_signed({3, 1}, true)).get(), Z(make_signed({1, 1}, true)).get()), 1u);
  // The lowest non-zero limbs share an index but the lengths differ. Limb 1 is 0xFFFFFFFD against
  // 0xFFFFFFFF, and limb 2 is sign ones against 0xFFFFFFFB: one bit each, a distance of 2.
  EXPECT_EQ(__oxkz_hamdist(Z(make_signed({0, 3}, true)).get(), Z(make_signed({0, 1, 4}, true)).get()),
            oracle_hamdist(make_signed({0, 3}, true), make_signed({0, 1, 4}, true)));
}

}  // namespace
