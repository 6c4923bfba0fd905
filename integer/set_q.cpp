// Integer from a rational: the quotient of numerator by denominator,
// truncated toward zero.
#include "oxken.h"

extern "C" void __oxkz_set_q(xkz_rec *z, const xkq_rec *q) { __oxkz_tdiv_q(z, &q->_xk_num, &q->_xk_den); }
