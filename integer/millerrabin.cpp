// Miller-Rabin probable-prime test of an odd n: a Fermat test to base 210
// first, which rejects almost every composite for one exponentiation, then
// reps strong rounds x^q, x^2q, ..., x^(2^(k-1) q) for n - 1 = 2^k q with
// bases x in [2, n - 2]. The bases come from a default-seeded random state
// made afresh on every call, so the answer depends on n and reps only.
#include "oxken.h"

namespace {

// One strong round: x^q, then up to k - 1 squarings, looks for n - 1 before 1.
bool strong_round(xkz_rec *y, const xkz_rec *x, const xkz_rec *q, xk_bitcount_t k, const xkz_rec *n,
                  const xkz_rec *nm1) {
  __oxkz_powm(y, x, q, n);
  if (__oxkz_cmp_ui(y, 1) == 0 || __oxkz_cmp(y, nm1) == 0) return true;
  for (xk_bitcount_t i = 1; i < k; ++i) {
    __oxkz_powm_ui(y, y, 2, n);
    if (__oxkz_cmp(y, nm1) == 0) return true;
    if (__oxkz_cmp_ui(y, 1) == 0) return false;
  }
  return false;
}

}  // namespace

extern "C" {

int __oxkz_millerrabin(const xkz_rec *n, int reps) {
  // 210 shares a factor with 3, 5 and 7, so the Fermat test would call 5 and
  // 7 composite: the numbers below 11 are answered directly.
  if (n->_xk_size == 1 && n->_xk_d[0] < 11) {
    const xk_limb_t v = n->_xk_d[0];
    return v == 2 || v == 3 || v == 5 || v == 7;
  }
  xkz_rec nm1, x, y, q;
  __oxkz_inits(&nm1, &x, &y, &q, static_cast<xkz_rec *>(nullptr));
  __oxkz_sub_ui(&nm1, n, 1);
  __oxkz_set_ui(&x, 210);
  __oxkz_powm(&y, &x, &nm1, n);
  int passed = __oxkz_cmp_ui(&y, 1) == 0;
  if (passed && reps > 0) {
    const xk_bitcount_t k = __oxkz_scan1(&nm1, 0);
    __oxkz_tdiv_q_2exp(&q, &nm1, k);
    xkz_rec nm3;
    __oxkz_init(&nm3);
    __oxkz_sub_ui(&nm3, n, 3);
    oxk_rand_rec state;
    __oxk_randinit_default(&state);
    for (int r = 0; r < reps && passed; ++r) {
      __oxkz_urandomm(&x, &state, &nm3);
      __oxkz_add_ui(&x, &x, 2);
      passed = strong_round(&y, &x, &q, k, n, &nm1);
    }
    __oxk_randclear(&state);
    __oxkz_clear(&nm3);
  }
  __oxkz_clears(&nm1, &x, &y, &q, static_cast<xkz_rec *>(nullptr));
  return passed;
}

}  // extern "C"
