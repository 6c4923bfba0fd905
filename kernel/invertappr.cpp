// Approximate inverse of a normalised n-limb D: I = floor((B^2n - 1)/D) - B^n
// or one less. Below INV_NEWTON_CUTOFF a schoolbook division of B^2n - 1 by
// D; from it Newton's iteration, which doubles the precision per step from a
// base of at most 80 limbs, so the whole costs a few products of n limbs.
//
// One Newton step. With r limbs of inverse I_r of the top r limbs of D and
// D' the top n' <= 2r - 1 divisor limbs, the product D'·(B^r + I_r) lies
// within about 2·B^n' of B^(n'+r), so its low n' + 1 limbs decide the sign
// of the error and, once I_r is corrected by a few units, give
// E = B^(n'+r) - D'·(B^r + I_r), 0 <= E < B^n'. Then
//   B^(n'+r) / D' = (B^r + I_r)·(1 + E/B^(n'+r) + ...)
// and the n' - r new limbs are the top limbs of (B^r + I_r)·E / B^(2r); the
// dropped second-order term and the truncations make the result at most one
// below the inverse of D'. The product D'·I_r is only needed modulo
// B^(n'+1): from INV_MULMOD_CUTOFF it is formed modulo B^m - 1 for an m of
// about n' + 1 instead of in full, and the known size of the true value
// places the wrapped part.
#include <cstdint>

#include "core/assert.hpp"
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/div_1.hpp"
#include "kernel/newton_impl.hpp"

namespace {

constexpr xk_size_t NEWTON_BASE = oxk::INV_NEWTON_CUTOFF - 1;  // largest base size

// Base case: the quotient of B^2n - 1 - D·B^n by D, with xp 2n limbs of
// scratch. n = 1 and 2 are exact (returns 0); from 3 the approximate
// schoolbook quotient (exact or one too large) less one (returns 1).
xk_limb_t invert_basecase(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t n, xk_limb_t *xp) {
  if (n == 1) {
    ip[0] = __oxkn_invert_limb(dp[0]);
    return 0;
  }
  oxk::newton::inverse_dividend(xp, dp, n);
  if (n == 2) {
    __oxkn_divrem_2(ip, 0, xp, 4, dp);
    return 0;
  }
  const xk_limb_t v = oxk::invert_pi1(dp[n - 1], dp[n - 2]);
  __oxkn_sbpi1_divappr_q(ip, xp, 2 * n, dp, n, v);
  // The inverse is at least 1 (D <= B^n - 1), so this cannot borrow out.
  __oxkn_sub_1(ip, ip, n, 1);
  return 1;
}

// Low limbs of D'·(B^r + I_r) - B^(n'+r) modulo B^m - 1 into {xp, m} with
// xp[m] as a spare, from the residue of D'·I_r already in {xp, m}: D'·B^r
// wraps its top n' + r - m limbs to offset 0, and -B^(n'+r) is -1 at offset
// n' + r - m. xp[m] gathers the carries biased by one, so that the borrow of
// the -1 stays inside it; the bias is then folded back (B^m ≡ 1).
void wrapped_step_residue(xk_limb_t *xp, xk_size_t m, const xk_limb_t *dp, xk_size_t np, xk_size_t r) {
  const xk_size_t wn = np + r - m;  // wrapped limbs of D'·B^r
  xp[m] = __oxkn_add_n(xp + r, xp + r, dp, m - r) + 1;
  if (wn > 0) xp[m] += __oxkn_add(xp, xp, m, dp + (m - r), wn);
  xp[m] -= __oxkn_sub_1(xp + wn, xp + wn, m - wn, 1);
  if (xp[m] == 0)
    oxk::newton::sub_1_wrapped(xp, m, 1);
  else
    oxk::newton::add_1_wrapped(xp, m, xp[m] - 1);
}

}  // namespace

