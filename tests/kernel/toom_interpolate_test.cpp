// Toom interpolation from 5, 6, 7, 8, 12 and 16 points on genuine inputs: two
// operands split into pieces, their values at the evaluation points computed
// term by term and multiplied pointwise, c0 and the top coefficient placed in
// the product area, the +- pairs folded directly from P and M, and the
// routine's product compared with the schoolbook product of the operands.
// Every vector is a heap block of exactly the length the routine is given,
// and the limbs of the product area that hold no input are filled with junk,
// so the sanitizer build catches any access outside the stated storage and a
// routine that relies on unstated contents fails.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxken.h"
#include "support/operands.hpp"
#include "support/polynomial.hpp"

namespace {

using ref::Int;
using ref::Limbs;
using Block = std::vector<xk_limb_t>;

constexpr xk_limb_t kJunk = 0xDEADBEEF;

// How the operands' limbs are drawn. TopHeavy makes the high coefficients
// dominate and BottomHeavy the low ones, which fixes the sign of every
// difference of mirrored pair values.
enum class Shape { Random, AllOnes, TopHeavy, BottomHeavy };

const char *shape_name(Shape s) {
  switch (s) {
    case Shape::Random: return "random";
    case Shape::AllOnes: return "all-ones";
    case Shape::TopHeavy: return "top-heavy";
    case Shape::BottomHeavy: return "bottom-heavy";
  }
  return "?";
}

// One table row: pieces of n limbs, operands of degree deg_a and deg_b with
// top pieces of s and t limbs. The top coefficient has s + t limbs, or one
// fewer with short_top (the top limbs are then kept below 2^16).
struct Case {
  xk_size_t n;
  unsigned deg_a, deg_b;
  xk_size_t s, t;
  bool short_top = false;
};

std::string describe(const Case &c) {
  return "n " + std::to_string(c.n) + " degrees " + std::to_string(c.deg_a) + "+" + std::to_string(c.deg_b) +
         " top pieces " + std::to_string(c.s) + "," + std::to_string(c.t) + (c.short_top ? " short top" : "");
}

// Two split operands and their schoolbook product.
struct Split {
  xk_size_t n;
  unsigned degree;    // of the product polynomial
  xk_size_t top_len;  // limbs of the top coefficient
  std::vector<Int> ap, bp;
  Limbs product;      // padded to degree·n + top_len limbs
};

Limbs draw_operand(ref::Operands &gen, Shape shape, xk_size_t n, unsigned deg, xk_size_t top, bool short_top) {
  Limbs a;
  for (unsigned i = 0; i <= deg; ++i) {
    const size_t len = i < deg ? n : top;
    Limbs piece;
    switch (shape) {
      case Shape::Random: piece = gen.any(len); break;
      case Shape::AllOnes: piece.assign(len, 0xFFFFFFFF); break;
      case Shape::TopHeavy: piece.assign(len, 2 * i >= deg ? 0xFFFFFFFF : 0); break;
      case Shape::BottomHeavy:
        piece.assign(len, 2 * i < deg ? 0xFFFFFFFF : 0);
        if (i == deg) piece.back() = 1;
        break;
    }
    a.insert(a.end(), piece.begin(), piece.end());
  }
  if (short_top) a.back() = (a.back() & 0xFFFF) | 1;
  return a;
}

Split make_split(const Case &c, Shape shape, ref::Operands &gen) {
  Limbs a = draw_operand(gen, shape, c.n, c.deg_a, c.s, c.short_top);
  Limbs b = draw_operand(gen, shape, c.n, c.deg_b, c.t, c.short_top);
  Split sp;
  sp.n = c.n;
  sp.degree = c.deg_a + c.deg_b;
  sp.top_len = c.s + c.t - (c.short_top ? 1 : 0);
  sp.ap = ref::split(a.data(), c.deg_a, c.n, c.s);
  sp.bp = ref::split(b.data(), c.deg_b, c.n, c.t);
  sp.product = Int(ref::mul(a, b)).padded(static_cast<size_t>(sp.degree) * c.n + sp.top_len);
  return sp;
}

// r(2^s) or r(-2^s) (s = 0: r(±1)), as the product of the two values.
Int value(const Split &sp, unsigned s, bool negative) {
  return ref::eval_pow2(sp.ap, s, negative) * ref::eval_pow2(sp.bp, s, negative);
}
// The scaled product at ±2^-s: sum ci·(±1)^i·2^(s·(D-i)).
Int reciprocal_value(const Split &sp, unsigned s, bool negative) {
  return ref::eval_rpow2(sp.ap, s, negative) * ref::eval_rpow2(sp.bp, s, negative);
}
// Coefficient ci of the product polynomial.
Int coefficient(const Split &sp, unsigned i) {
  Int c;
  for (unsigned j = 0; j < sp.ap.size(); ++j)
    if (i >= j && i - j < sp.bp.size()) c = c + sp.ap[j] * sp.bp[i - j];
  return c;
}
// Cj = c(2j+1) + c(2j+2)·B^n, the unknown a pair-value elimination solves for.
Int coefficient_pair(const Split &sp, unsigned j) {
  return coefficient(sp, 2 * j + 1) + ref::shl(coefficient(sp, 2 * j + 2), 32 * sp.n);
}

// The magnitude of v in exactly len limbs. The inputs are built to fit, so a
// misfit is a fault of the table, reported as an exception.
Block fit(const Int &v, size_t len) {
  if (v.mag.size() > len) throw std::logic_error("value does not fit " + std::to_string(len) + " limbs");
  return v.padded(len);
}
void place(Block &area, size_t at, const Int &v, size_t len) {
  Block limbs = fit(v, len);
  std::copy(limbs.begin(), limbs.end(), area.begin() + static_cast<std::ptrdiff_t>(at));
}

// The pair value of P = r(+x) and M = r(-x): with E = (P + M)/2 and O = P - E,
// floor(O / 2^odd_shift) + floor(E / 2^even_shift)·B^n.
Int pair_value(const Int &p, const Int &m, unsigned odd_shift, unsigned even_shift, xk_size_t n) {
  Int twice_e = p + m;
  if (twice_e.neg || (!twice_e.is_zero() && (twice_e.mag[0] & 1))) throw std::logic_error("P + M is not 2E");
  Int e = ref::shr(twice_e, 1), o = p - e;
  if (o.neg) throw std::logic_error("odd part is negative");
  return ref::shr(o, odd_shift) + ref::shl(ref::shr(e, even_shift), 32 * static_cast<unsigned>(n));
}

::testing::AssertionResult is_product(const Block &got, const Split &sp) {
  if (got.size() != sp.product.size())
    return ::testing::AssertionFailure() << "area of " << got.size() << " limbs for a product of "
                                         << sp.product.size();
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != sp.product[i])
      return ::testing::AssertionFailure() << "first wrong limb " << i << " of " << got.size() << ": got " << std::hex
                                           << got[i] << ", want " << sp.product[i];
  return ::testing::AssertionSuccess();
}

