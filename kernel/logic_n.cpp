// The eight bitwise logic functions of two n-limb vectors, limb 0 upward; in
// place with either source. One template map per body, one op per function.
#include "kernel/bitwise.hpp"
#include "kernel/linear.hpp"

// X(name, expression in a and b): each op is generic over limbs and vectors.
#define OXK_LOGIC_OPS(X) \
  X(and_n, a & b)        \
  X(andn_n, a & ~b)      \
  X(nand_n, ~(a & b))    \
  X(ior_n, a | b)        \
  X(iorn_n, a | ~b)      \
  X(nior_n, ~(a | b))    \
  X(xor_n, a ^ b)        \
  X(xnor_n, ~(a ^ b))

#define OXK_PORTABLE_LOGIC(name, expr)                                                        \
  void name(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {          \
    map_limbs(rp, up, vp, n, [](auto a, auto b) { return expr; });                            \
  }
#define OXK_WIDE_LOGIC(name, expr)                                                            \
  void name(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {          \
    map_limbs_wide(rp, up, vp, n, [](auto a, auto b) { return expr; });                       \
  }
#define OXK_EXPORT_LOGIC(name, expr)                                                          \
  void __oxkn_##name(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) { \
    oxk::active::name(rp, up, vp, n);                                                         \
  }

namespace oxk::portable {
OXK_LOGIC_OPS(OXK_PORTABLE_LOGIC)
}

#if OXK_WIDE
namespace oxk::wide {
OXK_LOGIC_OPS(OXK_WIDE_LOGIC)
}
#endif

extern "C" {
OXK_LOGIC_OPS(OXK_EXPORT_LOGIC)
}
