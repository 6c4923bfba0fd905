// The product dispatch: __oxkn_mul_n, __oxkn_sqr and __oxkn_mul at every
// cut-off and one either side, at the ratio boundaries of the unbalanced
// rules, through the block-wise paths (chunked schoolbook, 2vn-limb Toom
// blocks, 3vn-limb FFT blocks), against the verified schoolbook kernels.
// Destinations are exactly the product's length with guard limbs. The
// counting allocator shows which products stay off the heap.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "guarded_limbs.hpp"
#include "kernel/toom_impl.hpp"
#include "oxken.h"
#include "product_check.hpp"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;
using ref::Pattern;

// The general product into an exact guarded destination, checked against
// the schoolbook product, including the returned top limb.
void check_mul(const Limbs &u, const Limbs &v) {
  const auto un = static_cast<xk_size_t>(u.size()), vn = static_cast<xk_size_t>(v.size());
  SCOPED_TRACE("mul un " + std::to_string(un) + " vn " + std::to_string(vn));
  const Limbs want = kernel_test::schoolbook(u, v);
  Guarded rp(un + vn);
  const xk_limb_t top = __oxkn_mul(rp.data(), u.data(), un, v.data(), vn);
  EXPECT_EQ(rp.value(), want);
  EXPECT_EQ(top, want.back());
  EXPECT_TRUE(rp.guards_intact());
}

void check_mul_n(const Limbs &u, const Limbs &v) {
  const auto n = static_cast<xk_size_t>(u.size());
  SCOPED_TRACE("mul_n n " + std::to_string(n));
  const Limbs want = kernel_test::schoolbook(u, v);
  Guarded rp(2 * n);
  __oxkn_mul_n(rp.data(), u.data(), v.data(), n);
  EXPECT_EQ(rp.value(), want);
  EXPECT_TRUE(rp.guards_intact());
  // The general product of equal lengths and distinct operands is the balanced product.
  Guarded rq(2 * n);
  EXPECT_EQ(__oxkn_mul(rq.data(), u.data(), n, v.data(), n), want.back());
  EXPECT_EQ(rq.value(), want);
}

// The square by sqr, by the general product with one operand at both places
// (the squaring path) and by mul_n of the operand with itself.
void check_sqr(const Limbs &u) {
  const auto n = static_cast<xk_size_t>(u.size());
  SCOPED_TRACE("sqr n " + std::to_string(n));
  const Limbs want = kernel_test::schoolbook_sqr(u);
  Guarded rp(2 * n), rq(2 * n), rm(2 * n);
  __oxkn_sqr(rp.data(), u.data(), n);
  EXPECT_EQ(rp.value(), want);
  EXPECT_TRUE(rp.guards_intact());
  EXPECT_EQ(__oxkn_mul(rq.data(), u.data(), n, u.data(), n), want.back());
  EXPECT_EQ(rq.value(), want);
  EXPECT_TRUE(rq.guards_intact());
  __oxkn_mul_n(rm.data(), u.data(), u.data(), n);
  EXPECT_EQ(rm.value(), want);
}

// A top half of all ones over a zero bottom half: negative values at every
// negative point of every split.
Limbs top_heavy(size_t n) {
  Limbs a(n, 0);
  for (size_t i = n / 2; i < n; ++i) a[i] = 0xFFFFFFFF;
  return a;
}

std::vector<xk_size_t> around(std::initializer_list<xk_size_t> points) {
  std::vector<xk_size_t> out;
  for (xk_size_t p : points)
    for (xk_size_t d : {p - 1, p, p + 1}) out.push_back(d);
  return out;
}

class MulDispatch : public ref::CountedTest {};

TEST_F(MulDispatch, BalancedProductAtEveryCutoff) {
  ref::Operands gen(0x6D756C01);
  SCOPED_TRACE(gen.trace());
  std::vector<xk_size_t> sizes = {1, 2, 3};
  for (xk_size_t n : around({oxk::MUL_TOOM22_CUTOFF, oxk::MUL_TOOM33_CUTOFF, oxk::MUL_TOOM44_CUTOFF,
                             oxk::MUL_TOOM6H_CUTOFF, oxk::MUL_TOOM8H_CUTOFF, oxk::MUL_FFT_CUTOFF}))
    sizes.push_back(n);
  sizes.push_back(1000);
  for (xk_size_t n : sizes) {
    for (Pattern p : kernel_test::product_patterns()) check_mul_n(gen.pattern(p, n), gen.pattern(p, n));
    check_mul_n(top_heavy(n), gen.pattern(Pattern::AllOnes, n));
    check_mul_n(gen.uniform(n), top_heavy(n));
  }
}