// ---- The routines on genuine inputs -----------------------------------------

// Points 0, 1, -1, 2, inf: c0, r(1) and c4 in the product area, c4's lowest
// limb (under r(1)'s top limb) passed on its own.
Block interpolate_5pts(const Split &sp) {
  const xk_size_t n = sp.n, m = 2 * n + 1, inf_len = sp.top_len;
  Block rp(4 * n + inf_len, kJunk);
  place(rp, 0, coefficient(sp, 0), 2 * n);
  place(rp, 4 * n, coefficient(sp, 4), inf_len);
  const xk_limb_t inf_low = rp[4 * n];
  place(rp, 2 * n, value(sp, 0, false), m);
  Int rm1 = value(sp, 0, true);
  Block v2 = fit(value(sp, 1, false), m), vm1 = fit(rm1, m);
  __oxkn_toom_interpolate_5pts(rp.data(), v2.data(), vm1.data(), n, inf_len, rm1.neg, inf_low);
  return rp;
}

// Points 0, 1, -1, 2, -2, inf.
Block interpolate_6pts(const Split &sp) {
  const xk_size_t n = sp.n, m = 2 * n + 1, inf_len = sp.top_len;
  Block rp(5 * n + inf_len, kJunk);
  place(rp, 0, coefficient(sp, 0), 2 * n);
  place(rp, 2 * n, value(sp, 0, false), m);
  place(rp, 5 * n, coefficient(sp, 5), inf_len);
  Int rm1 = value(sp, 0, true), rm2 = value(sp, 1, true);
  Block vm1 = fit(rm1, m), vm2 = fit(rm2, m), v2 = fit(value(sp, 1, false), m);
  const int signs = (rm1.neg ? 1 : 0) | (rm2.neg ? 2 : 0);
  __oxkn_toom_interpolate_6pts(rp.data(), n, signs, vm1.data(), vm2.data(), v2.data(), inf_len);
  return rp;
}

