// Low-half products against the low n limbs of the schoolbook product, at
// the basecase cut-off, the split boundaries of the divide-and-conquer
// product and the FFT cut-off.
#include <string>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "fft_support.hpp"
#include "guarded_limbs.hpp"
#include "oxken.h"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using fft_test::schoolbook;
using kernel_test::Guarded;
using ref::Limbs;
constexpr xk_limb_t MAX = 0xFFFFFFFF;

// Limbs are stored least significant first, so cutting the 2n-limb product to n limbs leaves it
// modulo B^n. Both operands must have the same length, since n is taken from a alone.
Limbs low_half(const Limbs &a, const Limbs &b) {
  Limbs p = schoolbook(a, b);
  p.resize(a.size());
  return p;
}

Limbs mullo(const Limbs &a, const Limbs &b,
            void (*fn)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t)) {
  Guarded r(a.size());
  const Limbs a0 = a, b0 = b;
  fn(r.data(), a.data(), b.data(), static_cast<xk_size_t>(a.size()));
  EXPECT_TRUE(r.guards_intact());
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
  return r.value();
}

TEST(MulloBasecase, LowHalfMatchesSchoolbookUpTo40) {
  ref::Operands gen(801);
  SCOPED_TRACE(gen.trace());
  for (size_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE("n=" + std::to_string(n));
    for (ref::Pattern p : ref::all_patterns) {
      Limbs a = gen.pattern(p, n), b = gen.any(n);
      ASSERT_EQ(mullo(a, b, __oxkn_mullo_basecase), low_half(a, b));
    }
  }
}

TEST(MulloN, LowHalfMatchesSchoolbookAtEveryBoundary) {
  // Around the basecase cut-off (34): basecase to divide and conquer;
  // 109/110, 233/234, 422/423: the split ratio changes; around the
  // full-product cut-off (13463): the full FFT product.
  constexpr size_t B = oxk::MULLO_BASECASE_CUTOFF, F = oxk::MULLO_MUL_N_CUTOFF;
  const size_t sizes[] = {1,   2,   B - 1, B,   B + 1, 67,   68,   109,   110, 233,    234,
                          300, 422, 423,   424, 1000,  2345, 5000, F - 1, F,   F + 537};
  ref::Operands gen(802);
  SCOPED_TRACE(gen.trace());
  for (size_t n : sizes) {
    SCOPED_TRACE("n=" + std::to_string(n));
    Limbs a = gen.any(n), b = gen.any(n);
    ASSERT_EQ(mullo(a, b, __oxkn_mullo_n), low_half(a, b));
    Limbs ones(n, MAX);
    ASSERT_EQ(mullo(ones, ones, __oxkn_mullo_n), low_half(ones, ones));
    ASSERT_EQ(mullo(a, a, __oxkn_mullo_n), low_half(a, a));
    if (n > 3000) continue;
    for (ref::Pattern p : ref::all_patterns) {
      Limbs x = gen.pattern(p, n), y = gen.pattern(p, n);
      ASSERT_EQ(mullo(x, y, __oxkn_mullo_n), low_half(x, y)) << ref::pattern_name(p);
    }
  }
}

}  // namespace
