// Random floats, written straight into the float record's fields: a uniform
// fraction in [0, 1), and the legacy long-run mantissa with a random exponent.
// The mantissa block holds _xk_prec + 1 limbs.
#include <cstdint>

#include "random/random.hpp"

extern "C" {

// nbits random bits read as a fraction: they are moved to the top of their
// limbs and the zero top limbs stripped, one exponent step each. An all-zero
// draw is the zero float, size 0 and exponent 0.
void __oxkf_urandomb(xkf_rec *f, oxk_rand_rec *state, xk_bitcount_t nbits) {
  const uint64_t room = static_cast<uint64_t>(f->_xk_prec) + 1;
  uint64_t n = oxk::bit_limbs(nbits);
  uint64_t bits = nbits;
  if (n == 0 || n > room) {
    n = room;
    bits = 32 * room;
  }
  xk_limb_t *fp = f->_xk_d;
  const auto fn = static_cast<xk_size_t>(n);
  oxk::randget(state, fp, static_cast<xk_ulong_t>(bits));
  if (bits % 32 != 0) __oxkn_lshift(fp, fp, fn, static_cast<unsigned>(32 - bits % 32));

  xk_size_t size = fn;
  while (size > 0 && fp[size - 1] == 0) --size;
  f->_xk_size = size;
  f->_xk_exp = size == 0 ? 0 : size - fn;
}

void __oxkf_random2(xkf_rec *f, xk_size_t max_size, xk_exponent_t max_exp) {
  if (max_size == 0) {
    f->_xk_size = 0;
    f->_xk_exp = 0;
    return;
  }
  const int64_t room = static_cast<int64_t>(f->_xk_prec) + 1;
  const int64_t want = max_size < 0 ? -static_cast<int64_t>(max_size) : max_size;
  const auto n = static_cast<xk_size_t>(want < room ? want : room);
  __oxkn_random2(f->_xk_d, n);
  const int64_t span = max_exp < 0 ? -static_cast<int64_t>(max_exp) : max_exp;
  const xk_limb_t w = oxk::random_word(oxk::legacy_state());
  f->_xk_exp = static_cast<xk_exponent_t>(static_cast<int64_t>(w % (2 * span + 1)) - span);
  f->_xk_size = max_size < 0 ? -n : n;
}

}  // extern "C"
