// Integer addition and subtraction, of records and of unsigned words,
// against the reference magnitude arithmetic, in every aliasing form.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::difference;
using itest::from_word;
using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::sum;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;

using RecordOp = void (*)(xkz_rec *, const xkz_rec *, const xkz_rec *);
using Oracle = Signed (*)(const Signed &, const Signed &);

struct BinaryCase {
  const char *name;
  RecordOp op;
  Oracle oracle;
};
const BinaryCase binary_cases[] = {{"add", __oxkz_add, sum}, {"sub", __oxkz_sub, difference}};

::testing::AssertionResult holds(const char *form, const Z &w, const Signed &want) {
  if (auto s = sound(w.rec()); !s) return s << " (" << form << ")";
  if (w.value() != want)
    return ::testing::AssertionFailure() << form << ": got " << show(w.value()) << ", want " << show(want);
  return ::testing::AssertionSuccess();
}

// Runs op(a, b) with w distinct from the sources, w = u and w = v, and when
// a equals b also with u = v and with all three the same record; each
// result must be the oracle's and the sources that are not w must be
// untouched.
::testing::AssertionResult all_forms(const BinaryCase &c, const Signed &a, const Signed &b, Z &w, Z &u, Z &v) {
  Signed want = c.oracle(a, b);
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << c.name << "(" << show(a) << ", " << show(b) << ")";
  };
  u.assign(a);
  v.assign(b);
  c.op(w.get(), u.get(), v.get());
  if (auto r = holds("distinct", w, want); !r) return fail(r);
  if (u.value() != a || v.value() != b) return fail(::testing::AssertionFailure() << "a source changed");
  w.assign(a);
  c.op(w.get(), w.get(), v.get());
  if (auto r = holds("w = u", w, want); !r) return fail(r);
  if (v.value() != b) return fail(::testing::AssertionFailure() << "v changed (w = u)");
  w.assign(b);
  c.op(w.get(), u.get(), w.get());
  if (auto r = holds("w = v", w, want); !r) return fail(r);
  if (u.value() != a) return fail(::testing::AssertionFailure() << "u changed (w = v)");
  if (a == b) {
    c.op(w.get(), u.get(), u.get());
    if (auto r = holds("u = v", w, want); !r) return fail(r);
    w.assign(a);
    c.op(w.get(), w.get(), w.get());
    if (auto r = holds("w = u = v", w, want); !r) return fail(r);
  }
  return ::testing::AssertionSuccess();
}

// Every distinct normalised magnitude of 0 to max_len edge limbs, with both
// signs.
std::vector<Signed> signed_domain(size_t max_len) {
  std::set<Limbs> mags;
  for (const Limbs &m : ref::small_domain(max_len)) mags.insert(ref::normalised(m));
  std::vector<Signed> out;
  for (const Limbs &m : mags) {
    out.push_back(make_signed(m, false));
    if (!m.empty()) out.push_back(make_signed(m, true));
  }
  return out;
}

Signed random_signed(ref::Operands &gen, size_t max_limbs) {
  return make_signed(gen.any(gen.below(max_limbs + 1)), gen.below(2) != 0);
}

// ---- Records plus records ----

using SignedAddition = CountedTest;

TEST_F(SignedAddition, EdgeLimbOperandsInEveryAliasingForm) {
  // Every carry and borrow pattern up to three limbs, across the boundary
  // between the word path (two limbs) and the kernel path.
  std::vector<Signed> longer = signed_domain(3), shorter = signed_domain(2);
  Z w, u, v;
  for (const BinaryCase &c : binary_cases)
    for (const Signed &a : longer) {
      ASSERT_TRUE(all_forms(c, a, a, w, u, v));
      for (const Signed &b : shorter) {
        ASSERT_TRUE(all_forms(c, a, b, w, u, v));
        ASSERT_TRUE(all_forms(c, b, a, w, u, v));
      }
    }
}

TEST_F(SignedAddition, RandomOperandsUpTo40LimbsInEveryAliasingForm) {
  ref::Operands gen(2024);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 1500; ++iter) {
    Signed a = random_signed(gen, 40), b;
    switch (gen.below(3)) {
      case 0: b = random_signed(gen, 40); break;
      case 1: {  // equal length, equal high limbs: the difference loses many limbs
        Limbs m = a.mag;
        size_t low = m.empty() ? 0 : gen.below(m.size() + 1);
        for (size_t i = 0; i < low; ++i) m[i] = gen.edgy_limb();
        b = make_signed(m, gen.below(2) != 0);
        break;
      }
      default: b = a; break;
    }
    // Fresh records each round, w holding an unrelated value, so that both
    // the growing and the non-growing paths run.
    for (const BinaryCase &c : binary_cases) {
      Z w(random_signed(gen, 40)), u, v;
      ASSERT_TRUE(all_forms(c, a, b, w, u, v));
    }
  }
}

