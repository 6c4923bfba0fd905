// The oracle of the prime tests: the strong probable-prime test to the twelve
// prime bases 2 ... 37 (exact below 3.3·10^24, and no composite of the tests
// passes it), built on __oxkz_powm and plain products and remainders, apart
// from the library's own Miller-Rabin; and records set from words and text.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "integer_support.hpp"

namespace ptest {

using itest::Z;

inline void set_u64(Z &z, uint64_t v) {
  __oxkz_set_ui(z.get(), static_cast<xk_ulong_t>(v >> 32));
  __oxkz_mul_2exp(z.get(), z.get(), 32);
  __oxkz_add_ui(z.get(), z.get(), static_cast<xk_ulong_t>(v));
}

inline void set_text(Z &z, const char *text) { ASSERT_EQ(__oxkz_set_str(z.get(), text, 0), 0) << text; }

// 2^e + add (add may be negative).
inline void set_power_of_two(Z &z, xk_bitcount_t e, xk_slong_t add = 0) {
  __oxkz_set_ui(z.get(), 1);
  __oxkz_mul_2exp(z.get(), z.get(), e);
  if (add >= 0) __oxkz_add_ui(z.get(), z.get(), static_cast<xk_ulong_t>(add));
  else __oxkz_sub_ui(z.get(), z.get(), static_cast<xk_ulong_t>(-static_cast<int64_t>(add)));
}

// n > 0: prime by trial division for n up to 40 bits, else a strong probable
// prime to the bases 2 ... 37.
inline bool oracle_prime(const xkz_rec *n) {
  if (__oxkz_sizeinbase(n, 2) <= 40) {
    uint64_t v = __oxkz_getlimbn(n, 0) | static_cast<uint64_t>(__oxkz_getlimbn(n, 1)) << 32;
    for (uint64_t d = 2; d * d <= v; ++d) {
      if (v % d == 0) return false;
    }
    return v >= 2;
  }
  if (__oxkz_tstbit(n, 0) == 0) return false;
  Z nm1, q, b, y, t;
  __oxkz_sub_ui(nm1.get(), n, 1);
  const xk_bitcount_t k = __oxkz_scan1(nm1.get(), 0);
  __oxkz_tdiv_q_2exp(q.get(), nm1.get(), k);
  for (xk_ulong_t base : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u}) {
    __oxkz_set_ui(b.get(), base);
    __oxkz_powm(y.get(), b.get(), q.get(), n);
    bool passes = __oxkz_cmp_ui(y.get(), 1) == 0 || __oxkz_cmp(y.get(), nm1.get()) == 0;
    for (xk_bitcount_t i = 1; i < k && !passes; ++i) {
      __oxkz_mul(t.get(), y.get(), y.get());
      __oxkz_tdiv_r(y.get(), t.get(), n);
      passes = __oxkz_cmp(y.get(), nm1.get()) == 0;
    }
    if (!passes) return false;
  }
  return true;
}

}  // namespace ptest
