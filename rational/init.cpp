// Rational record lifecycle: each part gets a one-limb block, the value
// starts as 0/1, and release returns both blocks with their sizes.
#include <cstdarg>

#include "rational/rational.hpp"

extern "C" {

void __oxkq_init(xkq_rec *q) {
  __oxkz_init(&q->_xk_num);
  __oxkz_init(&q->_xk_den);
  q->_xk_den._xk_d[0] = 1;
  q->_xk_den._xk_size = 1;
}

void __oxkq_inits(xkq_rec *q, ...) {
  va_list ap;
  va_start(ap, q);
  for (; q != nullptr; q = va_arg(ap, xkq_rec *)) __oxkq_init(q);
  va_end(ap);
}

void __oxkq_clear(xkq_rec *q) {
  __oxkz_clear(&q->_xk_num);
  __oxkz_clear(&q->_xk_den);
}

void __oxkq_clears(xkq_rec *q, ...) {
  va_list ap;
  va_start(ap, q);
  for (; q != nullptr; q = va_arg(ap, xkq_rec *)) __oxkq_clear(q);
  va_end(ap);
}

}  // extern "C"