TEST_F(SignedAddition, ResultsAtTheEdgesOfTheirSize) {
  const Signed max1 = from_word(0xFFFFFFFF), one = from_word(1);
  const struct {
    const char *what;
    RecordOp op;
    Signed a, b, want;
  } cases[] = {
      {"-5 + 5 is zero, not minus zero", __oxkz_add, from_word(5, true), from_word(5), Signed{}},
      {"5 + -5", __oxkz_add, from_word(5), from_word(5, true), Signed{}},
      {"(2^32 - 1) + 1 carries into limb 1", __oxkz_add, max1, one, make_signed({0, 1}, false)},
      {"2^32 - 1 drops to one limb", __oxkz_sub, make_signed({0, 1}, false), one, max1},
      {"-(2^32) + 1", __oxkz_add, make_signed({0, 1}, true), one, make_signed({0xFFFFFFFF}, true)},
      {"(2^64 - 1) + 1 carries into limb 2", __oxkz_add, make_signed({0xFFFFFFFF, 0xFFFFFFFF}, true),
       from_word(1, true), make_signed({0, 0, 1}, true)},
      {"2^96 - 1 loses a limb", __oxkz_sub, make_signed({0, 0, 0, 1}, false), one,
       make_signed({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, false)},
      {"equal three-limb values cancel", __oxkz_sub, make_signed({1, 2, 3}, true), make_signed({1, 2, 3}, true),
       Signed{}},
      {"larger second operand takes its sign", __oxkz_add, make_signed({1, 2, 3}, false),
       make_signed({1, 2, 4}, true), make_signed({0, 0, 1}, true)},
      {"zero minus a value", __oxkz_sub, Signed{}, make_signed({7, 7, 7}, false), make_signed({7, 7, 7}, true)},
      {"zero plus zero", __oxkz_add, Signed{}, Signed{}, Signed{}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Z w, u(c.a), v(c.b);
    c.op(w.get(), u.get(), v.get());
    EXPECT_TRUE(sound(w.rec()));
    EXPECT_EQ(w.value(), c.want) << show(w.value());
  }
}

TEST_F(SignedAddition, DestinationReservesALimbAboveTheLongerOperand) {
  // Three limbs and one limb need four limbs of room, whether the
  // magnitudes add or subtract.
  const Signed u3 = make_signed({1, 2, 3}, false), v1 = from_word(9);
  for (RecordOp op : {__oxkz_add, __oxkz_sub}) {
    Z w, u(u3), v(v1);
    op(w.get(), u.get(), v.get());
    EXPECT_EQ(w.rec()._xk_alloc, 4);
    op(w.get(), v.get(), u.get());
    EXPECT_EQ(w.rec()._xk_alloc, 4);
  }
}

TEST_F(SignedAddition, SelfSumDoublesAndSelfDifferenceIsZero) {
  Z w(make_signed({0x80000000, 0xFFFFFFFF, 0x80000000}, true));
  __oxkz_add(w.get(), w.get(), w.get());
  EXPECT_TRUE(sound(w.rec()));
  EXPECT_EQ(w.value(), make_signed({0, 0xFFFFFFFF, 1, 1}, true));
  __oxkz_sub(w.get(), w.get(), w.get());
  EXPECT_EQ(w.rec()._xk_size, 0);
}

// ---- Records and unsigned words ----

struct WordCase {
  const char *name;
  void (*op)(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
  Signed (*oracle)(const Signed &u, xk_ulong_t v);
};
void ui_sub_u_first(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) { __oxkz_ui_sub(w, v, u); }
const WordCase word_cases[] = {
    {"add_ui", __oxkz_add_ui, [](const Signed &u, xk_ulong_t v) { return sum(u, from_word(v)); }},
    {"sub_ui", __oxkz_sub_ui, [](const Signed &u, xk_ulong_t v) { return difference(u, from_word(v)); }},
    {"ui_sub", ui_sub_u_first, [](const Signed &u, xk_ulong_t v) { return difference(from_word(v), u); }},
};

// op(u, v) with w distinct from u and with w = u.
::testing::AssertionResult both_forms(const WordCase &c, const Signed &a, xk_ulong_t v, Z &w, Z &u) {
  Signed want = c.oracle(a, v);
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << c.name << "(" << show(a) << ", " << v << ")";
  };
  u.assign(a);
  c.op(w.get(), u.get(), v);
  if (auto r = holds("distinct", w, want); !r) return fail(r);
  if (u.value() != a) return fail(::testing::AssertionFailure() << "u changed");
  c.op(u.get(), u.get(), v);
  if (auto r = holds("w = u", u, want); !r) return fail(r);
  return ::testing::AssertionSuccess();
}

using WordAddition = CountedTest;

TEST_F(WordAddition, EdgeLimbOperandsDistinctAndInPlace) {
  std::vector<Signed> values = signed_domain(3);
  Z w, u;
  for (const WordCase &c : word_cases)
    for (const Signed &a : values)
      for (xk_limb_t v : ref::edge_limbs) ASSERT_TRUE(both_forms(c, a, v, w, u));
}

TEST_F(WordAddition, RandomOperandsUpTo40Limbs) {
  ref::Operands gen(77);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 1000; ++iter) {
    Signed a = random_signed(gen, 40);
    xk_ulong_t v = gen.edgy_limb();
    if (a.mag.size() == 1 && gen.below(4) == 0) v = a.mag[0];  // the word cancels the value
    for (const WordCase &c : word_cases) {
      Z w(random_signed(gen, 40)), u;
      ASSERT_TRUE(both_forms(c, a, v, w, u));
    }
  }
}

TEST_F(WordAddition, UiSubResults) {
  const struct {
    xk_ulong_t v;
    Signed u, want;
  } cases[] = {
      {3, from_word(5), from_word(2, true)},
      {3, from_word(5, true), from_word(8)},
      {3, make_signed({0, 1}, false), make_signed({0xFFFFFFFD}, true)},  // -(2^32 - 3) in one limb
      {3, from_word(3), Signed{}},
      {0, Signed{}, Signed{}},
      {0xFFFFFFFF, from_word(1, true), make_signed({0, 1}, false)},
      {0xFFFFFFFF, Signed{}, from_word(0xFFFFFFFF)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.u) + " from " + std::to_string(c.v));
    Z w, u(c.u);
    __oxkz_ui_sub(w.get(), c.v, u.get());
    EXPECT_TRUE(sound(w.rec()));
    EXPECT_EQ(w.value(), c.want) << show(w.value());
  }
}

