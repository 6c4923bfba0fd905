// Limits of the one-limb Fibonacci and Lucas tables and the size bound of
// Fibonacci limb vectors.
#pragma once

#include "oxken.h"

namespace oxk {

inline constexpr xk_ulong_t FIB_ONE_LIMB_MAX = 47;    // F(n) for n <= 47 fits one limb and is read from __oxk_fib_table
inline constexpr xk_ulong_t LUCAS_ONE_LIMB_MAX = 46;  // L(n) = F(n) + 2F(n-1) fits one limb for n <= 46

// F(n) and F(n-1) fit in this many limbs: F(n) < phi^n and 32·log2(phi) < 23,
// so n/32 blocks of 32 indices add at most 23/32 of a limb each.
constexpr xk_size_t FIB_VECTOR_SIZE(xk_ulong_t n) { return static_cast<xk_size_t>((n / 32) * 23 / 32 + 4); }

// The one-limb Fibonacci number F(k), -1 <= k <= 47.
inline xk_limb_t fib_limb(int k) { return __oxk_fib_table[k + 1]; }

// The one-limb Lucas number L(k) = F(k) + 2F(k-1), 0 <= k <= 46.
inline xk_limb_t lucas_limb(int k) { return fib_limb(k) + 2 * fib_limb(k - 1); }

}  // namespace oxk
