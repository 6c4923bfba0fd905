// Float multiplication: the full product of the operands' top p limbs, kept
// to its top p + 1 limbs; and the product by a word, whose ignored low limbs
// still contribute their exact carry.
#include "core/limb.hpp"
#include "float/float.hpp"

namespace {

// floor(L * a / B^m) for the m limbs L at lp: the high half of the top
// limb's product, plus one when the low half and everything below overflow.
// That overflow is settled as soon as the low half and the next high half
// sum to anything but B - 1, so the walk usually stops after one limb.
xk_limb_t low_carry(const xk_limb_t *lp, xk_size_t m, xk_limb_t a) {
  xk_limb_t acc;
  const xk_limb_t carry = oxk::umul_ppmm(acc, lp[m - 1], a);
  for (xk_size_t i = m - 2; i >= 0; --i) {
    xk_limb_t lo;
    const xk_limb_t hi = oxk::umul_ppmm(lo, lp[i], a);
    const uint64_t s = static_cast<uint64_t>(acc) + hi;
    if (s > oxk::LIMB_MAX) return carry + 1;
    if (s < oxk::LIMB_MAX) return carry;
    acc = lo;
  }
  return carry;
}

}  // namespace

extern "C" {

void __oxkf_mul(xkf_rec *r, const xkf_rec *u, const xkf_rec *v) {
  const xk_size_t p = r->_xk_prec;
  oxk::FView a = oxk::top_of(oxk::view_of(u), p), b = oxk::top_of(oxk::view_of(v), p);
  if (a.n == 0 || b.n == 0) return oxk::store_float(r, nullptr, 0, 0, false);
  if (a.n < b.n) std::swap(a, b);

  oxk::TmpMarker marker;
  xk_size_t n = a.n + b.n;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, n);
  if (u == v)
    __oxkn_sqr(tp, a.d, a.n);
  else
    __oxkn_mul(tp, a.d, a.n, b.d, b.n);
  int64_t exp = a.exp + b.exp;
  if (tp[n - 1] == 0) {
    --n;
    --exp;
  }
  const xk_size_t keep = n < p + 1 ? n : p + 1;
  oxk::store_float(r, tp + (n - keep), keep, static_cast<xk_exponent_t>(exp), a.negative != b.negative);
}

void __oxkf_mul_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a) {
  const oxk::FView full = oxk::view_of(u);
  if (a == 0 || full.n == 0) return oxk::store_float(r, nullptr, 0, 0, false);
  const xk_size_t p = r->_xk_prec;
  const oxk::FView kept = oxk::top_of(full, p);
  const xk_limb_t cy = full.n > p ? low_carry(full.d, full.n - p, a) : 0;

  oxk::TmpMarker marker;
  xk_limb_t *tp = oxk::shares_block(r, kept) ? OXK_TMP_LIMBS(marker, kept.n + 1) : r->_xk_d;
  xk_limb_t hi = __oxkn_mul_1(tp, kept.d, kept.n, a);
  if (cy != 0) hi += __oxkn_add_1(tp, tp, kept.n, cy);  // the product is below B^n * a: hi + 1 < B
  tp[kept.n] = hi;
  oxk::store_stripped(r, tp, kept.n + 1, kept.exp + 1, kept.negative);
}

}  // extern "C"
