// Trial division by the table primes: the tables against their definitions
// (a plain sieve, the residue kernel's own constants, the greedy rule), and
// __oxkn_trialdiv against remainders by every prime on seeded operands.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/trialdiv_tab.hpp"
#include "support/long_division.hpp"
#include "support/operands.hpp"
#include "support/primes.hpp"

namespace {

using oxk::oxk_primes_dtab;
using oxk::oxk_primes_ptab;
using ref::Limbs;

const std::vector<uint64_t> &table_primes() {
  static const std::vector<uint64_t> primes = ref::primes_between(3, 7952);
  return primes;
}

uint64_t power_residue_sum(uint64_t d) {
  uint64_t sum = 0, r = 1;
  for (int k = 0; k < 5; ++k) sum += r = (r << 32) % d;
  return sum;
}

TEST(TrialdivTables, PrimesCarryTheirInverseAndLimit) {
  const auto &primes = table_primes();
  ASSERT_EQ(primes.size(), static_cast<size_t>(oxk::TRIALDIV_PRIMES));
  for (int i = 0; i < oxk::TRIALDIV_PRIMES; ++i) {
    const auto p = static_cast<xk_limb_t>(primes[i]);
    EXPECT_EQ(p * oxk::oxk_primes_dtab[i].inverse, 1u) << p;
    EXPECT_EQ(oxk::oxk_primes_dtab[i].limit, 0xFFFFFFFFu / p) << p;
  }
}

// Each row is the longest run from its first prime whose product stays below
// 2^31 with the residues of B..B^5 summing below 2^32; its constants are the
// ones mod_1s_4p_cps makes for that product.
TEST(TrialdivTables, RowsAreTheGreedyRunsWithTheirResidueConstants) {
  const auto &primes = table_primes();
  int next = 0;
  std::vector<int> counts, shift_one_rows;
  for (int i = 0; i < oxk::TRIALDIV_ROWS; ++i) {
    const oxk::TrialdivRow &row = oxk::oxk_primes_ptab[i];
    ASSERT_EQ(oxk::row_first(row), next) << "row " << i;
    const int count = oxk::row_count(row);
    uint64_t d = 1;
    for (int j = next; j < next + count; ++j) d *= primes[j];
    EXPECT_EQ(row.product, d) << "row " << i;
    EXPECT_TRUE(d < 0x80000000u && power_residue_sum(d) < (uint64_t{1} << 32)) << "row " << i;
    if (next + count < oxk::TRIALDIV_PRIMES) {
      const uint64_t longer = d * primes[next + count];
      EXPECT_TRUE(longer >= 0x80000000u || power_residue_sum(longer) >= (uint64_t{1} << 32)) << "row " << i;
    }
    xk_limb_t cps[7];
    __oxkn_mod_1s_4p_cps(cps, row.product);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(row.cps[k], cps[k]) << "row " << i << " constant " << k;
    counts.push_back(count);
    if (row.cps[1] == 1) shift_one_rows.push_back(i);
    next += count;
  }
  EXPECT_EQ(next, oxk::TRIALDIV_PRIMES);
  // 8, 5 (rows 1-2), 4 (3-9), 3 (10-58), 2 (59-60), 3 (61-63), 2 (64-462).
  std::vector<int> expected = {8, 5, 5};
  expected.resize(10, 4);
  expected.resize(59, 3);
  expected.resize(61, 2);
  expected.resize(64, 3);
  expected.resize(463, 2);
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(shift_one_rows, (std::vector<int>{9, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63}));
}

// The first table prime dividing u from row `where` on, its row, and the
// primes tried: rows are tried until at least nprimes primes were.
struct Expected {
  xk_limb_t inverse = 0;
  int row = -1;
};
Expected first_divisor(const Limbs &u, int where, int nprimes) {
  for (int i = where; i < oxk::TRIALDIV_ROWS; ++i) {
    const oxk::TrialdivRow &row = oxk::oxk_primes_ptab[i];
    for (int j = oxk::row_first(row); j < oxk::row_first(row) + oxk::row_count(row); ++j) {
      if (ref::mod_1(u, static_cast<xk_limb_t>(table_primes()[j])) == 0) return {oxk::oxk_primes_dtab[j].inverse, i};
    }
    nprimes -= oxk::row_count(row);
    if (nprimes <= 0) break;
  }
  return {};
}

void expect_trialdiv(const Limbs &u, int where, int nprimes) {
  const Expected want = first_divisor(u, where, nprimes);
  int got_where = where;
  const xk_limb_t got =
      __oxkn_trialdiv(u.data(), static_cast<xk_size_t>(u.size()), static_cast<xk_size_t>(nprimes), &got_where);
  EXPECT_EQ(got, want.inverse) << ref::hex(u) << " from row " << where << ", " << nprimes << " primes";
  if (want.row >= 0) EXPECT_EQ(got_where, want.row) << ref::hex(u);
}

TEST(Trialdiv, ExamplesGiveTheInverseAndTheRow) {
  // 3·x: the inverse of 3 in row 0.
  int where = 0;
  const Limbs three_x = {3u * 0x12345677u};
  EXPECT_EQ(__oxkn_trialdiv(three_x.data(), 1, 1004, &where), 0xAAAAAAABu);
  EXPECT_EQ(where, 0);
  // 7963·7993 and the prime 2^61 - 1 have no prime factor up to 7951.
  for (const Limbs &u : {ref::from_u64(7963ull * 7993), ref::from_u64((1ull << 61) - 1)}) {
    where = 0;
    EXPECT_EQ(__oxkn_trialdiv(u.data(), static_cast<xk_size_t>(u.size()), 1004, &where), 0u) << ref::hex(u);
  }
  // 7951 itself, in the last row; 7949·7951 is found at 7949, one row earlier.
  where = 0;
  const Limbs last = {7951u};
  EXPECT_EQ(__oxkn_trialdiv(last.data(), 1, 1004, &where), oxk::oxk_primes_dtab[1003].inverse);
  EXPECT_EQ(where, 462);
  expect_trialdiv(ref::from_u64(7949ull * 7951), 0, 1004);
}

TEST(Trialdiv, CountAndStartRowBoundTheSearch) {
  // 1009·x: 1009 is table prime 167, in row 50 (primes 166 ... 168), so the
  // search stops short of it for up to 166 primes.
  const Limbs u = ref::mul(Limbs{1009u}, Limbs{0x9E3779B1u, 0x7F4A7C15u, 1u});
  for (int nprimes : {1, 8, 160, 165, 166, 167, 1004}) expect_trialdiv(u, 0, nprimes);
  for (int where : {0, 49, 50, 51, 462}) expect_trialdiv(u, where, 1004);
}

TEST(Trialdiv, SeededOperandsMatchRemaindersByEveryPrime) {
  ref::Operands gen(2323);
  SCOPED_TRACE(gen.trace());
  const auto &primes = table_primes();
  for (ref::Pattern pattern : ref::all_patterns) {
    for (size_t n : {1, 2, 3, 4, 5, 8, 9, 17}) {
      Limbs u = gen.pattern(pattern, n);
      if (ref::normalised(u).empty()) u[0] = 1;
      expect_trialdiv(u, 0, 1004);
      // The same operand times a prime from a random row, searched from row 0
      // and from a row past it.
      const size_t j = gen.below(oxk::TRIALDIV_PRIMES);
      const Limbs v = ref::mul(u, Limbs{static_cast<xk_limb_t>(primes[j])});
      expect_trialdiv(v, 0, 1004);
      expect_trialdiv(v, static_cast<int>(gen.below(oxk::TRIALDIV_ROWS)), 1004);
    }
  }
}

}  // namespace
