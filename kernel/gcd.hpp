// Scratch sizes of the GCD kernels, shared by the kernels and their tests.
#pragma once

#include <algorithm>

#include "core/cutoffs.hpp"
#include "oxken.h"

namespace oxk {

// __oxkn_gcd on (usize, n) limbs: the quotient of the first reduction, and
// the n limbs of the Lehmer loop.
constexpr xk_size_t gcd_itch(xk_size_t usize, xk_size_t n) { return std::max(n, usize - n + 1); }

}  // namespace oxk
