// The integer division family against the long-division oracle: every form
// by integers, words and powers of two on random signed operands of 0 to 40
// limbs in every sign combination and every aliasing the interface allows,
// under the counting allocator's watch over sizes and leaks; and division by
// zero reaching the divide-by-zero signal in exactly the dividing forms.
#include <csignal>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "div_oracle.hpp"

namespace {

using namespace divtest;
using ref::CountedTest;

// ---- Division by an integer: the shared truth table ----

struct Case {
  long n, d;
  long tq, tr, fq, fr, cq, cr;
};

// 7 and -7 by 2 and -2, then the exact and zero-dividend cases.
const Case kSmallCases[] = {
    {7, 2, 3, 1, 3, 1, 4, -1},       {-7, 2, -3, -1, -4, 1, -3, -1}, {7, -2, -3, 1, -4, -1, -3, 1},
    {-7, -2, 3, -1, 3, -1, 4, 1},    {6, 3, 2, 0, 2, 0, 2, 0},       {-6, 3, -2, 0, -2, 0, -2, 0},
    {0, 5, 0, 0, 0, 0, 0, 0},        {0, -5, 0, 0, 0, 0, 0, 0},      {1, 5, 0, 1, 0, 1, 1, -4},
    {-1, 5, 0, -1, -1, 4, 0, -1},    {1, -5, 0, 1, -1, -4, 0, 1},    {-1, -5, 0, -1, 0, -1, 1, 4},
};


using QrOp = void (*)(xkz_rec *, xkz_rec *, const xkz_rec *, const xkz_rec *);

struct FamilyOps {
  Family family;
  BinaryOp q, r;
  QrOp qr;
};
const FamilyOps kFamilies[] = {
    {Family::T, __oxkz_tdiv_q, __oxkz_tdiv_r, __oxkz_tdiv_qr},
    {Family::F, __oxkz_fdiv_q, __oxkz_fdiv_r, __oxkz_fdiv_qr},
    {Family::C, __oxkz_cdiv_q, __oxkz_cdiv_r, __oxkz_cdiv_qr},
};

// qr(q, r, n, d) in every aliasing with q and r distinct records.
::testing::AssertionResult qr_forms(const char *name, QrOp op, const Signed &a, const Signed &b, Family f) {
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << name << " n = " << show(a) << ", d = " << show(b);
  };
  const QR want = divide(a, b, f);
  auto check = [&](const std::string &form, const Z &q, const Z &r) -> ::testing::AssertionResult {
    if (auto x = holds(form + " q", q, want.q); !x) return x;
    return holds(form + " r", r, want.r);
  };
  const auto big = static_cast<xk_size_t>(a.mag.size() + b.mag.size() + 4);
  for (xk_size_t room : {xk_size_t{0}, big}) {
    const std::string tag = room == 0 ? " (grows)" : " (has room)";
    auto loaded = [&](Z &z, const Signed &v) {
      z.reserve(room);
      z.assign(v);
    };
    {
      Z q, r, n(a), d(b);
      junk_destination(q, room);
      junk_destination(r, room);
      op(q.get(), r.get(), n.get(), d.get());
      if (auto x = check("distinct" + tag, q, r); !x) return fail(x);
      if (n.value() != a || d.value() != b) return fail(::testing::AssertionFailure() << "a source changed");
    }
    {
      Z q, r, d(b);
      loaded(q, a);
      junk_destination(r, room);
      op(q.get(), r.get(), q.get(), d.get());
      if (auto x = check("q = n" + tag, q, r); !x) return fail(x);
    }
    {
      Z q, r, n(a);
      loaded(q, b);
      junk_destination(r, room);
      op(q.get(), r.get(), n.get(), q.get());
      if (auto x = check("q = d" + tag, q, r); !x) return fail(x);
    }
    {
      Z q, r, d(b);
      junk_destination(q, room);
      loaded(r, a);
      op(q.get(), r.get(), r.get(), d.get());
      if (auto x = check("r = n" + tag, q, r); !x) return fail(x);
    }
    {
      Z q, r, n(a);
      junk_destination(q, room);
      loaded(r, b);
      op(q.get(), r.get(), n.get(), r.get());
      if (auto x = check("r = d" + tag, q, r); !x) return fail(x);
    }
    {
      Z q, r;
      loaded(q, a);
      loaded(r, b);
      op(q.get(), r.get(), q.get(), r.get());
      if (auto x = check("q = n, r = d" + tag, q, r); !x) return fail(x);
    }
    {
      Z q, r;
      loaded(q, b);
      loaded(r, a);
      op(q.get(), r.get(), r.get(), q.get());
      if (auto x = check("q = d, r = n" + tag, q, r); !x) return fail(x);
    }
  }
  return ::testing::AssertionSuccess();
}

