// Test-local references for the FFT, wrapped and low-half products: the
// schoolbook product (already verified), reductions modulo B^m + 1 and
// B^m - 1 done limb by limb, and residues modulo word-sized primes for the
// products too large to multiply directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "oxken.h"
#include "support/reference.hpp"

namespace fft_test {

using ref::Limbs;

// a b by the schoolbook product, any order of lengths (both >= 1).
inline Limbs schoolbook(const Limbs &a, const Limbs &b) {
  const Limbs &u = a.size() >= b.size() ? a : b;
  const Limbs &v = a.size() >= b.size() ? b : a;
  Limbs r(u.size() + v.size());
  __oxkn_mul_basecase(r.data(), u.data(), static_cast<xk_size_t>(u.size()), v.data(),
                      static_cast<xk_size_t>(v.size()));
  return r;
}

// x modulo B^m + 1 as m + 1 limbs in 0 ... B^m: the alternating sum of the
// m-limb blocks of x, kept in range by adding or subtracting the modulus.
inline Limbs reduce_bnp1(const Limbs &x, size_t m) {
  Limbs mod(m + 1, 0), r(m + 1, 0), block(m + 1);
  mod[0] = 1;
  mod[m] = 1;
  const auto n = static_cast<xk_size_t>(m + 1);
  for (size_t at = 0, j = 0; at < x.size(); at += m, ++j) {
    std::fill(block.begin(), block.end(), 0);
    std::copy(x.begin() + at, x.begin() + std::min(x.size(), at + m), block.begin());
    if (j % 2 == 0) {
      ref::add_n(r.data(), r.data(), block.data(), n);
      if (ref::cmp(r.data(), mod.data(), n) >= 0) ref::sub_n(r.data(), r.data(), mod.data(), n);
    } else {
      if (ref::cmp(r.data(), block.data(), n) < 0) ref::add_n(r.data(), r.data(), mod.data(), n);
      ref::sub_n(r.data(), r.data(), block.data(), n);
    }
  }
  return r;
}

// x modulo B^m - 1 as m limbs: the m-limb blocks added with end-around carry,
// so that a non-zero multiple of B^m - 1 comes out as all ones, never 0.
inline Limbs fold_bnm1(const Limbs &x, size_t m) {
  Limbs r(m, 0), block(m);
  const auto n = static_cast<xk_size_t>(m);
  for (size_t at = 0; at < x.size(); at += m) {
    std::fill(block.begin(), block.end(), 0);
    std::copy(x.begin() + at, x.begin() + std::min(x.size(), at + m), block.begin());
    xk_limb_t cy = ref::add_n(r.data(), r.data(), block.data(), n);
    for (size_t i = 0; cy != 0 && i < m; ++i) cy = (++r[i] == 0);
  }
  return r;
}

// Primes just below 2^32 for the modular check of the largest products.
inline const std::vector<uint64_t> check_primes = {4294967291u, 4294967279u, 4294967231u, 4294967197u};

// {x, n} modulo p, from the top limb down.
inline uint64_t residue(const xk_limb_t *x, size_t n, uint64_t p) {
  uint64_t r = 0;
  for (size_t i = n; i-- > 0;) r = ((r << 32) | x[i]) % p;
  return r;
}

}  // namespace fft_test
