// Reciprocal of a normalised limb, v = floor((B² - 1)/d) - B, without
// division: a 15-bit table seed refined by Newton steps to 18 and then 33
// bits, and a final adjustment that makes the result exact.
#include <array>

#include "kernel/div_1.hpp"

namespace oxk {

namespace {

constexpr std::array<uint16_t, 512> make_approx_tab() {
  std::array<uint16_t, 512> t{};
  for (unsigned i = 0; i < 512; ++i) t[i] = static_cast<uint16_t>(16761344u / (512u + i));
  return t;
}

}  // namespace

constexpr std::array<uint16_t, 512> approx_tab_value = make_approx_tab();
static_assert(approx_tab_value[0] == 32737 && approx_tab_value[511] == 16384);
extern const std::array<uint16_t, 512> approx_tab = approx_tab_value;

}  // namespace oxk

extern "C" {

xk_limb_t __oxkn_invert_limb(xk_limb_t d) {
  using oxk::umul_ppmm;
  // x0: about 15 correct bits from the 9 bits below the top bit of d.
  xk_limb_t x0 = oxk::approx_tab[(d >> 22) - 512];
  // x1: one Newton step against the top 21 bits of d, rounded up; about 18 bits.
  xk_limb_t d21 = (d >> 11) + 1;
  xk_limb_t x1 = (x0 << 4) - 1 - static_cast<xk_limb_t>((static_cast<uint64_t>(x0 * x0) * d21) >> 32);
  // x2: a Newton step against ceil(d/2) with the error e = -x1·d31 (plus the
  // half-unit for odd d); about 33 bits, as x2 + B.
  xk_limb_t d31 = (d >> 1) + (d & 1);
  xk_limb_t e = ((d & 1) ? (x1 >> 1) : 0) - x1 * d31;
  xk_limb_t lo;
  xk_limb_t x2 = (x1 << 15) + (umul_ppmm(lo, x1, e) >> 1);
  // Final adjustment: B + x2 is now within one of the reciprocal, and the high
  // limb of d·(x2 + 1) decides which way.
  uint64_t p = static_cast<uint64_t>(d) * (static_cast<uint64_t>(x2) + 1);
  return x2 - d - static_cast<xk_limb_t>(p >> 32);
}

}  // extern "C"
