// Factor removal on limb vectors: U = V^k·W against the multiplicity counted
// by the reference division, the cap on k, and exact-size scratch with a
// guard zone behind it (each division takes its dividend with a zero limb
// above it, which needs quotient buffers of un + 1 limbs).
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guarded_limbs.hpp"
#include "kernel/remove.hpp"
#include "oxken.h"
#include "support/number_theory.hpp"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using kernel_test::Scratch;
using ref::Limbs;
using ref::size_of;

Limbs power(const Limbs &v, unsigned k) {
  Limbs r{1};
  for (unsigned i = 0; i < k; ++i) r = ref::mul(r, v);
  return r;
}

// The largest k <= cap with V^k | U, and U / V^k.
unsigned multiplicity(Limbs &w, const Limbs &u, const Limbs &v, unsigned cap) {
  w = u;
  unsigned k = 0;
  for (; k < cap; ++k) {
    Limbs q, r;
    ref::divmod(q, r, w, v);
    if (!r.empty()) break;
    w = q;
  }
  return k;
}

struct Removed {
  unsigned k;
  Limbs w;
};

// Through the scratch-taking form with exactly remove_itch(un) limbs.
Removed remove_guarded(const Limbs &u, const Limbs &v, xk_bitcount_t cap) {
  Scratch tp(oxk::remove_itch(size_of(u)));
  Guarded w(u.size());
  xk_size_t wn = -1;
  const unsigned k = oxk::remove(w.data(), &wn, u.data(), size_of(u), v.data(), size_of(v), cap, tp.data());
  EXPECT_TRUE(tp.guard_intact());
  EXPECT_TRUE(w.guards_intact());
  return {k, Limbs(w.data(), w.data() + wn)};
}

TEST(Remove, MultiplicityAndQuotientMatchTheReference) {
  ref::Operands gen(1951);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 200; ++iter) {
    Limbs v = ref::normalised(gen.any(1 + gen.below(iter % 4 == 0 ? 6 : 2)));
    if (v.empty()) v = {3};
    v[0] |= 1;
    if (v == Limbs{1}) v = {3};
    const unsigned e = static_cast<unsigned>(gen.below(iter % 3 == 0 ? 40 : 12));
    Limbs w0 = ref::normalised(gen.any(gen.below(5)));
    if (w0.empty()) w0 = {1};
    const Limbs u = ref::mul(power(v, e), w0);
    for (unsigned cap : {0u, 1u, e / 2, e, 0xFFFFFFFFu}) {
      Limbs want_w;
      const unsigned want_k = multiplicity(want_w, u, v, cap == 0xFFFFFFFFu ? 1000 : cap);
      const Removed got = remove_guarded(u, v, cap);
      ASSERT_EQ(got.k, want_k) << "v=" << ref::hex(v) << " e=" << e << " cap=" << cap;
      ASSERT_EQ(got.w, want_w) << "v=" << ref::hex(v) << " e=" << e << " cap=" << cap;
    }
  }
}

TEST(Remove, CapAndSmallVectors) {
  // cap 0 leaves U; U = V^5 with cap 3 removes three.
  const Limbs v{3}, u = power(v, 5);
  Removed r = remove_guarded(u, v, 0);
  EXPECT_EQ(r.k, 0u);
  EXPECT_EQ(r.w, u);
  r = remove_guarded(u, v, 3);
  EXPECT_EQ(r.k, 3u);
  EXPECT_EQ(r.w, power(v, 2));
  // One-limb and two-limb U that V divides down to 1: every quotient buffer
  // is filled to un limbs and the zero limb above it.
  for (unsigned e = 1; e <= 40; ++e) {
    const Limbs u1 = power(v, e);
    r = remove_guarded(u1, v, 1000);
    EXPECT_EQ(r.k, e);
    EXPECT_EQ(r.w, Limbs{1});
    const Limbs u2 = ref::mul(u1, {0xFFFFFFFB});
    r = remove_guarded(u2, v, 1000);
    EXPECT_EQ(r.k, e) << e;
    EXPECT_EQ(r.w, Limbs{0xFFFFFFFB}) << e;
  }
  // The exported form agrees.
  Limbs w(u.size());
  xk_size_t wn = 0;
  EXPECT_EQ(__oxkn_remove(w.data(), &wn, u.data(), size_of(u), v.data(), size_of(v), 100), 5u);
  EXPECT_EQ(Limbs(w.data(), w.data() + wn), Limbs{1});
}

}  // namespace