using IntegerDivision = CountedTest;

TEST_F(IntegerDivision, SmallQuotientsFollowTheThreeRoundings) {
  for (const Case &c : kSmallCases) {
    const Signed n = from_long(c.n), d = from_long(c.d);
    const long want[3][2] = {{c.tq, c.tr}, {c.fq, c.fr}, {c.cq, c.cr}};
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(std::string(family_name(kFamilies[f].family)) + " " + std::to_string(c.n) + " by " +
                   std::to_string(c.d));
      // The oracle agrees with the table, and the functions with both.
      QR x = divide(n, d, kFamilies[f].family);
      EXPECT_EQ(x.q, from_long(want[f][0]));
      EXPECT_EQ(x.r, from_long(want[f][1]));
      EXPECT_TRUE(qr_forms("qr", kFamilies[f].qr, n, d, kFamilies[f].family));
    }
  }
}

TEST_F(IntegerDivision, RandomSignedOperandsInEveryAliasingForm) {
  ref::Operands gen(5301);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 240; ++iter) {
    // Dividends of 0 to 40 limbs, divisors up to two limbs longer; every
    // sign combination in turn.
    const size_t nn = gen.below(41), dn = 1 + gen.below(std::min<size_t>(nn + 2, 40));
    const Signed a = random_signed(gen, nn, iter & 1), b = nonzero(gen, dn, iter & 2);
    for (const FamilyOps &f : kFamilies) {
      SCOPED_TRACE(family_name(f.family));
      const Family fam = f.family;
      ASSERT_TRUE(binary_forms("q", f.q, a, b, [fam](const Signed &x, const Signed &y) { return divide(x, y, fam).q; }));
      ASSERT_TRUE(binary_forms("r", f.r, a, b, [fam](const Signed &x, const Signed &y) { return divide(x, y, fam).r; }));
      ASSERT_TRUE(qr_forms("qr", f.qr, a, b, fam));
    }
  }
}

TEST_F(IntegerDivision, ModulusIsNonNegativeForEverySign) {
  ref::Operands gen(5302);
  SCOPED_TRACE(gen.trace());
  auto want = [](const Signed &x, const Signed &y) {
    Signed r = divide(x, y, Family::T).r;
    return r.negative ? sum(r, make_signed(y.mag, false)) : r;
  };
  EXPECT_TRUE(binary_forms("mod", __oxkz_mod, from_long(-7), from_long(-2), want));
  {
    Z r, n(from_long(-7)), d(from_long(-2));
    __oxkz_mod(r.get(), n.get(), d.get());
    EXPECT_EQ(r.value(), from_long(1));
  }
  for (int iter = 0; iter < 120; ++iter) {
    const size_t nn = gen.below(41), dn = 1 + gen.below(std::min<size_t>(nn + 2, 40));
    const Signed a = random_signed(gen, nn, iter & 1), b = nonzero(gen, dn, iter & 2);
    ASSERT_TRUE(binary_forms("mod", __oxkz_mod, a, b, want));
  }
}

