// Float scaling by 2^e: whole limbs move the exponent, the remaining s bits
// shift the mantissa (its top p limbs when it is longer) into at most p + 1
// limbs. Exact on the kept limbs.
#include "float/float.hpp"

namespace {

// r = u * 2^e (up) or u / 2^e (down). A shift by s bits towards the top is a
// shift by 32 - s bits towards the bottom one limb higher, so both use the
// same two shapes: a long operand shifts right into r[1..p] (in place when r
// is u, whose p + 1 limbs then start one below), a short one shifts left into
// r[0..n] (in place when r is u).
void scale_2exp(xkf_rec *r, const xkf_rec *u, xk_bitcount_t e, bool up) {
  const oxk::FView v = oxk::view_of(u);
  if (v.n == 0) return oxk::store_float(r, nullptr, 0, 0, false);
  const int64_t q = e / 32;
  const unsigned s = e % 32;
  const xk_size_t p = r->_xk_prec;
  if (s == 0) {
    const oxk::FView t = oxk::top_of(v, p + 1);
    return oxk::store_float(r, t.d, t.n, static_cast<xk_exponent_t>(up ? v.exp + q : v.exp - q), v.negative);
  }
  xk_limb_t *rp = r->_xk_d;
  xk_size_t n;
  if (v.n > p) {
    rp[0] = __oxkn_rshift(rp + 1, v.d + (v.n - p), p, up ? 32 - s : s);
    n = p + 1;
  } else {
    rp[v.n] = __oxkn_lshift(rp, v.d, v.n, up ? s : 32 - s);
    n = v.n + 1;
  }
  const int64_t exp = up ? v.exp + q + 1 : v.exp - q;
  oxk::store_stripped(r, rp, n, exp, v.negative);
}

}  // namespace

extern "C" {

void __oxkf_mul_2exp(xkf_rec *r, const xkf_rec *u, xk_bitcount_t e) { scale_2exp(r, u, e, true); }

void __oxkf_div_2exp(xkf_rec *r, const xkf_rec *u, xk_bitcount_t e) { scale_2exp(r, u, e, false); }

}  // extern "C"