// Points 0, 1, -1, 2, -2, 1/2, inf; vh = 64·r(1/2).
Block interpolate_7pts(const Split &sp) {
  const xk_size_t n = sp.n, m = 2 * n + 1, inf_len = sp.top_len;
  Block rp(6 * n + inf_len, kJunk);
  place(rp, 0, coefficient(sp, 0), 2 * n);
  place(rp, 2 * n, value(sp, 0, false), m);
  place(rp, 6 * n, coefficient(sp, 6), inf_len);
  Int rm2 = value(sp, 1, true), rm1 = value(sp, 0, true);
  Block vm2 = fit(rm2, m), vm1 = fit(rm1, m), v2 = fit(value(sp, 1, false), m);
  Block vh = fit(reciprocal_value(sp, 1, false), m);
  Block tp(std::max(m, inf_len + 1), kJunk);
  const int signs = (rm2.neg ? 1 : 0) | (rm1.neg ? 2 : 0);
  __oxkn_toom_interpolate_7pts(rp.data(), n, signs, vm2.data(), vm1.data(), v2.data(), vh.data(), inf_len,
                               tp.data());
  return rp;
}

// The pair value of ±2^s, or of the reciprocal points ±2^-s.
Int direct_pair(const Split &sp, unsigned s, unsigned odd_shift, unsigned even_shift) {
  return pair_value(value(sp, s, false), value(sp, s, true), odd_shift, even_shift, sp.n);
}
Int reciprocal_pair(const Split &sp, unsigned s, unsigned odd_shift, unsigned even_shift) {
  return pair_value(reciprocal_value(sp, s, false), reciprocal_value(sp, s, true), odd_shift, even_shift, sp.n);
}

// Points 0, inf, ±1, ±2, ±4: c0, the ±2 pair and c7 in the product area.
Block interpolate_8pts(const Split &sp) {
  const xk_size_t n = sp.n, N = 3 * n + 1, top_len = sp.top_len;
  Block rp(7 * n + top_len, kJunk);
  place(rp, 0, coefficient(sp, 0), 2 * n);
  place(rp, 3 * n, direct_pair(sp, 1, 1, 2), N);
  place(rp, 7 * n, coefficient(sp, 7), top_len);
  Block pair4 = fit(direct_pair(sp, 2, 2, 4), N), pair1 = fit(direct_pair(sp, 0, 0, 0), N);
  Block tp(N, kJunk);
  __oxkn_toom_interpolate_8pts(rp.data(), n, pair4.data(), pair1.data(), top_len, tp.data());
  return rp;
}

// Points 0, inf, ±1, ±2, ±4, ±1/2, ±1/4: c0, the ±1/4 and ±2 pairs and (for
// an odd degree) c11 in the product area.
Block interpolate_12pts(const Split &sp) {
  const xk_size_t n = sp.n, N = 3 * n + 1, top_len = sp.top_len;
  const bool has_top = sp.degree == 11;
  Block rp(sp.degree * n + top_len, kJunk);
  place(rp, 0, coefficient(sp, 0), 2 * n);
  place(rp, 3 * n, reciprocal_pair(sp, 2, has_top ? 4 : 2, has_top ? 2 : 0), N);
  place(rp, 7 * n, direct_pair(sp, 1, 1, 2), N);
  if (has_top) place(rp, 11 * n, coefficient(sp, 11), top_len);
  Block pair4 = fit(direct_pair(sp, 2, 2, 4), N), pair1 = fit(direct_pair(sp, 0, 0, 0), N);
  Block pairh = fit(reciprocal_pair(sp, 1, 1 + has_top, has_top), N);
  Block tp(N, kJunk);
  __oxkn_toom_interpolate_12pts(rp.data(), pair4.data(), pair1.data(), pairh.data(), n, top_len, has_top, tp.data());
  return rp;
}

