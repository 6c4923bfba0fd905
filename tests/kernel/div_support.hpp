// Shared pieces of the division tests: the kernel bodies of the build, the
// divisors at every bound the division kernels distinguish, and a quotient
// buffer with guard limbs.
#pragma once

#include <algorithm>
#include <vector>

#include "bodies.hpp"
#include "kernel/div_1.hpp"
#include "support/reference.hpp"

namespace div_test {

struct Bodies {
  const char *name;
  decltype(&oxk::portable::divrem_1_preinv) divrem_1_preinv;
  decltype(&oxk::portable::mod_1_1p) mod_1_1p;
  decltype(&oxk::portable::mod_1s_2p) mod_1s_2p;
  decltype(&oxk::portable::modexact_1c_odd) modexact_1c_odd;
  decltype(&oxk::portable::divexact_1) divexact_1;
};

inline const std::vector<Bodies> &bodies() {
#define OXK_DIV_1_BODY(ns, unused) \
  {#ns,                            \
   oxk::ns::divrem_1_preinv,       \
   oxk::ns::mod_1_1p,              \
   oxk::ns::mod_1s_2p,             \
   oxk::ns::modexact_1c_odd,       \
   oxk::ns::divexact_1},
  static const std::vector<Bodies> all = {OXK_FOR_EACH_BODY(OXK_DIV_1_BODY, )};
#undef OXK_DIV_1_BODY
  return all;
}

// Divisors at the bounds: 1, 3, small odd and even ones, powers of two, the
// 2^30 and 2^31 borders of the reduction family, and B - 1.
inline const std::vector<xk_limb_t> &bound_divisors() {
  static const std::vector<xk_limb_t> all = {
      1,          2,          3,          5,          7,          10,         0x10000,    0x10001,
      0x12345679, 0x2AAAAAAB, 0x3FFFFFFF, 0x40000000, 0x40000001, 0x55555555, 0x7FFFFFFF, 0x80000000,
      0x80000001, 0xAAAAAAAB, 0xC0000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x00000100, 0x00800000, 0x00FFFFFF,
  };
  return all;
}

// A destination of n limbs between guard limbs.
class Guarded {
 public:
  static constexpr size_t GUARD = 3;
  static constexpr xk_limb_t FILL = 0xD1CEB00C;
  explicit Guarded(size_t n) : buf_(n + 2 * GUARD, FILL) {}
  explicit Guarded(const ref::Limbs &init) : Guarded(init.size()) {
    std::copy(init.begin(), init.end(), buf_.begin() + GUARD);
  }
  xk_limb_t *data() { return buf_.data() + GUARD; }
  ref::Limbs value() const { return ref::Limbs(buf_.begin() + GUARD, buf_.end() - GUARD); }
  bool intact() const {
    for (size_t i = 0; i < GUARD; ++i)
      if (buf_[i] != FILL || buf_[buf_.size() - 1 - i] != FILL) return false;
    return true;
  }

 private:
  ref::Limbs buf_;
};

}  // namespace div_test