TEST_F(WordAddition, GrowthReservesWhatEachCaseNeeds) {
  // add_ui and sub_ui reserve a limb above u; ui_sub of a positive u of two
  // or more limbs cannot carry and reserves only u's limbs.
  const struct {
    const char *what;
    void (*op)(xkz_rec *, const xkz_rec *, xk_ulong_t);
    Signed u;
    int alloc;
  } cases[] = {
      {"add_ui positive", __oxkz_add_ui, make_signed({1, 2}, false), 3},
      {"add_ui negative", __oxkz_add_ui, make_signed({1, 2}, true), 3},
      {"sub_ui positive", __oxkz_sub_ui, make_signed({1, 2}, false), 3},
      {"sub_ui negative", __oxkz_sub_ui, make_signed({1, 2}, true), 3},
      {"ui_sub positive", ui_sub_u_first, make_signed({1, 2}, false), 2},
      {"ui_sub negative", ui_sub_u_first, make_signed({1, 2}, true), 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Z w, u(c.u);
    c.op(w.get(), u.get(), 5);
    EXPECT_EQ(w.rec()._xk_alloc, c.alloc);
  }
}

// ---- No heap traffic on small operands ----

TEST_F(SignedAddition, SmallOperandsInLargeEnoughRecordsMakeNoHookCall) {
  const Signed values[] = {Signed{},
                           from_word(1),
                           from_word(0xFFFFFFFF, true),
                           from_word(0x80000000),
                           make_signed({0xFFFFFFFF, 0xFFFFFFFF}, false),
                           make_signed({5, 1}, true),
                           make_signed({0, 0x80000000}, true)};
  xkz_rec w, u, v;
  __oxkz_init2(&w, 96);  // three limbs: room for any sum of two-limb values
  __oxkz_init2(&u, 96);
  __oxkz_init2(&v, 96);
  size_t calls = heap_calls();
  int signs = 0;
  for (const Signed &a : values)
    for (const Signed &b : values) {
      std::copy(a.mag.begin(), a.mag.end(), u._xk_d);
      u._xk_size = static_cast<int>(a.negative ? -a.mag.size() : a.mag.size());
      std::copy(b.mag.begin(), b.mag.end(), v._xk_d);
      v._xk_size = static_cast<int>(b.negative ? -b.mag.size() : b.mag.size());
      __oxkz_add(&w, &u, &v);
      __oxkz_sub(&w, &u, &v);
      __oxkz_add(&w, &u, &u);
      __oxkz_sub(&w, &v, &v);
      __oxkz_add_ui(&w, &u, b.mag.empty() ? 0 : b.mag[0]);
      __oxkz_sub_ui(&w, &u, 0xFFFFFFFF);
      __oxkz_ui_sub(&w, 7, &u);
      signs += __oxkz_cmp(&u, &v) + __oxkz_cmpabs(&u, &v) + __oxkz_cmp_ui(&u, 3) + __oxkz_cmp_si(&u, -3);
    }
  EXPECT_EQ(heap_calls(), calls);
  EXPECT_NE(signs, 12345);  // keeps the comparisons
  __oxkz_clears(&w, &u, &v, static_cast<xkz_rec *>(nullptr));
}

// ---- The record limit ----

TEST(AdditionDeathTest, SumBeyondTheRecordLimitAborts) {
  // Hand-built operands of 2^27 - 1 limbs: the destination must grow to
  // 2^27 limbs, which the growth check refuses before any limb is read.
  xk_limb_t limb = 1;
  xkz_rec big = {134217727, 134217727, &limb};
  EXPECT_DEATH(
      {
        xkz_rec w;
        __oxkz_init(&w);
        __oxkz_add(&w, &big, &big);
      },
      "^oxk: overflow in xkz type\n$");
  EXPECT_DEATH(
      {
        xkz_rec w;
        __oxkz_init(&w);
        __oxkz_add_ui(&w, &big, 1);
      },
      "^oxk: overflow in xkz type\n$");
}

}  // namespace
