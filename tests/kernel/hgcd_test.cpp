// The half-GCD family. Every result is checked from outside the code: after
// each call (a_in; b_in) = M·(a; b) with det M = 1, computed with the
// reference product (the library's product and residues modulo primes for the
// largest operands), the returned size above n/2 + 1 with a non-zero top limb,
// or 0 with a, b and M untouched. Operands, matrix entries and scratch are
// guarded buffers of exactly their promised sizes. hgcd2 is compared with a
// plain transcription of its steps, and the inputs are chosen so that every
// branch of it runs in both halves of the loop.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/hgcd.hpp"
#include "oxken.h"
#include "product_check.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using kernel_test::Scratch;
using ref::Limbs;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

Limbs prefix(const Limbs &v, size_t n) { return ref::normalised(Limbs(v.begin(), v.begin() + n)); }

// x·y, normalised: the reference product, or for large operands the
// library's product cross-checked modulo four primes.
Limbs product(const Limbs &x, const Limbs &y) {
  Limbs u = ref::normalised(x), v = ref::normalised(y);
  if (u.empty() || v.empty()) return {};
  if (u.size() + v.size() <= 6000) return ref::mul(u, v);
  if (u.size() < v.size()) std::swap(u, v);
  Limbs r(u.size() + v.size());
  __oxkn_mul(r.data(), u.data(), static_cast<xk_size_t>(u.size()), v.data(), static_cast<xk_size_t>(v.size()));
  EXPECT_EQ(kernel_test::residues(r.data(), r.size()),
            kernel_test::residue_product(kernel_test::residues(u.data(), u.size()),
                                         kernel_test::residues(v.data(), v.size())));
  return ref::normalised(r);
}

// x·y + z·w.
Limbs dot(const Limbs &x, const Limbs &y, const Limbs &z, const Limbs &w) { return ref::add(product(x, y), product(z, w)); }

struct Matrix {
  Limbs e[2][2];  // normalised entries
};

bool is_identity(const Matrix &m) {
  return m.e[0][0] == Limbs{1} && m.e[0][1].empty() && m.e[1][0].empty() && m.e[1][1] == Limbs{1};
}

// (a_in; b_in) = M·(a; b) and det M = 1.
void expect_invariant(const Limbs &a_in, const Limbs &b_in, const Matrix &m, const Limbs &a, const Limbs &b) {
  EXPECT_EQ(dot(m.e[0][0], a, m.e[0][1], b), ref::normalised(a_in)) << "a_in != m00·a + m01·b";
  EXPECT_EQ(dot(m.e[1][0], a, m.e[1][1], b), ref::normalised(b_in)) << "b_in != m10·a + m11·b";
  EXPECT_EQ(product(m.e[0][0], m.e[1][1]), ref::add(product(m.e[0][1], m.e[1][0]), {1})) << "det M != 1";
}

// The invariant, and both reduced operands above s limbs: the bound that
// makes a reduction of high parts valid for the whole numbers.
void expect_reduced(const Limbs &a_in, const Limbs &b_in, xk_size_t s, const Matrix &m, const Limbs &a,
                    const Limbs &b) {
  EXPECT_GT(a.size(), static_cast<size_t>(s)) << "a reduced to s limbs or fewer";
  EXPECT_GT(b.size(), static_cast<size_t>(s)) << "b reduced to s limbs or fewer";
  expect_invariant(a_in, b_in, m, a, b);
}

// A matrix for n-limb operands laid out by hgcd_matrix_init, then moved to
// four guarded buffers of cap limbs, so that a write past an entry's cap
// shows in its guard rather than in the next entry.
class GuardedMatrix {
 public:
  explicit GuardedMatrix(xk_size_t n) : layout_(static_cast<size_t>(oxk::hgcd_matrix_limbs(n))) {
    __oxkn_hgcd_matrix_init(&rec, n, layout_.data());
    const auto cap = static_cast<size_t>(rec.cap);
    for (int i = 0; i < 4; ++i) {
      const xk_limb_t *e = rec.entry[i / 2][i % 2];
      entries_.emplace_back(Limbs(e, e + cap));
    }
    for (int i = 0; i < 4; ++i) rec.entry[i / 2][i % 2] = entries_[static_cast<size_t>(i)].data();
  }

  // The entries, after checking the guards, the size and the zero padding
  // above it.
  Matrix value() const {
    Matrix m;
    EXPECT_GE(rec.size, 1);
    EXPECT_LE(rec.size, rec.cap);
    xk_limb_t top = 0;
    for (int i = 0; i < 4; ++i) {
      const Guarded &g = entries_[static_cast<size_t>(i)];
      EXPECT_TRUE(g.guards_intact()) << "entry " << i << " written past its cap";
      Limbs v = g.value();
      top |= v[static_cast<size_t>(rec.size) - 1];
      for (size_t k = static_cast<size_t>(rec.size); k < v.size(); ++k)
        EXPECT_EQ(v[k], 0u) << "entry " << i << " not zero above size at " << k;
      m.e[i / 2][i % 2] = ref::normalised(v);
    }
    EXPECT_NE(top, 0u) << "matrix size not normalised";
    return m;
  }

  hgcd_matrix_rec rec{};

 private:
  Limbs layout_;
  std::vector<Guarded> entries_;
};