// Quotient and remainder reproduce the dividend: Q·D + R = N with |R| < |D|
// and R of the sign the family prescribes. Used where the bitwise oracle
// would be slow.
::testing::AssertionResult reproduces(const Signed &n, const Signed &d, const Signed &q, const Signed &r,
                                      Family f) {
  if (sum(product(q, d), r) != n) return ::testing::AssertionFailure() << "Q·D + R differs from N";
  if (ref::cmp(r.mag, d.mag) >= 0) return ::testing::AssertionFailure() << "|R| >= |D|";
  if (!r.mag.empty()) {
    const bool want_negative = f == Family::T ? n.negative : f == Family::F ? d.negative : !d.negative;
    if (r.negative != want_negative) return ::testing::AssertionFailure() << "remainder of the wrong sign";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(IntegerDivision, OperandsAroundTheDivisionCutOffs) {
  ref::Operands gen(5303);
  SCOPED_TRACE(gen.trace());
  // Divisors around the schoolbook and block-wise limits, balanced and short
  // quotients, and balanced quotients around the block-wise product test.
  constexpr size_t dc = oxk::DC_DIV_QR_CUTOFF, mu_min = oxk::MU_DIV_MIN_DIVISOR_CUTOFF, mu = oxk::MU_DIV_QR_CUTOFF;
  const std::vector<std::pair<size_t, size_t>> shapes = {
      {2 * dc - 2, dc - 1}, {2 * dc - 1, dc}, {dc + 1, dc}, {dc, dc - 1},
      {2 * mu_min - 2, mu_min - 1}, {2 * mu_min, mu_min}, {mu_min + 8, mu_min}, {mu_min + 1, mu_min},
      {2 * mu - 1, mu}, {2 * mu, mu}, {3 * mu / 2, mu + 2}, {mu + mu / 16, mu}, {2 * mu + 84, mu_min + 8},
      {2 * mu + 84, mu + mu / 25}, {2 * mu + 184, mu + mu / 14},
  };
  for (auto [nn, dn] : shapes) {
    SCOPED_TRACE("nn " + std::to_string(nn) + ", dn " + std::to_string(dn));
    for (int signs = 0; signs < 4; ++signs) {
      const Signed a = random_signed(gen, nn, signs & 1), b = nonzero(gen, dn, signs & 2);
      for (const FamilyOps &f : kFamilies) {
        Z q, r, n(a), d(b);
        f.qr(q.get(), r.get(), n.get(), d.get());
        ASSERT_TRUE(sound(q.rec()) && sound(r.rec()));
        ASSERT_TRUE(reproduces(a, b, q.value(), r.value(), f.family)) << family_name(f.family);
        // The quotient-only form (div_q for tdiv) and the remainder form agree,
        // here with q the record n.
        Z q2(a), r2;
        f.q(q2.get(), q2.get(), d.get());
        EXPECT_EQ(q2.value(), q.value());
        f.r(r2.get(), n.get(), d.get());
        EXPECT_EQ(r2.value(), r.value());
        // The remainder written over the dividend, on every path of the entry point.
        Z q3, r3(a);
        f.qr(q3.get(), r3.get(), r3.get(), d.get());
        EXPECT_EQ(q3.value(), q.value());
        EXPECT_EQ(r3.value(), r.value());
        f.r(n.get(), n.get(), d.get());
        EXPECT_EQ(n.value(), r.value());
      }
    }
  }
}

// ---- Division by a word ----

using UiOp = xk_ulong_t (*)(xkz_rec *, const xkz_rec *, xk_ulong_t);
using QrUiOp = xk_ulong_t (*)(xkz_rec *, xkz_rec *, const xkz_rec *, xk_ulong_t);
using BareUiOp = xk_ulong_t (*)(const xkz_rec *, xk_ulong_t);

struct FamilyUiOps {
  Family family;
  UiOp q, r;
  QrUiOp qr;
  BareUiOp bare;
};
const FamilyUiOps kUiFamilies[] = {
    {Family::T, __oxkz_tdiv_q_ui, __oxkz_tdiv_r_ui, __oxkz_tdiv_qr_ui, __oxkz_tdiv_ui},
    {Family::F, __oxkz_fdiv_q_ui, __oxkz_fdiv_r_ui, __oxkz_fdiv_qr_ui, __oxkz_fdiv_ui},
    {Family::C, __oxkz_cdiv_q_ui, __oxkz_cdiv_r_ui, __oxkz_cdiv_qr_ui, __oxkz_cdiv_ui},
};

// Every word form for n by d: q, r, qr (distinct destinations, q = n, r = n)
// and the bare form, each returning |R|.
::testing::AssertionResult word_forms(const FamilyUiOps &f, const Signed &a, xk_ulong_t dw) {
  const QR want = divide(a, from_word(dw), f.family);
  const xk_ulong_t rabs = want.r.mag.empty() ? 0 : want.r.mag[0];
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << family_name(f.family) << " n = " << show(a) << ", d = " << dw;
  };
  auto returned = [&](const char *form, xk_ulong_t got) -> ::testing::AssertionResult {
    if (got == rabs) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << form << " returned " << got << ", want " << rabs;
  };
  for (bool in_place : {false, true}) {
    const std::string tag = in_place ? " (w = n)" : "";
    {
      Z q, n(a);
      junk_destination(q, 0);
      if (in_place) q.assign(a);
      xk_ulong_t got = f.q(q.get(), in_place ? q.get() : n.get(), dw);
      if (auto x = holds("q_ui" + tag, q, want.q); !x) return fail(x);
      if (auto x = returned("q_ui", got); !x) return fail(x);
    }
    {
      Z r, n(a);
      junk_destination(r, 0);
      if (in_place) r.assign(a);
      xk_ulong_t got = f.r(r.get(), in_place ? r.get() : n.get(), dw);
      if (auto x = holds("r_ui" + tag, r, want.r); !x) return fail(x);
      if (auto x = returned("r_ui", got); !x) return fail(x);
    }
    for (int which = 0; which < (in_place ? 2 : 1); ++which) {
      // which = 0: q = n (or distinct); which = 1: r = n.
      Z q, r, n(a);
      junk_destination(q, 0);
      junk_destination(r, 0);
      xkz_rec *src = n.get();
      if (in_place) {
        Z &holder = which == 0 ? q : r;
        holder.assign(a);
        src = holder.get();
      }
      xk_ulong_t got = f.qr(q.get(), r.get(), src, dw);
      const std::string form = "qr_ui" + (in_place ? std::string(which == 0 ? " (q = n)" : " (r = n)") : "");
      if (auto x = holds(form + " q", q, want.q); !x) return fail(x);
      if (auto x = holds(form + " r", r, want.r); !x) return fail(x);
      if (auto x = returned("qr_ui", got); !x) return fail(x);
    }
  }
  Z n(a);
  if (auto x = returned("ui", f.bare(n.get(), dw)); !x) return fail(x);
  if (n.value() != a) return fail(::testing::AssertionFailure() << "the bare form changed n");
  return ::testing::AssertionSuccess();
}

using IntegerWordDivision = CountedTest;

TEST_F(IntegerWordDivision, SmallQuotientsAndReturnedRemainders) {
  // -7 by 2 floors to -4 and returns 1; 7 by 2 rounds up to 4 and returns 1.
  {
    Z q, n(from_long(-7));
    EXPECT_EQ(__oxkz_fdiv_q_ui(q.get(), n.get(), 2), 1u);
    EXPECT_EQ(q.value(), from_long(-4));
  }
  {
    Z q, n(from_long(7));
    EXPECT_EQ(__oxkz_cdiv_q_ui(q.get(), n.get(), 2), 1u);
    EXPECT_EQ(q.value(), from_long(4));
  }
  for (const Case &c : kSmallCases) {
    if (c.d < 0) continue;
    for (const FamilyUiOps &f : kUiFamilies)
      EXPECT_TRUE(word_forms(f, from_long(c.n), static_cast<xk_ulong_t>(c.d)));
  }
}

TEST_F(IntegerWordDivision, RandomOperandsAndEdgeDivisors) {
  ref::Operands gen(5304);
  SCOPED_TRACE(gen.trace());
  const xk_ulong_t edges[] = {1, 2, 3, 7, 0x80000000u, 0xFFFFFFFFu, 0x10000u, 0x7FFFFFFFu};
  for (int iter = 0; iter < 400; ++iter) {
    const Signed a = random_signed(gen, gen.below(41), iter & 1);
    xk_ulong_t d = iter % 3 == 0 ? edges[gen.below(std::size(edges))] : gen.limb();
    if (d == 0) d = 5;
    for (const FamilyUiOps &f : kUiFamilies) ASSERT_TRUE(word_forms(f, a, d));
  }
}

TEST_F(IntegerWordDivision, QuotientCarryingIntoANewLimbIsNotPossibleButTopLimbMayDrop) {
  // -(2^64 - 1) by 2: the floor quotient -(2^63) keeps two limbs; 2^32 by 2^32 - 1
  // has a one-limb quotient under a two-limb dividend.
  for (const FamilyUiOps &f : kUiFamilies) {
    EXPECT_TRUE(word_forms(f, make_signed(Limbs{0xFFFFFFFFu, 0xFFFFFFFFu}, true), 2));
    EXPECT_TRUE(word_forms(f, make_signed(Limbs{0, 1}, false), 0xFFFFFFFFu));
    EXPECT_TRUE(word_forms(f, make_signed(Limbs{0, 1}, true), 0xFFFFFFFFu));
  }
}

// ---- Division by a power of two ----

using TwoExpOp = void (*)(xkz_rec *, const xkz_rec *, xk_bitcount_t);

struct FamilyTwoExpOps {
  Family family;
  TwoExpOp q, r;
};
const FamilyTwoExpOps kTwoExpFamilies[] = {
    {Family::T, __oxkz_tdiv_q_2exp, __oxkz_tdiv_r_2exp},
    {Family::F, __oxkz_fdiv_q_2exp, __oxkz_fdiv_r_2exp},
    {Family::C, __oxkz_cdiv_q_2exp, __oxkz_cdiv_r_2exp},
};

// q and r of n by 2^b, each with w distinct (growing, and with room) and w = n.
::testing::AssertionResult two_exp_forms(const FamilyTwoExpOps &f, const Signed &a, xk_bitcount_t b) {
  const QR want = divide(a, power_of_two(b), f.family);
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << family_name(f.family) << " n = " << show(a) << ", b = " << b;
  };
  for (int form = 0; form < 2; ++form) {
    TwoExpOp op = form == 0 ? f.q : f.r;
    const Signed &expect = form == 0 ? want.q : want.r;
    const std::string name = form == 0 ? "q_2exp" : "r_2exp";
    for (xk_size_t room : {xk_size_t{0}, static_cast<xk_size_t>(a.mag.size() + b / 32 + 3)}) {
      Z w, n(a);
      junk_destination(w, room);
      op(w.get(), n.get(), b);
      if (auto x = holds(name + (room ? " (has room)" : " (grows)"), w, expect); !x) return fail(x);
    }
    Z w(a);
    op(w.get(), w.get(), b);
    if (auto x = holds(name + " (w = n)", w, expect); !x) return fail(x);
  }
  return ::testing::AssertionSuccess();
}