TEST_F(MulDispatch, SquareAtEveryCutoff) {
  ref::Operands gen(0x6D756C02);
  SCOPED_TRACE(gen.trace());
  std::vector<xk_size_t> sizes = {1, 2, 3};
  for (xk_size_t n : around({oxk::SQR_TOOM2_CUTOFF, oxk::SQR_TOOM3_CUTOFF, oxk::SQR_TOOM4_CUTOFF,
                             oxk::SQR_TOOM6_CUTOFF, oxk::SQR_TOOM8_CUTOFF, oxk::SQR_FFT_CUTOFF}))
    sizes.push_back(n);
  sizes.push_back(1000);
  for (xk_size_t n : sizes) {
    for (Pattern p : kernel_test::product_patterns()) check_sqr(gen.pattern(p, n));
    check_sqr(top_heavy(n));
  }
}

// vn below the Toom-2 cut-off: one schoolbook product up to 500 limbs (and
// for any length when vn = 1), 500-limb chunks beyond, with a last piece
// shorter or longer than vn.
TEST_F(MulDispatch, ShortOperandRunsChunkedSchoolbook) {
  ref::Operands gen(0x6D756C03);
  SCOPED_TRACE(gen.trace());
  constexpr xk_size_t chunk = oxk::MUL_BASECASE_CHUNK, vn = oxk::MUL_TOOM22_CUTOFF - 1;
  for (xk_size_t un : {vn, vn + 1, chunk - 1, chunk, chunk + 1, chunk + 10, chunk + vn - 1, chunk + vn, chunk + vn + 1,
                       2 * chunk - 1, 2 * chunk, 2 * chunk + 1, 3 * chunk, 3 * chunk + vn, 4 * chunk + 3})
    for (Pattern p : {Pattern::Uniform, Pattern::AllOnes, Pattern::ZeroHalves})
      check_mul(gen.pattern(p, un), gen.pattern(p, vn));
  for (xk_size_t vn : {2, 3, 10, oxk::MUL_TOOM22_CUTOFF - 2})
    for (xk_size_t un : {500, 501, 1001, 1503}) check_mul(gen.any(un), gen.any(vn));
  check_mul(gen.uniform(200000), gen.uniform(1));
  check_mul(gen.pattern(Pattern::AllOnes, 200000), gen.pattern(Pattern::AllOnes, 1));
}

// vn in the Toom-2 range: Toom-2 for 4un < 5vn, Toom-4x2 for 4un >= 7vn,
// Toom-3x2 between, 2vn-limb Toom-4x2 blocks from un = 3vn.
TEST_F(MulDispatch, Toom2RangeRatioBoundaries) {
  ref::Operands gen(0x6D756C04);
  SCOPED_TRACE(gen.trace());
  constexpr xk_size_t lo = oxk::MUL_TOOM22_CUTOFF, hi = oxk::MUL_TOOM33_CUTOFF, mid = (lo + hi) / 2;
  for (xk_size_t vn : {lo, lo + 1, mid, mid + 4, hi - 2, hi - 1})
    for (xk_size_t un : around({(5 * vn + 3) / 4, (7 * vn + 3) / 4, 3 * vn, 5 * vn, 7 * vn})) {
      if (un <= vn) continue;
      check_mul(gen.any(un), gen.any(vn));
      check_mul(gen.pattern(Pattern::AllOnes, un), gen.pattern(Pattern::AllOnes, vn));
      check_mul(top_heavy(un), gen.pattern(Pattern::ZeroHalves, vn));
    }
  ref::Operands gen2(0x6D756C05);
  check_mul(gen2.uniform((hi - 1) * 23 + 5), gen2.uniform(hi - 1));  // many blocks and a remainder
}

// vn from the Toom-3 cut-off: the ratio rules of the unbalanced products,
// the shorter-operand switches (Toom-6x3, Toom-5x3 from Toom-4x2 and from
// Toom-3x2), the near-balanced large case (3un + 12 < 4vn from the Toom-4
// cut-off, then Toom-6 and Toom-8) and 2vn-limb blocks from 2un = 5vn.
TEST_F(MulDispatch, Toom3RangeRatioBoundaries) {
  ref::Operands gen(0x6D756C06);
  SCOPED_TRACE(gen.trace());
  std::vector<xk_size_t> shorter =
      around({oxk::MUL_TOOM63_CUTOFF, oxk::MUL_TOOM53_FROM_42_CUTOFF, oxk::MUL_TOOM53_FROM_32_CUTOFF,
              oxk::MUL_TOOM44_CUTOFF, oxk::MUL_TOOM6H_CUTOFF, oxk::MUL_TOOM8H_CUTOFF});
  shorter.insert(shorter.end(), {oxk::MUL_TOOM33_CUTOFF, 96, 150, 200, 300, 500});
  for (xk_size_t vn : shorter) {
    const xk_size_t near_balanced = (4 * vn - 12 + 2) / 3;  // smallest un with 3un + 12 >= 4vn
    for (xk_size_t un : around({near_balanced, (7 * vn + 5) / 6, (3 * vn + 1) / 2, (7 * vn + 3) / 4,
                                (11 * vn + 5) / 6, (5 * vn + 1) / 2, 5 * vn, 7 * vn + vn / 3})) {
      if (un <= vn) continue;
      check_mul(gen.any(un), gen.any(vn));
      check_mul(gen.pattern(Pattern::AllOnes, un), gen.pattern(Pattern::AllOnes, vn));
    }
  }
}

