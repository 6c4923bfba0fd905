// Shared checks of the product tests: the schoolbook truth (the verified
// basecase kernels, longer operand first), a residue check modulo word-sized
// primes for products too large for it, and operands drawn by pattern.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "oxken.h"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace kernel_test {

// u * v by the schoolbook kernel, un + vn limbs.
inline ref::Limbs schoolbook(const ref::Limbs &u, const ref::Limbs &v) {
  ref::Limbs r(u.size() + v.size());
  const bool ufirst = u.size() >= v.size();
  const ref::Limbs &a = ufirst ? u : v, &b = ufirst ? v : u;
  __oxkn_mul_basecase(r.data(), a.data(), static_cast<xk_size_t>(a.size()), b.data(),
                      static_cast<xk_size_t>(b.size()));
  return r;
}

inline ref::Limbs schoolbook_sqr(const ref::Limbs &u) {
  ref::Limbs r(2 * u.size());
  __oxkn_sqr_basecase(r.data(), u.data(), static_cast<xk_size_t>(u.size()));
  return r;
}

// Residues of a limb vector modulo four primes below 2^31.
using Residues = std::array<uint64_t, 4>;
inline constexpr Residues kPrimes = {2147483647u, 2147483629u, 2147483587u, 2147483579u};

inline Residues residues(const xk_limb_t *p, size_t n) {
  Residues r{};
  for (size_t k = 0; k < kPrimes.size(); ++k) {
    const uint64_t m = kPrimes[k], b = (uint64_t{1} << 32) % m;
    uint64_t acc = 0;
    for (size_t i = n; i-- > 0;) acc = (acc * b + p[i] % m) % m;  // Horner from the top limb
    r[k] = acc;
  }
  return r;
}

inline Residues residue_product(const Residues &a, const Residues &b) {
  Residues r{};
  for (size_t k = 0; k < kPrimes.size(); ++k) r[k] = a[k] * b[k] % kPrimes[k];
  return r;
}

// An operand of n limbs in the given pattern.
inline ref::Limbs operand(ref::Operands &gen, ref::Pattern p, size_t n) { return gen.pattern(p, n); }

// The patterns that stress the evaluations most: random limbs, all ones
// (maximal carries), zero halves (zero differences at negative points), and
// a top limb of one.
inline const std::vector<ref::Pattern> &product_patterns() {
  static const std::vector<ref::Pattern> p = {ref::Pattern::Uniform, ref::Pattern::AllOnes,
                                              ref::Pattern::ZeroHalves, ref::Pattern::TopLimbOne,
                                              ref::Pattern::BitRuns};
  return p;
}

}  // namespace kernel_test
