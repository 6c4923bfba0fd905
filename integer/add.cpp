// Signed addition and subtraction of integers. Both share one routine: the
// sum of the magnitudes when the signs agree, otherwise the difference of
// the longer (or, at equal length, the larger) minus the shorter.
// Operands of at most two limbs are added as 64-bit words, without a call.
#include <cstdint>
#include <utility>

#include "core/record.hpp"
#include "integer/short.hpp"
#include "kernel/linear.hpp"

namespace {

using oxk::abs_size;

// Both magnitudes below B^2, not both zero, and w holding a limb more than
// the longer one: the sum or difference as one 64-bit word, no kernel call.
// Ordering by value gives what ordering by limb count gives, since a longer
// normalised magnitude is also the larger.
inline void add_short(xkz_rec *w, const xkz_rec *u, xk_size_t usize, xk_size_t un, const xkz_rec *v,
                      xk_size_t vsize, xk_size_t vn) {
  uint64_t uw = oxk::load_short(u->_xk_d, un), vw = oxk::load_short(v->_xk_d, vn);
  xk_limb_t *wp = w->_xk_d;
  if ((usize ^ vsize) >= 0) {
    uint64_t s = uw + vw;
    xk_limb_t cy = s < uw;  // only a two-limb sum carries out of the word
    wp[0] = static_cast<xk_limb_t>(s);
    wp[1] = static_cast<xk_limb_t>(s >> 32);
    if (cy) wp[2] = 1;  // then the longer operand has two limbs and w three
    xk_size_t size = cy ? 3 : 1 + (s >> 32 != 0);
    oxk::set_signed_size(w, size, (usize | vsize) < 0);
  } else {
    uint64_t d = uw - vw;
    bool borrow = uw < vw;  // v is the larger and gives the sign
    if (borrow) d = vw - uw;
    wp[0] = static_cast<xk_limb_t>(d);
    wp[1] = static_cast<xk_limb_t>(d >> 32);
    oxk::set_signed_size(w, oxk::short_size(d), (usize < 0) != borrow);
  }
}

// Any operands: let x be the one with more limbs (u at equal counts) and y
// the other; grow w to nx + 1 limbs (for a difference too), fetch the limb
// pointers after the growth, then run the kernels on the magnitudes.
[[gnu::noinline]] void add_long(xkz_rec *w, const xkz_rec *u, xk_size_t usize, const xkz_rec *v,
                                xk_size_t vsize) {
  xk_size_t nx = abs_size(usize), ny = abs_size(vsize);
  bool same_sign = (usize ^ vsize) >= 0, negative = usize < 0;
  const xkz_rec *x = u, *y = v;
  if (nx < ny) {
    std::swap(x, y);
    std::swap(nx, ny);
    negative = vsize < 0;
  }
  xk_limb_t *wp = oxk::grow(w, nx + 1);
  const xk_limb_t *xp = x->_xk_d, *yp = y->_xk_d;
  xk_size_t size;
  if (nx == 0) {
    size = 0;
  } else if (same_sign) {
    // Equal lengths, the common case, need only the carry chain.
    xk_limb_t cy = nx == ny ? oxk::active::add_n(wp, xp, yp, nx, 0) : __oxkn_add(wp, xp, nx, yp, ny);
    wp[nx] = cy;
    size = nx + static_cast<xk_size_t>(cy);
  } else if (nx != ny) {
    __oxkn_sub(wp, xp, nx, yp, ny);
    size = oxk::normalised_size(wp, nx);
  } else if (__oxkn_cmp(xp, yp, nx) >= 0) {
    oxk::active::sub_n(wp, xp, yp, nx, 0);
    size = oxk::normalised_size(wp, nx);  // equal magnitudes give 0
  } else {
    oxk::active::sub_n(wp, yp, xp, nx, 0);
    size = oxk::normalised_size(wp, nx);
    negative = !negative;
  }
  oxk::set_signed_size(w, size, negative);
}

// w = u + v with the signed size of v taken as vsize: v's own for a sum,
// its negation for a difference. Any of w, u, v may be the same record: the
// sizes are read once, here, before w changes.
inline void add_signed(xkz_rec *w, const xkz_rec *u, xk_size_t usize, const xkz_rec *v, xk_size_t vsize) {
  xk_size_t un = abs_size(usize), vn = abs_size(vsize);
  xk_size_t nx = un > vn ? un : vn;
  if (static_cast<uint32_t>(nx - 1) < 2 && w->_xk_alloc > nx)  // nx is 1 or 2
    add_short(w, u, usize, un, v, vsize, vn);
  else
    add_long(w, u, usize, v, vsize);
}

}  // namespace

extern "C" {

void __oxkz_add(xkz_rec *w, const xkz_rec *u, const xkz_rec *v) {
  add_signed(w, u, u->_xk_size, v, v->_xk_size);
}

void __oxkz_sub(xkz_rec *w, const xkz_rec *u, const xkz_rec *v) {
  add_signed(w, u, u->_xk_size, v, -v->_xk_size);
}

}  // extern "C"