// FFT sizes need floor((un + vn) / 2) and 3vn at the FFT cut-off F at least;
// from un = 8vn the longer operand runs in 3vn-limb blocks with a heap buffer.
TEST_F(MulDispatch, FftRangeAndFftBlocks) {
  ref::Operands gen(0x6D756C07);
  SCOPED_TRACE(gen.trace());
  constexpr xk_size_t F = oxk::MUL_FFT_CUTOFF, V = F / 3 + 1, W = (F - 1) / 3;  // 3V >= F > 3W
  const struct {
    xk_size_t un, vn;
  } rows[] = {
      {2 * F - 1 - V, V},    // (un + vn) / 2 = F - 1: Toom
      {2 * F - V, V},        // (un + vn) / 2 = F: FFT
      {2 * F - W, W},        // 3vn < F: Toom
      {8 * V - 1, V},        // un = 8vn - 1: one FFT product
      {8 * V, V},            // un = 8vn: two 3vn blocks and a 2vn remainder
      {12 * V - V / 10, V},  // three blocks and a remainder of 2.9 vn
      {F + 48, F},           // near-balanced FFT
  };
  for (const auto &row : rows) {
    check_mul(gen.uniform(row.un), gen.uniform(row.vn));
    check_mul(gen.pattern(Pattern::AllOnes, row.un), gen.pattern(Pattern::AllOnes, row.vn));
  }
}

// The top limb returned is the product's most significant limb, zero when
// the product is shorter than un + vn limbs.
TEST_F(MulDispatch, ReturnsTopLimbEvenWhenZero) {
  ref::Operands gen(0x6D756C08);
  for (xk_size_t vn : {1, oxk::MUL_TOOM22_CUTOFF - 1, oxk::MUL_TOOM22_CUTOFF, oxk::MUL_TOOM33_CUTOFF, 200, 400})
    for (xk_size_t un : {vn, vn + 1, 3 * vn + 7}) {
      Limbs u = gen.pattern(Pattern::TopOnly, un), v = gen.pattern(Pattern::TopOnly, vn);
      Guarded rp(un + vn);
      EXPECT_EQ(__oxkn_mul(rp.data(), u.data(), un, v.data(), vn), 0u) << un << " x " << vn;
      check_mul(u, v);
      check_mul(gen.pattern(Pattern::AllOnes, un), gen.pattern(Pattern::AllOnes, vn));
    }
}

// Random shapes over the whole Toom range, for the members the rules reach
// in combinations no boundary list names.
TEST_F(MulDispatch, RandomShapesMatchSchoolbook) {
  ref::Operands gen(0x6D756C09);
  SCOPED_TRACE(gen.trace());
  for (int i = 0; i < 300; ++i) {
    const auto vn = static_cast<xk_size_t>(1 + gen.below(600));
    const auto un = static_cast<xk_size_t>(vn + gen.below(7 * vn + 1));
    check_mul(gen.any(un), gen.any(vn));
  }
}

// The largest size below the FFT cut-off fft whose Toom-8 scratch (itch)
// fits below the stack limit.
template <typename Itch>
xk_size_t largest_on_stack(xk_size_t fft, Itch itch) {
  xk_size_t n = fft - 1;
  while (static_cast<size_t>(itch(n)) * sizeof(xk_limb_t) >= oxk::SCRATCH_STACK_LIMIT) --n;
  return n;
}

