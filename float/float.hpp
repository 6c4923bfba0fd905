// Float record helpers: the precision model (limbs from bits, with the record
// limit), read-only views of operands, limb windows, and the store of a
// mantissa into a record.
#pragma once

#include <cstdint>
#include <utility>

#include "core/record.hpp"
#include "core/scratch.hpp"

namespace oxk {

// p = ceil(max(53, bits) / 32) + 1 limbs, computed in 64 bits so that bit
// counts near 2^32 cannot wrap into a tiny block. The block of p + 1 limbs
// must respect the record limit.
inline int float_prec_from_bits(xk_bitcount_t bits) {
  const uint64_t b = bits < 53 ? 53 : bits;
  const uint64_t p = (b + 63) / 32;
  check_record_limbs(p + 1);
  return static_cast<int>(p);
}

inline xk_limb_t *allocate_float_limbs(int prec) {
  return static_cast<xk_limb_t *>((*__oxk_allocate_func)((static_cast<size_t>(prec) + 1) * sizeof(xk_limb_t)));
}

// Stores the n limbs at sp (normalised: sp[n - 1] != 0, or n == 0) as r's
// mantissa with the exponent and the sign of negative; zero becomes size 0,
// exponent 0. sp may lie anywhere in r's block: the copy runs upwards.
inline void store_float(xkf_rec *r, const xk_limb_t *sp, xk_size_t n, xk_exponent_t exp, bool negative) {
  if (n == 0) {
    r->_xk_size = 0;
    r->_xk_exp = 0;
    return;
  }
  if (sp != r->_xk_d) __oxkn_copyi(r->_xk_d, sp, n);
  r->_xk_size = negative ? -n : n;
  r->_xk_exp = exp;
}

// A float operand seen as n magnitude limbs at d with a sign; its top limb
// has weight B^(exp - 1). Exponents are 64-bit inside, so that sums of two
// record exponents never overflow. A word operand is a view of one limb.
struct FView {
  const xk_limb_t *d;
  xk_size_t n;
  int64_t exp;
  bool negative;
  int64_t low() const { return exp - n; }
};

inline FView view_of(const xkf_rec *u) {
  return FView{u->_xk_d, abs_size(u->_xk_size), u->_xk_size == 0 ? 0 : u->_xk_exp, u->_xk_size < 0};
}
inline FView word_view(const xk_limb_t *a) { return FView{a, *a != 0 ? 1 : 0, *a != 0 ? 1 : 0, false}; }
inline FView negated(FView v) {
  v.negative = !v.negative;
  return v;
}
// v's top min(n, |v|) limbs.
inline FView top_of(FView v, xk_size_t n) {
  if (v.n > n) {
    v.d += v.n - n;
    v.n = n;
  }
  return v;
}

// True when the view's limbs lie in r's block, so that r cannot be written
// before the view is read.
inline bool shares_block(const xkf_rec *r, const FView &v) {
  const auto a = reinterpret_cast<uintptr_t>(v.d), lo = reinterpret_cast<uintptr_t>(r->_xk_d);
  return v.n > 0 && a >= lo && a < lo + (static_cast<uintptr_t>(r->_xk_prec) + 1) * sizeof(xk_limb_t);
}

// The limb of v at position pos (weight B^pos), zero outside its mantissa.
inline xk_limb_t digit_at(const FView &v, int64_t pos) {
  const int64_t i = pos - v.low();
  return i >= 0 && i < v.n ? v.d[i] : 0;
}

// Writes v's limbs at positions [g, g + len) into tp, zero where v has none.
void window_copy(xk_limb_t *tp, xk_size_t len, int64_t g, const FView &v);
// Adds (sub: subtracts) v's limbs at positions [g, g + len) into the len limbs
// at tp, propagating to tp[len - 1]; returns the carry (borrow) out.
xk_limb_t window_aors(xk_limb_t *tp, xk_size_t len, int64_t g, const FView &v, bool sub);

// Strips the zero top limbs of the n limbs at tp, whose top position would
// have exponent exp, and stores them into r (zero when nothing is left).
inline void store_stripped(xkf_rec *r, const xk_limb_t *tp, xk_size_t n, int64_t exp, bool negative) {
  while (n > 0 && tp[n - 1] == 0) {
    --n;
    --exp;
  }
  store_float(r, tp, n, static_cast<xk_exponent_t>(exp), negative);
}

// Stores the top min(|v|, p_r + 1) limbs of v into r with the given sign; v
// may be r's own mantissa.
inline void set_view_top(xkf_rec *r, const FView &v, bool negative) {
  const FView t = top_of(v, r->_xk_prec + 1);
  store_float(r, t.d, t.n, static_cast<xk_exponent_t>(t.exp), negative);
}

// r = u + v with signs, both truncated to r's precision (add.cpp); the
// difference of magnitudes is sub.cpp's.
void add_views(xkf_rec *r, const FView &u, const FView &v);
void subtract_magnitudes(xkf_rec *r, FView u, FView v, bool negative);
// r = u / v and r = sqrt(u) of views (div.cpp, sqrt.cpp).
void divide_views(xkf_rec *r, const FView &u, const FView &v);
void sqrt_view(xkf_rec *r, const FView &u);

}  // namespace oxk
