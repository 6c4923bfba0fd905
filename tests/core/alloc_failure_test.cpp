// Running out of memory part-way through an operation. Hooks let the first
// k - 1 requests through and fail the k-th the way an exhausted heap does
// (through the default hooks, with a request no heap can meet); for every k
// along a few operations of each layer the process must end with the
// allocation-failure message. Past the last request the same hooks must
// give the right result: no request escapes the hooks, and a failure is
// never skipped into a wrong answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/cutoffs.hpp"
#include "integer/integer_support.hpp"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"

namespace {

using itest::text;
using itest::Z;

struct FailingHooks {
  static inline size_t left = 0;  // requests until the one that fails
  static constexpr size_t IMPOSSIBLE = ~size_t{0};

  static void *allocate(size_t bytes) { return __oxk_default_allocate(--left == 0 ? IMPOSSIBLE : bytes); }
  static void *reallocate(void *block, size_t old_bytes, size_t new_bytes) {
    return __oxk_default_reallocate(block, old_bytes, --left == 0 ? IMPOSSIBLE : new_bytes);
  }
  // Fails the k-th request from now on (k >= 1).
  static void install(size_t k) {
    left = k;
    __oxk_set_memory_functions(allocate, reallocate, nullptr);
  }
};

Z &operand(Z &z, uint64_t seed, size_t n) {
  ref::Operands gen(seed);
  z.assign(itest::make_signed(gen.uniform(n), false));
  return z;
}

// Each operation makes its operands, computes and returns its result as text;
// the operands are made inside so that their requests are counted too.
struct Operation {
  const char *name;
  std::function<std::string()> run;
};

const Operation operations[] = {
    // Limb vectors: the FFT product (its piece area comes straight from the
    // hook, the rest from scratch chunks) and a block-wise division.
    {"kernel FFT product",
     [] {
       const size_t n = oxk::MUL_FFT_CUTOFF + 8;
       Z a, b, p;
       operand(a, 1, n);
       operand(b, 2, n);
       p.reserve(static_cast<xk_size_t>(2 * n));
       __oxkn_mul(p.get()->_xk_d, a.get()->_xk_d, n, b.get()->_xk_d, n);
       return std::to_string(p.get()->_xk_d[n]) + " " + std::to_string(p.get()->_xk_d[2 * n - 1]);
     }},
    {"kernel block-wise division",
     [] {
       const size_t dn = oxk::MU_DIV_QR_CUTOFF + 5, nn = 3 * dn;
       Z num, den, q, r;
       operand(num, 3, nn);
       operand(den, 4, dn);
       q.reserve(static_cast<xk_size_t>(nn - dn + 1));
       r.reserve(static_cast<xk_size_t>(dn));
       __oxkn_tdiv_qr(q.get()->_xk_d, r.get()->_xk_d, 0, num.get()->_xk_d, nn, den.get()->_xk_d, dn);
       return std::to_string(q.get()->_xk_d[0]) + " " + std::to_string(r.get()->_xk_d[0]);
     }},
    // Integers: growing products, powers, text both ways.
    {"integer product and power",
     [] {
       Z a, b, p;
       operand(a, 5, 3000);
       operand(b, 6, 2000);
       __oxkz_mul(p.get(), a.get(), b.get());
       __oxkz_pow_ui(p.get(), p.get(), 3);
       return text(p.get());
     }},
    {"integer text",
     [] {
       Z a, back;
       operand(a, 7, 2500);
       const std::string dec = text(a.get(), 10);
       __oxkz_set_str(back.get(), dec.c_str(), 10);
       return text(back.get());
     }},
    // Rationals: a sum of fractions that must be reduced, and text.
    {"rational sum",
     [] {
       xkq_rec a, b, s;
       __oxkq_init(&a);
       __oxkq_init(&b);
       __oxkq_init(&s);
       __oxkq_set_str(&a, "123456789012345678901234567890123456789/98765432109876543210", 10);
       __oxkq_set_str(&b, "-5555555555555555555555555555555555/12345678901234567890123", 10);
       __oxkq_add(&s, &a, &b);
       const std::string out = text(&s._xk_num) + "/" + text(&s._xk_den);
       __oxkq_clear(&a);
       __oxkq_clear(&b);
       __oxkq_clear(&s);
       return out;
     }},
    // Random numbers: a state and large draws.
    {"random numbers",
     [] {
       oxk_rand_rec st;
       __oxk_randinit_mt(&st);
       __oxk_randseed_ui(&st, 1234);
       Z x;
       __oxkz_urandomb(x.get(), &st, 200000);
       const std::string out = text(x.get());
       __oxk_randclear(&st);
       return out;
     }},
};

// The number of allocation and reallocation requests the operation makes.
size_t requests(const Operation &op) {
  ref::CountingAllocator::install();
  op.run();
  const ref::HeapCounts c = ref::CountingAllocator::counts();
  ref::CountingAllocator::uninstall();
  return c.allocations + c.reallocations;
}

TEST(AllocationFailureDeathTest, EveryRequestEndsInTheFailureMessage) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const Operation &op : operations) {
    SCOPED_TRACE(op.name);
    const std::string expected = op.run();
    const size_t count = requests(op);
    ASSERT_GT(count, 0u);
    for (size_t k = 1; k <= count; ++k) {
      SCOPED_TRACE("request " + std::to_string(k) + " of " + std::to_string(count));
      EXPECT_DEATH(
          {
            FailingHooks::install(k);
            op.run();
          },
          "Oxken: Cannot (re)?allocate memory");
    }
    FailingHooks::install(count + 1);
    const std::string got = op.run();
    __oxk_set_memory_functions(nullptr, nullptr, nullptr);
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
