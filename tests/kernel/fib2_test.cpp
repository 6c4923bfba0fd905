// F(n) and F(n-1) as limb vectors: exact values against the recurrence, both
// areas of exactly FIB_VECTOR_SIZE(n) limbs with guards on both sides, and
// the returned size (F(n) normalised, F(n-1) at most one high zero limb).
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "guarded_limbs.hpp"
#include "kernel/fib.hpp"
#include "support/operands.hpp"
#include "support/sequences.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;

void check_pairs(const std::set<uint32_t> &ns) {
  ref::Fibonacci seq;
  for (uint32_t n : ns) {
    seq.advance_to(n);
    SCOPED_TRACE("n = " + std::to_string(n));
    const auto bound = static_cast<size_t>(oxk::FIB_VECTOR_SIZE(n));
    ASSERT_LE(seq.value().size(), bound);
    Guarded fp(bound), f1p(bound);
    const xk_size_t size = __oxkn_fib2_ui(fp.data(), f1p.data(), n);
    ASSERT_TRUE(fp.guards_intact() && f1p.guards_intact());
    ASSERT_GE(size, 1);
    ASSERT_LE(static_cast<size_t>(size), bound);
    Limbs f(fp.data(), fp.data() + size), f1(f1p.data(), f1p.data() + size);
    ASSERT_EQ(ref::normalised(f), seq.value());
    ASSERT_EQ(ref::normalised(f1), seq.prev());
    if (n > 0) ASSERT_NE(f.back(), 0u);
    ASSERT_GE(ref::normalised(f1).size() + 1, f1.size());
  }
}

TEST(Fib2Test, PairsFitTheirBoundAndMatchTheRecurrence) {
  std::set<uint32_t> ns;
  for (uint32_t n = 0; n <= 1500; ++n) ns.insert(n);
  for (uint32_t p = 2048; p <= 32768; p *= 2) ns.insert({p - 1, p, p + 1, p + 47, p + 48});
  ref::Operands gen(47);
  for (int i = 0; i < 8; ++i) ns.insert(static_cast<uint32_t>(gen.below(40000)));
  check_pairs(ns);
}

TEST(Fib2SlowTest, LargeIndices) { check_pairs({131071, 131072, 131073, 200003}); }

}  // namespace
