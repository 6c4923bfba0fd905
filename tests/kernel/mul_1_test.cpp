// Multiply-by-limb kernels (mul_1, addmul_1, submul_1 and their carry-in
// forms) through every body the build contains, against the one-limb
// reference; and the single-limb product and division helpers.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bodies.hpp"
#include "guarded_limbs.hpp"
#include "kernel/mul_kernels.hpp"
#include "oxken.h"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;
// The largest limb, B - 1 with B = 2^32.
constexpr xk_limb_t MAX = 0xFFFFFFFF;

using Kernel = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t, xk_limb_t);

// The exported entries, through the plain form when there is no carry-in so
// that both forms run every table.
xk_limb_t exported_mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  // The plain entry is reached only with cin = 0, so a test that draws carry-ins at random has to
  // pass an explicit 0 as well to be sure of covering it.
  return cin == 0 ? __oxkn_mul_1(rp, up, n, v) : __oxkn_mul_1c(rp, up, n, v, cin);
}
xk_limb_t exported_addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  return cin == 0 ? __oxkn_addmul_1(rp, up, n, v) : __oxkn_addmul_1c(rp, up, n, v, cin);
}
xk_limb_t exported_submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  return cin == 0 ? __oxkn_submul_1(rp, up, n, v) : __oxkn_submul_1c(rp, up, n, v, cin);
}

// One implementation as three pointers of the same five-argument type, so a test can pick a kernel
// by pointer to member and run the same loop over each body.
struct Body {
  const char *name;
  Kernel mul_1, addmul_1, submul_1;
};

// Test names and failure messages name the body.
void PrintTo(const Body &body, std::ostream *os) { *os << body.name; }

// The trailing comma lets the expansions stand in a row inside the initialiser, with the exported
// entry following directly. The stringised namespace also ends up in the test name.
#define OXK_MUL_1_BODY(ns, unused) {#ns, oxk::ns::mul_1, oxk::ns::addmul_1, oxk::ns::submul_1},
const Body bodies[] = {
    OXK_FOR_EACH_BODY(OXK_MUL_1_BODY, ){"exported", exported_mul_1, exported_addmul_1, exported_submul_1},
};
#undef OXK_MUL_1_BODY

// One kernel of a body, with the reference it must match.
struct Op {
  const char *name;
  // Points to a member of Body, not to a function: body.*op.kernel first fetches the pointer from
  // the body under test, so one ops table serves all bodies.
  Kernel Body::*kernel;
  Kernel reference;
};

// The wrappers pin the reference functions to the exact Kernel signature, so that ops can hold
// them as plain function pointers.
xk_limb_t ref_mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  return ref::mul_1(rp, up, n, v, cin);
}
xk_limb_t ref_addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  return ref::addmul_1(rp, up, n, v, cin);
}
xk_limb_t ref_submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  return ref::submul_1(rp, up, n, v, cin);
}

const Op ops[] = {
    {"mul_1", &Body::mul_1, ref_mul_1},
    {"addmul_1", &Body::addmul_1, ref_addmul_1},
    {"submul_1", &Body::submul_1, ref_submul_1},
};

// Every length 1..40, and lengths around the four-word rounds of the wide
// bodies at a large size.
std::vector<xk_size_t> lengths() {
  std::vector<xk_size_t> ns;
  for (xk_size_t n = 1; n <= 40; ++n) ns.push_back(n);
  // Nine consecutive lengths: with two-limb words a four-word round is eight limbs, so 999..1007
  // leave every possible tail, from 7 (999) through 0 (1000) to 7 again (1007).
  for (xk_size_t n : {999, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}) ns.push_back(n);
  return ns;
}

// Multipliers and carry-ins at which the carry chain changes behaviour.
const xk_limb_t edge_values[] = {0, 1, 2, 0x80000000, MAX - 1, MAX};

class MulByLimb : public ::testing::TestWithParam<Body> {};

