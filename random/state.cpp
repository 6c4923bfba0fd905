// Random states: initialisation through the generator tables, seeding,
// copying and clearing, and the lazily created legacy state.
#include <cstdarg>

#include "random/random.hpp"

extern "C" {

oxk_rand_rec __oxk_rands;
int __oxk_rands_initialized = 0;

void __oxk_randinit_default(oxk_rand_rec *state) { __oxk_randinit_mt(state); }

// The older entry: alg 0 (a linear congruential generator) reads its size
// argument; bit 8 of the error word reports an oversize request, bit 1 an
// unknown algorithm. Neither stops the program.
void __oxk_randinit(oxk_rand_rec *state, int alg, ...) {
  if (alg != 0) {
    __oxk_errno |= 1;
    return;
  }
  va_list ap;
  va_start(ap, alg);
  const xk_ulong_t size = va_arg(ap, xk_ulong_t);
  va_end(ap);
  if (__oxk_randinit_lc_2exp_size(state, size) == 0) __oxk_errno |= 8;
}

void __oxk_randinit_set(oxk_rand_rec *dst, const oxk_rand_rec *src) { src->_xk_funcs->randiset(dst, src); }

void __oxk_randclear(oxk_rand_rec *state) { state->_xk_funcs->randclear(state); }

// A table without a seed operation (an unseedable Mersenne Twister, the
// legacy state, a copy of a Mersenne Twister state) leaves the state as it is.
void __oxk_randseed(oxk_rand_rec *state, const xkz_rec *seed) {
  if (state->_xk_funcs->randseed != nullptr) state->_xk_funcs->randseed(state, seed);
}

void __oxk_randseed_ui(oxk_rand_rec *state, xk_ulong_t seed) {
  xk_limb_t limb = seed;
  const xkz_rec z{1, seed != 0 ? 1 : 0, &limb};
  __oxk_randseed(state, &z);
}

}  // extern "C"

namespace oxk {

oxk_rand_rec *legacy_state() {
  if (__oxk_rands_initialized == 0) {
    __oxk_rands_initialized = 1;
    __oxk_randinit_mt_noseed(&__oxk_rands);
  }
  return &__oxk_rands;
}

}  // namespace oxk