using IntegerPowerOfTwoDivision = CountedTest;

TEST_F(IntegerPowerOfTwoDivision, RoundingExamples) {
  struct Row {
    TwoExpOp op;
    long n;
    xk_bitcount_t b;
    long want;
  };
  const Row rows[] = {
      {__oxkz_cdiv_q_2exp, 1, 100, 1},  {__oxkz_fdiv_q_2exp, -1, 100, -1}, {__oxkz_cdiv_q_2exp, -1, 100, 0},
      {__oxkz_fdiv_r_2exp, -1, 3, 7},   {__oxkz_cdiv_r_2exp, 1, 3, -7},    {__oxkz_tdiv_r_2exp, -9, 3, -1},
      {__oxkz_fdiv_q_2exp, 1, 100, 0},  {__oxkz_tdiv_q_2exp, -9, 3, -1},   {__oxkz_fdiv_q_2exp, -9, 3, -2},
      {__oxkz_cdiv_q_2exp, 9, 3, 2},    {__oxkz_cdiv_q_2exp, 8, 3, 1},     {__oxkz_fdiv_r_2exp, -8, 3, 0},
  };
  for (const Row &row : rows) {
    Z w, n(from_long(row.n));
    row.op(w.get(), n.get(), row.b);
    EXPECT_TRUE(holds("n = " + std::to_string(row.n) + ", b = " + std::to_string(row.b), w, from_long(row.want)));
  }
}

