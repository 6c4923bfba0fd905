// Lehmer's GCD on two n-limb vectors: each step reduces both operands by a
// matrix of single limbs found from their top 64 bits alone, or, where that
// finds none, by one subtraction and division; two-limb operands finish with
// the binary algorithm.
#include <bit>
#include <cstdint>
#include <utility>

#include "core/limb.hpp"
#include "kernel/gcd.hpp"

using oxk::normalised_size;

namespace {

// Binary GCD of two operands of at most two limbs, at least one odd; the GCD
// goes to gp and its size is returned.
xk_size_t gcd_2(xk_limb_t *gp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n) {
  const xk_size_t an = normalised_size(ap, n), bn = normalised_size(bp, n);
  if (an == 0 || bn == 0) {
    const xk_limb_t *p = an == 0 ? bp : ap;
    const xk_size_t pn = an == 0 ? bn : an;
    __oxkn_copyi(gp, p, pn);
    return pn;
  }
  if (n == 1) {
    gp[0] = __oxkn_gcd_1(ap, 1, bp[0]);
    return 1;
  }
  if ((ap[0] & 1) == 0) std::swap(ap, bp);
  if (bp[0] == 0) {
    gp[0] = __oxkn_gcd_1(ap, 2, bp[1]);
    return 1;
  }
  uint64_t u = oxk::load_word(ap), v = oxk::load_word(bp);
  v >>= std::countr_zero(v);
  // u and v odd. While neither half agrees, the difference has a non-zero
  // low limb and so loses at most 31 twos, and the larger operand shrinks.
  auto high = [](uint64_t x) { return static_cast<xk_limb_t>(x >> 32); };
  auto low = [](uint64_t x) { return static_cast<xk_limb_t>(x); };
  while (high(u) != high(v) && low(u) != low(v)) {
    if (high(u) > high(v)) {
      u -= v;
      u >>= std::countr_zero(u);
    } else {
      v -= u;
      v >>= std::countr_zero(v);
    }
  }
  oxk::store_word(gp, u);
  const xk_size_t gn = 1 + (high(u) != 0);
  if (u == v) return gn;
  // One half agrees, so u - v is the difference of the other halves times 1
  // or B, and u is odd: gcd(u, v) = gcd(u, that difference).
  const xk_limb_t d = low(u) == low(v) ? (high(u) > high(v) ? high(u) - high(v) : high(v) - high(u))
                                       : (low(u) > low(v) ? low(u) - low(v) : low(v) - low(u));
  gp[0] = __oxkn_gcd_1(gp, gn, d);
  return 1;
}

}  // namespace

extern "C" xk_size_t __oxkn_gcd_lehmer_n(xk_limb_t *gp, xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, xk_limb_t *tp) {
  // Invariant: gcd(a, b) is the GCD sought, a or b has a non-zero limb n - 1.
  while (n > 2) {
    const oxk::LeadingLimbs t = oxk::leading_limbs(ap, bp, n);
    hgcd_matrix1_rec M1;
    if (__oxkn_hgcd2(t.ah, t.al, t.bh, t.bl, &M1)) {
      // The reduced a lands in tp, which becomes a's buffer.
      n = __oxkn_hgcd_mul_matrix1_inverse_vector(&M1, tp, ap, bp, n);
      std::swap(ap, tp);
    } else {
      xk_size_t gn;
      n = __oxkn_gcd_subdiv_step(gp, &gn, ap, bp, n, tp);
      if (n == 0) return gn;
    }
  }
  return gcd_2(gp, ap, bp, n);
}
