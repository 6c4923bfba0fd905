// Uniform random words and integers: below a power of two by taking bits
// straight from the generator, below any bound by rejection sampling on the
// bound's bit length.
#include <bit>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "random/random.hpp"

extern "C" {

xk_ulong_t __oxk_urandomb_ui(oxk_rand_rec *state, xk_ulong_t n) { return oxk::random_word(state, n < 32 ? n : 32); }

// Draws the bit length of n - 1 bits (n a power of two: one bit fewer than n
// has, so that every draw is in range; n = 1 asks for 0 bits). A draw is in
// range with a chance above 1/2, so the 80 tries all fail with a chance
// below 2^-80; one subtraction then brings the last draw in range.
xk_ulong_t __oxk_urandomm_ui(oxk_rand_rec *state, xk_ulong_t n) {
  if (n == 0) __oxk_divide_by_zero();
  const auto bits = static_cast<xk_ulong_t>(std::bit_width(n) - (std::has_single_bit(n) ? 1 : 0));
  xk_limb_t r = 0;
  for (int i = 0; i < oxk::URANDOMM_MAX_TRIES; ++i) {
    r = oxk::random_word(state, bits);
    if (r < n) return r;
  }
  return r - n;
}

void __oxkz_urandomb(xkz_rec *r, oxk_rand_rec *state, xk_bitcount_t nbits) {
  const uint64_t limbs = oxk::bit_limbs(nbits);
  oxk::check_record_limbs(limbs);
  const auto rn = static_cast<xk_size_t>(limbs);
  xk_limb_t *rp = oxk::grow(r, rn);
  oxk::randget(state, rp, nbits);
  r->_xk_size = oxk::normalised_size(rp, rn);
}

// Rejection sampling as in urandomm_ui, over |n|'s limbs.
void __oxkz_urandomm(xkz_rec *r, oxk_rand_rec *state, const xkz_rec *n) {
  const xk_size_t nn = oxk::abs_size(n->_xk_size);
  if (nn == 0) __oxk_divide_by_zero();
  const xk_limb_t *np = n->_xk_d;
  const xk_limb_t top = np[nn - 1];
  const bool pow2 = std::has_single_bit(top) && oxk::normalised_size(np, nn - 1) == 0;
  const uint64_t nbits = 32 * static_cast<uint64_t>(nn - 1) + std::bit_width(top) - (pow2 ? 1 : 0);
  if (nbits == 0) {  // n = 1 or -1
    r->_xk_size = 0;
    return;
  }

  oxk::TmpMarker marker;
  if (r == n) {
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, nn);
    __oxkn_copyi(tp, np, nn);
    np = tp;
  }
  xk_limb_t *rp = oxk::grow(r, nn);
  // randget writes one limb fewer when n is 2^(32k).
  rp[nn - 1] = 0;
  int tries = 0;
  do {
    oxk::randget(state, rp, static_cast<xk_ulong_t>(nbits));
  } while (__oxkn_cmp(rp, np, nn) >= 0 && ++tries < oxk::URANDOMM_MAX_TRIES);
  if (tries == oxk::URANDOMM_MAX_TRIES) __oxkn_sub_n(rp, rp, np, nn);
  r->_xk_size = oxk::normalised_size(rp, nn);
}

}  // extern "C"