TEST_F(IntegerPowerOfTwoDivision, RandomOperandsAndShifts) {
  ref::Operands gen(5305);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 300; ++iter) {
    const size_t nn = gen.below(41);
    const Signed a = random_signed(gen, nn, iter & 1);
    // Shifts inside, at and beyond the dividend, often whole limbs.
    xk_bitcount_t b = static_cast<xk_bitcount_t>(gen.below(32 * nn + 100));
    if (iter % 4 == 0) b -= b % 32;
    for (const FamilyTwoExpOps &f : kTwoExpFamilies) ASSERT_TRUE(two_exp_forms(f, a, b));
  }
}

TEST_F(IntegerPowerOfTwoDivision, RemainderOfAShortDividendIsTheDividend) {
  // k >= |U| in the truncated branch: the result is U, and no limb beyond the
  // record is masked (the sanitizer build reads the block's bounds). The
  // block holds exactly |U| limbs.
  for (xk_bitcount_t b : {64u, 65u, 95u, 96u, 200u}) {
    for (bool negative : {false, true}) {
      const Signed u = make_signed(Limbs{0x12345678u, 0x9ABCDEF0u}, negative);
      for (const FamilyTwoExpOps &f : kTwoExpFamilies) {
        // fdiv keeps U when U > 0, cdiv when U < 0, tdiv always.
        const bool truncated = f.family == Family::T || (f.family == Family::F) != negative;
        if (!truncated) continue;
        Z w(u);
        ASSERT_EQ(w.rec()._xk_alloc, 2);
        f.r(w.get(), w.get(), b);
        EXPECT_TRUE(holds(std::string(family_name(f.family)) + " b = " + std::to_string(b), w, u));
        EXPECT_TRUE(two_exp_forms(f, u, b));
      }
    }
  }
}