// Points 0, inf, ±1, ±2, ±4, ±8, ±1/2, ±1/4, ±1/8: c0, the ±1/2, ±1 and ±4
// pairs and (for an odd degree) c15 in the product area. paire_top, when
// given, replaces the top limb of the ±1/8 pair; it is reported back as the
// routine left it.
Block interpolate_16pts(const Split &sp, const xk_limb_t *paire_top = nullptr, xk_limb_t *paire_top_after = nullptr) {
  const xk_size_t n = sp.n, N = 3 * n + 1, top_len = sp.top_len;
  const bool has_top = sp.degree == 15;
  Block rp(sp.degree * n + top_len, kJunk);
  place(rp, 0, coefficient(sp, 0), 2 * n);
  place(rp, 3 * n, reciprocal_pair(sp, 1, 1 + has_top, has_top), N);
  place(rp, 7 * n, direct_pair(sp, 0, 0, 0), N);
  place(rp, 11 * n, direct_pair(sp, 2, 2, 4), N);
  if (has_top) place(rp, 15 * n, coefficient(sp, 15), top_len);
  Block pair8 = fit(direct_pair(sp, 3, 3, 6), N + 1), pair2 = fit(direct_pair(sp, 1, 1, 2), N);
  Block pairq = fit(reciprocal_pair(sp, 2, has_top ? 4 : 2, has_top ? 2 : 0), N);
  Block paire = fit(reciprocal_pair(sp, 3, has_top ? 6 : 3, has_top ? 3 : 0), N + 1);
  if (paire_top) paire[N] = *paire_top;
  Block tp(N, kJunk);
  __oxkn_toom_interpolate_16pts(rp.data(), pair8.data(), pair2.data(), pairq.data(), paire.data(), n, top_len,
                                has_top, tp.data());
  if (paire_top_after) *paire_top_after = paire[N];
  return rp;
}

// Runs fn on operands of every shape for one row: three random draws, then
// all ones, top-heavy and bottom-heavy.
template <class Fn>
void for_each_split(const Case &c, uint64_t seed, Fn fn) {
  SCOPED_TRACE(describe(c));
  const Shape shapes[] = {Shape::Random, Shape::Random, Shape::Random, Shape::AllOnes, Shape::TopHeavy,
                          Shape::BottomHeavy};
  ref::Operands gen(seed);
  SCOPED_TRACE(gen.trace());
  for (Shape shape : shapes) {
    SCOPED_TRACE(shape_name(shape));
    fn(make_split(c, shape, gen));
  }
}

template <class Interpolate>
void expect_products(const std::vector<Case> &table, uint64_t seed, Interpolate interpolate) {
  for (const Case &c : table)
    for_each_split(c, seed++, [&](const Split &sp) { EXPECT_TRUE(is_product(interpolate(sp), sp)); });
}

// ---- Tables -------------------------------------------------------------------
// Each row states which branch of the routine it reaches.

TEST(ToomInterpolate5Pts, RebuildsProductOnBothSidesOfInfLenNPlus1) {
  expect_products(
      {
          {1, 2, 2, 1, 1},        // inf_len 2 = n + 1 = 2n: short branch at its edge
          {3, 2, 2, 1, 1, true},  // inf_len 1
          {4, 2, 2, 1, 1},        // inf_len 2, short
          {4, 2, 2, 2, 3},        // inf_len 5 = n + 1, short, carry dropped
          {4, 2, 2, 3, 3},        // inf_len 6 > n + 1, long branch
          {4, 2, 2, 4, 4},        // inf_len 8 = 2n
          {5, 3, 1, 5, 5},        // the 4x2 shape, inf_len 2n
          {5, 3, 1, 3, 2},        // the 4x2 shape, inf_len n
          {33, 2, 2, 17, 17},     // inf_len n + 1
          {33, 2, 2, 30, 31},     // long
      },
      0x5000, interpolate_5pts);
}

