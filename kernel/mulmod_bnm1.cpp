// Products modulo B^rn - 1: for even rn the modulus splits as
// (B^h - 1)(B^h + 1), h = rn/2; the B^h - 1 half recurses, the B^h + 1 half
// is an FFT product at large h (or a full product and a subtraction), and the
// Chinese remainder theorem recombines them. With rn from
// __oxkn_mulmod_bnm1_next_size the halving goes deep, so the work is close to
// that of one FFT product of rn limbs.
//
// Result convention: a product that is 0 gives 0; a non-zero multiple of
// B^rn - 1 gives B^rn - 1 (all ones), never 0. Folding a high part back with
// its carry keeps this (a non-zero value never folds to 0), and the
// recombination maps (all ones, 0) to all ones.
//
// Scratch: a level at rn takes 2h + 2 limbs for the residues modulo B^h - 1
// and hands the rest to the next level; the B^h + 1 part needs 4h + 4 = 2rn +
// 4 limbs. With at most 31 levels, 2 rn + 66 limbs always suffice.
#include <cstdint>

#include "core/cutoffs.hpp"
#include "kernel/fft_impl.hpp"
#include "kernel/linear.hpp"
#include "oxken.h"

namespace {

using oxk::decr_n;
using oxk::incr_n;
using oxk::fft::zero;
namespace act = oxk::active;

// rp = lo + hi modulo B^rn - 1 (hi of hn <= rn limbs): the carry goes back
// to the bottom (B^rn = 1); the sum is below 2 B^rn, so it cannot carry twice.
void fold_bnm1(xk_limb_t *rp, const xk_limb_t *lo, xk_size_t rn, const xk_limb_t *hi, xk_size_t hn) {
  incr_n(rp, rn, __oxkn_add(rp, lo, rn, hi, hn));
}

// {rp, an + bn} = a b, or a^2.
void full_product(xk_limb_t *rp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, bool sqr) {
  if (sqr)
    __oxkn_sqr(rp, ap, an);
  else
    __oxkn_mul(rp, ap, an, bp, bn);
}

// Residue of {ap, an} modulo B^h + 1 (h < an <= 2h) into {r, h + 1},
// canonical: lo - hi, a borrow repaired by the modulus. Returns its length,
// h plus its top limb.
xk_size_t residue_bnp1(xk_limb_t *r, const xk_limb_t *ap, xk_size_t an, xk_size_t h) {
  r[h] = __oxkn_sub(r, ap, h, ap + h, an - h) ? incr_n(r, h, 1) : 0;
  return h + static_cast<xk_size_t>(r[h]);
}

// The product (square when sqr, with bp = ap) modulo B^rn - 1; 0 < bn <= an <= rn.
void wrapped_product(xk_limb_t *rp, xk_size_t rn, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                     xk_size_t bn, xk_limb_t *tp, bool sqr) {
  const xk_size_t cutoff = sqr ? oxk::SQRMOD_BNM1_CUTOFF : oxk::MULMOD_BNM1_CUTOFF;
  if ((rn & 1) != 0 || rn < cutoff) {
    if (bn == rn) {
      if (sqr) {
        __oxkn_sqr(tp, ap, rn);
        fold_bnm1(rp, tp, rn, tp + rn, rn);
      } else {
        __oxkn_bc_mulmod_bnm1(rp, ap, bp, rn, tp);
      }
    } else if (an + bn <= rn) {
      full_product(rp, ap, an, bp, bn, sqr);
      zero(rp + an + bn, rn - an - bn);
    } else {
      full_product(tp, ap, an, bp, bn, sqr);
      fold_bnm1(rp, tp, rn, tp + rn, an + bn - rn);
    }
    return;
  }

  const xk_size_t h = rn / 2;

  // xm = a b modulo B^h - 1 into rp[0..h), from the folded operands.
  {
    const xk_limb_t *am = ap, *bm = bp;
    xk_size_t amn = an, bmn = bn;
    if (an > h) {
      fold_bnm1(tp, ap, h, ap + h, an - h);
      am = tp;
      amn = h;
    }
    if (sqr) {
      wrapped_product(rp, h, am, amn, am, amn, tp + 2 * h + 2, true);
    } else {
      if (bn > h) {
        fold_bnm1(tp + h, bp, h, bp + h, bn - h);
        bm = tp + h;
        bmn = h;
      }
      wrapped_product(rp, h, am, amn, bm, bmn, tp + 2 * h + 2, false);
    }
  }

  // xp = a b modulo B^h + 1 into tp[0..h], from the residues at tp + 2h + 2
  // and tp + 3h + 3 (operands of at most h limbs are used as they are).
  xk_limb_t *const ap1 = tp + 2 * h + 2, *const bp1 = tp + 3 * h + 3;
  const xk_limb_t *ar = ap, *br = bp;
  xk_size_t arn = an, brn = bn;
  if (an > h) {
    arn = residue_bnp1(ap1, ap, an, h);
    ar = ap1;
  }
  if (sqr) {
    br = ar;
    brn = arn;
  } else if (bn > h) {
    brn = residue_bnp1(bp1, bp, bn, h);
    br = bp1;
  }
  // The FFT takes the largest transform length of the table (the squares'
  // row for a square) that divides h, if that is at least 16 pieces.
  bool done = false;
  if (h >= oxk::MUL_FFT_MODF_CUTOFF) {
    int k = __oxkn_fft_best_k(h, sqr);
    while ((h & ((xk_size_t{1} << k) - 1)) != 0) --k;
    if (k >= 4) {
      tp[h] = __oxkn_mul_fft(tp, h, ar, arn, br, brn, k);
      done = true;
    }
  }
  if (!done) {
    // Full (h + 1)-limb product P = lo + mid B^h + top B^2h = lo - mid + top.
    if (ar != ap1) {
      act::copyi(ap1, ap, an);
      zero(ap1 + an, h + 1 - an);
    }
    if (sqr) {
      __oxkn_sqr(tp, ap1, h + 1);
    } else {
      if (br != bp1) {
        act::copyi(bp1, bp, bn);
        zero(bp1 + bn, h + 1 - bn);
      }
      __oxkn_mul_n(tp, ap1, bp1, h + 1);
    }
    const xk_limb_t cy = act::sub_n(tp, tp, tp + h, h, 0) + tp[2 * h];
    tp[h] = 0;
    incr_n(tp, h + 1, cy);
  }

  // Recombination: r = y (B^h + 1) - xp B^h with y = (xm + xp)/2 modulo
  // B^h - 1, so that r = xm modulo B^h - 1 and r = xp modulo B^h + 1.
  const xk_limb_t cy = act::add_n(rp, rp, tp, h, tp[h]);
  // Halving modulo B^h - 1: rp + cy = 2u + bit + cy; an odd sum takes
  // B^h - 1 along, which puts the top bit in.
  const xk_limb_t bit = act::rshift(rp, rp, h, 1) >> 31;
  const xk_limb_t odd = cy + bit;
  rp[h - 1] |= (odd & 1) << 31;
  incr_n(rp, h, odd >> 1);
  // High half y - xp; its borrow and xp's top limb come back at the bottom
  // (B^2h = 1). y = 0 only when xm = xp = 0, so this never borrows out.
  const xk_limb_t bw = act::sub_n(rp + h, rp, tp, h, 0) + tp[h];
  decr_n(rp, 2 * h, bw);
}

}  // namespace

