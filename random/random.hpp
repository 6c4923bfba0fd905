// Random states: the operation table behind every state, the private data of
// the linear congruential generator, and the helpers the random-number
// functions share.
#pragma once

#include <cstdint>

#include "oxken.h"

// The four operations of a generator. randget writes nbits random bits to
// dest, least significant first, over ceil(nbits/32) limbs, with the bits
// above nbits in the last limb zero. randseed may be null: seeding such a
// state does nothing.
struct rand_funcs {
  void (*randseed)(oxk_rand_rec *state, const xkz_rec *seed);
  void (*randget)(oxk_rand_rec *state, xk_limb_t *dest, xk_ulong_t nbits);
  void (*randclear)(oxk_rand_rec *state);
  void (*randiset)(oxk_rand_rec *dst, const oxk_rand_rec *src);
};

namespace oxk {

// Rejection-sampling attempts of urandomm before it falls back to one
// subtraction (the chance of 80 misses is below 2^-80).
inline constexpr int URANDOMM_MAX_TRIES = 80;

extern const rand_funcs Linear_Congruential_Generator;
extern const rand_funcs Mersenne_Twister_Generator;
extern const rand_funcs Mersenne_Twister_Generator_Noseed;

// Private data of the linear congruential generator, one block from the
// allocation hook. current always has exactly ceil(m2exp/32) limbs (zero
// padded) as its size; mult is the multiplier reduced modulo 2^m2exp, held
// with at least one limb.
struct lc_state_rec {
  xkz_rec current;
  xkz_rec mult;
  xk_size_t addend_size;  // 0 or 1
  xk_limb_t addend;
  xk_ulong_t m2exp;
};

inline lc_state_rec *lc_state(const oxk_rand_rec *state) {
  return reinterpret_cast<lc_state_rec *>(state->_xk_state._xk_d);
}

// One parameter set of __oxk_randinit_lc_2exp_size: X -> (a X + c) mod 2^m2exp.
struct lc_scheme_row {
  xk_ulong_t m2exp;
  const char *a;  // hexadecimal
  xk_ulong_t c;
};
// Rows in increasing m2exp, ended by a row with m2exp = 0.
extern const lc_scheme_row __oxk_rand_lc_scheme[];

// The Mersenne Twister's private data: 624 state words, then the index of the
// next word to temper (624 or more: regenerate first).
inline constexpr int MT_N = 624;
inline constexpr int MT_POS = 624;
inline constexpr xk_size_t MT_STATE_LIMBS = 625;

// Limbs that hold a count of bits, without wrapping for counts near 2^32.
inline constexpr uint64_t bit_limbs(uint64_t bits) { return (bits + 31) / 32; }

inline void randget(oxk_rand_rec *state, xk_limb_t *dest, xk_ulong_t nbits) {
  state->_xk_funcs->randget(state, dest, nbits);
}

// nbits (at most 32) random bits as one word.
inline xk_limb_t random_word(oxk_rand_rec *state, xk_ulong_t nbits = 32) {
  xk_limb_t w = 0;
  randget(state, &w, nbits);
  return w;
}

// The process-wide state of the legacy functions, initialised on first use.
// Not thread-safe.
oxk_rand_rec *legacy_state();

// The long-run core of rrandomb and random2: writes ceil(nbits/32) limbs
// whose value has exactly nbits bits, nbits >= 1.
void long_runs(xk_limb_t *rp, oxk_rand_rec *state, xk_bitcount_t nbits);

}  // namespace oxk