using HgcdFn = xk_size_t (*)(xk_limb_t *, xk_limb_t *, xk_size_t, hgcd_matrix_rec *, xk_limb_t *);

struct Variant {
  const char *name;
  HgcdFn fn;
  xk_size_t (*itch)(xk_size_t);
};
const Variant kHgcd{"hgcd", __oxkn_hgcd, __oxkn_hgcd_itch};
const Variant kLehmer{"hgcd_lehmer", __oxkn_hgcd_lehmer, [](xk_size_t n) { return n; }};

// Runs a half-GCD on a and b (n limbs each) in guarded buffers with exactly
// its scratch, checks the whole contract and returns the size it gave.
xk_size_t check_hgcd(const Variant &v, const Limbs &a_in, const Limbs &b_in) {
  const auto n = static_cast<xk_size_t>(a_in.size());
  SCOPED_TRACE(std::string(v.name) + " n=" + std::to_string(n));
  Guarded a(a_in), b(b_in);
  GuardedMatrix m(n);
  Scratch tp(v.itch(n));
  const xk_size_t nn = v.fn(a.data(), b.data(), n, &m.rec, tp.data());
  EXPECT_TRUE(a.guards_intact() && b.guards_intact()) << "operand written outside its n limbs";
  EXPECT_TRUE(tp.guard_intact()) << "scratch overrun";
  const Matrix mv = m.value();
  if (nn == 0) {
    EXPECT_EQ(a.value(), a_in);
    EXPECT_EQ(b.value(), b_in);
    EXPECT_TRUE(is_identity(mv)) << "matrix changed without a reduction";
    return nn;
  }
  EXPECT_GT(nn, n / 2 + 1);
  if (nn > n) {
    ADD_FAILURE() << "size " << nn << " above n";
    return nn;
  }
  const Limbs ra = a.value(), rb = b.value();
  EXPECT_TRUE(ra[static_cast<size_t>(nn) - 1] != 0 || rb[static_cast<size_t>(nn) - 1] != 0) << "size not normalised";
  expect_reduced(a_in, b_in, n / 2 + 1, mv, prefix(ra, static_cast<size_t>(nn)), prefix(rb, static_cast<size_t>(nn)));
  return nn;
}

// ---- Operand shapes ----

struct Pair {
  std::string name;
  Limbs a, b;
};

// The consecutive Fibonacci numbers F_k < F_k+1 with F_k+1 the largest of n
// limbs: every quotient is 1, the longest run of steps.
Pair fibonacci(size_t n) {
  Limbs x(n, 0), y(n, 0), z(n);
  y[0] = 1;
  const auto nl = static_cast<xk_size_t>(n);
  while (__oxkn_add_n(z.data(), x.data(), y.data(), nl) == 0) {
    x.swap(y);
    y.swap(z);
  }
  return {"fibonacci", y, x};
}

// Top limbs t + 1 and t over a run of zero limbs in a against all-one limbs
// in b, from limb n - 2 down to limb n - 1 - run, random limbs below.
Pair runs(ref::Operands &gen, size_t n, size_t run, xk_limb_t t) {
  Limbs a = gen.uniform(n), b = gen.uniform(n);
  a[n - 1] = t + 1;
  b[n - 1] = t;
  for (size_t i = n - 1 - run; i < n - 1; ++i) {
    a[i] = 0;
    b[i] = MAX;
  }
  return {"runs of zeros against ones, " + std::to_string(run), a, b};
}

std::vector<Pair> shapes(size_t n, uint64_t seed) {
  ref::Operands gen(seed);
  std::vector<Pair> out;
  auto with_top = [&](Limbs v) {
    if (v.back() == 0) v.back() = 1;
    return v;
  };
  out.push_back({"uniform", gen.uniform(n), gen.uniform(n)});
  Limbs a = with_top(gen.uniform(n));
  out.push_back({"a = b", a, a});
  Limbs am1 = a;
  __oxkn_sub_1(am1.data(), a.data(), static_cast<xk_size_t>(n), 1);
  out.push_back({"b = a - 1", a, am1});
  Limbs power(n, 0), ones(n, MAX);
  power[n - 1] = 1;
  out.push_back({"b = 0", a, Limbs(n, 0)});
  out.push_back({"a = 0", Limbs(n, 0), a});
  out.push_back({"power of B against all-ones", power, ones});
  out.push_back({"all-ones against power of B", ones, power});
  Limbs below = ones;
  below[n - 1] = 0;
  out.push_back({"power of B against B^(n-1) - 1", power, below});
  if (n <= 4000) {
    Pair f = fibonacci(n);
    out.push_back(f);
    out.push_back({"fibonacci, larger second", f.b, f.a});
  }
  if (n >= 3)
    for (size_t run : {n / 2 - 1, n / 2, n / 2 + 1, n - 2})
      if (run >= 1 && run <= n - 2) out.push_back(runs(gen, n, run, gen.limb() >> 1));
  for (size_t top : {n / 4, n / 2, n - 1}) {
    if (top == 0) continue;
    Limbs x = with_top(gen.uniform(n)), y = gen.uniform(n);
    std::copy(x.end() - static_cast<std::ptrdiff_t>(top), x.end(), y.end() - static_cast<std::ptrdiff_t>(top));
    out.push_back({"equal top " + std::to_string(top) + " limbs", x, y});
  }
  for (ref::Pattern p : ref::all_patterns) {
    Limbs x = with_top(gen.pattern(p, n));
    out.push_back({std::string("pattern ") + ref::pattern_name(p) + " against uniform", x, gen.uniform(n)});
    out.push_back({std::string("pattern ") + ref::pattern_name(p) + " against any", gen.any(n), x});
  }
  // The smaller operand a limb or more shorter: large first quotients.
  Limbs shorter = gen.uniform(n);
  for (size_t i = n - n / 3 - 1; i < n; ++i) shorter[i] = 0;
  if (shorter[0] == 0) shorter[0] = 1;
  out.push_back({"one third shorter", with_top(gen.uniform(n)), shorter});
  return out;
}

