// Block-wise Hensel division. Every result is checked by its identity with
// the library's product (Q·D ≡ N modulo B^nn; N = Q·D + B^qn·(R - r·B^dn))
// and against the divide-and-conquer Hensel division, at the block sizes
// around the wrapped-product cut-off (blocks of 40 and 41 limbs), the single
// and the balanced multi-block shapes, and a last block shorter than the
// others. Each call gets exactly the scratch its _itch function promises,
// followed by a guard zone, and must leave the dividend unchanged.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guarded_limbs.hpp"
#include "kernel/div_1.hpp"
#include "oxken.h"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using kernel_test::Scratch;
using ref::Limbs;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

xk_size_t sz(size_t n) { return static_cast<xk_size_t>(n); }

// a·b with the sizes kept, through the product dispatch.
Limbs product(const Limbs &a, const Limbs &b) {
  const Limbs &x = a.size() >= b.size() ? a : b;
  const Limbs &y = a.size() >= b.size() ? b : a;
  Limbs r(x.size() + y.size());
  __oxkn_mul(r.data(), x.data(), sz(x.size()), y.data(), sz(y.size()));
  return r;
}

Limbs odd_divisor(ref::Operands &gen, size_t dn) {
  Limbs d = gen.any(dn);
  d[0] |= 1;
  return d;
}

std::string shape(size_t nn, size_t dn) { return "nn=" + std::to_string(nn) + " dn=" + std::to_string(dn); }

struct Shape {
  size_t nn, dn;
};

// Quotient-only shapes. nn > dn: (80, 60) one block of 40 plain, (82, 60)
// blocks of 41 wrapped, (80, 79) the tightest plain scratch, (160, 79) three
// wrapped blocks, (121, 40) four blocks of 31 with a last one of 28, (300,
// 100) three equal blocks, (1000, 333) four with a shorter last. nn <= dn:
// halves of 40 and 41 around the cut-off.
const std::vector<Shape> &q_shapes() {
  static const std::vector<Shape> all = {
      {2, 1},    {5, 1},    {7, 3},   {9, 4},    {80, 60},  {81, 60},  {82, 60},   {80, 79},   {160, 79},
      {121, 40}, {82, 41},  {83, 41}, {300, 100}, {1000, 333}, {1, 1},  {1, 5},     {80, 80},   {80, 100},
      {81, 100}, {82, 120}, {83, 83}, {200, 400}, {999, 1200}};
  return all;
}

// Shapes with remainder, qn = nn - dn. qn > dn: as above; qn <= dn: qn =
// 80 and 81 (high half 40), 82 and 83 (high half 41, wrapped), qn = 1.
const std::vector<Shape> &qr_shapes() {
  static const std::vector<Shape> all = {
      {2, 1},     {6, 1},     {10, 3},    {140, 60},  {142, 60},   {159, 79},   {239, 79},  {161, 40},
      {123, 41},  {124, 41},  {400, 100}, {1333, 333}, {2, 1},     {101, 100},  {180, 100}, {181, 100},
      {182, 100}, {183, 100}, {200, 100}, {160, 80},   {162, 81},  {600, 400},  {2199, 1200}};
  return all;
}

void check_bdiv_q(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size();
  SCOPED_TRACE(shape(nn, dn));
  Guarded qp(nn);
  Scratch scratch(static_cast<size_t>(__oxkn_mu_bdiv_q_itch(sz(nn), sz(dn))));
  const Limbs n_before = n;
  __oxkn_mu_bdiv_q(qp.data(), n.data(), sz(nn), d.data(), sz(dn), scratch.data());
  ASSERT_TRUE(qp.guards_intact());
  ASSERT_TRUE(scratch.guard_intact());
  ASSERT_EQ(n, n_before);
  const Limbs q = qp.value();
  // Q·D ≡ N (mod B^nn), with D cut to nn limbs when it is longer.
  Limbs dl(d.begin(), d.begin() + static_cast<long>(std::min(nn, dn)));
  Limbs p = product(q, dl);
  p.resize(nn);
  ASSERT_EQ(p, n);
  // The same quotient as the divide-and-conquer form.
  if (nn >= dn) {
    Limbs work = n, q2(nn);
    __oxkn_dcpi1_bdiv_q(q2.data(), work.data(), sz(nn), d.data(), sz(dn), -oxk::binvert_limb(d[0]));
    ASSERT_EQ(q, q2);
  }
}

