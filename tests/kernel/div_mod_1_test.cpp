// Remainder by one limb: the dispatch of mod_1, preinv_mod_1, every member of
// the folding family with its constants array (through every body), the wide
// fold, and the reduction modulo 2^24 - 1, against plain long division.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "div_support.hpp"
#include "oxken.h"
#include "support/long_division.hpp"
#include "support/operands.hpp"

namespace {

using div_test::bodies;
using div_test::bound_divisors;
using ref::Limbs;

// Every length the dispatch of mod_1 tells apart (0 to 12), the edges of the
// wide folds, odd and even lengths modulo 2, 3, 4 and 8, and long dividends.
std::vector<xk_size_t> lengths() {
  std::vector<xk_size_t> ns;
  for (xk_size_t n = 0; n <= 40; ++n) ns.push_back(n);
  for (xk_size_t n : {63, 64, 65, 66, 67, 68, 69, 70, 71, 1000, 1001, 1002, 1003}) ns.push_back(n);
  return ns;
}

// The bounds, and random divisors of every width.
std::vector<xk_limb_t> divisors(ref::Operands &gen, int per_width = 1) {
  std::vector<xk_limb_t> ds = bound_divisors();
  for (int k = 0; k < per_width; ++k)
    for (int bits = 1; bits <= 32; ++bits) ds.push_back((gen.limb() >> (32 - bits)) | (xk_limb_t{1} << (bits - 1)));
  return ds;
}

std::string label(xk_size_t un, xk_limb_t d) { return "un=" + std::to_string(un) + " d=" + ref::hex({d}); }

TEST(ReductionByLimb, Mod1MatchesLongDivisionAtEveryDispatchLength) {
  ref::Operands gen(201);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen, 2)) {
    for (xk_size_t un : lengths()) {
      for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(label(un, d));
        Limbs u = gen.any(static_cast<size_t>(un));
        EXPECT_EQ(__oxkn_mod_1(u.data(), un, d), ref::mod_1(u, d));
      }
    }
  }
}

TEST(ReductionByLimb, Mod1OfNothingAndByOneIsZero) {
  EXPECT_EQ(__oxkn_mod_1(nullptr, 0, 7), 0u);
  ref::Operands gen(202);
  for (xk_size_t un : lengths()) {
    Limbs u = gen.any(static_cast<size_t>(un));
    EXPECT_EQ(__oxkn_mod_1(u.data(), un, 1), 0u);
  }
}

TEST(ReductionByLimb, PreinvMod1MatchesLongDivision) {
  ref::Operands gen(203);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen, 2)) {
    if (!(d & 0x80000000u)) continue;
    for (xk_size_t un : lengths()) {
      if (un == 0) continue;
      SCOPED_TRACE(label(un, d));
      Limbs u = gen.any(static_cast<size_t>(un));
      EXPECT_EQ(__oxkn_preinv_mod_1(u.data(), un, d, __oxkn_invert_limb(d)), ref::mod_1(u, d));
    }
  }
}

// A member of the folding family: its constants function, the entry and the
// bodies' forms, the divisors it takes and its shortest dividend.
using Reduce = xk_limb_t (*)(const xk_limb_t *, xk_size_t, xk_limb_t, const xk_limb_t *);
struct Member {
  const char *name;
  void (*cps)(xk_limb_t *, xk_limb_t);
  int residues;
  xk_limb_t bound;  // divisors below this (0: any)
  xk_size_t min_un;
  std::vector<std::pair<const char *, Reduce>> forms;
};

std::vector<Member> members() {
  std::vector<Member> ms = {
      {"mod_1_1p", __oxkn_mod_1_1p_cps, 2, 0, 2, {{"exported", __oxkn_mod_1_1p}}},
      {"mod_1s_2p", __oxkn_mod_1s_2p_cps, 3, 0x80000000u, 1, {{"exported", __oxkn_mod_1s_2p}}},
      {"mod_1s_3p", __oxkn_mod_1s_3p_cps, 4, 0x40000000u, 1, {{"exported", __oxkn_mod_1s_3p}}},
      {"mod_1s_4p", __oxkn_mod_1s_4p_cps, 5, 0x40000000u, 1, {{"exported", __oxkn_mod_1s_4p}}},
  };
  for (const auto &body : bodies()) {
    ms[0].forms.push_back({body.name, body.mod_1_1p});
    ms[1].forms.push_back({body.name, body.mod_1s_2p});
  }
  return ms;
}