// Sizes around the cut-off of the recursion and its doubling, and a few thousand.
const std::vector<size_t> kSizes = {1, 2, 3, 4, 5, 6, 7, 10, 16, 31, 58, 59, 60, 61, 62, 100,
                                    118, 119, 120, 121, 122, 239, 240, 241, 500, 1000, 3000};

class HalfGcd : public ::testing::TestWithParam<size_t> {};

TEST_P(HalfGcd, ReducesEveryShapeKeepingTheInvariant) {
  const size_t n = GetParam();
  for (const Pair &p : shapes(n, 1000 + n)) {
    SCOPED_TRACE(p.name);
    check_hgcd(kHgcd, p.a, p.b);
    check_hgcd(kLehmer, p.a, p.b);
  }
}

TEST_P(HalfGcd, ReducesRandomOperands) {
  const size_t n = GetParam();
  ref::Operands gen(77 + n);
  SCOPED_TRACE(gen.trace());
  const int rounds = n <= 122 ? 12 : 2;
  for (int i = 0; i < rounds; ++i) {
    Limbs a = gen.uniform(n), b = gen.uniform(n);
    check_hgcd(kHgcd, a, b);
    check_hgcd(kLehmer, a, b);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HalfGcd, ::testing::ValuesIn(kSizes));

TEST(HalfGcdSlow, ReducesOperandsOfTenToTheFiveLimbs) {
  const size_t n = 100000;
  ref::Operands gen(5);
  SCOPED_TRACE(gen.trace());
  check_hgcd(kHgcd, gen.uniform(n), gen.uniform(n));
  Limbs a = gen.uniform(n), am1 = a;
  __oxkn_sub_1(am1.data(), a.data(), static_cast<xk_size_t>(n), 1);
  check_hgcd(kHgcd, a, am1);
  const Pair r = runs(gen, n, n / 2, 0x1234);
  check_hgcd(kHgcd, r.a, r.b);
}

// n <= n/2 + 1: nothing to reduce, and the Lehmer loop must not take a step
// (whose shifted leading parts would read below the operands).
TEST(HalfGcd, NoReductionBelowThreeLimbs) {
  for (size_t n : {1, 2}) {
    const Limbs a(n, MAX), b(n, 0x12345678);
    EXPECT_EQ(check_hgcd(kHgcd, a, b), 0);
    EXPECT_EQ(check_hgcd(kLehmer, a, b), 0);
  }
}

TEST(HalfGcd, ScratchSizes) {
  EXPECT_EQ(__oxkn_hgcd_itch(59), 59);
  EXPECT_EQ(__oxkn_hgcd_itch(60), 382);
  EXPECT_EQ(__oxkn_hgcd_itch(119), 20 * 30 + 22 * 2 + 60);
  EXPECT_EQ(__oxkn_matrix22_mul_itch(16, 100), 248);
  EXPECT_EQ(__oxkn_matrix22_mul_itch(17, 17), 107);
}

TEST(HalfGcd, MatrixInitLaysOutTheIdentity) {
  for (xk_size_t n : {1, 2, 9, 10}) {
    const xk_size_t cap = (n + 1) / 2 + 1;
    Limbs store(static_cast<size_t>(4 * cap), MAX);
    hgcd_matrix_rec m;
    __oxkn_hgcd_matrix_init(&m, n, store.data());
    EXPECT_EQ(m.cap, cap);
    EXPECT_EQ(m.size, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.entry[i / 2][i % 2], store.data() + i * cap);
    Limbs expect(store.size(), 0);
    expect[0] = 1;
    expect[static_cast<size_t>(3 * cap)] = 1;
    EXPECT_EQ(store, expect);
  }
}

// ---- The reduction step and its cancellation guard ----

struct StepOutcome {
  xk_size_t nn;
  Limbs a, b;
  Matrix m;
};

StepOutcome run_step(const Limbs &a_in, const Limbs &b_in, xk_size_t s) {
  const auto n = static_cast<xk_size_t>(a_in.size());
  Guarded a(a_in), b(b_in);
  GuardedMatrix m(n);
  Scratch tp(n);
  StepOutcome r;
  r.nn = oxk::hgcd_step(n, a.data(), b.data(), s, &m.rec, tp.data());
  EXPECT_TRUE(a.guards_intact() && b.guards_intact() && tp.guard_intact());
  r.a = a.value();
  r.b = b.value();
  r.m = m.value();
  if (r.nn == 0) {
    EXPECT_EQ(r.a, a_in);
    EXPECT_EQ(r.b, b_in);
    EXPECT_TRUE(is_identity(r.m));
  } else {
    EXPECT_GT(r.nn, s);
    expect_reduced(a_in, b_in, s, r.m, prefix(r.a, static_cast<size_t>(r.nn)), prefix(r.b, static_cast<size_t>(r.nn)));
  }
  return r;
}

// a = (6, 0, ..., 0, lo_a) and b = (5, B-1, ..., B-1, lo_b) with n = 10,
// s = 6: hgcd2 sees a difference of 1 in the leading parts and gives up, the
// subtraction path measures the run of zeros against ones. A run of 3 limbs
// reaches s exactly: a - b = B^s + lo_a - lo_b keeps s + 1 limbs only when
// lo_a >= lo_b. A longer run leaves a zero against B - 1 at the top of the
// low limbs: a - b < B^s, no step. The half-GCD as a whole, whose own bound is
// s = 6 for n = 10, must refuse the same operands.
TEST(HgcdStep, CancellationNeverReachesS) {
  const xk_size_t n = 10, s = 6;
  ref::Operands gen(3);
  for (size_t run : {1, 2, 3, 4, 6, 8}) {
    for (bool a_low_larger : {false, true}) {
      SCOPED_TRACE("run " + std::to_string(run) + (a_low_larger ? ", a's low limbs larger" : ""));
      Pair p = runs(gen, n, run, 5);
      p.a[n - 2 - run] = a_low_larger ? 7 : 1;
      p.b[n - 2 - run] = a_low_larger ? 1 : 7;
      const bool steps = run < 3 || (run == 3 && a_low_larger);
      EXPECT_EQ(run_step(p.a, p.b, s).nn != 0, steps);
      EXPECT_EQ(check_hgcd(kLehmer, p.a, p.b) != 0, steps);
      EXPECT_EQ(check_hgcd(kHgcd, p.a, p.b) != 0, steps);
    }
  }
}

// The subtraction path with top limbs equal over several limbs, with b the
// larger, and with a remainder that falls to s limbs (the quotient is then
// taken one smaller and a := r + b).
TEST(HgcdStep, SubtractionPathShapes) {
  ref::Operands gen(9);
  const xk_size_t n = 12;
  for (xk_size_t s : {7, 8, 10, 11}) {  // s > n/2, which the matrix layout serves
    SCOPED_TRACE("s=" + std::to_string(s));
    for (int i = 0; i < 50; ++i) {
      Limbs a = gen.uniform(n), b = gen.uniform(n);
      switch (i % 5) {
        case 0:  // equal top limbs, tiny leading values
          a[n - 1] = b[n - 1] = 1;
          a[n - 2] = b[n - 2];
          break;
        case 1:  // b far smaller: a large quotient of several limbs
          for (xk_size_t k = s + 1; k < n; ++k) b[k] = 0;
          b[s] |= 1;
          break;
        case 2: {  // a = q·b + r with r below B^s: the quotient is taken one smaller
          Limbs bb = gen.uniform(n - 1), r = gen.uniform(static_cast<size_t>(s));
          bb.back() |= 1;
          a = ref::add(product(bb, {2 + static_cast<xk_limb_t>(gen.below(1000))}), r);
          a.resize(n, 0);
          b = bb;
          b.push_back(0);
          break;
        }
        case 3: {  // the same with b all ones and a quotient of limbs: r + b carries
          const size_t bn = std::min<size_t>(n - 2, static_cast<size_t>(s) + 1 + gen.below(2));
          const Limbs bb(bn, MAX), r = {1 + gen.limb() % 0xFFFF};
          Limbs q = gen.uniform(n - bn);
          q.back() = 2 + (q.back() >> 2);
          a = ref::add(product(bb, q), r);
          a.resize(n, 0);
          b = bb;
          b.resize(n, 0);
          break;
        }
        default:  // top limbs 2 or 3, the n = s + 1 subtraction path
          a[n - 1] = 2 + (gen.limb() & 1);
          b[n - 1] = 2 + (gen.limb() & 1);
          break;
      }
      if (a.back() == 0 && b.back() == 0) a.back() = 1;
      run_step(a, b, s);
    }
  }
}

// ---- Applying a matrix to operands reduced in their high limbs ----

// A reduction matrix: the product of a few random Euclidean steps.
Matrix random_matrix(ref::Operands &gen, int steps) {
  Matrix m;
  m.e[0][0] = m.e[1][1] = {1};
  const int first = static_cast<int>(gen.below(2));
  for (int i = 0; i < steps; ++i) {
    const Limbs q = {1 + static_cast<xk_limb_t>(gen.below(i % 3 == 0 ? 0xFFFFFFFF : 5))};
    const int col = (first + i) & 1;  // column col += q·column 1 - col
    for (auto &row : m.e) row[col] = ref::add(row[col], product(q, row[1 - col]));
  }
  return m;
}

// M := M·M1 with exactly the matrix product's scratch, on reduction matrices
// of sizes around the seven-product cut-off: the entries and the normalised
// size of the product.
TEST(HgcdMatrixMul, MultipliesAndNormalisesTheSize) {
  ref::Operands gen(23);
  for (int i = 0; i < 300; ++i) {
    const Matrix x = random_matrix(gen, 1 + static_cast<int>(gen.below(90))),
                 y = random_matrix(gen, 1 + static_cast<int>(gen.below(90)));
    auto size_of = [](const Matrix &m) {
      size_t n = 0;
      for (auto &row : m.e)
        for (auto &e : row) n = std::max(n, e.size());
      return static_cast<xk_size_t>(n);
    };
    const xk_size_t xn = size_of(x), yn = size_of(y), cap = xn + yn + 1;
    std::vector<Limbs> store;
    hgcd_matrix_rec mx{cap, xn, {}}, my{yn, yn, {}};
    for (int k = 0; k < 4; ++k) {
      store.push_back(x.e[k / 2][k % 2]);
      store.back().resize(static_cast<size_t>(cap), 0);
      mx.entry[k / 2][k % 2] = store.back().data();
    }
    for (int k = 0; k < 4; ++k) {
      store.push_back(y.e[k / 2][k % 2]);
      store.back().resize(static_cast<size_t>(yn), 0);
      my.entry[k / 2][k % 2] = store.back().data();
    }
    SCOPED_TRACE("sizes " + std::to_string(xn) + ", " + std::to_string(yn));
    Scratch tp(__oxkn_matrix22_mul_itch(xn, yn));
    __oxkn_hgcd_matrix_mul(&mx, &my, tp.data());
    EXPECT_TRUE(tp.guard_intact());
    xk_size_t top = 0;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        const Limbs expect = dot(x.e[r][0], y.e[0][c], x.e[r][1], y.e[1][c]);
        EXPECT_EQ(prefix(Limbs(mx.entry[r][c], mx.entry[r][c] + cap), static_cast<size_t>(cap)), expect);
        top = std::max(top, static_cast<xk_size_t>(expect.size()));
      }
    EXPECT_EQ(mx.size, top);
  }
}

