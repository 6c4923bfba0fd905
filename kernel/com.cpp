// One's complement of an n-limb vector, limb 0 upward; in place. O(n).
#include "kernel/bitwise.hpp"
#include "kernel/linear.hpp"

namespace {
constexpr auto complement = [](auto a, auto) { return ~a; };
}

namespace oxk::portable {
void com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) { map_limbs(rp, up, up, n, complement); }
}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
void com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) { map_limbs_wide(rp, up, up, n, complement); }
}  // namespace oxk::wide
#endif

extern "C" void __oxkn_com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) { oxk::active::com(rp, up, n); }
