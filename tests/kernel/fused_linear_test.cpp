// The fused linear passes against the two passes they replace: every kernel
// body, distinct and in-place destinations, lengths of either parity around
// the one-limb cut-over and the unrolling remainders, and operands whose
// carries, borrows or shifted bits cross every limb.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bodies.hpp"
#include "kernel/fused_linear.hpp"
#include "kernel/linear.hpp"
#include "support/operands.hpp"

namespace {

using ref::Limbs;
using Fused = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t);

// The two-pass form: rp and the value the fused pass returns.
using TwoPass = std::function<xk_limb_t(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t)>;

struct Kernel {
  const char *name;
  std::vector<std::pair<const char *, Fused>> bodies;
  TwoPass two_pass;
};

const std::vector<Kernel> kernels = {
    {"rsh1add_n", OXK_BODIES_OF(rsh1add_n),
     [](xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
       xk_limb_t cy = oxk::portable::add_n(rp, up, vp, n, 0);
       oxk::portable::rshift(rp, rp, n, 1);
       return cy;
     }},
    {"rsh1sub_n", OXK_BODIES_OF(rsh1sub_n),
     [](xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
       xk_limb_t bw = oxk::portable::sub_n(rp, up, vp, n, 0);
       oxk::portable::rshift(rp, rp, n, 1);
       return bw;
     }},
    {"sublsh1_n", OXK_BODIES_OF(sublsh1_n),
     [](xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
       Limbs ws(n);
       xk_limb_t h = oxk::portable::lshift(ws.data(), vp, n, 1);
       return h + oxk::portable::sub_n(rp, up, ws.data(), n, 0);
     }},
};

// Operand pairs by name, drawn for a length.
struct Shape {
  const char *name;
  std::function<std::pair<Limbs, Limbs>(ref::Operands &, size_t)> draw;
};

const std::vector<Shape> shapes = {
    {"random",
     [](ref::Operands &g, size_t n) {
       return std::pair{g.uniform(n), g.uniform(n)};
     }},
    {"any patterns",
     [](ref::Operands &g, size_t n) {
       return std::pair{g.any(n), g.any(n)};
     }},
    {"all ones",
     [](ref::Operands &, size_t n) {
       return std::pair{Limbs(n, ~0u), Limbs(n, ~0u)};
     }},
    // Carry of the sum, and of 1 - 2·(B^n - 1), through every limb.
    {"ones and one",
     [](ref::Operands &, size_t n) {
       Limbs one(n, 0);
       one[0] = 1;
       return std::pair{one, Limbs(n, ~0u)};
     }},
    // Borrow of the difference through every limb, and the top bits of a
    // doubled vector crossing every limb boundary.
    {"zero and top bits",
     [](ref::Operands &, size_t n) {
       return std::pair{Limbs(n, 0), Limbs(n, 0x80000001u)};
     }},
};

enum class Dest { Distinct, IsU, IsV };

TEST(FusedLinear, EveryBodyMatchesTheTwoPasses) {
  std::vector<xk_size_t> lengths;
  for (xk_size_t n = 1; n <= 20; ++n) lengths.push_back(n);
  lengths.insert(lengths.end(), {1000, 1001});
  ref::Operands gen(0xF05E);
  for (const Kernel &k : kernels)
    for (const Shape &s : shapes)
      for (xk_size_t n : lengths) {
        auto [u, v] = s.draw(gen, n);
        // Swapped operands too: the sums and differences are not symmetric.
        for (const auto &[a, b] : {std::pair{u, v}, std::pair{v, u}}) {
          Limbs want(n);
          const xk_limb_t want_ret = k.two_pass(want.data(), a.data(), b.data(), n);
          for (const auto &[path, fn] : k.bodies)
            for (Dest d : {Dest::Distinct, Dest::IsU, Dest::IsV}) {
              SCOPED_TRACE(std::string(k.name) + " " + path + " " + s.name + " n " + std::to_string(n) + " dest " +
                           std::to_string(static_cast<int>(d)));
              Limbs x = a, y = b, r(n + 1, 0xA5C3A5C3u);
              xk_limb_t *rp = d == Dest::IsU ? x.data() : d == Dest::IsV ? y.data() : r.data();
              EXPECT_EQ(fn(rp, x.data(), y.data(), n), want_ret);
              EXPECT_EQ(Limbs(rp, rp + n), want);
              EXPECT_EQ(r[n], 0xA5C3A5C3u);
            }
        }
      }
}

}  // namespace
