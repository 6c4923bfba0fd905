// Shared benchmark helpers: random operands and per-limb counters.
#pragma once

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "kernel/paths.hpp"
#include "oxken.h"

namespace bench {

std::vector<xk_limb_t> random_limbs(size_t n, uint64_t seed);
// A positive record of n random limbs with the top bit set, so that the
// value has exactly 32·n bits; the caller clears it.
xkz_rec random_record(size_t n, uint64_t seed);

// The processor's time-stamp counter, or 0 where there is none.
uint64_t cycles();

// Sets "ns/limb" and, where the time-stamp counter exists, "cycles/limb" for
// a benchmark that handled `limbs` limbs per iteration; `start` is the value
// of cycles() taken before the loop.
void per_limb(benchmark::State &state, double limbs, uint64_t start);

// Nanoseconds of one n by n product (__oxkn_mul_n), the yardstick of the
// division benchmarks: best of several rounds, measured once per size.
double product_ns(xk_size_t n);

}  // namespace bench
