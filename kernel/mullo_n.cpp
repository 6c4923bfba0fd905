// Low-half product: the n low limbs of an n-by-n product. Below the basecase
// cut-off a schoolbook triangle; in the middle range a divide-and-conquer
// split that computes one full product of the low p limbs and two low
// products of the q = n - p high limbs (q about n/10 ... 11n/36), so the work
// is well below that of a full product; from the FFT cut-off on, the full
// FFT product is cheaper.
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/linear.hpp"
#include "oxken.h"

namespace {

// The scratch __oxkn_mullo_n takes: 2n limbs.
xk_size_t xkn_mullo_n_itch(xk_size_t n) { return 2 * n; }

// The low q limbs of {xp, q} {yp, q} into rp, with tp as scratch (2q limbs;
// rp may be tp itself, as in the recursion below).
void low_product(xk_limb_t *rp, const xk_limb_t *xp, const xk_limb_t *yp, xk_size_t q, xk_limb_t *tp);

// rp[0..n) = x y mod B^n with x = x0 + x1 B^p, y = y0 + y1 B^p (x1, y1 of q
// limbs): x0 y0 in full, plus (x1 y0 + x0 y1) mod B^q at limb p. Scratch tp:
// 2n limbs; rp may equal tp (the full product's low p limbs are then
// already in place).
void xkn_dc_mullo_n(xk_limb_t *rp, const xk_limb_t *xp, const xk_limb_t *yp, xk_size_t n, xk_limb_t *tp) {
  xk_size_t q;
  if (n <= 109)
    q = 11 * n / 36;
  else if (n <= 233)
    q = 9 * n / 40;
  else if (n <= 422)
    q = 7 * n / 39;
  else
    q = n / 10;
  const xk_size_t p = n - q;

  __oxkn_mul_n(tp, xp, yp, p);  // tp[0..2p); only tp[0..n) is used
  oxk::active::copyi(rp, tp, p);

  low_product(tp + n, xp + p, yp, q, tp + n);
  oxk::active::add_n(rp + p, tp + p, tp + n, q, 0);
  low_product(tp + n, xp, yp + p, q, tp + n);
  oxk::active::add_n(rp + p, rp + p, tp + n, q, 0);
}

void low_product(xk_limb_t *rp, const xk_limb_t *xp, const xk_limb_t *yp, xk_size_t q, xk_limb_t *tp) {
  if (q < oxk::MULLO_BASECASE_CUTOFF)
    __oxkn_mullo_basecase(rp, xp, yp, q);
  else
    xkn_dc_mullo_n(rp, xp, yp, q, tp);
}

}  // namespace

// rp[0..n) = xp yp mod B^n; n >= 1; rp overlaps neither operand.
extern "C" void __oxkn_mullo_n(xk_limb_t *rp, const xk_limb_t *xp, const xk_limb_t *yp, xk_size_t n) {
  if (n < oxk::MULLO_BASECASE_CUTOFF) {
    __oxkn_mullo_basecase(rp, xp, yp, n);
    return;
  }
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, xkn_mullo_n_itch(n));
  if (n >= oxk::MULLO_MUL_N_CUTOFF) {
    __oxkn_nussbaumer_mul(tp, xp, n, yp, n);
    oxk::active::copyi(rp, tp, n);
  } else {
    xkn_dc_mullo_n(rp, xp, yp, n, tp);
  }
}