TEST(ToomInterpolate6Pts, RebuildsProductOnBothSidesOfInfLenN) {
  expect_products(
      {
          {1, 3, 2, 1, 1},        // inf_len 2 > n
          {3, 3, 2, 1, 1, true},  // inf_len 1
          {4, 3, 2, 1, 2},        // inf_len 3 < n
          {4, 3, 2, 2, 2},        // inf_len n: k6 owed at 5n + inf_len
          {4, 3, 2, 2, 3},        // inf_len n + 1: k6 at 6n, the top limb
          {4, 3, 2, 4, 4},        // inf_len 2n
          {5, 4, 1, 1, 1},        // the 5x2 shape, inf_len 2
          {5, 4, 1, 5, 5},        // the 5x2 shape, inf_len 2n
          {31, 3, 2, 16, 15},     // inf_len n
          {31, 3, 2, 20, 25},     // inf_len > n
      },
      0x6000, interpolate_6pts);
}

TEST(ToomInterpolate7Pts, RebuildsProductOnBothSidesOfInfLenNPlus1) {
  expect_products(
      {
          {1, 3, 3, 1, 1},        // inf_len 2 = n + 1
          {3, 3, 3, 1, 1, true},  // inf_len 1
          {4, 3, 3, 1, 1},        // inf_len 2
          {4, 3, 3, 2, 3},        // inf_len n + 1: same-length final addition
          {4, 3, 3, 3, 3},        // inf_len n + 2: unequal-length final addition
          {4, 3, 3, 4, 4},        // inf_len 2n
          {5, 4, 2, 3, 3},        // the 5x3 shape, inf_len n + 1
          {5, 4, 2, 4, 5},        // the 5x3 shape, inf_len 2n - 1
          {6, 5, 1, 6, 6},        // the 6x2 shape, inf_len 2n
          {6, 5, 1, 1, 2},        // the 6x2 shape, inf_len 3
          {32, 3, 3, 17, 16},     // inf_len n + 1
          {32, 3, 3, 32, 31},     // inf_len 2n - 1
      },
      0x7000, interpolate_7pts);
}

TEST(ToomInterpolate8Pts, RebuildsProductForEveryTopLenAboveN) {
  expect_products(
      {
          {1, 5, 2, 1, 1},     // top_len 2 = n + 1 = 2n
          {4, 5, 2, 1, 4},     // top_len n + 1, the smallest admissible
          {4, 5, 2, 2, 4},     // top_len n + 2
          {4, 5, 2, 4, 4},     // top_len 2n
          {5, 4, 3, 3, 3},     // the 5x4 split of degree 7
          {5, 6, 1, 5, 1},     // the 7x2 split, top_len n + 1
          {17, 5, 2, 9, 9},    // top_len n + 1
          {17, 5, 2, 17, 16},  // top_len 2n - 1
      },
      0x8000, interpolate_8pts);
}

TEST(ToomInterpolate12Pts, RebuildsProductWithAndWithoutTopCoefficient) {
  expect_products(
      {
          // Degree 10, no top coefficient: top_len is the length of c10.
          {1, 5, 5, 1, 1},   // top_len 2 > n
          {3, 5, 5, 1, 1},   // top_len 2 < n
          {3, 5, 5, 1, 2},   // top_len n
          {3, 5, 5, 2, 2},   // top_len n + 1
          {3, 5, 5, 3, 3},   // top_len 2n
          {4, 6, 4, 2, 4},   // an unbalanced split of degree 10
          {13, 5, 5, 9, 8},  // top_len > n
          // Degree 11: c11 handed in, removed first.
          {1, 6, 5, 1, 1},   // top_len 2 > n
          {3, 6, 5, 1, 1},   // top_len 2: one-limb reciprocal corrections
          {3, 6, 5, 1, 2},   // top_len n: short final addition
          {3, 6, 5, 2, 2},   // top_len n + 1
          {3, 6, 5, 3, 3},   // top_len 2n
          {8, 6, 5, 1, 1},   // top_len 2, well below n
          {4, 7, 4, 3, 2},   // an unbalanced split of degree 11
          {13, 6, 5, 13, 12},  // top_len 2n - 1
      },
      0xC000, interpolate_12pts);
}