TEST_P(MulByLimb, AgreesWithReferenceOnEveryPatternAndLength) {
  const Body &body = GetParam();
  ref::Operands gen(101);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : lengths()) {
    for (ref::Pattern pu : ref::all_patterns) {
      // Drawn once per pattern and length, so the trials and kernels below differ only in v and
      // cin.
      Limbs u = gen.pattern(pu, n), r0 = gen.any(n);
      // Random multipliers and carry-ins, then the extremes together.
      for (int trial = 0; trial < 4; ++trial) {
        xk_limb_t v = trial == 3 ? MAX : gen.edgy_limb();
        // Trial 0 fixes cin at 0, which sends the exported body through its plain entries; trial 3
        // pairs the largest multiplier with the largest carry-in.
        xk_limb_t cin = trial == 3 ? MAX : trial == 0 ? 0 : gen.edgy_limb();
        for (const Op &op : ops) {
          SCOPED_TRACE(std::string(op.name) + " n=" + std::to_string(n) + " " + ref::pattern_name(pu) +
                       " v=" + std::to_string(v) + " cin=" + std::to_string(cin));
          // Both sides start from r0 because addmul_1 and submul_1 read the destination; for mul_1
          // the old contents must leave no mark on the result.
          Limbs want = r0;
          xk_limb_t want_cy = op.reference(want.data(), u.data(), n, v, cin);
          Guarded r(r0);
          // The parentheses are needed: a call binds tighter than .*, so the member has to be
          // selected first.
          xk_limb_t cy = (body.*op.kernel)(r.data(), u.data(), n, v, cin);
          ASSERT_EQ(cy, want_cy);
          ASSERT_EQ(r.value(), want);
          ASSERT_TRUE(r.guards_intact());
        }
      }
    }
  }
}

TEST_P(MulByLimb, AgreesWithReferenceForEdgeMultipliersAndCarries) {
  const Body &body = GetParam();
  ref::Operands gen(102);
  SCOPED_TRACE(gen.trace());
  // Each length runs all 36 pairs of edge values through the three kernels on one pair of
  // operands, 108 comparisons per length.
  for (xk_size_t n = 1; n <= 20; ++n) {
    Limbs u = gen.any(n), r0 = gen.any(n);
    for (xk_limb_t v : edge_values)
      for (xk_limb_t cin : edge_values)
        for (const Op &op : ops) {
          SCOPED_TRACE(std::string(op.name) + " n=" + std::to_string(n) + " v=" + std::to_string(v) +
                       " cin=" + std::to_string(cin));
          Limbs want = r0, got = r0;
          // Both calls sit in one assertion, where their order is unspecified; that is harmless
          // because each writes its own buffer and only reads u.
          ASSERT_EQ((body.*op.kernel)(got.data(), u.data(), n, v, cin),
                    op.reference(want.data(), u.data(), n, v, cin));
          ASSERT_EQ(got, want);
        }
  }
}

// All ones everywhere with multiplier and carry-in B - 1 keep every carry
// and borrow at its maximum; the results are known in closed form:
//   (B^n - 1)(B - 1) + (B - 1)                  = (B - 1) B^n
//   (B^n - 1) + (B^n - 1)(B - 1) + (B - 1)      = B^(n+1) - 1
//   0 - ((B^n - 1)(B - 1) + (B - 1))            = 0 - (B - 1) B^n
TEST_P(MulByLimb, MaximalCarriesGiveClosedFormResults) {
  const Body &body = GetParam();
  for (xk_size_t n : lengths()) {
    SCOPED_TRACE("n=" + std::to_string(n));
    Limbs ones(n, MAX), zeros(n, 0);
    Limbs r = ones;
    // Starting from ones shows that mul_1 overwrites its destination. For n = 1 the value is
    // (B-1)(B-1) + (B-1) = (B-1)·B: low limb 0, carry B - 1.
    EXPECT_EQ(body.mul_1(r.data(), ones.data(), n, MAX, MAX), MAX);
    EXPECT_EQ(r, zeros);
    r = ones;
    // B^(n+1) - 1 is n + 1 limbs of all ones: n stay in r and the top one is returned.
    EXPECT_EQ(body.addmul_1(r.data(), ones.data(), n, MAX, MAX), MAX);
    EXPECT_EQ(r, ones);
    r = zeros;
    // Subtracting (B-1)·B^n leaves the low n limbs at zero, so the whole amount comes back as the
    // borrow.
    EXPECT_EQ(body.submul_1(r.data(), ones.data(), n, MAX, MAX), MAX);
    EXPECT_EQ(r, zeros);
  }
}

