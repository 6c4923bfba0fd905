// Integer factor removal: multiplicities against repeated reference
// division for odd, even and multi-limb factors and negative sources, the
// bit-scan path for 2, and the division-by-zero error for f <= 1.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "div_oracle.hpp"
#include "support/number_theory.hpp"

namespace {

using namespace divtest;
using ref::CountedTest;

// Multiplies up from one, so k = 0 gives 1 and a source built with it is just the cofactor.
Signed power(const Signed &f, unsigned k) {
  Signed r = from_word(1);
  for (unsigned i = 0; i < k; ++i) r = product(r, f);
  return r;
}

using IntegerRemove = CountedTest;

TEST_F(IntegerRemove, ExamplesAndEdgeValues) {
  struct Case {
    Signed src, f;
    unsigned k;
    Signed dest;
  };
  const Signed three = from_word(3);
  // In the fourth case the limbs {0, 0, 12} are 12·2^64 = 3·2^66, so 66 twos come out and -3 is
  // left, the sign staying with the cofactor.
  const std::vector<Case> cases = {
      {product(power(three, 10), from_word(7)), three, 10, from_word(7)},
      {make_signed(power(three, 5).mag, true), three, 5, from_word(1, true)},
      {Signed{}, three, 0, Signed{}},
      {make_signed(Limbs{0, 0, 12}, true), from_word(2), 66, from_word(3, true)},
      {from_word(96), from_word(2), 5, from_word(3)},
      {from_word(7), from_word(4), 0, from_word(7)},
      {from_word(64), from_word(4), 3, from_word(1)},
  };
  for (const Case &c : cases) {
    Z dest, src(c.src), f(c.f);
    junk_destination(dest, 0);
    EXPECT_EQ(__oxkz_remove(dest.get(), src.get(), f.get()), c.k) << show(c.src) << " " << show(c.f);
    EXPECT_TRUE(holds("remove", dest, c.dest));
    // Overwrites src, so it has to follow the call with a separate destination.
    EXPECT_EQ(__oxkz_remove(src.get(), src.get(), f.get()), c.k);
    EXPECT_TRUE(holds("remove (dest = src)", src, c.dest));
  }
}

TEST_F(IntegerRemove, RandomFactorsMatchRepeatedDivision) {
  ref::Operands gen(1952);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 150; ++iter) {
    Signed f = nonzero(gen, 1 + gen.below(3), false);
    // A factor of 1 would divide forever in the loop below, and m would never shrink.
    if (ref::cmp(f.mag, {2}) < 0) f = from_word(5);
    const unsigned e = static_cast<unsigned>(gen.below(iter % 4 == 0 ? 70 : 10));
    const Signed w = nonzero(gen, 1 + gen.below(4), iter & 1);
    // w may itself contain f: with f = 5, e = 2 and w = 10 the multiplicity is 3, so k is counted
    // by division and not taken from e.
    const Signed src = product(power(f, e), w);
    // The expected multiplicity: divide while it divides.
    Limbs m = src.mag;
    unsigned k = 0;
    for (;;) {
      Limbs q, r;
      ref::divmod(q, r, m, f.mag);
      // An empty remainder means zero; on any other, q is dropped and m keeps the last exact
      // quotient.
      if (!r.empty()) break;
      m = q;
      ++k;
    }
    Z dest, s(src), fz(f);
    ASSERT_EQ(__oxkz_remove(dest.get(), s.get(), fz.get()), k) << show(src) << " " << show(f);
    ASSERT_TRUE(holds("remove", dest, make_signed(m, src.negative)));
    ASSERT_EQ(__oxkz_remove(fz.get(), s.get(), fz.get()), k);
    ASSERT_TRUE(holds("remove (dest = f)", fz, make_signed(m, src.negative)));
  }
}

TEST(IntegerRemoveDeathTest, FactorsAtMostOneDivideByZero) {
  // -3 shows that the sign counts, not just the magnitude.
  for (long fv : {1L, 0L, -3L, -1L}) {
    Z dest, src(from_word(9)), f(from_long(fv));
    // The call runs in a child process, so the signal ends that child and the loop goes on.
    EXPECT_EXIT(__oxkz_remove(dest.get(), src.get(), f.get()), ::testing::KilledBySignal(SIGFPE), "") << fv;
  }
}

}  // namespace