// hgcd_matrix_adjust against the signed identities
//   X = a_hi·B^p + m11·a_lo - m01·b_lo,   Y = b_hi·B^p - m10·a_lo + m00·b_lo,
// on operands built to reach every size it can return: n + 1 (a carry
// limb), n and n - 1.
TEST(HgcdMatrixAdjust, MatchesTheSignedIdentitiesAtEverySize) {
  ref::Operands gen(21);
  bool seen[3] = {};
  for (int i = 0; i < 3000; ++i) {
    const xk_size_t p = 3 + static_cast<xk_size_t>(gen.below(20));
    const Matrix m = random_matrix(gen, 2 + static_cast<int>(gen.below(6)));
    size_t size = 0;
    for (auto &row : m.e)
      for (auto &e : row) size = std::max(size, e.size());
    const xk_size_t n = p + static_cast<xk_size_t>(size) + static_cast<xk_size_t>(gen.below(4));
    const auto hn = static_cast<size_t>(n - p);
    Limbs a_hi = gen.uniform(hn), b_hi = gen.uniform(hn);
    switch (i % 3) {
      case 0:  // high parts near B^(n-p): the low parts carry out
        a_hi.assign(hn, MAX);
        b_hi.back() = MAX;
        break;
      case 1:  // a's high part just at B^(n-p-1), b's below it: the low parts take a limb away
        a_hi.assign(hn, 0);
        a_hi.back() = 1;
        a_hi[0] += static_cast<xk_limb_t>(gen.below(3));
        b_hi.back() = 0;
        if (hn >= 2) b_hi[hn - 2] >>= 8;
        break;
      default:
        break;
    }
    const Limbs a_lo = gen.uniform(static_cast<size_t>(p)), b_lo = gen.uniform(static_cast<size_t>(p));
    auto shifted = [p](const Limbs &hi) {
      Limbs v(static_cast<size_t>(p), 0);
      v.insert(v.end(), hi.begin(), hi.end());
      return ref::normalised(v);
    };
    // X = hi·B^p + plus - minus, or nothing when negative.
    auto combine = [&](const Limbs &hi, const Limbs &plus, const Limbs &minus, Limbs &out) {
      const Limbs pos = ref::add(shifted(hi), plus);
      if (ref::cmp(pos, minus) < 0) return false;
      out = ref::sub(pos, minus);
      return out.size() <= static_cast<size_t>(n) + 1;
    };
    Limbs x, y;
    if (!combine(a_hi, product(m.e[1][1], a_lo), product(m.e[0][1], b_lo), x) ||
        !combine(b_hi, product(m.e[0][0], b_lo), product(m.e[1][0], a_lo), y))
      continue;

    // The matrix in a record of size limbs per entry, zero-padded.
    std::vector<Limbs> store;
    hgcd_matrix_rec rec{static_cast<xk_size_t>(size) + 1, static_cast<xk_size_t>(size), {}};
    for (int k = 0; k < 4; ++k) {
      store.push_back(m.e[k / 2][k % 2]);
      store.back().resize(size + 1, 0);
    }
    for (int k = 0; k < 4; ++k) rec.entry[k / 2][k % 2] = store[static_cast<size_t>(k)].data();

    Limbs a_in = a_lo, b_in = b_lo;
    a_in.insert(a_in.end(), a_hi.begin(), a_hi.end());
    b_in.insert(b_in.end(), b_hi.begin(), b_hi.end());
    a_in.push_back(0xDEADBEEF);  // the room for a carry limb
    b_in.push_back(0xDEADBEEF);
    Guarded a(a_in), b(b_in);
    Scratch tp(2 * (p + static_cast<xk_size_t>(size)));
    const xk_size_t rn = __oxkn_hgcd_matrix_adjust(&rec, n, a.data(), b.data(), p, tp.data());
    EXPECT_TRUE(a.guards_intact() && b.guards_intact() && tp.guard_intact());
    const size_t top = std::max(x.size(), y.size());
    const xk_size_t expect = top > static_cast<size_t>(n) ? n + 1 : top < static_cast<size_t>(n) ? n - 1 : n;
    if (top < static_cast<size_t>(n) - 1) continue;  // below the sizes adjust reports; skip the check
    SCOPED_TRACE("n=" + std::to_string(n) + " p=" + std::to_string(p));
    EXPECT_EQ(rn, expect);
    EXPECT_EQ(prefix(a.value(), static_cast<size_t>(rn)), x);
    EXPECT_EQ(prefix(b.value(), static_cast<size_t>(rn)), y);
    seen[rn - (n - 1)] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "sizes n - 1, n, n + 1 seen: " << seen[0] << seen[1] << seen[2];
}

// ---- hgcd2 ----

// Which branch ended or continued a turn; a bit per branch, turn (reducing a
// or b) and precision.
enum Branch { kEqualHigh, kSwitch, kSubBelow, kOne, kQuotientBelow, kQuotientPlusOne, kBranches };
unsigned branch_bit(Branch br, int turn, bool single) {
  return 1u << (static_cast<int>(br) + kBranches * (turn + 2 * static_cast<int>(single)));
}
constexpr unsigned kEarlyExit = 1u << 31;

struct Hgcd2Result {
  bool ok = false;
  xk_limb_t m[2][2] = {{1, 0}, {0, 1}};
};

// The steps of hgcd2 transcribed one by one, with machine division.
Hgcd2Result hgcd2_reference(xk_limb_t ah, xk_limb_t al, xk_limb_t bh, xk_limb_t bl, unsigned &branches) {
  Hgcd2Result r;
  if (ah < 2 || bh < 2) {
    branches |= kEarlyExit;
    return r;
  }
  uint64_t v[2] = {(uint64_t{ah} << 32) | al, (uint64_t{bh} << 32) | bl};
  auto hi = [](uint64_t x) { return x >> 32; };
  // Reducing v[t] by q·v[1-t] adds q times column t to column 1 - t.
  auto record = [&](int t, uint64_t q) {
    for (auto &row : r.m) row[1 - t] = static_cast<xk_limb_t>(row[1 - t] + q * row[t]);
  };
  int t = v[0] > v[1] ? 0 : 1;
  v[t] -= v[1 - t];
  if (hi(v[t]) < 2) {
    branches |= kEarlyExit;
    return r;
  }
  record(t, 1);
  r.ok = true;
  t = hi(v[0]) < hi(v[1]) ? 1 : 0;
  bool single = false;
  for (;;) {
    uint64_t &x = v[t];
    const uint64_t y = v[1 - t];
    auto below = [&](uint64_t z) { return single ? z < (uint64_t{1} << 17) : hi(z) < 2; };
    auto mark = [&](Branch br) { branches |= branch_bit(br, t, single); };
    if (single ? x == y : hi(x) == hi(y)) {
      mark(kEqualHigh);
      return r;
    }
    if (!single && hi(x) < (1u << 16)) {
      mark(kSwitch);
      single = true;
      v[0] >>= 16;
      v[1] >>= 16;
      continue;
    }
    x -= y;
    if (below(x)) {
      mark(kSubBelow);
      return r;
    }
    if (single ? x <= y : hi(x) <= hi(y)) {
      mark(kOne);
      record(t, 1);
    } else {
      const uint64_t q = x / y;
      x %= y;
      if (below(x)) {
        mark(kQuotientBelow);
        record(t, q);
        return r;
      }
      mark(kQuotientPlusOne);
      record(t, q + 1);
    }
    t ^= 1;
  }
}

// Leading-limb pairs of several kinds: uniform, small high limbs (early
// single precision), consecutive Fibonacci numbers scaled to the top of the
// word (all quotients 1), near-equal pairs, high limbs 0 to 3.
std::vector<std::array<xk_limb_t, 4>> hgcd2_inputs() {
  ref::Operands gen(2);
  std::vector<std::array<xk_limb_t, 4>> in;
  for (int i = 0; i < 20000; ++i) {
    xk_limb_t ah = gen.limb(), al = gen.limb(), bh = gen.limb(), bl = gen.limb();
    switch (i % 6) {
      case 1:
        ah >>= 16 + gen.below(16);
        bh >>= 16 + gen.below(16);
        break;
      case 2:
        bh = ah + static_cast<xk_limb_t>(gen.below(5)) - 2;
        break;
      case 3:
        ah >>= gen.below(32);
        break;
      case 4:
        ah = static_cast<xk_limb_t>(gen.below(4));
        bh = static_cast<xk_limb_t>(gen.below(4)) + 1;
        break;
      case 5: {
        uint64_t f0 = 0, f1 = 1;
        const uint64_t limit = (uint64_t{1} << 62) >> gen.below(40);
        while (f1 < limit) {
          uint64_t f2 = f0 + f1;
          f0 = f1;
          f1 = f2;
        }
        const uint64_t x = f1 << std::countl_zero(f1), y = f0 << std::countl_zero(f1);
        ah = static_cast<xk_limb_t>(x >> 32), al = static_cast<xk_limb_t>(x) ^ static_cast<xk_limb_t>(gen.below(4));
        bh = static_cast<xk_limb_t>(y >> 32), bl = static_cast<xk_limb_t>(y);
        if (gen.below(2)) std::swap(ah, bh), std::swap(al, bl);
        break;
      }
      default:
        break;
    }
    in.push_back({ah, al, bh, bl});
  }
  // One subtraction, then a second that falls below the threshold.
  for (int i = 0; i < 200; ++i) {
    const xk_limb_t h = gen.limb() >> (1 + gen.below(31)), d = static_cast<xk_limb_t>(gen.below(3));
    in.push_back({2 * h + d, gen.limb(), h, gen.limb()});
    in.push_back({h, gen.limb(), 2 * h + d, gen.limb()});
  }
  for (xk_limb_t h : {0u, 1u, 2u, 0xFFFFu, 0x10000u, MAX})
    for (xk_limb_t l : {0u, 1u, MAX}) {
      in.push_back({h, l, h, l});  // a = b
      in.push_back({h, l, h, l + 1});
      in.push_back({h + 2, l, h, l});
    }
  return in;
}

TEST(Hgcd2, MatchesTheStepByStepReferenceInEveryBranch) {
  unsigned branches = 0;
  for (const auto &[ah, al, bh, bl] : hgcd2_inputs()) {
    SCOPED_TRACE(ref::hex({al, ah}) + " " + ref::hex({bl, bh}));
    hgcd_matrix1_rec m{7, 7, 7, 7};
    const int ok = __oxkn_hgcd2(ah, al, bh, bl, &m);
    const Hgcd2Result expect = hgcd2_reference(ah, al, bh, bl, branches);
    ASSERT_EQ(ok != 0, expect.ok);
    if (!ok) {
      EXPECT_EQ(m.m00 & m.m01 & m.m10 & m.m11, 7u) << "matrix written without a reduction";
      continue;
    }
    EXPECT_EQ(m.m00, expect.m[0][0]);
    EXPECT_EQ(m.m01, expect.m[0][1]);
    EXPECT_EQ(m.m10, expect.m[1][0]);
    EXPECT_EQ(m.m11, expect.m[1][1]);
  }
  // Every branch in both turns and both precisions, except the switch to
  // single precision, which only the double-precision loop takes.
  unsigned all = kEarlyExit;
  for (int t = 0; t < 2; ++t)
    for (bool single : {false, true})
      for (int br = 0; br < kBranches; ++br)
        if (!(single && br == kSwitch)) all |= branch_bit(static_cast<Branch>(br), t, single);
  EXPECT_EQ(branches, all) << std::hex << "missing branches " << (all & ~branches);
}

// The contract the callers rely on: the matrix applied to longer operands
// with these leading limbs (any lower limbs) leaves both non-negative, and
// det M1 = 1.
TEST(Hgcd2, MatrixKeepsLongerOperandsNonNegative) {
  ref::Operands gen(11);
  for (const auto &[ah, al, bh, bl] : hgcd2_inputs()) {
    hgcd_matrix1_rec m;
    if (!__oxkn_hgcd2(ah, al, bh, bl, &m)) continue;
    SCOPED_TRACE(ref::hex({al, ah}) + " " + ref::hex({bl, bh}));
    ASSERT_EQ(uint64_t{m.m00} * m.m11 - uint64_t{m.m01} * m.m10, 1u);
    const Limbs a = {gen.edgy_limb(), al, ah}, b = {gen.edgy_limb(), bl, bh};
    const Limbs m00 = ref::from_u64(m.m00), m01 = ref::from_u64(m.m01), m10 = ref::from_u64(m.m10),
                m11 = ref::from_u64(m.m11);
    EXPECT_GE(ref::cmp(product(m11, a), product(m01, b)), 0);
    EXPECT_GE(ref::cmp(product(m00, b), product(m10, a)), 0);
  }
}

// ---- Products with single-limb matrices ----

TEST(HgcdMatrix1, VectorProductsMatchTheReference) {
  ref::Operands gen(13);
  for (xk_size_t n : {1, 2, 3, 17, 64}) {
    for (int i = 0; i < 50; ++i) {
      // Entries below 2^31, as hgcd2 gives them: both sums fit n + 1 limbs.
      const hgcd_matrix1_rec m{gen.edgy_limb() >> 1, gen.edgy_limb() >> 1, gen.edgy_limb() >> 1,
                               gen.edgy_limb() >> 1};
      const Limbs a = gen.any(static_cast<size_t>(n)), b = gen.any(static_cast<size_t>(n));
      const Limbs m00 = ref::from_u64(m.m00), m01 = ref::from_u64(m.m01), m10 = ref::from_u64(m.m10),
                  m11 = ref::from_u64(m.m11);
      Guarded r(static_cast<size_t>(n) + 1);
      Limbs bx = b;
      bx.push_back(0);
      Guarded bg(bx);
      const xk_size_t rn = __oxkn_hgcd_mul_matrix1_vector(&m, r.data(), a.data(), bg.data(), n);
      EXPECT_TRUE(r.guards_intact() && bg.guards_intact());
      const Limbs x = dot(m00, a, m10, b), y = dot(m01, a, m11, b);
      EXPECT_EQ(ref::normalised(r.value()), x);
      EXPECT_EQ(ref::normalised(bg.value()), y);
      EXPECT_EQ(rn, std::max<xk_size_t>(n, static_cast<xk_size_t>(std::max(x.size(), y.size()))));
    }
    // Inverse products on (a; b) = M1·(x; y), M1 from hgcd2.
    for (int i = 0; i < 50; ++i) {
      hgcd_matrix1_rec m;
      if (!__oxkn_hgcd2(gen.limb() | 2, gen.limb(), gen.limb() | 2, gen.limb(), &m)) continue;
      const Limbs x = gen.uniform(static_cast<size_t>(n)), y = gen.uniform(static_cast<size_t>(n));
      const Limbs m00 = ref::from_u64(m.m00), m01 = ref::from_u64(m.m01), m10 = ref::from_u64(m.m10),
                  m11 = ref::from_u64(m.m11);
      Limbs a = dot(m00, x, m01, y), b = dot(m10, x, m11, y);
      const size_t an = std::max(a.size(), b.size());
      a.resize(an, 0);
      b.resize(an, 0);
      Guarded r(an), bg(b);
      const xk_size_t rn = __oxkn_hgcd_mul_matrix1_inverse_vector(&m, r.data(), a.data(), bg.data(),
                                                                  static_cast<xk_size_t>(an));
      EXPECT_TRUE(r.guards_intact() && bg.guards_intact());
      EXPECT_EQ(ref::normalised(r.value()), ref::normalised(x));
      EXPECT_EQ(ref::normalised(bg.value()), ref::normalised(y));
      const size_t top = std::max(ref::normalised(x).size(), ref::normalised(y).size());
      EXPECT_EQ(static_cast<size_t>(rn), std::max(top, an - 1));
    }
  }
}

// ---- 2x2 matrix products ----

using Mat22Fn = void (*)(xk_limb_t *, xk_limb_t *, xk_limb_t *, xk_limb_t *, xk_size_t, const xk_limb_t *,
                         const xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t *);

// R·M with guarded r entries of exactly rn + mn + 1 limbs and exactly the
// given scratch; returns the four result entries as written.
std::array<Limbs, 4> matrix22(Mat22Fn fn, const std::array<Limbs, 4> &r, const std::array<Limbs, 4> &m,
                              xk_size_t scratch) {
  const size_t rn = r[0].size(), mn = m[0].size();
  std::vector<Guarded> g;
  for (const Limbs &e : r) {
    Limbs room = e;
    room.resize(rn + mn + 1, 0xDEADBEEF);
    g.emplace_back(room);
  }
  Scratch tp(scratch);
  fn(g[0].data(), g[1].data(), g[2].data(), g[3].data(), static_cast<xk_size_t>(rn), m[0].data(), m[1].data(),
     m[2].data(), m[3].data(), static_cast<xk_size_t>(mn), tp.data());
  EXPECT_TRUE(tp.guard_intact()) << "scratch overrun";
  std::array<Limbs, 4> out;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(g[static_cast<size_t>(i)].guards_intact()) << "entry " << i << " written past rn + mn + 1";
    out[static_cast<size_t>(i)] = g[static_cast<size_t>(i)].value();
  }
  return out;
}

