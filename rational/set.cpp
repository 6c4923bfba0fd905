// Rational assignment: copies of whole records and of single parts (the
// part setters do not reduce), machine-word fractions, swapping, negation
// and absolute value.
#include "rational/rational.hpp"

namespace {

// q's parts become n and d (a word fraction, not reduced): n = 0 gives 0/1,
// d = 0 a zero denominator.
void set_words(xkq_rec *q, xk_limb_t n, xk_size_t sign, xk_limb_t d) {
  if (n == 0) {
    oxk::set_zero(q);
    return;
  }
  q->_xk_num._xk_d[0] = n;
  q->_xk_num._xk_size = sign;
  q->_xk_den._xk_d[0] = d;
  q->_xk_den._xk_size = d != 0 ? 1 : 0;
}

}  // namespace

extern "C" {

void __oxkq_set(xkq_rec *q, const xkq_rec *a) {
  __oxkz_set(&q->_xk_num, &a->_xk_num);
  __oxkz_set(&q->_xk_den, &a->_xk_den);
}

void __oxkq_set_z(xkq_rec *q, const xkz_rec *z) {
  __oxkz_set(&q->_xk_num, z);
  oxk::set_one(&q->_xk_den);
}

void __oxkq_set_num(xkq_rec *q, const xkz_rec *z) { __oxkz_set(&q->_xk_num, z); }
void __oxkq_set_den(xkq_rec *q, const xkz_rec *z) { __oxkz_set(&q->_xk_den, z); }
void __oxkq_get_num(xkz_rec *z, const xkq_rec *q) { __oxkz_set(z, &q->_xk_num); }
void __oxkq_get_den(xkz_rec *z, const xkq_rec *q) { __oxkz_set(z, &q->_xk_den); }

void __oxkq_set_si(xkq_rec *q, xk_slong_t n, xk_ulong_t d) {
  // The magnitude is taken as unsigned, so the most negative n gives
  // 0x80000000 without overflow.
  const auto m = static_cast<xk_limb_t>(n);
  set_words(q, n < 0 ? 0u - m : m, n < 0 ? -1 : 1, d);
}

void __oxkq_set_ui(xkq_rec *q, xk_ulong_t n, xk_ulong_t d) { set_words(q, n, 1, d); }

void __oxkq_swap(xkq_rec *a, xkq_rec *b) {
  const xkq_rec t = *a;
  *a = *b;
  *b = t;
}

void __oxkq_neg(xkq_rec *q, const xkq_rec *a) {
  const xk_size_t size = a->_xk_num._xk_size;
  if (q != a) __oxkq_set(q, a);
  q->_xk_num._xk_size = -size;
}

void __oxkq_abs(xkq_rec *q, const xkq_rec *a) {
  const xk_size_t size = a->_xk_num._xk_size;
  if (q != a) __oxkq_set(q, a);
  q->_xk_num._xk_size = oxk::abs_size(size);
}

}  // extern "C"
