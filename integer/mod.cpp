// The non-negative residue of an integer modulo |D|: the truncated remainder,
// moved up by |D| when it is negative.
#include <algorithm>

#include "core/record.hpp"
#include "core/scratch.hpp"
#include "integer/division.hpp"

extern "C" {

void __oxkz_mod(xkz_rec *r, const xkz_rec *n, const xkz_rec *d) {
  const xk_size_t ns = n->_xk_size, ds = d->_xk_size;
  oxk::TmpMarker marker;
  xkz_rec dcopy;
  if (d == r) {  // D is needed after r is written
    const xk_size_t dn = std::max<xk_size_t>(oxk::abs_size(ds), 1);
    dcopy = oxk::scratch_record(OXK_TMP_LIMBS(marker, dn), dn, d);
    d = &dcopy;
  }
  __oxkz_tdiv_r(r, n, d);
  if (r->_xk_size != 0 && ns < 0) {
    if (ds < 0)
      __oxkz_sub(r, r, d);
    else
      __oxkz_add(r, r, d);
  }
}

}  // extern "C"
