// Radix conversion of limb vectors in every base 2..256: the base and digit
// tables against their rules, get_str and set_str against an independent
// oracle of positional notation (long division by the base one limb at a
// time, multiply-accumulate by the base one digit at a time) at sizes around
// every cut-off, and round trips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bodies.hpp"
#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/radix.hpp"
#include "oxken.h"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;
using Digits = std::vector<unsigned char>;

bool power_of_2(int b) { return (b & (b - 1)) == 0; }

// The largest power of b that fits in a limb, with its exponent.
std::pair<uint64_t, int> big_base(int b) {
  uint64_t p = b;
  int k = 1;
  while (p * b <= 0xFFFFFFFFu) {
    p *= b;
    ++k;
  }
  return {p, k};
}

// Digits of a normalised vector by long division: divide by the largest power
// of b in a limb with the hardware division, one limb at a time, and split
// each remainder into its digits.
Digits oracle_digits(Limbs u, int b) {
  u = ref::normalised(u);
  if (u.empty()) return {0};
  const auto [p, k] = big_base(b);
  Digits rev;
  while (!u.empty()) {
    uint64_t r = 0;
    for (size_t i = u.size(); i-- > 0;) {
      const uint64_t cur = (r << 32) | u[i];
      u[i] = static_cast<xk_limb_t>(cur / p);
      r = cur % p;
    }
    u = ref::normalised(u);
    for (int j = 0; j < k; ++j) {
      rev.push_back(static_cast<unsigned char>(r % b));
      r /= b;
    }
  }
  while (rev.size() > 1 && rev.back() == 0) rev.pop_back();
  return Digits(rev.rbegin(), rev.rend());
}

// Value of a digit string by multiply-accumulate, one digit at a time.
Limbs oracle_value(const Digits &s, int b) {
  Limbs r;
  for (unsigned char d : s) {
    uint64_t carry = d;
    for (xk_limb_t &l : r) {
      const uint64_t t = static_cast<uint64_t>(l) * b + carry;
      l = static_cast<xk_limb_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) r.push_back(static_cast<xk_limb_t>(carry));
  }
  return r;
}

// get_str of a copy (other bases use the operand as working space), into a
// buffer sized the way the callers size it, with guard bytes behind it.
Digits get_str(const Limbs &u, int b) {
  Limbs copy = u;
  const double bits = 32.0 * static_cast<double>(u.size());
  const size_t room = static_cast<size_t>(bits * __oxkn_bases[b].digits_per_bit) + 3;
  Digits buf(room + 16, 0xEE);
  const size_t len = __oxkn_get_str(buf.data(), b, copy.data(), static_cast<xk_size_t>(copy.size()));
  EXPECT_LE(len, room);
  for (size_t i = room; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xEE) << "byte " << i << " written";
  buf.resize(len);
  return buf;
}

// set_str into a destination of the callers' size with guard limbs.
Limbs set_str(const Digits &s, int b) {
  const size_t room =
      static_cast<size_t>(static_cast<double>(s.size()) / (__oxkn_bases[b].digits_per_bit * 32)) + 2;
  Guarded rp(room);
  const xk_size_t n = __oxkn_set_str(rp.data(), s.data(), s.size(), b);
  EXPECT_TRUE(rp.guards_intact());
  EXPECT_LE(static_cast<size_t>(n), room);
  Limbs v = rp.value();
  v.resize(static_cast<size_t>(n));
  return v;
}

Digits random_digits(ref::Operands &gen, size_t len, int b) {
  Digits s(len);
  for (auto &d : s) d = static_cast<unsigned char>(gen.below(b));
  if (s[0] == 0) s[0] = static_cast<unsigned char>(1 + gen.below(b - 1));
  return s;
}

// ---- The base table ----

