// Float negation and absolute value: the top p + 1 limbs with a new sign.
#include "float/float.hpp"

extern "C" {

void __oxkf_neg(xkf_rec *r, const xkf_rec *u) { oxk::set_view_top(r, oxk::view_of(u), u->_xk_size > 0); }

void __oxkf_abs(xkf_rec *r, const xkf_rec *u) { oxk::set_view_top(r, oxk::view_of(u), false); }

}  // extern "C"
