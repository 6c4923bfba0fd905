// Trial division of a limb vector by the odd primes 3 ... 7951: one residue
// per table row (mod_1s_4p by the product of the row's primes, O(tn)), then a
// multiplicative divisibility test of that residue by each prime of the row.
#include "kernel/trialdiv_tab.hpp"

using oxk::oxk_primes_dtab;
using oxk::oxk_primes_ptab;

extern "C" {

// Rows from *where on; nprimes is checked after each row, so up to a row's
// worth of primes beyond it are tried. tn >= 1.
xk_limb_t __oxkn_trialdiv(const xk_limb_t *tp, xk_size_t tn, xk_size_t nprimes, int *where) {
  for (int i = *where; i < oxk::TRIALDIV_ROWS; ++i) {
    const oxk::TrialdivRow &row = oxk::oxk_primes_ptab[i];
    const xk_limb_t r = __oxkn_mod_1s_4p(tp, tn, row.product << row.cps[1], row.cps);
    const int first = oxk::row_first(row), count = oxk::row_count(row);
    for (int j = first; j < first + count; ++j) {
      if (r * oxk::oxk_primes_dtab[j].inverse <= oxk::oxk_primes_dtab[j].limit) {
        *where = i;
        return oxk::oxk_primes_dtab[j].inverse;
      }
    }
    nprimes -= count;
    if (nprimes <= 0) return 0;
  }
  return 0;
}

}  // extern "C"