TEST(BaseTable, TellingRowsAsGiven) {
  struct Row {
    int b, digits_in_limb;
    double digits_per_bit;
    xk_limb_t limb_power, inverse;
  };
  const Row rows[] = {
      {2, 32, 1.0, 1, 0},
      {3, 20, 0.6309297535714574, 0xCFD41B91, 0x3B563C24},
      {8, 10, 0.3333333333333334, 3, 0},
      {10, 9, 0.3010299956639811, 0x3B9ACA00, 0x12E0BE82},
      {16, 8, 0.25, 4, 0},
      {36, 6, 0.1934264036172708, 0x81BF1000, 0xF91BD1B6},
      {62, 5, 0.1679487789570419, 0x369B13E0, 0x2C0AA273},
      {256, 4, 0.125, 8, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE("base " + std::to_string(r.b));
    const xk_bases_rec &e = __oxkn_bases[r.b];
    EXPECT_EQ(e.digits_in_limb, r.digits_in_limb);
    EXPECT_EQ(e.digits_per_bit, r.digits_per_bit);
    EXPECT_EQ(e.limb_power, r.limb_power);
    EXPECT_EQ(e.limb_power_inverse, r.inverse);
  }
  EXPECT_EQ(__oxkn_bases[0].digits_in_limb, 0);
  EXPECT_EQ(__oxkn_bases[0].digits_per_bit, 0.0);
  EXPECT_EQ(__oxkn_bases[0].limb_power, 0u);
  EXPECT_EQ(__oxkn_bases[0].limb_power_inverse, 0u);
  EXPECT_EQ(__oxkn_bases[1].digits_in_limb, 0);
  EXPECT_EQ(__oxkn_bases[1].digits_per_bit, 1e37);
  EXPECT_EQ(__oxkn_bases[1].limb_power, 0u);
  EXPECT_EQ(__oxkn_bases[1].limb_power_inverse, 0u);
}

TEST(BaseTable, EveryEntryFollowsItsRule) {
  for (int b = 2; b <= 256; ++b) {
    SCOPED_TRACE("base " + std::to_string(b));
    const xk_bases_rec &e = __oxkn_bases[b];
    const long double exact = std::log(2.0L) / std::log(static_cast<long double>(b));
    EXPECT_NEAR(e.digits_per_bit, static_cast<double>(exact), 1e-15 * static_cast<double>(exact));
    // The field is a number of 16 significant digits (the quotient's form
    // to that many digits): printing it to 16 digits gives it back.
    char text[40];
    std::snprintf(text, sizeof text, "%.16g", e.digits_per_bit);
    EXPECT_EQ(e.digits_per_bit, std::strtod(text, nullptr));
    if (power_of_2(b)) {
      const int k = std::countr_zero(static_cast<unsigned>(b));
      EXPECT_EQ(e.digits_in_limb, 32 / k);
      EXPECT_EQ(e.limb_power, static_cast<xk_limb_t>(k));
      EXPECT_EQ(e.limb_power_inverse, 0u);
    } else {
      const auto [p, k] = big_base(b);
      EXPECT_EQ(e.digits_in_limb, k);
      EXPECT_EQ(e.limb_power, p);
      const int s = std::countl_zero(static_cast<xk_limb_t>(p));
      EXPECT_EQ(e.limb_power_inverse, static_cast<xk_limb_t>(UINT64_MAX / (p << s) - (uint64_t{1} << 32)));
    }
  }
}

// ---- The digit value table ----

TEST(DigitValueTable, BothViewsMapTheirAlphabetsAndNothingElse) {
  static const char case_free[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static const char full[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const unsigned char *low = __oxk_digit_value_tab;
  const unsigned char *high = __oxk_digit_value_tab + 224;
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE("character " + std::to_string(c));
    const char *f =
        c == 0 ? nullptr : std::strchr(case_free, std::tolower(c) == c || c > 127 ? c : std::tolower(c));
    const int want_low = (c > 0 && c < 128 && f != nullptr) ? static_cast<int>(f - case_free) : 255;
    EXPECT_EQ(low[c], want_low);
    const char *g = (c > 0 && c < 128) ? std::strchr(full, c) : nullptr;
    EXPECT_EQ(high[c], g != nullptr ? static_cast<int>(g - full) : 255);
  }
  // The views overlap in the 32 bytes that are not digits in either.
  for (int i = 224; i < 256; ++i) EXPECT_EQ(__oxk_digit_value_tab[i], 255);
}

// ---- get_str ----

TEST(GetStr, SmallValuesWriteTheirDigits) {
  struct Case {
    Limbs u;
    int b;
    Digits want;
  };
  const Case cases[] = {
      {{}, 10, {0}},
      {{}, 16, {0}},
      {{1}, 2, {1}},
      {{0x10}, 16, {1, 0}},
      {{0, 1}, 16, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{0, 1}, 8, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{1000000000}, 10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{999999999}, 10, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {{0xFFFFFFFF}, 256, {255, 255, 255, 255}},
      {{0x100}, 256, {1, 0}},
      {{255}, 255, {1, 0}},
      {{0, 0, 1}, 2, Digits(65, 0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("base " + std::to_string(c.b) + " value " + ref::hex(c.u));
    Digits want = c.want;
    if (c.u == Limbs{0, 0, 1}) want[0] = 1;
    EXPECT_EQ(get_str(c.u, c.b), want);
  }
}

// The cut-offs of get_str (the divide and conquer's pieces, the basecase)
// and of set_str (the divide and conquer's pieces, the basecase), in limbs
// and in digits.
constexpr size_t GET_DC = oxk::GET_STR_DC_CUTOFF, GET_PRE = oxk::GET_STR_PRECOMPUTE_CUTOFF;
constexpr size_t SET_DC = oxk::SET_STR_DC_CUTOFF, SET_PRE = oxk::SET_STR_PRECOMPUTE_CUTOFF;

// Sizes across both cut-offs of get_str and into the block-wise division.
const size_t get_sizes[] = {1,           2,           3,           GET_DC - 1,      GET_DC,          GET_DC + 1,
                            GET_PRE - 1, GET_PRE,     GET_PRE + 1, GET_PRE + 3,     GET_PRE + 4,     GET_PRE + 5,
                            2 * GET_PRE - 4, 3 * GET_PRE - 2, 5 * GET_PRE - 10, 10 * GET_PRE + 11};

TEST(GetStr, EveryBaseAgreesWithLongDivisionAcrossTheCutOffs) {
  ref::Operands gen(0x7AD1C5);
  SCOPED_TRACE(gen.trace());
  for (int b = 2; b <= 256; ++b) {
    for (size_t n : get_sizes) {
      if (b > 40 && b % 7 != 0 && n > 40 && !power_of_2(b)) continue;  // wide sizes: a sample of bases
      Limbs u = gen.any(n);
      u.back() |= gen.limb() | 1;
      SCOPED_TRACE("base " + std::to_string(b) + ", " + std::to_string(n) + " limbs");
      ASSERT_EQ(get_str(u, b), oracle_digits(u, b));
    }
  }
}

// A basecase at its largest and the power table at its smallest give the same
// digits; values at the powers of the base test the comparison with each power.
TEST(GetStr, ValuesAtPowersOfTheBase) {
  for (int b : {3, 7, 10, 36, 62, 100, 255}) {
    // About the decimal digits of the basecase's largest operand, and twice that.
    constexpr size_t d1 = GET_PRE * 208 / 22;
    for (size_t digits : {d1 - 8, d1 - 1, d1, d1 + 1, 2 * d1 - 1, 2 * d1, 2 * d1 + 1, size_t{1000}, size_t{2000},
                          size_t{3000}}) {
      SCOPED_TRACE("base " + std::to_string(b) + " digits " + std::to_string(digits));
      Digits one(digits + 1, 0);
      one[0] = 1;
      Limbs p = oracle_value(one, b);  // b^digits
      ASSERT_EQ(get_str(p, b), one);
      Limbs pm1 = p;
      for (size_t i = 0; pm1[i]-- == 0; ++i) {}
      pm1 = ref::normalised(pm1);
      ASSERT_EQ(get_str(pm1, b), Digits(digits, static_cast<unsigned char>(b - 1)));
      Limbs pp1 = p;
      for (size_t i = 0; ++pp1[i] == 0; ++i) {}
      Digits onep = one;
      onep.back() = 1;
      ASSERT_EQ(get_str(pp1, b), onep);
    }
  }
}

TEST(GetStr, AdversarialPatternsAtEveryCutOff) {
  ref::Operands gen(0xAD7E);
  SCOPED_TRACE(gen.trace());
  for (ref::Pattern pat : ref::all_patterns) {
    for (size_t n : {GET_PRE - 1, GET_PRE, GET_DC, 2 * GET_PRE, 2 * GET_PRE + 1, 4 * GET_PRE, size_t{300}}) {
      for (int b : {3, 10, 11, 16, 60, 255}) {
        Limbs u = gen.pattern(pat, n);
        if (ref::normalised(u).size() != n) u.back() = 1;
        SCOPED_TRACE(std::string(ref::pattern_name(pat)) + " base " + std::to_string(b) + " n " +
                     std::to_string(n));
        ASSERT_EQ(get_str(u, b), oracle_digits(u, b));
      }
    }
  }
}

TEST(GetStr, BasecaseAndDivideAndConquerPadToTheAskedLength) {
  unsigned char buf[400];
  const Limbs u = {12345};
  unsigned char *end = oxk::xkn_sb_get_str(buf, 12, u.data(), 1, 10);
  EXPECT_EQ(Digits(buf, end), (Digits{0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}));
  // Non-normalised input (zero top limbs) is a padded piece, not extra digits.
  const Limbs z = {7, 0, 0};
  end = oxk::xkn_sb_get_str(buf, 30, z.data(), 3, 10);
  Digits want(30, 0);
  want.back() = 7;
  EXPECT_EQ(Digits(buf, end), want);
}

// Both bodies of the basecase, every size it takes, padded and not, with
// zero top limbs among them, against long division.
TEST(GetStr, EveryBodyOfTheBasecaseAgreesWithLongDivision) {
  using Body = unsigned char *(*)(unsigned char *, size_t, const xk_limb_t *, xk_size_t, int);
  const std::vector<std::pair<const char *, Body>> bodies = OXK_BODIES_OF(sb_get_str);
  ref::Operands gen(0x5B);
  SCOPED_TRACE(gen.trace());
  for (const auto &[name, body] : bodies) {
    for (int b : {3, 10, 10, 10, 12, 100, 255}) {
      for (xk_size_t n = 1; n < oxk::GET_STR_PRECOMPUTE_CUTOFF; ++n) {
        for (int round = 0; round < 6; ++round) {
          Limbs u = gen.any(static_cast<size_t>(n));
          if (round == 1) u.back() = 0;
          if (round == 2) std::fill(u.begin() + u.size() / 2, u.end(), 0);
          if (round == 3) u.assign(u.size(), 0xFFFFFFFF);
          Digits want = oracle_digits(u, b);
          if (want == Digits{0}) want.clear();
          const size_t pad = round >= 4 ? want.size() + gen.below(25) : 0;
          // At most 21 digits a limb (base 3), and the padding.
          std::vector<unsigned char> storage(21 * GET_PRE + 64, 0xEE);
          unsigned char *const buf = storage.data();
          unsigned char *end = body(buf, pad, u.data(), n, b);
          if (pad > want.size()) want.insert(want.begin(), pad - want.size(), 0);
          ASSERT_EQ(Digits(buf, end), want) << name << " base " << b << " " << ref::hex(u) << " pad " << pad;
          ASSERT_EQ(*end, 0xEE);
        }
      }
    }
  }
}

// ---- set_str ----

TEST(SetStr, BasecaseToleratesLeadingZeros) {
  const unsigned char s[] = {0, 0, 5};
  xk_limb_t rp[2] = {0xDEAD, 0xBEEF};
  EXPECT_EQ(__oxkn_bc_set_str(rp, s, 3, 10), 1);
  EXPECT_EQ(rp[0], 5u);
  const unsigned char zeros[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(__oxkn_bc_set_str(rp, zeros, 11, 10), 0);
  const Digits lead = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  EXPECT_EQ(__oxkn_bc_set_str(rp, lead.data(), lead.size(), 10), 1);
  EXPECT_EQ(rp[0], 1234567890u);
}

TEST(SetStr, SmallStringsInPowerOfTwoBases) {
  EXPECT_EQ(set_str({1}, 2), (Limbs{1}));
  EXPECT_EQ(set_str({1, 0, 0, 0, 0, 0, 0, 0, 0}, 16), (Limbs{0, 1}));
  EXPECT_EQ(set_str({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8), (Limbs{0, 1}));
  EXPECT_EQ(set_str({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 8), (Limbs{0xFFFFFFFF, 1}));
  EXPECT_EQ(set_str({1, 2, 3, 4, 5}, 256), (Limbs{0x02030405, 1}));
  EXPECT_EQ(set_str({31, 31, 31, 31, 31, 31, 31}, 32), (Limbs{0xFFFFFFFF, 7}));
}

// Lengths across both cut-offs of set_str (the basecase's, and the one of the
// pieces inside the divide and conquer, cut at the table's digit counts).
TEST(SetStr, EveryBaseAgreesWithMultiplyAccumulateAcrossTheCutOffs) {
  ref::Operands gen(0x5E75);
  SCOPED_TRACE(gen.trace());
  for (int b = 2; b <= 256; ++b) {
    for (size_t len : {size_t{1}, size_t{2}, size_t{9}, size_t{10}, SET_DC - 1, SET_DC, SET_PRE - 1, SET_PRE,
                       SET_PRE + 1, 3 * SET_PRE / 2, 5 * SET_PRE / 2}) {
      if (len > 1000 && b % 5 != 3 && b != 10 && !power_of_2(b)) continue;  // a sample of bases
      Digits s = random_digits(gen, len, b);
      SCOPED_TRACE("base " + std::to_string(b) + ", " + std::to_string(len) + " digits");
      ASSERT_EQ(set_str(s, b), oracle_value(s, b));
    }
  }
}

TEST(SetStr, ThePathsBesideEachCutOffAgree) {
  ref::Operands gen(0x983);
  SCOPED_TRACE(gen.trace());
  for (int b : {10, 3, 7, 255}) {
    for (size_t len = SET_PRE - 8; len <= SET_PRE + 7; ++len) {
      Digits s = random_digits(gen, len, b);
      Limbs bc(len / 2 + 4);
      bc.resize(static_cast<size_t>(__oxkn_bc_set_str(bc.data(), s.data(), len, b)));
      ASSERT_EQ(set_str(s, b), bc) << "base " << b << " len " << len;
    }
    // dc_set_str called on its own around its cut-off, with a table built for
    // the length; the leading digit may be 0 there.
    for (size_t len : {SET_DC - 7, SET_DC - 2, SET_DC - 1, SET_DC, SET_DC + 1, SET_DC + 13, 2 * SET_DC - 2,
                       2 * SET_DC - 1, 2 * SET_DC, 2 * SET_DC + 1, 2 * SET_DC + 2, 4 * SET_DC - 2, 4 * SET_DC - 1,
                       4 * SET_DC}) {
      Digits s = random_digits(gen, len, b);
      s[0] = 0;
      const auto un = static_cast<xk_size_t>(len / __oxkn_bases[b].digits_in_limb + 1);
      Limbs mem(un + 32), tp(un + 32), rp(un + 4);
      xk_powers_rec powtab[oxk::POWTAB_ENTRIES];
      __oxkn_set_str_compute_powtab(powtab, mem.data(), un, b);
      const xk_size_t n = __oxkn_dc_set_str(rp.data(), s.data(), len, powtab, tp.data());
      rp.resize(static_cast<size_t>(n));
      ASSERT_EQ(ref::normalised(rp), oracle_value(s, b)) << "base " << b << " len " << len;
    }
  }
}

// Entry i of the set_str table stands for limb_power^(floor((un - 1)/2^(i+1)) + 1).
TEST(SetStr, PowerTableEntriesArePowersOfTheLimbPower) {
  for (int b : {10, 3, 6, 12, 100, 255}) {
    const xk_bases_rec &e = __oxkn_bases[b];
    for (xk_size_t un : {2, 3, 5, 64, 100, 109, 333}) {
      SCOPED_TRACE("base " + std::to_string(b) + " un " + std::to_string(un));
      Limbs mem(un + 32);
      xk_powers_rec powtab[oxk::POWTAB_ENTRIES];
      __oxkn_set_str_compute_powtab(powtab, mem.data(), un, b);
      const int t = un - 1 == 0 ? 0 : 31 - std::countl_zero(static_cast<uint32_t>(un - 1));
      for (int i = 0; i <= t; ++i) {
        const uint32_t k = ((un - 1) >> (i + 1)) + 1;
        Limbs want = {1};
        for (uint32_t j = 0; j < k; ++j) want = ref::mul(want, {e.limb_power});
        const xk_powers_rec &p = powtab[i];
        Limbs got(static_cast<size_t>(p._xk_shift), 0);
        got.insert(got.end(), p._xk_p, p._xk_p + p._xk_n);
        EXPECT_EQ(ref::normalised(got), want) << "entry " << i;
        EXPECT_EQ(p._xk_digits, static_cast<size_t>(k) * e.digits_in_limb);
        EXPECT_EQ(p._xk_base, b);
        EXPECT_NE(p._xk_p[p._xk_n - 1], 0u);
      }
    }
  }
}

// Both bodies of the basecase against the oracle, with guard limbs: the wide
// one works in 64-bit words and must still write only the value's limbs.
TEST(SetStr, EveryBodyOfTheBasecaseAgreesWithTheOracle) {
  using Body = xk_size_t (*)(xk_limb_t *, const unsigned char *, size_t, int);
  const std::vector<std::pair<const char *, Body>> bodies = OXK_BODIES_OF(bc_set_str);
  ref::Operands gen(0xBC5);
  SCOPED_TRACE(gen.trace());
  for (const auto &[name, body] : bodies) {
    for (int b = 3; b <= 255; b += (b < 40 ? 1 : 13)) {
      if (power_of_2(b)) continue;
      for (size_t len : std::initializer_list<size_t>{1, 2, 8, 9, 10, 17, 18, 19, 20, 37, 38, 39, 40, 41, 300,
                                                      SET_DC - 1, 999, 1000, 1001, 1200}) {
        Digits s = random_digits(gen, len, b);
        if (len > 5 && gen.below(3) == 0) s[0] = s[1] = 0;  // leading zeros
        if (gen.below(4) == 0) std::fill(s.begin() + s.size() / 2, s.end(), static_cast<unsigned char>(b - 1));
        const Limbs want = oracle_value(s, b);
        Guarded rp(want.size() + 1);
        const xk_size_t n = body(rp.data(), s.data(), len, b);
        Limbs got = rp.value();
        ASSERT_EQ(static_cast<size_t>(n), want.size()) << name << " base " << b << " len " << len;
        ASSERT_EQ(got[want.size()], 0u) << name << ": a limb past the value written";
        got.resize(want.size());
        ASSERT_EQ(got, want) << name << " base " << b << " len " << len;
        ASSERT_TRUE(rp.guards_intact());
      }
    }
  }
}

// ---- Round trips ----

TEST(RoundTrip, EveryBaseGivesBackTheVector) {
  ref::Operands gen(0x2017);
  SCOPED_TRACE(gen.trace());
  for (int b = 2; b <= 256; ++b) {
    for (size_t n : {size_t{1}, size_t{5}, GET_DC - 1, GET_DC, GET_PRE - 1, GET_PRE, 3 * GET_PRE - 6, 5 * GET_PRE,
                     8 * GET_PRE - 6}) {
      Limbs u = gen.any(n);
      u.back() |= 1u << gen.below(32);
      SCOPED_TRACE("base " + std::to_string(b) + ", " + std::to_string(n) + " limbs");
      ASSERT_EQ(set_str(get_str(u, b), b), u);
    }
  }
}

class RadixHeap : public ref::CountedTest {};

// The power tables come from heap chunks, each returned with its size.
TEST_F(RadixHeap, LargeConversionsReturnTheirChunks) {
  ref::Operands gen(0xC0DE);
  for (size_t n : {GET_PRE, size_t{500}, size_t{2000}}) {
    const Limbs u = gen.uniform(n);
    const size_t before = heap_calls();
    Digits s = get_str(u, 10);
    EXPECT_GE(heap_calls() - before, 4u) << "two chunks obtained and freed";
    EXPECT_EQ(set_str(s, 10), ref::normalised(u));
  }
}

// Tens of thousands of digits: the block-wise divisions and products inside,
// checked against the oracles on sizes they still manage. From about 2700
// limbs the top power is divided block-wise with its inverse kept; from about
// 5300 limbs that inverse serves the two divisions of the next level too.
TEST(RadixSlow, LargeDecimalAndOddBasesAgreeWithTheOracles) {
  ref::Operands gen(0xB16);
  SCOPED_TRACE(gen.trace());
  for (int b : {10, 3, 255}) {
    for (size_t n : {1400, 2700, 3100, 5600}) {
      Limbs u = gen.any(n);
      u.back() |= 0x80000000u;
      SCOPED_TRACE("base " + std::to_string(b) + ", " + std::to_string(n) + " limbs");
      const Digits s = get_str(u, b);
      ASSERT_EQ(s, oracle_digits(u, b));
      ASSERT_EQ(set_str(s, b), u);
    }
  }
}

TEST(RadixSlow, MillionDigitRoundTrip) {
  ref::Operands gen(0x1E6);
  SCOPED_TRACE(gen.trace());
  for (int b : {10, 7}) {
    for (size_t n : {33000, 70001}) {
      Limbs u = gen.uniform(n);
      u.back() |= 1;
      ASSERT_EQ(set_str(get_str(u, b), b), u) << "base " << b << " n " << n;
    }
  }
}

}  // namespace
