// Shared pieces of the block-wise Euclidean divisions: the block size, the
// in-limb inverse, the block product D × Q with its wrap repaired from the
// partial remainder, and the remainder update that follows each block.
#pragma once

#include <cstdint>  // before paths.hpp: the build configuration tests UINTPTR_MAX

#include "core/cutoffs.hpp"
#include "kernel/linear.hpp"
#include "oxken.h"

namespace oxk::mu {

// ceil(x/y) for x, y >= 1.
constexpr xk_size_t ceil_div(xk_size_t x, xk_size_t y) { return (x - 1) / y + 1; }

// Quotient limbs found per block for qn quotient limbs by a dn-limb divisor:
// with k != 0 the smaller size split into k blocks; otherwise blocks of equal
// size no larger than the divisor, two halves when the quotient is above a
// third of the divisor, and one block below that.
constexpr xk_size_t choose_in(xk_size_t qn, xk_size_t dn, int k) {
  if (k != 0) return ceil_div(qn < dn ? qn : dn, k);
  if (qn > dn) return ceil_div(qn, ceil_div(qn, dn));
  if (3 * qn > dn) return ceil_div(qn, 2);
  return qn;
}

// The in-limb inverse of D into {ip, in} (1 <= in <= dn): the top in limbs of
// the approximate inverse of D'' = (the top in + 1 limbs of D) + 1, or of
// D·B + 1 when in = dn. D'' exceeds the divisor it stands for, so the block
// estimates it gives are never too large. When the top limbs are all ones,
// D'' = B^(in+1) and its inverse is zero. tp: 2·in + 2 limbs; the Newton
// iteration takes its own temporaries.
inline void form_inverse(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t dn, xk_size_t in, xk_limb_t *tp) {
  xk_limb_t *xp = tp + in + 1;
  if (in == dn) {
    xp[0] = 1;
    active::copyi(xp + 1, dp, dn);
  } else if (__oxkn_add_1(xp, dp + dn - (in + 1), in + 1, 1) != 0) {
    __oxkn_zero(ip, in);
    return;
  }
  __oxkn_invertappr(tp, xp, in + 1, nullptr);
  active::copyi(ip, tp + 1, in);
}

// Size of the wrapped block products for a dn-limb divisor: one limb above
// the divisor at least, so that the limbs dn.. of a residue tell which way
// the wrapped part went.
inline xk_size_t wrap_size(xk_size_t dn) { return __oxkn_mulmod_bnm1_next_size(dn + 1); }

// The two bits of the wrap repair (see block_product).
struct Wrap {
  xk_size_t m;   // size of the residue, 0 for a plain product
  xk_limb_t cx;  // 1 when the product's limbs above m are one below the remainder's
  xk_limb_t cy;  // borrow of subtracting the remainder's top limbs from the residue
};

// P = D × {qp, in} into tp, of which P[0..dn] is used afterwards; R = {rp, dn}
// is the partial remainder the block was estimated from. Below
// MU_DIV_MULMOD_CUTOFF a plain product of dn + in limbs; from it the product
// modulo B^m - 1, m = wrap_size(dn) > dn, repaired from what R tells.
//
// Write P = Ph·B^m + Pl and L = R·B^in + N_blk = P + R', the new remainder R'
// being below a few divisors. Ph is then the top w = dn + in - m limbs of R
// (which are L's) less the carry c of Pl + R' out of m limbs, and c = 1
// exactly when L's limbs dn..m-1, R[dn-in..m-in-1], lie below Pl's: that is
// cx, read from the residue once R's top limbs are taken off. The residue is
// Pl + Ph, less B^m - 1 when that sum reaches B^m; taking off R's top limbs
// leaves Pl - c without a borrow, or Pl - c + 1 with one (cy = 1). The
// estimate ignores the low dn limbs of L, so R' >= L mod B^dn; the sum can
// therefore only reach B^m when c = 1 (a sum that reaches it with c = 0 needs
// R's low dn - w limbs all ones and R' below B^w, and then L mod B^dn is too
// large). So cy = 1 implies cx = 1, and adding cx - cy at limb 0 gives Pl
// (finish_product); the caller checks cx >= cy. tp: 3·m + 66 limbs in the
// wrapped case, dn + in plain.
inline Wrap block_product(xk_limb_t *tp, const xk_limb_t *dp, xk_size_t dn, const xk_limb_t *qp, xk_size_t in,
                          const xk_limb_t *rp) {
  if (in < MU_DIV_MULMOD_CUTOFF) {
    __oxkn_mul(tp, dp, dn, qp, in);
    return {0, 0, 0};
  }
  const xk_size_t m = wrap_size(dn);
  __oxkn_mulmod_bnm1(tp, m, dp, dn, qp, in, tp + m);
  const xk_size_t w = dn + in - m;
  if (w <= 0) return {m, 0, 0};
  xk_limb_t cy = active::sub_n(tp, tp, rp + dn - w, w, 0);
  cy = __oxkn_sub_1(tp + w, tp + w, m - w, cy);
  const xk_limb_t cx = __oxkn_cmp(rp + dn - in, tp + dn, m - dn) < 0;
  return {m, cx, cy};
}

inline void finish_product(xk_limb_t *tp, const Wrap &wr) {
  if (wr.m != 0 && wr.cx != wr.cy) __oxkn_add_1(tp, tp, wr.m, 1);
}

// R = R·B^in + {np, in} - P over dn + 1 limbs, where P[0..dn] is in tp, the
// estimate {qp, in} being the block quotient or a little below it; then the
// estimate is raised and D subtracted until 0 <= R < D. t is the limb of the
// new remainder above dn limbs: the estimate is at most a few units low, so
// t is small and the loop short.
inline void next_remainder(xk_limb_t *qp, xk_size_t in, xk_limb_t *rp, const xk_limb_t *np, const xk_limb_t *dp,
                           xk_size_t dn, xk_limb_t *tp) {
  xk_limb_t t = rp[dn - in] - tp[dn];
  xk_limb_t bw;
  if (in == dn) {
    bw = active::sub_n(rp, np, tp, dn, 0);
  } else {
    bw = active::sub_n(tp, np, tp, in, 0);
    bw = active::sub_n(tp + in, rp, tp + in, dn - in, bw);
    active::copyi(rp, tp, dn);
  }
  t -= bw;
  while (t != 0) {
    __oxkn_add_1(qp, qp, in, 1);
    t -= active::sub_n(rp, rp, dp, dn, 0);
  }
  if (__oxkn_cmp(rp, dp, dn) >= 0) {
    __oxkn_add_1(qp, qp, in, 1);
    active::sub_n(rp, rp, dp, dn, 0);
  }
}

}  // namespace oxk::mu
