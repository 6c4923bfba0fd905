/*
 * Produces test operands in two ways. Operands draws everything from one seeded generator, so a
 * seed reproduces its operands only with the same sequence of calls; an extra draw changes all
 * that follow. small_domain uses no randomness and enumerates vectors over edge_limbs.
 */
#include "support/operands.hpp"

namespace ref {

const std::vector<Pattern> all_patterns = {Pattern::Uniform,    Pattern::AllOnes,    Pattern::TopOnly,
                                           Pattern::TopLimbOne, Pattern::BitRuns,    Pattern::ZeroHalves,
                                           Pattern::SparseLimbs};

const char *pattern_name(Pattern p) {
  switch (p) {
    case Pattern::Uniform: return "uniform";
    case Pattern::AllOnes: return "all-ones";
    case Pattern::TopOnly: return "top-only";
    case Pattern::TopLimbOne: return "top-limb-one";
    case Pattern::BitRuns: return "bit-runs";
    case Pattern::ZeroHalves: return "zero-halves";
    case Pattern::SparseLimbs: return "sparse-limbs";
  }
  return "?";
}

const std::vector<xk_limb_t> edge_limbs = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};

xk_limb_t Operands::edgy_limb() {
  if (rng_() & 1) return edge_limbs[below(edge_limbs.size())];
  return limb();
}

Limbs Operands::uniform(size_t n) {
  Limbs a(n);
  for (auto &x : a) x = limb();
  return a;
}

Limbs Operands::pattern(Pattern p, size_t n) {
  Limbs a(n, 0);
  // Leaves early because the top-limb patterns index a[n - 1].
  if (n == 0) return a;
  switch (p) {
    case Pattern::Uniform: return uniform(n);
    case Pattern::AllOnes: a.assign(n, 0xFFFFFFFF); break;
    case Pattern::TopOnly: a[n - 1] = 1; break;
    case Pattern::TopLimbOne: a = uniform(n); a[n - 1] = 1; break;
    case Pattern::BitRuns: {
      // Alternate runs of ones and zeros, each 1 to 200 bits long.
      bool one = rng_() & 1;
      size_t bit = 0, total = 32 * n;
      while (bit < total) {
        size_t run = 1 + below(200);
        // The second test cuts the last run off at the end of the vector.
        for (size_t k = 0; k < run && bit < total; ++k, ++bit)
          if (one) a[bit / 32] |= xk_limb_t{1} << (bit % 32);
        one = !one;
      }
      break;
    }
    case Pattern::ZeroHalves:
      a = uniform(n);
      // Picks the lower n/2 limbs or the n/2 limbs from index n/2: for n = 5, limbs 0-1 or 2-3;
      // for n = 1, none.
      for (size_t i = (rng_() & 1) ? 0 : n / 2, e = i + n / 2; i < e; ++i) a[i] = 0;
      break;
    case Pattern::SparseLimbs:
      for (auto &x : a)
        if (below(8) == 0) x = edgy_limb();
      break;
  }
  return a;
}

// Uniform is also in all_patterns, so its full share is 1/2 + 1/14 = 4/7.
Limbs Operands::any(size_t n) {
  if (rng_() & 1) return uniform(n);
  return pattern(all_patterns[below(all_patterns.size())], n);
}

std::vector<Limbs> small_domain(size_t max_len) {
  std::vector<Limbs> out = {Limbs{}};
  std::vector<Limbs> layer = {Limbs{}};
  for (size_t len = 1; len <= max_len; ++len) {
    std::vector<Limbs> next;
    // Extends each vector of the previous length by each edge limb. Vectors with high zero limbs
    // are included, so results are not normalised.
    for (const auto &v : layer)
      for (xk_limb_t e : edge_limbs) {
        Limbs w = v;
        w.push_back(e);
        next.push_back(w);
      }
    // Copied into out first, because the next line moves next away.
    out.insert(out.end(), next.begin(), next.end());
    layer = std::move(next);
  }
  return out;
}

}  // namespace ref