TEST(ToomInterpolate16Pts, RebuildsProductWithAndWithoutTopCoefficient) {
  expect_products(
      {
          // Degree 14, no top coefficient.
          {1, 7, 7, 1, 1},  // top_len 2 > n
          {2, 7, 7, 1, 1},  // top_len n
          {2, 7, 7, 1, 2},  // top_len n + 1
          {2, 7, 7, 2, 2},  // top_len 2n
          {5, 7, 7, 1, 1},  // top_len 2 < n
          {5, 8, 6, 3, 4},  // an unbalanced split of degree 14
          {11, 7, 7, 6, 6},  // top_len > n
          // Degree 15: c15 handed in, removed first.
          {1, 8, 7, 1, 1},  // top_len 2 > n
          {2, 8, 7, 1, 1},  // top_len 2 = n: one-limb reciprocal corrections
          {2, 8, 7, 1, 2},  // top_len n + 1
          {2, 8, 7, 2, 2},  // top_len 2n
          {5, 8, 7, 1, 1},  // top_len 2, well below n
          {5, 8, 7, 2, 3},  // top_len n: short final addition
          {5, 9, 6, 3, 3},  // an unbalanced split of degree 15
          {11, 8, 7, 11, 10},  // top_len 2n - 1
      },
      0x1600, [](const Split &sp) { return interpolate_16pts(sp); });
}

// ---- Negative quotients of the divisions by even constants ----------------------
// C3 - C1 is divided by 11340 in the 12-point routine, C4 - C2 by 181440 and
// C1 - C5 by 1020 in the 16-point routine. Low coefficients dominate in
// bottom-heavy operands and high ones in top-heavy operands, which makes
// these quotients negative; each row asserts that before checking the product.

template <class Interpolate>
void expect_products_for_negative_quotient(const std::vector<Case> &table, Shape shape, unsigned plus_j,
                                           unsigned minus_j, Interpolate interpolate) {
  for (const Case &c : table) {
    SCOPED_TRACE(describe(c));
    ref::Operands gen(1);
    Split sp = make_split(c, shape, gen);
    ASSERT_TRUE((coefficient_pair(sp, plus_j) - coefficient_pair(sp, minus_j)).neg)
        << "C" << plus_j << " - C" << minus_j << " should be negative";
    EXPECT_TRUE(is_product(interpolate(sp), sp));
  }
}

TEST(ToomInterpolate12Pts, SignFixAfterDivisionBy11340KeepsNegativeQuotient) {
  expect_products_for_negative_quotient({{3, 5, 5, 3, 3}, {3, 6, 5, 1, 1}, {6, 6, 5, 4, 5}}, Shape::BottomHeavy, 3,
                                        1, interpolate_12pts);
}

const std::vector<Case> kSignFix16 = {{2, 7, 7, 2, 2}, {2, 8, 7, 1, 1}, {5, 8, 7, 3, 4}};

TEST(ToomInterpolate16Pts, SignFixAfterDivisionBy181440KeepsNegativeQuotient) {
  expect_products_for_negative_quotient(kSignFix16, Shape::BottomHeavy, 4, 2,
                                        [](const Split &sp) { return interpolate_16pts(sp); });
}

TEST(ToomInterpolate16Pts, SignFixAfterDivisionBy1020KeepsNegativeQuotient) {
  expect_products_for_negative_quotient(kSignFix16, Shape::TopHeavy, 1, 5,
                                        [](const Split &sp) { return interpolate_16pts(sp); });
}

// ---- The top limb of the ±1/8 pair ---------------------------------------------

// The top limb of paire belongs to the caller: the routine neither depends on
// it nor leaves it changed, even while it borrows through it removing c15.
TEST(ToomInterpolate16Pts, LeavesTopLimbOfPaireAsFound) {
  for (const Case &c : std::vector<Case>{{2, 7, 7, 2, 2}, {2, 8, 7, 1, 1}, {3, 8, 7, 3, 3}})
    for (xk_limb_t top : {xk_limb_t{0}, xk_limb_t{1}, xk_limb_t{0x80000000}, xk_limb_t{0xFFFFFFFF}})
      for_each_split(c, 0x1680 + top, [&](const Split &sp) {
        SCOPED_TRACE("paire top limb " + std::to_string(top));
        xk_limb_t after = ~top;
        EXPECT_TRUE(is_product(interpolate_16pts(sp, &top, &after), sp));
        EXPECT_EQ(after, top);
      });
}

}  // namespace
