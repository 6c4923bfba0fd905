/*
 * Builds each value by repeated limb-vector arithmetic, one factor or one addition per step, so
 * the cost grows with the argument itself.
 */
#include "support/sequences.hpp"

#include <utility>

#include "support/long_division.hpp"

namespace ref {

namespace {

Limbs times_limb(Limbs a, xk_limb_t v) {
  if (a.empty()) return a;
  xk_limb_t cy = mul_1(a.data(), a.data(), static_cast<xk_size_t>(a.size()), v);
  if (cy != 0) a.push_back(cy);
  return a;
}

}  // namespace

Limbs factorial(uint32_t n) {
  Limbs r{1};
  // i != 0 ends the loop when i wraps after n = 2^32 - 1.
  for (uint32_t i = 2; i <= n && i != 0; ++i) r = times_limb(std::move(r), i);
  return r;
}

Limbs binomial(const Limbs &n, uint32_t k) {
  if (cmp(n, from_u64(k)) < 0) return {};
  Limbs r{1};
  Limbs factor = sub(n, from_u64(k));  // n - k, then n - k + i
  for (uint32_t i = 1; i <= k; ++i) {
    factor = add(factor, Limbs{1});
    // For n = 5, k = 2, r goes 1, 4, then 4 * 5 / 2 = 10.
    r = mul(r, factor);
    Limbs q;
    xk_limb_t rem = divrem_1(q, r, i);
    if (rem != 0) return {0xDEAD};  // cannot happen: r = binomial(n - k + i, i) · i before the division
    r = normalised(q);
  }
  return r;
}

Limbs power(const Limbs &b, uint32_t e) {
  Limbs r{1};
  for (uint32_t i = 0; i < e; ++i) r = mul(r, b);
  return normalised(r);
}

void Fibonacci::next() {
  // The sum needs both old values, so it comes before the moves.
  Limbs s = add(f_, f1_);
  f1_ = std::move(f_);
  f_ = std::move(s);
  ++n_;
}

}  // namespace ref
