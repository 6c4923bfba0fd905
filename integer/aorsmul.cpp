// Fused multiply-add and multiply-subtract: w = w + u * v and w = w - u * v
// for an integer or a word v, accumulated into w without a temporary for the
// sum. The sign of sub selects the operation; it is combined by exclusive or
// with the signed sizes of the operands, so that where the magnitudes meet a
// negative sub means the product's magnitude is subtracted from w's.
//
// With a single-limb multiplier the work runs in place in one pass over the
// limbs (addmul_1 or submul_1 on the common length, a multiply-by-limb on the
// excess of the longer operand, a carry or borrow into the rest) and no
// scratch. When the product outweighs w the low limbs are negated in place;
// a longer product goes to scratch first and is added or subtracted.
#include <algorithm>
#include <utility>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

using oxk::abs_size;

inline void set_size(xkz_rec *w, xk_size_t n, bool negative) { w->_xk_size = negative ? -n : n; }

// w = w + x * y (sub >= 0) or w - x * y (sub < 0), for records x and y.
void __oxkz_aorsmul(xkz_rec *w, const xkz_rec *x, const xkz_rec *y, xk_size_t sub) {
  xk_size_t xsize = x->_xk_size, ysize = y->_xk_size;
  if (xsize == 0 || ysize == 0) return;
  xk_size_t xn = abs_size(xsize), yn = abs_size(ysize);
  if (xn < yn) {
    std::swap(x, y);
    std::swap(xsize, ysize);
    std::swap(xn, yn);
  }
  sub ^= ysize;
  if (yn == 1) {
    __oxkz_aorsmul_1(w, x, y->_xk_d[0], sub);
    return;
  }
  const xk_size_t wsize = w->_xk_size, m = abs_size(wsize);
  sub ^= xsize ^ wsize;  // negative: the magnitudes subtract
  xk_size_t t = xn + yn;
  xk_limb_t *wp = oxk::grow(w, std::max(t, m) + 1);
  const xk_limb_t *xp = x->_xk_d, *yp = y->_xk_d;  // x or y may be w

  if (m == 0) {  // then w is neither x nor y: the product goes straight in
    xk_limb_t top = __oxkn_mul(wp, xp, xn, yp, yn);
    set_size(w, top == 0 ? t - 1 : t, sub < 0);
    return;
  }

  oxk::TmpMarker marker;
  xk_limb_t *pp = OXK_TMP_LIMBS(marker, t);
  if (__oxkn_mul(pp, xp, xn, yp, yn) == 0) --t;

  const bool wneg = wsize < 0;
  if (sub >= 0) {
    xk_limb_t cy;
    xk_size_t longer;
    if (m >= t) {
      cy = __oxkn_add(wp, wp, m, pp, t);
      longer = m;
    } else {
      cy = __oxkn_add(wp, pp, t, wp, m);
      longer = t;
    }
    wp[longer] = cy;
    set_size(w, longer + (cy != 0), wneg);
  } else if (m < t || (m == t && __oxkn_cmp(wp, pp, m) < 0)) {
    __oxkn_sub(wp, pp, t, wp, m);  // the product is larger: the sign flips
    set_size(w, oxk::normalised_size(wp, t), !wneg);
  } else {
    __oxkn_sub(wp, wp, m, pp, t);  // equal magnitudes leave 0
    set_size(w, oxk::normalised_size(wp, m), wneg);
  }
}

}  // namespace

extern "C" {

void __oxkz_aorsmul_1(xkz_rec *w, const xkz_rec *x, xk_limb_t v, xk_size_t sub) {
  const xk_size_t xsize = x->_xk_size;
  if (xsize == 0 || v == 0) return;
  const xk_size_t xn = abs_size(xsize);
  sub ^= xsize;
  const xk_size_t wsize = w->_xk_size;
  if (wsize == 0) {  // w is not x: w = +-(x * v)
    xk_limb_t *wp = oxk::grow(w, xn + 1);
    xk_limb_t cy = __oxkn_mul_1(wp, x->_xk_d, xn, v);
    wp[xn] = cy;
    set_size(w, xn + (cy != 0), sub < 0);
    return;
  }
  sub ^= wsize;  // negative: the magnitudes subtract
  const xk_size_t wn = abs_size(wsize), k = std::min(xn, wn), n = std::max(xn, wn);
  const bool wneg = wsize < 0;
  xk_limb_t *wp = oxk::grow(w, n + 1);
  const xk_limb_t *xp = x->_xk_d;  // x may be w, and then xn = wn

  if (sub >= 0) {
    xk_limb_t c = __oxkn_addmul_1(wp, xp, k, v);
    if (xn > wn) {
      xk_limb_t hi = __oxkn_mul_1(wp + k, xp + k, xn - k, v);
      c = hi + __oxkn_add_1(wp + k, wp + k, xn - k, c);
    } else if (wn > xn) {
      c = __oxkn_add_1(wp + k, wp + k, wn - k, c);
    }
    wp[n] = c;
    set_size(w, n + (c != 0), wneg);
    return;
  }

  xk_limb_t c = __oxkn_submul_1(wp, xp, k, v);  // borrow limb of the low k limbs
  if (wn >= xn) {
    if (wn > xn) c = __oxkn_sub_1(wp + xn, wp + xn, wn - xn, c);
    if (c == 0) {  // |w| >= x * v
      set_size(w, oxk::normalised_size(wp, n), wneg);
      return;
    }
    // The n limbs hold |w| - x * v + c * B^n; the magnitude x * v - |w| is
    // (c - 1) * B^n + (B^n - those limbs): their complement plus one, the
    // carry running on into limb n.
    wp[n] = c - 1;
    __oxkn_com(wp, wp, n);
    __oxkn_add_1(wp, wp, n + 1, 1);
    set_size(w, oxk::normalised_size(wp, n + 1), !wneg);
    return;
  }

  // wn < xn: the product outweighs w. The low wn limbs hold L = |w| - x_low
  // * v + c * B^wn, and the magnitude is x_high * v * B^wn + c * B^wn - L:
  // its low limbs are B^wn - L (complement plus one, carry r when L = 0)
  // and what lies above them is x_high * v + c + r - 1. When c + r = 0 that
  // last term is -1, taken off after the product (x_high * v >= 1).
  __oxkn_com(wp, wp, wn);
  xk_limb_t r = __oxkn_add_1(wp, wp, wn, 1);
  const bool pending = c == 0 && r == 0;
  xk_limb_t d = pending ? 0 : c + r - 1;  // mod B: c = B - 1 with r = 1 gives B - 1
  xk_limb_t h = __oxkn_mul_1(wp + wn, xp + wn, xn - wn, v);
  h += __oxkn_add_1(wp + wn, wp + wn, xn - wn, d);
  if (pending) h -= __oxkn_sub_1(wp + wn, wp + wn, xn - wn, 1);
  wp[n] = h;
  set_size(w, oxk::normalised_size(wp, n + 1), !wneg);
}

void __oxkz_addmul(xkz_rec *w, const xkz_rec *u, const xkz_rec *v) { __oxkz_aorsmul(w, u, v, 0); }
void __oxkz_submul(xkz_rec *w, const xkz_rec *u, const xkz_rec *v) { __oxkz_aorsmul(w, u, v, -1); }
void __oxkz_addmul_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) { __oxkz_aorsmul_1(w, u, v, 0); }
void __oxkz_submul_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v) { __oxkz_aorsmul_1(w, u, v, -1); }

}  // extern "C"
