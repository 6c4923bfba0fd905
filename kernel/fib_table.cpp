// The one-limb Fibonacci numbers F(-1), F(0), ..., F(47): entry k + 1 is F(k),
// generated here from the recurrence. F(47) = 2971215073 is the largest below 2^32.
#include <array>

#include "oxken.h"

namespace {

constexpr std::array<xk_limb_t, 49> fib_entries() {
  std::array<xk_limb_t, 49> t{};
  t[0] = 1;  // F(-1), so that F(1) = F(0) + F(-1)
  t[1] = 0;
  for (int i = 2; i < 49; ++i) t[i] = t[i - 1] + t[i - 2];
  return t;
}

constexpr std::array<xk_limb_t, 49> entries = fib_entries();
static_assert(entries[48] == 2971215073u && entries[47] + entries[48] < entries[48]);

}  // namespace

extern "C" {

constinit const xk_limb_t __oxk_fib_table[49] = {
#define OXK_F(i) entries[i], entries[i + 1], entries[i + 2], entries[i + 3], entries[i + 4], entries[i + 5], entries[i + 6]
    OXK_F(0), OXK_F(7), OXK_F(14), OXK_F(21), OXK_F(28), OXK_F(35), OXK_F(42)
#undef OXK_F
};

}  // extern "C"
