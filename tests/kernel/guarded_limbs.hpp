// A destination vector with guard limbs on both sides, to catch a kernel that
// writes outside its stated destination.
#pragma once

#include <algorithm>
#include <cstddef>

#include "support/reference.hpp"

namespace kernel_test {

class Guarded {
 public:
  static constexpr size_t GUARD = 4;
  static constexpr xk_limb_t FILL = 0xA5C3E187;

  explicit Guarded(const ref::Limbs &init) : buf_(init.size() + 2 * GUARD, FILL) {
    std::copy(init.begin(), init.end(), buf_.begin() + GUARD);
  }
  explicit Guarded(size_t n) : Guarded(ref::Limbs(n, 0)) {}

  xk_limb_t *data() { return buf_.data() + GUARD; }
  ref::Limbs value() const { return ref::Limbs(buf_.begin() + GUARD, buf_.end() - GUARD); }
  bool guards_intact() const {
    for (size_t i = 0; i < GUARD; ++i)
      if (buf_[i] != FILL || buf_[buf_.size() - 1 - i] != FILL) return false;
    return true;
  }

 private:
  ref::Limbs buf_;
};

}  // namespace kernel_test