TEST_P(MulByLimb, InPlaceMatchesSeparateDestination) {
  const Body &body = GetParam();
  ref::Operands gen(103);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : lengths())
    for (const Op &op : ops) {
      SCOPED_TRACE(std::string(op.name) + " n=" + std::to_string(n));
      Limbs u = gen.any(n);
      xk_limb_t v = gen.edgy_limb(), cin = gen.edgy_limb();
      // In place, the old destination is the source itself, so addmul_1 must give u + u·v + cin.
      // The reference reads u from a separate vector and never sees its own writes.
      Limbs want = u;
      xk_limb_t want_cy = op.reference(want.data(), u.data(), n, v, cin);
      Guarded r(u);
      ASSERT_EQ((body.*op.kernel)(r.data(), r.data(), n, v, cin), want_cy);
      ASSERT_EQ(r.value(), want);
      ASSERT_TRUE(r.guards_intact());
    }
}

// mul_1 may write below its source, overlapping it: by one limb (the odd
// offset against the two-limb words), by a word, and by less than a round.
TEST_P(MulByLimb, MulOneDownwardOverlap) {
  const Body &body = GetParam();
  ref::Operands gen(104);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : lengths())
    for (xk_size_t shift : {1, 2, 3, 7}) {
      SCOPED_TRACE("n=" + std::to_string(n) + " shift=" + std::to_string(shift));
      Limbs u = gen.any(n);
      xk_limb_t v = gen.edgy_limb(), cin = gen.edgy_limb();
      Limbs want(n);
      xk_limb_t want_cy = ref::mul_1(want.data(), u.data(), n, v, cin);
      // The source starts shift limbs into the buffer and the result goes to its start. With n = 5
      // and shift = 2 the kernel reads limbs 2..6 and writes 0..4, so limbs 2..4 must be loaded
      // before they are stored over. When shift >= n the two ranges are disjoint.
      Limbs buf(shift, 0);
      buf.insert(buf.end(), u.begin(), u.end());
      Guarded g(buf);
      ASSERT_EQ(body.mul_1(g.data(), g.data() + shift, n, v, cin), want_cy);
      Limbs got = g.value();
      // Only the first n limbs are the product; those above still belong to the source side.
      ASSERT_EQ(Limbs(got.begin(), got.begin() + n), want);
      ASSERT_TRUE(g.guards_intact());
    }
}

