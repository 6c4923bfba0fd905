// Floats as machine words: the least significant integer limb, with the
// sign applied for the signed form (a value out of range gives those bits).
#include "float/float.hpp"

namespace {

// The limb of weight B^0, zero when the value is below one or the mantissa
// ends above it.
xk_limb_t units_limb(const oxk::FView &v) {
  if (v.n == 0 || v.exp <= 0 || v.exp > v.n) return 0;
  return v.d[v.n - v.exp];
}

}  // namespace

extern "C" {

xk_ulong_t __oxkf_get_ui(const xkf_rec *u) { return units_limb(oxk::view_of(u)); }

xk_slong_t __oxkf_get_si(const xkf_rec *u) {
  const oxk::FView v = oxk::view_of(u);
  if (v.n == 0 || v.exp <= 0) return 0;
  const xk_limb_t l = units_limb(v);
  const xk_limb_t bits = v.negative ? (0u - l) | 0x80000000u : l & 0x7FFFFFFFu;
  return static_cast<xk_slong_t>(bits);
}

}  // extern "C"
