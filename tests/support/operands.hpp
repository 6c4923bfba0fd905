// Seeded operand generator: uniform random vectors, adversarial limb
// patterns, and an exhaustive small domain built from edge limbs.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/reference.hpp"

namespace ref {

enum class Pattern {
  Uniform,      // uniformly random limbs
  AllOnes,      // every limb B - 1: the longest carry chains
  TopOnly,      // zeros but the top limb, which is 1
  TopLimbOne,   // random limbs under a top limb of 1
  BitRuns,      // long runs of zero and one bits
  ZeroHalves,   // one half of the limbs zero
  SparseLimbs,  // mostly zero limbs with a few edge values
};

// Every pattern, for tests that loop over all of them.
extern const std::vector<Pattern> all_patterns;
const char *pattern_name(Pattern p);

// The limb values at which carries and borrows change behaviour.
extern const std::vector<xk_limb_t> edge_limbs;

class Operands {
 public:
  explicit Operands(uint64_t seed) : seed_(seed), rng_(seed) {}

  xk_limb_t limb() { return static_cast<xk_limb_t>(rng_()); }
  // A limb drawn half the time from edge_limbs, otherwise uniform.
  xk_limb_t edgy_limb();
  uint64_t below(uint64_t bound) { return rng_() % bound; }

  Limbs uniform(size_t n);
  Limbs pattern(Pattern p, size_t n);
  // A pattern picked at random, uniform half the time.
  Limbs any(size_t n);

  // Text for SCOPED_TRACE, so that a failure names its seed.
  std::string trace() const { return "operand seed " + std::to_string(seed_); }

 private:
  uint64_t seed_;
  std::mt19937_64 rng_;
};

// Every vector of 0 to max_len limbs over edge_limbs (1 + 7 + 49 + 343 for 3).
std::vector<Limbs> small_domain(size_t max_len = 3);

}  // namespace ref
