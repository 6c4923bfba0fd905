// Guarded buffers for kernel tests: a destination vector with guard limbs on
// both sides, to catch a kernel that writes outside its stated destination,
// and a scratch area of exactly the promised size with a guard zone behind it.
#pragma once

#include <algorithm>
#include <cstddef>

#include "support/reference.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define OXK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OXK_TEST_ASAN 1
#endif
#endif
#if defined(OXK_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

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

// Exactly n limbs of scratch, filled with junk, and a guard zone behind them.
class Scratch {
 public:
  static constexpr size_t GUARD = 64;
  static constexpr xk_limb_t FILL = 0x5EC7E7A5;

  explicit Scratch(xk_size_t n) : n_(static_cast<size_t>(n)), buf_(n_ + GUARD, FILL) { poison(true); }
  ~Scratch() { poison(false); }
  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;

  xk_limb_t *data() { return buf_.data(); }
  bool guard_intact() {
    poison(false);
    bool ok = std::all_of(buf_.begin() + static_cast<std::ptrdiff_t>(n_), buf_.end(),
                          [](xk_limb_t x) { return x == FILL; });
    poison(true);
    return ok;
  }

 private:
  void poison(bool on) {
#if defined(OXK_TEST_ASAN)
    void *guard = buf_.data() + n_;
    if (on)
      ASAN_POISON_MEMORY_REGION(guard, GUARD * sizeof(xk_limb_t));
    else
      ASAN_UNPOISON_MEMORY_REGION(guard, GUARD * sizeof(xk_limb_t));
#else
    (void)on;
#endif
  }

  size_t n_;
  ref::Limbs buf_;
};

}  // namespace kernel_test
