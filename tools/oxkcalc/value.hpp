// The values the calculator computes with. An integer is an owning handle
// on a library record; a value is one of the kinds the calculator knows:
// an integer, or the list of integers that a function such as gcdext gives
// (which prints, and can be stored, but is no operand).
#pragma once

#include <oxken.h>

#include <cstdint>
#include <variant>
#include <vector>

namespace oxkcalc {

class Integer {
 public:
  Integer() { __oxkz_init(&z_); }
  Integer(const Integer& other) { __oxkz_init_set(&z_, &other.z_); }
  Integer(Integer&& other) noexcept {
    __oxkz_init(&z_);
    __oxkz_swap(&z_, &other.z_);
  }
  Integer& operator=(const Integer& other) {
    __oxkz_set(&z_, &other.z_);
    return *this;
  }
  Integer& operator=(Integer&& other) noexcept {
    __oxkz_swap(&z_, &other.z_);
    return *this;
  }
  ~Integer() { __oxkz_clear(&z_); }

  xkz_rec* get() { return &z_; }
  const xkz_rec* get() const { return &z_; }

  // Limbs of the magnitude, and -1, 0 or 1 by the sign.
  std::uint64_t limbs() const { return __oxkz_size(&z_); }
  int sign() const { return z_._xk_size < 0 ? -1 : z_._xk_size > 0; }

 private:
  xkz_rec z_;
};

struct Tuple {
  std::vector<Integer> items;
};

using Value = std::variant<Integer, Tuple>;

}  // namespace oxkcalc
