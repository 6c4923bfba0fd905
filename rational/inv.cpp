// Reciprocal of a rational: the parts change places and the sign stays on
// the numerator. In place the two limb blocks are exchanged, not copied.
#include "rational/rational.hpp"

extern "C" void __oxkq_inv(xkq_rec *q, const xkq_rec *a) {
  using oxk::abs_size;
  const xk_size_t nsize = a->_xk_num._xk_size, dsize = a->_xk_den._xk_size;
  if (nsize == 0) __oxk_divide_by_zero();
  const bool negative = (nsize ^ dsize) < 0;
  if (q == a) {
    __oxkz_swap(&q->_xk_num, &q->_xk_den);
  } else {
    __oxkz_set(&q->_xk_num, &a->_xk_den);
    __oxkz_set(&q->_xk_den, &a->_xk_num);
  }
  q->_xk_num._xk_size = negative ? -abs_size(dsize) : abs_size(dsize);
  q->_xk_den._xk_size = abs_size(nsize);
}
