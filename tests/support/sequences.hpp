// Reference values of the combinatorial functions, from their definitions:
// n! and powers by repeated multiplication, binomials by the multiplicative
// formula with exact one-limb divisions, and the Fibonacci recurrence.
#pragma once

#include <cstdint>

#include "support/reference.hpp"

namespace ref {

// 2·3···n.
Limbs factorial(uint32_t n);
// (n - k + 1)···n / k!, dividing after every factor (each partial quotient is
// itself a binomial coefficient, so every division is exact); 0 for k > n.
// n is a normalised magnitude.
Limbs binomial(const Limbs &n, uint32_t k);
// b^e as e products by b (1 for e = 0, whatever b is).
Limbs power(const Limbs &b, uint32_t e);

// F(0), F(1), ... one step at a time: value() is F(index()), prev() F(index() - 1).
class Fibonacci {
 public:
  const Limbs &value() const { return f_; }
  const Limbs &prev() const { return f1_; }
  uint32_t index() const { return n_; }
  void next();
  // Steps forward to n >= index().
  void advance_to(uint32_t n) {
    while (n_ < n) next();
  }

 private:
  Limbs f_{}, f1_{1};  // F(0) = 0, F(-1) = 1
  uint32_t n_ = 0;
};

}  // namespace ref
