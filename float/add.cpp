// Float addition: the signed sum of two operands truncated to the
// destination's precision, and the limb windows that addition and
// subtraction share.
//
// With u the operand of larger exponent e, both operands are cut at the
// position g = e - p: the sum of the two truncated values has at most p + 1
// limbs (a carry adds the top one) and is exact. An operand lying entirely
// p or more limbs below the other leaves the other unchanged.
#include "float/float.hpp"

namespace oxk {

namespace {

// The part of [0, len) that v's limbs cover when the window starts at g.
struct Cover {
  xk_size_t a, b;
};
Cover cover(xk_size_t len, int64_t g, const FView &v) {
  auto clamp = [len](int64_t x) { return static_cast<xk_size_t>(x < 0 ? 0 : x > len ? len : x); };
  return Cover{clamp(v.low() - g), clamp(v.exp - g)};
}

}  // namespace

void window_copy(xk_limb_t *tp, xk_size_t len, int64_t g, const FView &v) {
  const Cover c = cover(len, g, v);
  if (c.a > 0) __oxkn_zero(tp, c.a);
  if (c.b > c.a) __oxkn_copyi(tp + c.a, v.d + (g + c.a - v.low()), c.b - c.a);
  if (len > c.b) __oxkn_zero(tp + c.b, len - c.b);
}

xk_limb_t window_aors(xk_limb_t *tp, xk_size_t len, int64_t g, const FView &v, bool sub) {
  const Cover c = cover(len, g, v);
  if (c.b <= c.a) return 0;
  const xk_limb_t *vp = v.d + (g + c.a - v.low());
  xk_limb_t cy =
      sub ? __oxkn_sub_n(tp + c.a, tp + c.a, vp, c.b - c.a) : __oxkn_add_n(tp + c.a, tp + c.a, vp, c.b - c.a);
  if (cy != 0 && c.b < len)
    cy = sub ? __oxkn_sub_1(tp + c.b, tp + c.b, len - c.b, cy) : __oxkn_add_1(tp + c.b, tp + c.b, len - c.b, cy);
  return cy;
}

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
  const int64_t g = u.exp - p;
  window_copy(tp, p, g, u);
  const xk_limb_t cy = window_aors(tp, p, g, v, false);
  tp[p] = cy;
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