// Every product whose scratch fits below the stack limit takes it from the
// stack: no allocation hook is called, up to the FFT cut-offs or the size
// whose scratch reaches the limit.
TEST_F(MulDispatch, ProductsBelowStackLimitMakeNoHeapCall) {
  using namespace oxk;
  const xk_size_t mul_top = largest_on_stack(MUL_FFT_CUTOFF, [](xk_size_t n) { return toom::toom8h_dispatch_itch(n, n); });
  const xk_size_t sqr_top = largest_on_stack(SQR_FFT_CUTOFF, toom::toom8_sqr_dispatch_itch);
  ref::Operands gen(0x6D756C0A);
  const Limbs u = gen.uniform(16384), v = gen.uniform(16384);
  Limbs rp(32768);
  const size_t before = heap_calls();
  for (xk_size_t n : {MUL_TOOM22_CUTOFF - 1, MUL_TOOM22_CUTOFF, MUL_TOOM33_CUTOFF - 1, MUL_TOOM33_CUTOFF,
                      MUL_TOOM44_CUTOFF - 1, MUL_TOOM44_CUTOFF, MUL_TOOM6H_CUTOFF - 1, MUL_TOOM6H_CUTOFF,
                      MUL_TOOM8H_CUTOFF - 1, MUL_TOOM8H_CUTOFF, (MUL_TOOM8H_CUTOFF + mul_top) / 2, mul_top})
    __oxkn_mul_n(rp.data(), u.data(), v.data(), n);
  for (xk_size_t n : {SQR_TOOM2_CUTOFF - 1, SQR_TOOM2_CUTOFF, SQR_TOOM3_CUTOFF - 1, SQR_TOOM3_CUTOFF,
                      SQR_TOOM4_CUTOFF - 1, SQR_TOOM4_CUTOFF, SQR_TOOM6_CUTOFF - 1, SQR_TOOM6_CUTOFF,
                      SQR_TOOM8_CUTOFF - 1, SQR_TOOM8_CUTOFF, (SQR_TOOM8_CUTOFF + sqr_top) / 2, sqr_top})
    __oxkn_sqr(rp.data(), u.data(), n);
  // Unbalanced shapes across the Toom-3x2 / Toom-5x3 (ratio 1.65) and
  // Toom-4x2 / Toom-5x3 (ratio 1.75) choices, and across the Toom-3 cut-off.
  constexpr xk_size_t f32 = MUL_TOOM53_FROM_32_CUTOFF, f42 = MUL_TOOM53_FROM_42_CUTOFF, t3 = MUL_TOOM33_CUTOFF;
  const struct {
    xk_size_t un, vn;
  } rows[] = {{1000, MUL_TOOM22_CUTOFF - 1},
              {7000, 1},
              {3 * MUL_TOOM22_CUTOFF / 2, MUL_TOOM22_CUTOFF},
              {7 * MUL_TOOM22_CUTOFF / 4 + 1, MUL_TOOM22_CUTOFF},
              {7 * MUL_TOOM22_CUTOFF, MUL_TOOM22_CUTOFF},
              {t3 * 7 / 6, t3},
              {t3 * 3 / 2, t3 + 1},
              {t3 * 2, t3 + 2},
              {175 * (f42 - 1) / 100 + 1, f42 - 1},
              {175 * f42 / 100 + 1, f42},
              {165 * (f32 - 1) / 100, f32 - 1},
              {165 * f32 / 100, f32},
              {260, 200},
              {330, 251},
              {400, 300},
              {500, 381},
              {900, 500},
              {1500, 900},
              {2000, 300},
              {7000, 800}};
  for (const auto &row : rows) __oxkn_mul(rp.data(), u.data(), row.un, v.data(), row.vn);
  EXPECT_EQ(heap_calls(), before);
}

// Products too large for the schoolbook check, by residues modulo primes.
class MulDispatchSlow : public ref::CountedTest {};

TEST_F(MulDispatchSlow, MillionLimbProductAndSquareByResidues) {
  ref::Operands gen(0x6D756C0B);
  const xk_size_t n = 1000000;
  const Limbs u = gen.uniform(n), v = gen.uniform(n);
  const auto ru = kernel_test::residues(u.data(), n), rv = kernel_test::residues(v.data(), n);
  Limbs rp(2 * n);
  __oxkn_mul_n(rp.data(), u.data(), v.data(), n);
  EXPECT_EQ(kernel_test::residues(rp.data(), 2 * n), kernel_test::residue_product(ru, rv));
  __oxkn_sqr(rp.data(), u.data(), n);
  EXPECT_EQ(kernel_test::residues(rp.data(), 2 * n), kernel_test::residue_product(ru, ru));
  // A long operand in 3vn-limb FFT blocks.
  Limbs rq(n + 30000);
  __oxkn_mul(rq.data(), u.data(), n, v.data(), 30000);
  EXPECT_EQ(kernel_test::residues(rq.data(), n + 30000),
            kernel_test::residue_product(ru, kernel_test::residues(v.data(), 30000)));
}

}  // namespace
