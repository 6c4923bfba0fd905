// Float subtraction: the difference of magnitudes with the cancelling
// leading limbs removed before the operands are truncated.
//
// With u the larger operand, the walk starts at u's top position k: limbs
// that are equal in both are dropped (they cancel exactly); where u's limb
// is one above v's, each following pair (0, B - 1) cancels too, leaving the
// lone one a position lower (a borrow chain). The difference then lies below
// B^(k + 1) and both operands are cut at g = k - p: the p + 1 limb window
// [g, k] holds the exact difference of the truncated operands (a borrow out
// of the window is the chain's one). Only zero top limbs of that window are
// left to strip, each lowering the exponent.
#include "float/float.hpp"

namespace oxk {

void subtract_magnitudes(xkf_rec *r, FView u, FView v, bool negative) {
  if (u.exp < v.exp) {
    std::swap(u, v);
    negative = !negative;
  }
  const int64_t lowest = u.low() < v.low() ? u.low() : v.low();
  int64_t k = u.exp - 1;
  while (k >= lowest && digit_at(u, k) == digit_at(v, k)) --k;
  if (k < lowest) return store_float(r, nullptr, 0, 0, false);
  if (digit_at(u, k) < digit_at(v, k)) {
    std::swap(u, v);
    negative = !negative;
  }
  if (digit_at(u, k) - digit_at(v, k) == 1)
    while (digit_at(u, k - 1) == 0 && digit_at(v, k - 1) == ~xk_limb_t{0}) --k;

  const xk_size_t p = r->_xk_prec;
  TmpMarker marker;
  xk_limb_t *tp = shares_block(r, u) || shares_block(r, v) ? OXK_TMP_LIMBS(marker, p + 1) : r->_xk_d;
  const int64_t g = k - p;
  window_copy(tp, p + 1, g, u);
  window_aors(tp, p + 1, g, v, true);
  store_stripped(r, tp, p + 1, k + 1, negative);
}

}  // namespace oxk

extern "C" {

void __oxkf_sub(xkf_rec *r, const xkf_rec *u, const xkf_rec *v) {
  oxk::add_views(r, oxk::view_of(u), oxk::negated(oxk::view_of(v)));
}

void __oxkf_sub_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a) {
  const xk_limb_t limb = a;
  oxk::add_views(r, oxk::view_of(u), oxk::negated(oxk::word_view(&limb)));
}

void __oxkf_ui_sub(xkf_rec *r, xk_ulong_t a, const xkf_rec *v) {
  const xk_limb_t limb = a;
  oxk::add_views(r, oxk::word_view(&limb), oxk::negated(oxk::view_of(v)));
}

}  // extern "C"
