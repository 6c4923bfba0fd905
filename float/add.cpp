// Float addition: the signed sum of two operands truncated to the
// destination's precision.
//
// With u the operand of larger exponent e, both operands are cut at the
// position g = e - p: the sum of the two truncated values has at most p + 1
// limbs (a carry adds the top one) and is exact. An operand lying entirely
// p or more limbs below the other leaves the other unchanged.
#include "float/float.hpp"

namespace oxk {

namespace {

// tp[0..p) = u + v cut at g, u reaching the window's top: one pass that
// adds the overlap straight from both operands and carries through u's
// higher limbs while copying them. Returns the carry out.
xk_limb_t window_sum(xk_limb_t *tp, xk_size_t p, int64_t g, const FView &u, const FView &v) {
  const Cover cu = cover(p, g, u), cv = cover(p, g, v);
  const auto at = [g](const FView &x, xk_size_t i) { return x.d + (g + i - x.low()); };
  if (cv.b <= cu.a) {  // v lies below u: v, zero limbs, u
    window_copy(tp, cu.a, g, v);
    __oxkn_copyi(tp + cu.a, at(u, cu.a), p - cu.a);
    return 0;
  }
  const xk_size_t lo = cu.a > cv.a ? cu.a : cv.a;
  window_copy(tp, lo, g, cu.a < cv.a ? u : v);
  xk_limb_t cy = __oxkn_add_n(tp + lo, at(u, lo), at(v, lo), cv.b - lo);
  if (cv.b < p) cy = __oxkn_add_1(tp + cv.b, at(u, cv.b), p - cv.b, cy);
  return cy;
}

}  // namespace

void add_views(xkf_rec *r, const FView &u0, const FView &v0) {
  if (u0.n == 0) return set_view_top(r, v0, v0.negative);
  if (v0.n == 0) return set_view_top(r, u0, u0.negative);
  if (u0.negative != v0.negative) return subtract_magnitudes(r, u0, v0, u0.negative);
  const bool swap = u0.exp < v0.exp;
  const FView &u = swap ? v0 : u0, &v = swap ? u0 : v0;
  const xk_size_t p = r->_xk_prec;
  if (u.exp - v.exp >= p) return set_view_top(r, u, u.negative);

  TmpMarker marker;
  xk_limb_t *tp = shares_block(r, u) || shares_block(r, v) ? OXK_TMP_LIMBS(marker, p + 1) : r->_xk_d;
  tp[p] = window_sum(tp, p, u.exp - p, u, v);
  store_stripped(r, tp, p + 1, u.exp + 1, u.negative);
}

}  // namespace oxk

extern "C" {

void __oxkf_add(xkf_rec *r, const xkf_rec *u, const xkf_rec *v) {
  oxk::add_views(r, oxk::view_of(u), oxk::view_of(v));
}

void __oxkf_add_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a) {
  const xk_limb_t limb = a;
  oxk::add_views(r, oxk::view_of(u), oxk::word_view(&limb));
}

}  // extern "C"