extern "C" {

// Newton's iteration. Scratch: 3n + 2 limbs, the work area x of n' + r + 1
// limbs followed by the 2r-limb product t (n' + 3r + 1 <= 3n' + 2 for
// r = n'/2 + 1 and n' >= 4), and before the first step the 2s limbs of the
// base-case dividend. The wrapped products take their own scratch.
xk_limb_t __oxkn_ni_invertappr(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t n, xk_limb_t *scratch) {
  // Sizes from n down to the base: each step goes from s/2 + 1 limbs to s.
  xk_size_t sizes[40];
  int depth = 0;
  xk_size_t s = n;
  while (s > NEWTON_BASE) {
    sizes[depth++] = s;
    s = s / 2 + 1;
  }
  xk_limb_t result = invert_basecase(ip + n - s, dp + n - s, s, scratch);
  if (depth == 0) return result;

  oxk::TmpMarker marker;
  xk_limb_t *tp = nullptr;
  if (n >= oxk::INV_MULMOD_CUTOFF) {
    const xk_size_t m = __oxkn_mulmod_bnm1_next_size(n + 1);
    tp = OXK_TMP_LIMBS(marker, 2 * m + 66);
  }

  xk_limb_t *const xp = scratch;
  xk_size_t r = s;
  while (depth > 0) {
    const xk_size_t np = sizes[--depth];
    const xk_limb_t *const dq = dp + n - np;  // D', the top np divisor limbs
    xk_limb_t *const ir = ip + n - r;        // I_r, the top r inverse limbs
    xk_limb_t *const tq = xp + np + r + 1;

    // x[0..np] = low limbs of D'·(B^r + I_r) - B^(np+r), read modulo
    // B^(np+1); cin completes the negation below (plain form: the product
    // itself, whose negation is complement plus one).
    xk_limb_t cin;
    const xk_size_t mp = __oxkn_mulmod_bnm1_next_size(np + 1);
    if (np < oxk::INV_MULMOD_CUTOFF || mp > np + r) {
      __oxkn_mul(xp, dq, np, ir, r);
      __oxkn_add_n(xp + r, xp + r, dq, np - r + 1);
      cin = 1;
    } else {
      __oxkn_mulmod_bnm1(xp, mp, dq, np, ir, r, tp);
      wrapped_step_residue(xp, mp, dq, np, r);
      cin = 0;
    }

    // E = B^(np+r) - D'·(B^r + I_r) into x[0..np-1], I_r corrected so that
    // 0 <= E < B^np.
    if (xp[np] <= 1) {
      // The product reached B^(np+r): x is its excess; take D' off until
      // the excess is at most D', then E = D' - excess.
      xk_limb_t j = 1;
      while (xp[np] != 0 || __oxkn_cmp(xp, dq, np) > 0) {
        xp[np] -= __oxkn_sub_n(xp, xp, dq, np);
        ++j;
      }
      __oxkn_sub_1(ir, ir, r, j);
      __oxkn_sub_n(xp, dq, xp, np);
    } else {
      __oxkn_com(xp, xp, np + 1);
      if (cin != 0) __oxkn_add_1(xp, xp, np + 1, cin);
      if (xp[np] != 0) {
        __oxkn_add_1(ir, ir, r, 1);
        __oxkn_sub_n(xp, xp, dq, np);
      }
    }

    // The new np - r low limbs: the top of (B^r + I_r)·E_top / B^(2r),
    // E_top the top r limbs of E.
    __oxkn_mul_n(tq, xp + np - r, ir, r);
    xk_limb_t cy = __oxkn_add_n(tq + r, tq + r, xp + np - r, 2 * r - np);
    xk_limb_t *const lo = ip + n - np;
    cy = __oxkn_add_nc(lo, tq + 3 * r - np, xp + r, np - r, cy);
    __oxkn_add_1(ir, ir, r, cy);
    // The limb below the new ones: near B the truncation may have lost a unit.
    result = tq[3 * r - np - 1] > 0xFFFFFFF8u;
    r = np;
  }
  return result;
}

xk_limb_t __oxkn_invertappr(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t n, xk_limb_t *scratch) {
  oxk::TmpMarker marker;
  if (scratch == nullptr) scratch = OXK_TMP_LIMBS(marker, 3 * n + 2);
  if (n < oxk::INV_NEWTON_CUTOFF) return invert_basecase(ip, dp, n, scratch);
  return __oxkn_ni_invertappr(ip, dp, n, scratch);
}

}  // extern "C"