bool fits(const Member &m, xk_limb_t d) { return m.bound == 0 || d < m.bound; }

TEST(ConstantsArrays, HoldTheReciprocalTheShiftAndResiduesOfPowersOfB) {
  ref::Operands gen(204);
  SCOPED_TRACE(gen.trace());
  for (const auto &m : members()) {
    SCOPED_TRACE(m.name);
    for (xk_limb_t d : divisors(gen, 40)) {
      if (!fits(m, d)) continue;
      SCOPED_TRACE(ref::hex({d}));
      xk_limb_t cps[7];
      m.cps(cps, d);
      int s = oxk::count_leading_zeros(d);
      EXPECT_EQ(cps[0], ref::reciprocal(d << s));
      EXPECT_EQ(cps[1], static_cast<xk_limb_t>(s));
      bool power_of_two = (d & (d - 1)) == 0;
      // The residue of B is d itself for a power of two; all others are below d.
      EXPECT_EQ(cps[2], power_of_two ? d : ref::pow_b_mod(1, d));
      for (int k = 2; k <= m.residues; ++k) EXPECT_EQ(cps[k + 1], ref::pow_b_mod(k, d)) << "B^" << k;
    }
  }
}

TEST(ConstantsArrays, PowerOfTwoStoresTheDivisorAsResidueOfB) {
  for (int k = 0; k < 32; ++k) {
    xk_limb_t d = xk_limb_t{1} << k, cps[4];
    __oxkn_mod_1_1p_cps(cps, d);
    EXPECT_EQ(cps[2], d);
    EXPECT_EQ(cps[3], 0u);
  }
}

TEST(ReductionByLimb, EveryMemberMatchesLongDivision) {
  ref::Operands gen(205);
  SCOPED_TRACE(gen.trace());
  for (const auto &m : members()) {
    SCOPED_TRACE(m.name);
    for (xk_limb_t d : divisors(gen)) {
      if (!fits(m, d)) continue;
      xk_limb_t cps[7];
      m.cps(cps, d);
      for (xk_size_t un : lengths()) {
        if (un < m.min_un) continue;
        SCOPED_TRACE(label(un, d));
        Limbs u = gen.any(static_cast<size_t>(un));
        xk_limb_t want = ref::mod_1(u, d);
        for (const auto &[form, reduce] : m.forms) EXPECT_EQ(reduce(u.data(), un, d << cps[1], cps), want) << form;
      }
    }
  }
}

TEST(ReductionByLimb, AllOnesDividendsAtTheTopOfEachDivisorRange) {
  // All-ones limbs make every fold's two-limb accumulator as large as it gets.
  const xk_limb_t tops[] = {0xFFFFFFFF, 0xFFFFFFFE, 0x80000001, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFE,
                            0x55555556, 0x40000001, 0x40000000, 0x3FFFFFFF, 0x3FFFFFFD, 0x33333334,
                            0x20000001, 0x1FFFFFFF, 0x0FFFFFFF, 3,          2,          1};
  for (const auto &m : members()) {
    SCOPED_TRACE(m.name);
    for (xk_limb_t d : tops) {
      if (!fits(m, d)) continue;
      xk_limb_t cps[7];
      m.cps(cps, d);
      for (xk_size_t un : lengths()) {
        if (un < m.min_un) continue;
        SCOPED_TRACE(label(un, d));
        Limbs u(static_cast<size_t>(un), 0xFFFFFFFF);
        xk_limb_t want = ref::mod_1(u, d);
        for (const auto &[form, reduce] : m.forms) EXPECT_EQ(reduce(u.data(), un, d << cps[1], cps), want) << form;
        EXPECT_EQ(__oxkn_mod_1(u.data(), un, d), want);
      }
    }
  }
}

