// The inverses on which the divisions rest: the seed tables, the reciprocal
// of a normalised limb (on every normalised limb in the slow suite), the 3/2
// inverse in both of its computations, and the binary inverse of an odd limb.
#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/div_1.hpp"
#include "oxken.h"
#include "support/long_division.hpp"
#include "support/operands.hpp"

namespace {

// True when v = floor((B² - 1)/d) - B, that is (B + v)·d <= B² - 1 < (B + v + 1)·d.
bool is_reciprocal(xk_limb_t d, xk_limb_t v) {
  uint64_t vd = static_cast<uint64_t>(v) * d;
  uint64_t hi = static_cast<uint64_t>(d) + (vd >> 32);
  if (hi >> 32) return false;  // (B + v)·d passed B²
  uint64_t below = ~((hi << 32) | static_cast<uint32_t>(vd));  // B² - 1 - (B + v)·d
  return below < d;
}

TEST(InverseTables, ApproxTabHoldsItsDefinition) {
  ASSERT_EQ(oxk::approx_tab.size(), 512u);
  for (unsigned i = 0; i < 512; ++i) EXPECT_EQ(oxk::approx_tab[i], 16761344u / (512 + i)) << i;
  EXPECT_EQ(oxk::approx_tab[0], 32737);
  EXPECT_EQ(oxk::approx_tab[511], 16384);
}

TEST(InverseTables, BinvertTableHoldsInversesModulo256) {
  const unsigned char first[] = {1, 171, 205, 183, 57, 163, 197, 239};
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(__oxk_binvert_limb_table[i], first[i]);
  for (unsigned i = 0; i < 128; ++i) EXPECT_EQ((__oxk_binvert_limb_table[i] * (2 * i + 1)) & 0xFF, 1u) << i;
}

TEST(BinaryInverse, InvertsEveryOddLimbTried) {
  ref::Operands gen(301);
  std::vector<xk_limb_t> ds = {1, 3, 5, 0x7FFFFFFF, 0x80000001, 0xFFFFFFFD, 0xFFFFFFFF};
  for (int k = 0; k < 100000; ++k) ds.push_back(gen.limb() | 1);
  for (xk_limb_t d : ds) EXPECT_EQ(oxk::binvert_limb(d) * d, 1u) << ref::hex({d});
}

TEST(Reciprocal, BoundaryValues) {
  EXPECT_EQ(__oxkn_invert_limb(0x80000000u), 0xFFFFFFFFu);
  EXPECT_EQ(__oxkn_invert_limb(0xFFFFFFFFu), 1u);
  EXPECT_EQ(__oxkn_invert_limb(0x80000001u), 0xFFFFFFFCu);
  EXPECT_EQ(__oxkn_invert_limb(0xFFFFFFFEu), 2u);
}

TEST(Reciprocal, DenseSampleOfNormalisedLimbs) {
  // Both ends of the range in full, each table interval's edges, and a stride
  // through the rest.
  auto check = [](xk_limb_t d) {
    xk_limb_t v = __oxkn_invert_limb(d);
    if (!is_reciprocal(d, v)) ADD_FAILURE() << "d=" << ref::hex({d}) << " v=" << ref::hex({v});
  };
  for (xk_limb_t k = 0; k < (1u << 18); ++k) {
    check(0x80000000u + k);
    check(0xFFFFFFFFu - k);
  }
  for (xk_limb_t i = 512; i < 1024; ++i)
    for (xk_limb_t e : {0u, 1u, 0x3FFFFEu, 0x3FFFFFu}) check((i << 22) + e);
  for (uint64_t d = 0x80000000u; d <= 0xFFFFFFFFu; d += 4093) check(static_cast<xk_limb_t>(d));
}

TEST(ReciprocalSlow, EveryNormalisedLimb) {
  // 2^31 divisors, split over a few threads.
  unsigned parts = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<uint64_t> bad(parts, 0), first_bad(parts, 0);
  std::vector<std::thread> workers;
  const uint64_t lo = 0x80000000u, span = uint64_t{1} << 31;
  for (unsigned p = 0; p < parts; ++p) {
    workers.emplace_back([&, p] {
      for (uint64_t d = lo + span * p / parts, end = lo + span * (p + 1) / parts; d < end; ++d) {
        auto dl = static_cast<xk_limb_t>(d);
        if (!is_reciprocal(dl, __oxkn_invert_limb(dl)) && bad[p]++ == 0) first_bad[p] = d;
      }
    });
  }
  for (auto &w : workers) w.join();
  for (unsigned p = 0; p < parts; ++p) EXPECT_EQ(bad[p], 0u) << "first at d=" << ref::hex({static_cast<xk_limb_t>(first_bad[p])});
}

// Divisors that take each correction of the 3/2 inverse computed from the
// reciprocal of d1: the first correction once or twice, the second once or twice.
struct Pi1Case {
  const char *name;
  xk_limb_t d1, d0;
};
const Pi1Case pi1_cases[] = {
    {"no correction", 0xF0FC99E7, 0x00000095},
    {"both corrections twice", 0x800000A1, 0xFFFFFF7F},
    {"both corrections twice, other divisor", 0x800000F6, 0xFFFFFF36},
    {"each correction once", 0x9C2933EE, 0xFFFFFFB3},
    {"each correction once, other divisor", 0x800000DD, 0x428327C1},
    {"first once, second twice", 0x842A73BE, 0xFFFFFF49},
    {"first once, second twice, other divisor", 0x89883F6A, 0xAF784D13},
    {"smallest divisor", 0x80000000, 0x00000000},
    {"smallest d1, largest d0", 0x80000000, 0xFFFFFFFF},
    {"largest divisor", 0xFFFFFFFF, 0xFFFFFFFF},
    {"largest d1, d0 zero", 0xFFFFFFFF, 0x00000000},
};

TEST(ThreeByTwoInverse, BothComputationsGiveTheDefinition) {
  std::vector<Pi1Case> cases(std::begin(pi1_cases), std::end(pi1_cases));
  ref::Operands gen(302);
  for (int k = 0; k < 20000; ++k) {
    xk_limb_t d1 = gen.edgy_limb() | 0x80000000u, d0 = gen.edgy_limb();
    if (k % 3 == 0) d1 = 0x80000000u + static_cast<xk_limb_t>(gen.below(300));
    cases.push_back({"random", d1, d0});
  }
  for (const auto &c : cases) {
    xk_limb_t want = ref::reciprocal_3by2(c.d1, c.d0);
    EXPECT_EQ(oxk::invert_pi1(c.d1, c.d0), want) << c.name << " " << ref::hex({c.d0, c.d1});
    EXPECT_EQ(oxk::invert_pi1_by_division(c.d1, c.d0), want) << c.name << " " << ref::hex({c.d0, c.d1});
  }
}

}  // namespace