TEST(Matrix22Mul, BothSchemesMatchTheReferenceAroundTheCutoff) {
  ref::Operands gen(17);
  const std::vector<size_t> sizes = {1, 2, 15, 16, 17, 18, 33};
  std::vector<std::pair<size_t, size_t>> shapes;
  for (size_t rn : sizes)
    for (size_t mn : sizes) shapes.emplace_back(rn, mn);
  for (auto [rn, mn] : std::vector<std::pair<size_t, size_t>>{{1, 100}, {100, 1}, {17, 120}, {120, 17}, {40, 300}})
    shapes.emplace_back(rn, mn);
  for (auto [rn, mn] : shapes) {
    SCOPED_TRACE("rn=" + std::to_string(rn) + " mn=" + std::to_string(mn));
    for (int i = 0; i < 6; ++i) {
      std::array<Limbs, 4> r, m;
      for (auto &e : r) e = i == 0 ? Limbs(rn, MAX) : gen.any(rn);
      for (auto &e : m) e = i == 0 ? Limbs(mn, MAX) : gen.any(mn);
      const std::array<Limbs, 4> expect = {dot(r[0], m[0], r[1], m[2]), dot(r[0], m[1], r[1], m[3]),
                                           dot(r[2], m[0], r[3], m[2]), dot(r[2], m[1], r[3], m[3])};
      const auto rs = static_cast<xk_size_t>(rn), ms = static_cast<xk_size_t>(mn);
      const auto strassen = matrix22(__oxkn_matrix22_mul_strassen, r, m, oxk::matrix22_mul_strassen_itch(rs, ms));
      const auto dispatch = matrix22(__oxkn_matrix22_mul, r, m, __oxkn_matrix22_mul_itch(rs, ms));
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(ref::normalised(strassen[k]), expect[k]) << "seven-product entry " << k;
        EXPECT_EQ(dispatch[k], strassen[k]) << "schemes differ in entry " << k;
      }
    }
  }
}

}  // namespace