TEST(ReductionByLimb, FourAtATimeTakesLargerDivisorsWithSmallResidues) {
  // Between 2^30 and 2^31 mod_1s_4p is exact when the residues of B..B^5 sum
  // below 2^32; such arrays are built here from their definition.
  ref::Operands gen(206);
  SCOPED_TRACE(gen.trace());
  int found = 0;
  for (int tries = 0; tries < 100000 && found < 30; ++tries) {
    xk_limb_t d = 0x40000000u | (gen.limb() >> 2);
    if (tries < 2) d = tries == 0 ? 0x40000000u : 0x40000001u;
    uint64_t sum = 0;
    xk_limb_t cps[7];
    cps[0] = ref::reciprocal(d << 1);
    cps[1] = 1;
    for (int k = 1; k <= 5; ++k) sum += cps[k + 1] = ref::pow_b_mod(k, d);
    if (d == 0x40000000u) cps[2] = d;  // a power of two stores d as the residue of B
    if (sum + (d == 0x40000000u ? d : 0) >= (uint64_t{1} << 32)) continue;
    ++found;
    SCOPED_TRACE(ref::hex({d}));
    for (xk_size_t un : lengths()) {
      if (un == 0) continue;
      for (bool all_ones : {false, true}) {
        Limbs u = all_ones ? Limbs(static_cast<size_t>(un), 0xFFFFFFFF) : gen.any(static_cast<size_t>(un));
        EXPECT_EQ(__oxkn_mod_1s_4p(u.data(), un, d << 1, cps), ref::mod_1(u, d)) << label(un, d);
      }
    }
  }
  EXPECT_GE(found, 10);
}

#if OXK_WIDE
TEST(ReductionByLimb, WideFoldWithAnIncomingRemainder) {
  ref::Operands gen(207);
  SCOPED_TRACE(gen.trace());
  for (xk_limb_t d : divisors(gen)) {
    int s = oxk::count_leading_zeros(d);
    xk_limb_t dn = d << s, v = ref::reciprocal(dn);
    for (xk_size_t un : lengths()) {
      for (xk_limb_t r : {xk_limb_t{0}, d - 1, static_cast<xk_limb_t>(gen.below(d))}) {
        SCOPED_TRACE(label(un, d) + " r=" + ref::hex({r}));
        Limbs u = gen.any(static_cast<size_t>(un));
        EXPECT_EQ(oxk::wide::mod_fold(u.data(), un, r, ref::pow_b_mod(2, d), dn, v, s), ref::mod_1(u, d, r));
        Limbs ones(static_cast<size_t>(un), 0xFFFFFFFF);
        EXPECT_EQ(oxk::wide::mod_fold(ones.data(), un, r, ref::pow_b_mod(2, d), dn, v, s), ref::mod_1(ones, d, r));
      }
    }
  }
}
#endif

TEST(ReductionModulo2To24Minus1, CongruentAndBounded) {
  ref::Operands gen(208);
  SCOPED_TRACE(gen.trace());
  const xk_limb_t m = 0xFFFFFF;
  for (xk_size_t un = 1; un <= 40; ++un) {
    for (auto p : ref::all_patterns) {
      SCOPED_TRACE("un=" + std::to_string(un) + " " + ref::pattern_name(p));
      Limbs u = gen.pattern(p, static_cast<size_t>(un));
      xk_limb_t r = __oxkn_mod_34lsub1(u.data(), un);
      EXPECT_EQ(r % m, ref::mod_1(u, m));
    }
  }
  // Many all-ones limbs carry out of the top accumulator on every block.
  Limbs ones(30000, 0xFFFFFFFF);
  EXPECT_EQ(__oxkn_mod_34lsub1(ones.data(), 30000) % m, ref::mod_1(ones, m));
}

TEST(ReductionModulo2To24Minus1, SingleLimbComesBackUnchanged) {
  for (xk_limb_t x : {0u, 1u, 0xFFFFFFu, 0x1000000u, 0xFFFFFFFFu}) EXPECT_EQ(__oxkn_mod_34lsub1(&x, 1), x);
}

}  // namespace
