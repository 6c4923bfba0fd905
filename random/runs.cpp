// Test operands with long runs of ones and zeros (they find carry and borrow
// faults that uniform operands almost never reach), and the legacy random
// limb vectors and integers, drawn from the process-wide state.
#include <algorithm>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "random/random.hpp"

namespace oxk {

// Starts from nbits ones and cuts runs downward from the top: each round
// clears one bit bi (a zero) and then adds 2^bi' for some bi' < bi, whose
// carry runs through the ones up to that zero and stops there, leaving zeros
// in [bi', bi) and bit bi set again. Run lengths are 1 + w mod cap, cap a
// random fraction (1/1 .. 1/4) of nbits. The top bit is never cleared for
// good, so the value has exactly nbits bits.
void long_runs(xk_limb_t *rp, oxk_rand_rec *state, xk_bitcount_t nbits) {
  const auto rn = static_cast<xk_size_t>(bit_limbs(nbits));
  const xk_size_t top = rn - 1;
  std::fill(rp, rp + top, ~xk_limb_t{0});
  rp[top] = nbits % 32 != 0 ? (xk_limb_t{1} << (nbits % 32)) - 1 : ~xk_limb_t{0};

  const xk_limb_t cap = std::max<xk_limb_t>(nbits / (random_word(state) % 4 + 1), 1);
  int64_t bi = nbits;
  for (;;) {
    bi = std::max<int64_t>(bi - (1 + random_word(state) % cap), 0);
    if (bi == 0) break;
    rp[bi / 32] ^= xk_limb_t{1} << (bi % 32);
    bi = std::max<int64_t>(bi - (1 + random_word(state) % cap), 0);
    const auto w = static_cast<xk_size_t>(bi / 32);
    __oxkn_add_1(rp + w, rp + w, rn - w, xk_limb_t{1} << (bi % 32));
    if (bi == 0) break;
  }
}

}  // namespace oxk

extern "C" {

void __oxkz_rrandomb(xkz_rec *r, oxk_rand_rec *state, xk_bitcount_t nbits) {
  if (nbits == 0) {
    r->_xk_size = 0;
    return;
  }
  const uint64_t limbs = oxk::bit_limbs(nbits);
  oxk::check_record_limbs(limbs);
  const auto rn = static_cast<xk_size_t>(limbs);
  oxk::long_runs(oxk::grow(r, rn), state, nbits);
  r->_xk_size = rn;
}

// The top limb starts as B - 1 shifted down by a random 0..31 bits.
void __oxkn_random2(xk_limb_t *rp, xk_size_t n) {
  if (n <= 0) return;
  oxk_rand_rec *state = oxk::legacy_state();
  const xk_limb_t start = oxk::random_word(state) % 32;
  oxk::long_runs(rp, state, static_cast<xk_bitcount_t>(32 * static_cast<uint64_t>(n) - start));
}

void __oxkz_random2(xkz_rec *r, xk_size_t size) {
  if (size == 0) {
    r->_xk_size = 0;
    return;
  }
  const uint64_t limbs = size < 0 ? -static_cast<int64_t>(size) : size;
  oxk::check_record_limbs(limbs);
  const auto rn = static_cast<xk_size_t>(limbs);
  __oxkn_random2(oxk::grow(r, rn), rn);
  r->_xk_size = size;
}

// Redraws the top limb until it is non-zero. The bits are drawn in pieces of
// fewer than 2^32 bits (the generator takes one word per limb, so the pieces
// make the same sequence as one draw).
void __oxkn_random(xk_limb_t *rp, xk_size_t n) {
  if (n <= 0) return;
  oxk_rand_rec *state = oxk::legacy_state();
  constexpr xk_size_t piece = xk_size_t{1} << 26;
  for (xk_size_t i = 0; i < n; i += piece) {
    const xk_size_t pn = std::min(piece, n - i);
    oxk::randget(state, rp + i, static_cast<xk_ulong_t>(32 * pn));
  }
  while (rp[n - 1] == 0) oxk::randget(state, rp + n - 1, 32);
}

void __oxkz_random(xkz_rec *r, xk_size_t size) {
  const uint64_t limbs = size < 0 ? -static_cast<int64_t>(size) : size;
  // Checked here: 32 |size| bits would wrap for sizes beyond the record limit.
  oxk::check_record_limbs(limbs);
  __oxkz_urandomb(r, oxk::legacy_state(), static_cast<xk_bitcount_t>(32 * limbs));
  if (size < 0) r->_xk_size = -r->_xk_size;
}

}  // extern "C"
