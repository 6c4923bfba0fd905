// Shared pieces of the integer tests: signed reference values, a record
// wrapper, and the check that a record is sound after an operation.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxken.h"
#include "support/counting_allocator.hpp"
#include "support/reference.hpp"

namespace itest {

using ref::Limbs;

// A signed value for the oracle: a normalised magnitude and a sign, never
// negative zero.
struct Signed {
  bool negative = false;
  Limbs mag;
  bool operator==(const Signed &) const = default;
};

inline Signed make_signed(Limbs mag, bool negative) {
  Signed s;
  s.mag = ref::normalised(std::move(mag));
  s.negative = negative && !s.mag.empty();
  return s;
}

inline Signed from_word(xk_ulong_t v, bool negative = false) { return make_signed(Limbs{v}, negative); }

inline Signed from_slong(xk_slong_t v) {
  xk_limb_t m = static_cast<xk_limb_t>(v);
  return make_signed(Limbs{v < 0 ? 0u - m : m}, v < 0);
}

inline Signed negated(Signed a) {
  a.negative = !a.negative && !a.mag.empty();
  return a;
}

// The oracle's sum and difference, from the reference magnitude arithmetic.
inline Signed sum(const Signed &a, const Signed &b) {
  if (a.negative == b.negative) return make_signed(ref::add(a.mag, b.mag), a.negative);
  int c = ref::cmp(a.mag, b.mag);
  if (c >= 0) return make_signed(ref::sub(a.mag, b.mag), a.negative);
  return make_signed(ref::sub(b.mag, a.mag), b.negative);
}
inline Signed difference(const Signed &a, const Signed &b) { return sum(a, negated(b)); }

// Sign of a - b: -1, 0 or 1.
inline int compare(const Signed &a, const Signed &b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int c = ref::cmp(a.mag, b.mag);
  return a.negative ? -c : c;
}

inline std::string show(const Signed &a) { return (a.negative ? "-" : "") + ref::hex(a.mag); }
inline void PrintTo(const Signed &a, std::ostream *os) { *os << show(a); }

// The value a record holds, read straight from its fields.
inline Signed value_of(const xkz_rec &z) {
  int n = z._xk_size < 0 ? -z._xk_size : z._xk_size;
  return Signed{z._xk_size < 0, Limbs(z._xk_d, z._xk_d + n)};
}

// The record invariants: alloc >= 1, |size| <= alloc, a normalised
// magnitude (which also rules out negative zero) and, when the counting
// allocator is installed and owns_block is set, a live block of exactly
// alloc * 4 bytes.
inline ::testing::AssertionResult sound(const xkz_rec &z, bool owns_block = true) {
  int n = z._xk_size < 0 ? -z._xk_size : z._xk_size;
  if (z._xk_alloc < 1) return ::testing::AssertionFailure() << "alloc " << z._xk_alloc;
  if (n > z._xk_alloc)
    return ::testing::AssertionFailure() << "size " << z._xk_size << " above alloc " << z._xk_alloc;
  if (n > 0 && z._xk_d[n - 1] == 0)
    return ::testing::AssertionFailure() << "top limb zero at size " << z._xk_size;
  if (owns_block && ref::CountingAllocator::live_blocks() > 0) {
    size_t bytes = ref::CountingAllocator::size_of(z._xk_d);
    if (bytes != static_cast<size_t>(z._xk_alloc) * 4)
      return ::testing::AssertionFailure()
             << "block of " << bytes << " bytes behind alloc " << z._xk_alloc;
  }
  return ::testing::AssertionSuccess();
}

// The text of z in the base, the library's string returned through the free
// hook with its size.
inline std::string text(const xkz_rec *z, int base = 16) {
  char *s = __oxkz_get_str(nullptr, base, z);
  std::string out = s;
  void (*free_fn)(void *, size_t);
  __oxk_get_memory_functions(nullptr, nullptr, &free_fn);
  free_fn(s, out.size() + 1);
  return out;
}

// An initialised record that clears itself.
class Z {
 public:
  Z() { __oxkz_init(&z_); }
  explicit Z(const Signed &a) : Z() { assign(a); }
  ~Z() { __oxkz_clear(&z_); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;

  xkz_rec *get() { return &z_; }
  const xkz_rec &rec() const { return z_; }
  Signed value() const { return value_of(z_); }

  // Stores a through the resize routine and direct limb writes, independent
  // of the assignment functions under test.
  void assign(const Signed &a) {
    auto n = static_cast<xk_size_t>(a.mag.size());
    if (z_._xk_alloc < n) __oxkz_realloc(&z_, n);
    for (xk_size_t i = 0; i < n; ++i) z_._xk_d[i] = a.mag[i];
    z_._xk_size = a.negative ? -n : n;
  }
  // Makes room for at least n limbs without changing the value.
  void reserve(xk_size_t n) {
    if (z_._xk_alloc < n) __oxkz_realloc(&z_, n);
  }

 private:
  xkz_rec z_;
};

}  // namespace itest
