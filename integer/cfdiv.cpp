// Floor and ceiling division of integers, built on the truncating division:
// with T the truncated quotient and R = N - T·D, a non-zero R moves the
// quotient one unit away from zero, and R by one D, exactly when the rounding
// direction is that of the exact quotient's sign (floor: N and D of opposite
// signs, Q = T - 1, R + D; ceiling: same signs, Q = T + 1, R - D). Both signs
// are read before any destination is written, and D is copied to scratch
// when a destination is the record D, since the adjustment needs it after.
#include <algorithm>

#include "core/record.hpp"
#include "core/scratch.hpp"
#include "integer/division.hpp"

namespace {

using oxk::abs_size;

// dir = -1 floors, dir = 1 takes the ceiling: the adjustment applies when the
// sign of N·D is that of dir.
inline bool adjusts(xk_size_t ns, xk_size_t ds, int dir) { return ((ns ^ ds) < 0) == (dir < 0); }

template <int Dir>
void cf_q(xkz_rec *q, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  oxk::TmpMarker marker;
  const xk_size_t dn = std::max<xk_size_t>(abs_size(ds), 1);
  xkz_rec r = oxk::scratch_record(OXK_TMP_LIMBS(marker, dn), dn);
  __oxkz_tdiv_qr(q, &r, n, d);
  if (r._xk_size != 0 && adjusts(ns, ds, Dir)) {
    if constexpr (Dir < 0)
      __oxkz_sub_ui(q, q, 1);
    else
      __oxkz_add_ui(q, q, 1);
  }
}

template <int Dir>
void cf_r(xkz_rec *r, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  oxk::TmpMarker marker;
  xkz_rec dcopy;
  if (d == r) {
    const xk_size_t dn = std::max<xk_size_t>(abs_size(ds), 1);
    dcopy = oxk::scratch_record(OXK_TMP_LIMBS(marker, dn), dn, d);
    d = &dcopy;
  }
  __oxkz_tdiv_r(r, n, d);
  if (r->_xk_size != 0 && adjusts(ns, ds, Dir)) {
    if constexpr (Dir < 0)
      __oxkz_add(r, r, d);
    else
      __oxkz_sub(r, r, d);
  }
}

template <int Dir>
void cf_qr(xkz_rec *q, xkz_rec *r, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  oxk::TmpMarker marker;
  xkz_rec dcopy;
  if (d == q || d == r) {
    const xk_size_t dn = std::max<xk_size_t>(abs_size(ds), 1);
    dcopy = oxk::scratch_record(OXK_TMP_LIMBS(marker, dn), dn, d);
    d = &dcopy;
  }
  __oxkz_tdiv_qr(q, r, n, d);
  if (r->_xk_size != 0 && adjusts(ns, ds, Dir)) {
    if constexpr (Dir < 0) {
      __oxkz_sub_ui(q, q, 1);
      __oxkz_add(r, r, d);
    } else {
      __oxkz_add_ui(q, q, 1);
      __oxkz_sub(r, r, d);
    }
  }
}

}  // namespace

extern "C" {

void __oxkz_fdiv_q(xkz_rec *q, const xkz_rec *n, const xkz_rec *d) { cf_q<-1>(q, n, d); }
void __oxkz_fdiv_r(xkz_rec *r, const xkz_rec *n, const xkz_rec *d) { cf_r<-1>(r, n, d); }
void __oxkz_fdiv_qr(xkz_rec *q, xkz_rec *r, const xkz_rec *n, const xkz_rec *d) { cf_qr<-1>(q, r, n, d); }

void __oxkz_cdiv_q(xkz_rec *q, const xkz_rec *n, const xkz_rec *d) { cf_q<1>(q, n, d); }
void __oxkz_cdiv_r(xkz_rec *r, const xkz_rec *n, const xkz_rec *d) { cf_r<1>(r, n, d); }
void __oxkz_cdiv_qr(xkz_rec *q, xkz_rec *r, const xkz_rec *n, const xkz_rec *d) { cf_qr<1>(q, r, n, d); }

}  // extern "C"
