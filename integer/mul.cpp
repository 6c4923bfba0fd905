// Product of two integers. Signs, sizes and the overlap of the destination
// with the sources are settled here; the magnitudes go to the multiply-by-
// limb kernel when one has a single limb and otherwise to the product
// dispatch (__oxkn_mul, or __oxkn_sqr for a square), which never writes over
// its operands. Magnitudes of one limb (and of two on 64-bit hosts) are
// multiplied as words, without a call.
#include <cstdint>
#include <utility>

#include "core/config.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "kernel/mul_kernels.hpp"

namespace {

// {wp, un + vn} = {up, un} * {vp, vn}, un >= vn >= 2, wp apart from both;
// returns the top limb. The same limbs for both operands make a square.
inline xk_limb_t product(xk_limb_t *wp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (up == vp) {
    __oxkn_sqr(wp, up, un);
    return wp[2 * un - 1];
  }
  return __oxkn_mul(wp, up, un, vp, vn);
}

// The product when w is large enough but shares its limbs with u or v: that
// source works from a copy in scratch (and v uses u's copy when it is u too,
// which keeps a square a square). Apart from the common path, whose frame
// then needs no scratch marker.
[[gnu::noinline]] xk_limb_t product_from_copy(xk_limb_t *wp, const xk_limb_t *up, xk_size_t un,
                                              const xk_limb_t *vp, xk_size_t vn) {
  oxk::TmpMarker marker;
  if (wp == up) {
    xk_limb_t *copy = OXK_TMP_LIMBS(marker, un);
    __oxkn_copyi(copy, up, un);
    if (vp == up) vp = copy;
    up = copy;
  } else {
    xk_limb_t *copy = OXK_TMP_LIMBS(marker, vn);
    __oxkn_copyi(copy, vp, vn);
    vp = copy;
  }
  return product(wp, up, un, vp, vn);
}

// w too small for t limbs: a fresh block without copying, since the old limbs
// are not part of the result. An old block that is also a source's limbs is
// kept until the product is done, then freed with its old size.
[[gnu::noinline]] xk_limb_t product_in_fresh_block(xkz_rec *w, xk_size_t t, const xk_limb_t *up, xk_size_t un,
                                                   const xk_limb_t *vp, xk_size_t vn) {
  oxk::check_record_limbs(static_cast<uint32_t>(t));
  xk_limb_t *old = w->_xk_d;
  const std::size_t old_bytes = static_cast<std::size_t>(w->_xk_alloc) * sizeof(xk_limb_t);
  const bool old_is_source = old == up || old == vp;
  if (!old_is_source) (*__oxk_free_func)(old, old_bytes);
  auto *wp = static_cast<xk_limb_t *>((*__oxk_allocate_func)(static_cast<std::size_t>(t) * sizeof(xk_limb_t)));
  w->_xk_d = wp;
  w->_xk_alloc = t;
  xk_limb_t top = product(wp, up, un, vp, vn);
  if (old_is_source) (*__oxk_free_func)(old, old_bytes);
  return top;
}

}  // namespace

extern "C" void __oxkz_mul(xkz_rec *w, const xkz_rec *u, const xkz_rec *v) {
  xk_size_t usize = u->_xk_size, vsize = v->_xk_size;
  const bool negative = (usize ^ vsize) < 0;
  xk_size_t un = oxk::abs_size(usize), vn = oxk::abs_size(vsize);
  if (un < vn) {
    std::swap(u, v);
    std::swap(un, vn);
  }
  xk_size_t size;
  if (vn == 0) {
    size = 0;
  } else if (vn == 1) {
    // v's limb is read before w grows, since w may be v.
    xk_limb_t v0 = v->_xk_d[0];
    xk_limb_t *wp = oxk::grow(w, un + 1);
    if (un == 1) {  // one 64-bit product
      uint64_t p = static_cast<uint64_t>(u->_xk_d[0]) * v0;
      oxk::store_word(wp, p);
      size = (p >> 32) != 0 ? 2 : 1;
    } else {
      xk_limb_t cy = __oxkn_mul_1(wp, u->_xk_d, un, v0);  // in place when w is u
      wp[un] = cy;
      size = un + (cy != 0);
    }
  } else {
    const xk_size_t t = un + vn;  // the product has t or t - 1 limbs
    const xk_limb_t *up = u->_xk_d, *vp = v->_xk_d;
    xk_limb_t top;
#if OXK_WIDE
    if (un == 2 && w->_xk_alloc >= 4) {  // two-limb words: one 128-bit product
      oxk::wide::mul_2x2(w->_xk_d, up, vp);
      top = w->_xk_d[3];
    } else
#endif
        if (w->_xk_alloc < t) {
      top = product_in_fresh_block(w, t, up, un, vp, vn);
    } else if (w->_xk_d == up || w->_xk_d == vp) {
      top = product_from_copy(w->_xk_d, up, un, vp, vn);
    } else {
      top = product(w->_xk_d, up, un, vp, vn);
    }
    size = top == 0 ? t - 1 : t;
  }
  w->_xk_size = negative ? -size : size;
}