// ---- Division by zero ----

TEST(IntegerDivisionDeathTest, ZeroDivisorsRaiseTheDivideByZeroSignal) {
  Z n(from_long(-12345)), zero, q, r;
  auto signals = [](auto call) { EXPECT_EXIT(call(), testing::KilledBySignal(SIGFPE), ""); };
  for (const FamilyOps &f : kFamilies) {
    SCOPED_TRACE(family_name(f.family));
    signals([&] { f.q(q.get(), n.get(), zero.get()); });
    signals([&] { f.r(r.get(), n.get(), zero.get()); });
    signals([&] { f.qr(q.get(), r.get(), n.get(), zero.get()); });
  }
  for (const FamilyUiOps &f : kUiFamilies) {
    SCOPED_TRACE(family_name(f.family));
    signals([&] { f.q(q.get(), n.get(), 0); });
    signals([&] { f.r(r.get(), n.get(), 0); });
    signals([&] { f.qr(q.get(), r.get(), n.get(), 0); });
    signals([&] { f.bare(n.get(), 0); });
    // A zero dividend does not excuse a zero divisor.
    signals([&] { f.bare(zero.get(), 0); });
  }
  signals([&] { __oxkz_mod(r.get(), n.get(), zero.get()); });
  signals([&] { __oxkz_divexact_ui(q.get(), n.get(), 0); });
  signals([&] { __oxkz_divexact_ui(q.get(), zero.get(), 0); });
  signals([&] { __oxkz_tdiv_qr(q.get(), r.get(), zero.get(), zero.get()); });
}

extern "C" void exit_with_error_word(int) { _exit(__oxk_errno); }

TEST(IntegerDivisionDeathTest, ZeroDivisorSetsTheDivideByZeroBit) {
  Z n(from_long(7)), zero, q;
  EXPECT_EXIT(
      {
        std::signal(SIGFPE, exit_with_error_word);
        __oxkz_tdiv_q(q.get(), n.get(), zero.get());
      },
      testing::ExitedWithCode(2), "");
}

}  // namespace
