// Left shift by 1..31 bits, top limb first (so rp >= up may overlap), shared
// by lshift and lshiftc; Complement selects ~ on every limb written.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/config.hpp"
#include "oxken.h"

namespace oxk {

// One limb per step. Limb i of the result is (up[i] << cnt) | (up[i-1] >>
// (32 - cnt)); both are read before rp[i] is written, and every later step
// reads only limbs below i, which no write at or above rp[i] can reach. O(n).
template <bool Complement>
inline xk_limb_t lshift_limbs(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  const unsigned tnc = 32 - cnt;
  xk_limb_t high = up[n - 1];
  const xk_limb_t out = high >> tnc;
  for (xk_size_t i = n - 1; i > 0; --i) {
    xk_limb_t low = up[i - 1];
    xk_limb_t r = (high << cnt) | (low >> tnc);
    rp[i] = Complement ? ~r : r;
    high = low;
  }
  rp[0] = Complement ? ~(high << cnt) : high << cnt;
  return out;
}

#if OXK_WIDE
// Two 64-bit words (four limbs) as one 128-bit vector; SSE2 on x86-64.
using word_x2 = uint64_t __attribute__((vector_size(16)));

inline word_x2 load_x2(const xk_limb_t *p) {
  word_x2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store_x2(xk_limb_t *p, word_x2 v) { std::memcpy(p, &v, sizeof v); }

// Four limbs per step from the top. Taking W(j) as limbs j, j+1 as one word,
// the result word at limb j is (W(j) << cnt) | (W(j-2) >> (64 - cnt)): the
// step for limbs i-4..i-1 reads limbs i-6..i-1, then writes rp[i-4..i-1];
// later steps read only limbs below i-4. The last five or fewer limbs take
// the one-limb path. O(n).
template <bool Complement>
inline xk_limb_t lshift_words(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  if (n < 6) return lshift_limbs<Complement>(rp, up, n, cnt);
  const xk_limb_t out = up[n - 1] >> (32 - cnt);
  const unsigned tnc = 64 - cnt;
  xk_size_t i = n;
  // Invariant: rp[i..n) holds its result limbs; up[0..i) is unchanged.
  for (; i >= 6; i -= 4) {
    word_x2 high = load_x2(up + i - 4), low = load_x2(up + i - 6);
    word_x2 r = (high << cnt) | (low >> tnc);
    store_x2(rp + i - 4, Complement ? ~r : r);
  }
  lshift_limbs<Complement>(rp, up, i, cnt);  // the low i result limbs need only up[0..i)
  return out;
}
#endif

}  // namespace oxk