TEST_P(MulByLimb, SmallCasesWithKnownResults) {
  const Body &body = GetParam();
  struct Case {
    const char *what;
    Kernel Body::*kernel;
    bool in_place;  // up is rp itself, and u is not used
    Limbs r, u;
    xk_limb_t v, cin;
    Limbs want;
    xk_limb_t want_cy;
  };
  // In the doubling case each limb passes on a carry: 2·0x80000001 leaves 2, 2·MAX + 1 leaves MAX,
  // 2·0x80000000 + 1 leaves 1, and the last carry is returned. In the final case the zero operand
  // cancels the multiplier 5, so the carry-in alone borrows through all three limbs.
  const Case cases[] = {
      {"mul_1 by 0 clears", &Body::mul_1, false, {7, 7, 7}, {MAX, 5, 1}, 0, 0, {0, 0, 0}, 0},
      {"mul_1 by 1 copies", &Body::mul_1, false, {7, 7, 7}, {MAX, 5, 1}, 1, 0, {MAX, 5, 1}, 0},
      {"mul_1c of (B-1)(B-1) + B-1", &Body::mul_1, false, {7}, {MAX}, MAX, MAX, {0}, MAX},
      {"addmul_1 in place by 1 doubles",
       &Body::addmul_1,
       true,
       {0x80000001, MAX, 0x80000000},
       {},
       1,
       0,
       {2, MAX, 1},
       1},
      {"submul_1 of 0 - 1", &Body::submul_1, false, {0}, {1}, 1, 0, {MAX}, 1},
      {"submul_1c borrows through zeros", &Body::submul_1, false, {0, 0, 0}, {0, 0, 0}, 5, 1, {MAX, MAX, MAX}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Limbs r = c.r;
    auto n = static_cast<xk_size_t>(r.size());
    EXPECT_EQ((body.*c.kernel)(r.data(), c.in_place ? r.data() : c.u.data(), n, c.v, c.cin), c.want_cy);
    EXPECT_EQ(r, c.want);
  }
}

// The generator requires these names to be unique and made of letters, digits and underscores,
// which the names in bodies have to satisfy.
INSTANTIATE_TEST_SUITE_P(Bodies, MulByLimb, ::testing::ValuesIn(bodies),
                         [](const ::testing::TestParamInfo<Body> &info) { return std::string(info.param.name); });

TEST(SingleLimbHelpers, ProductAndQuotientEdgeCases) {
  xk_limb_t lo = 0;
  // (B-1)^2 = (B-2)·B + 1, hence high limb MAX - 1 and low limb 1.
  EXPECT_EQ(__oxkn_umul_ppmm(&lo, MAX, MAX), MAX - 1);
  EXPECT_EQ(lo, 1u);
  EXPECT_EQ(__oxkn_umul_ppmm(&lo, 0, MAX), 0u);
  EXPECT_EQ(lo, 0u);

  struct Div {
    xk_limb_t n1, n0, d, q, r;
  };
  // Each row keeps n1 < d, the condition for the quotient to fit one limb. In the last row 4·2^32
  // = 17179869184 = 5·3435973836 + 4, and 3435973836 is 0xCCCCCCCC.
  const Div divs[] = {
      {0, 7, 2, 3, 1},
      {1, 0, 2, 0x80000000, 0},
      {MAX - 1, MAX, MAX, MAX, MAX - 1},  // n1 = d - 1, n0 = B - 1: the largest quotient
      {0, MAX, 1, MAX, 0},
      {0x7FFFFFFF, MAX, 0x80000000, MAX, 0x7FFFFFFF},
      {4, 0, 5, 0xCCCCCCCC, 4},
  };
  for (const Div &c : divs) {
    SCOPED_TRACE(std::to_string(c.n1) + ":" + std::to_string(c.n0) + " / " + std::to_string(c.d));
    xk_limb_t rem = 0;
    EXPECT_EQ(__oxkn_udiv_qrnnd(&rem, c.n1, c.n0, c.d), c.q);
    EXPECT_EQ(rem, c.r);
  }
}

TEST(SingleLimbHelpers, ProductAndQuotientInvertEachOther) {
  ref::Operands gen(105);
  SCOPED_TRACE(gen.trace());
  for (int i = 0; i < 20000; ++i) {
    xk_limb_t u = gen.edgy_limb(), v = gen.edgy_limb(), lo = 0;
    xk_limb_t hi = __oxkn_umul_ppmm(&lo, u, v);
    // Widening u before the multiplication keeps the full 64-bit product instead of its low half.
    ASSERT_EQ((static_cast<uint64_t>(hi) << 32) | lo, static_cast<uint64_t>(u) * v);
    // Setting the low bit rules out a zero divisor, and drawing n1 below d keeps the quotient
    // within one limb; even divisors come from the table above.
    xk_limb_t d = gen.edgy_limb() | 1, n1 = static_cast<xk_limb_t>(gen.below(d)), n0 = gen.edgy_limb(), rem = 0;
    xk_limb_t q = __oxkn_udiv_qrnnd(&rem, n1, n0, d);
    ASSERT_LT(rem, d);
    // Together with rem < d this identity determines q and rem uniquely. The sum cannot wrap: it
    // is at most (B-1)^2 + B - 2, below 2^64.
    ASSERT_EQ(static_cast<uint64_t>(q) * d + rem, (static_cast<uint64_t>(n1) << 32) | n0);
  }
}

}  // namespace
