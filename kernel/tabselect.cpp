// Table read without a secret address: rp = entry `which` of nents entries
// of n limbs, found by reading every limb of every entry and keeping, under
// a mask, those of the entry whose index equals which. O(n nents), entry by
// entry in address order. No limb depends on another, so the limb loop runs
// in vector registers (asked for explicitly where the optimisation level
// would not).
#include "core/limb.hpp"

namespace {

#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("tree-vectorize")]]
#endif
void select_entry(xk_limb_t *__restrict rp, const xk_limb_t *__restrict tab, xk_size_t n, xk_size_t nents,
                  xk_size_t which) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = 0;
  // Invariant: rp holds entry which if it is among the first k, else zero.
  for (xk_size_t k = 0; k < nents; ++k, tab += n) {
    // k XOR which is zero exactly for the wanted entry; d - 1 then borrows.
    const uint32_t d = static_cast<uint32_t>(k ^ which);
    const xk_limb_t mask = 0 - static_cast<xk_limb_t>((static_cast<uint64_t>(d) - 1) >> 63);
    for (xk_size_t i = 0; i < n; ++i) rp[i] |= tab[i] & mask;
  }
}

}  // namespace

extern "C" void __oxkn_tabselect(xk_limb_t *rp, const xk_limb_t *tab, xk_size_t n, xk_size_t nents,
                                 xk_size_t which) {
  select_entry(rp, tab, n, nents, which);
}