void check_bdiv_qr(const Limbs &n, const Limbs &d) {
  const size_t nn = n.size(), dn = d.size(), qn = nn - dn;
  SCOPED_TRACE(shape(nn, dn));
  Guarded qp(qn), rp(dn);
  Scratch scratch(static_cast<size_t>(__oxkn_mu_bdiv_qr_itch(sz(nn), sz(dn))));
  const Limbs n_before = n;
  const xk_limb_t r = __oxkn_mu_bdiv_qr(qp.data(), rp.data(), n.data(), sz(nn), d.data(), sz(dn), scratch.data());
  ASSERT_TRUE(qp.guards_intact());
  ASSERT_TRUE(rp.guards_intact());
  ASSERT_TRUE(scratch.guard_intact());
  ASSERT_EQ(n, n_before);
  ASSERT_LE(r, 1u);
  // N + r·B^nn = Q·D + B^qn·R.
  const Limbs q = qp.value(), rem = rp.value();
  Limbs lhs = product(q, d);  // nn limbs
  Limbs shifted(nn, 0);
  std::copy(rem.begin(), rem.end(), shifted.begin() + static_cast<long>(qn));
  const xk_limb_t carry = __oxkn_add_n(lhs.data(), lhs.data(), shifted.data(), sz(nn));
  ASSERT_EQ(carry, r);
  ASSERT_EQ(lhs, n);
  // The same quotient, remainder and borrow as the divide-and-conquer form.
  Limbs work = n, q2(qn);
  const xk_limb_t r2 = __oxkn_dcpi1_bdiv_qr(q2.data(), work.data(), sz(nn), d.data(), sz(dn), -oxk::binvert_limb(d[0]));
  ASSERT_EQ(q, q2);
  ASSERT_EQ(rem, Limbs(work.begin() + static_cast<long>(qn), work.end()));
  ASSERT_EQ(r, r2);
}

TEST(HenselBlockDivision, QuotientHoldsItsIdentityAtEveryBlockShape) {
  ref::Operands gen(0x7417);
  SCOPED_TRACE(gen.trace());
  for (const Shape &s : q_shapes()) {
    for (int k = 0; k < 4; ++k) check_bdiv_q(gen.any(s.nn), odd_divisor(gen, s.dn));
    check_bdiv_q(Limbs(s.nn, MAX), Limbs(s.dn, MAX));
  }
}

TEST(HenselBlockDivision, QuotientAndRemainderHoldTheirIdentityAtEveryBlockShape) {
  ref::Operands gen(0x8417);
  SCOPED_TRACE(gen.trace());
  for (const Shape &s : qr_shapes()) {
    for (int k = 0; k < 4; ++k) check_bdiv_qr(gen.any(s.nn), odd_divisor(gen, s.dn));
    check_bdiv_qr(Limbs(s.nn, MAX), Limbs(s.dn, MAX));
    Limbs one(s.dn, 0);
    one[0] = 1;
    check_bdiv_qr(gen.uniform(s.nn), one);
  }
}

// A multiple of D: the remainder and the borrow are zero, and the quotient
// is the multiplier.
TEST(HenselBlockDivision, ExactMultipleGivesItsMultiplierAndNoRemainder) {
  ref::Operands gen(0x9417);
  SCOPED_TRACE(gen.trace());
  for (const Shape &s : qr_shapes()) {
    const Limbs d = odd_divisor(gen, s.dn);
    const Limbs m = gen.uniform(s.nn - s.dn);
    const Limbs n = product(m, d);
    Limbs q(m.size()), r(s.dn);
    Scratch scratch(static_cast<size_t>(__oxkn_mu_bdiv_qr_itch(sz(s.nn), sz(s.dn))));
    EXPECT_EQ(__oxkn_mu_bdiv_qr(q.data(), r.data(), n.data(), sz(s.nn), d.data(), sz(s.dn), scratch.data()), 0u)
        << shape(s.nn, s.dn);
    EXPECT_EQ(q, m) << shape(s.nn, s.dn);
    EXPECT_EQ(r, Limbs(s.dn, 0)) << shape(s.nn, s.dn);
  }
}

TEST(HenselBlockDivisionSlow, TwoHundredThousandByOneHundredThousandLimbs) {
  ref::Operands gen(0xA417);
  SCOPED_TRACE(gen.trace());
  check_bdiv_qr(gen.uniform(200000), odd_divisor(gen, 100000));
  check_bdiv_q(gen.uniform(150001), odd_divisor(gen, 50000));
}

}  // namespace