extern "C" {

void __oxkn_bc_mulmod_bnm1(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t rn, xk_limb_t *tp) {
  __oxkn_mul_n(tp, ap, bp, rn);
  fold_bnm1(rp, tp, rn, tp + rn, rn);
}

void __oxkn_mulmod_bnm1(xk_limb_t *rp, xk_size_t rn, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp,
                        xk_size_t bn, xk_limb_t *tp) {
  wrapped_product(rp, rn, ap, an, bp, bn, tp, false);
}

void __oxkn_sqrmod_bnm1(xk_limb_t *rp, xk_size_t rn, const xk_limb_t *ap, xk_size_t an, xk_limb_t *tp) {
  wrapped_product(rp, rn, ap, an, ap, an, tp, true);
}

// A size at or above n for which the halving of the modulus goes deep:
// even, a multiple of 4 or 8, or twice a multiple of the FFT length at h.
xk_size_t __oxkn_mulmod_bnm1_next_size(xk_size_t n) {
  if (n <= 12) return n;
  if (n <= 48) return (n + 1) & -2;
  if (n <= 96) return (n + 3) & -4;
  const xk_size_t h = (n + 1) >> 1;
  if (h <= 719) return (n + 7) & -8;
  return 2 * __oxkn_fft_next_size(h, __oxkn_fft_best_k(h, 0));
}

}  // extern "C"
