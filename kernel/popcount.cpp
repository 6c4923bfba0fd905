// Population count of an n-limb vector: POPCNT on 64-bit words where the
// processor has it (detected once at run time), mask-and-add otherwise. O(n).
#include "kernel/popcount.hpp"

#include "kernel/linear.hpp"

namespace {
constexpr auto self = [](auto a, auto) { return a; };
}

namespace oxk::portable {
xk_bitcount_t popcount(const xk_limb_t *up, xk_size_t n) { return count_limbs(up, up, n, self); }
}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

bool has_popcnt() {
#if OXK_X86_64_ASM
  static const bool hw = (__builtin_cpu_init(), __builtin_cpu_supports("popcnt"));
  return hw;
#else
  return false;
#endif
}

const char *popcount_path() {
#if OXK_X86_64_ASM
  return has_popcnt() ? "popcnt" : "swar";
#else
  return "builtin";
#endif
}

xk_bitcount_t popcount(const xk_limb_t *up, xk_size_t n) { return count_words_best(up, up, n, self); }

}  // namespace oxk::wide
#endif

extern "C" xk_bitcount_t __oxkn_popcount(const xk_limb_t *up, xk_size_t n) { return oxk::active::popcount(up, n); }
