// Right shift of an n-limb vector by 1..31 bits, limb 0 first (downward
// overlap rp <= up allowed); returns the bits shifted out of the bottom in
// the high bits of a limb. O(n).
#include "kernel/linear.hpp"
#include "kernel/shift.hpp"

namespace oxk::portable {

xk_limb_t rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  const unsigned tnc = 32 - cnt;
  xk_limb_t low = up[0];
  const xk_limb_t out = low << tnc;
  // Invariant: rp[0..i) holds its result limbs; up[i..n) is unchanged, as
  // every write lands at or below a limb already read.
  for (xk_size_t i = 0; i + 1 < n; ++i) {
    xk_limb_t high = up[i + 1];
    rp[i] = (low >> cnt) | (high << tnc);
    low = high;
  }
  rp[n - 1] = low >> cnt;
  return out;
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

// Four limbs per step from limb 0. With W(j) the word of limbs j, j+1, the
// result word at limb j is (W(j) >> cnt) | (W(j+2) << (64 - cnt)): the step
// for limbs i..i+3 reads limbs i..i+5, then writes rp[i..i+3]; later steps
// read only limbs above i+3. The top five or fewer limbs take the one-limb
// path, which reads them before writing at or below them.
xk_limb_t rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  if (n < 6) return portable::rshift(rp, up, n, cnt);
  const xk_limb_t out = up[0] << (32 - cnt);
  const unsigned tnc = 64 - cnt;
  xk_size_t i = 0;
  for (; i + 6 <= n; i += 4) {
    word_x2 low = load_x2(up + i), high = load_x2(up + i + 2);
    store_x2(rp + i, (low >> cnt) | (high << tnc));
  }
  portable::rshift(rp + i, up + i, n - i, cnt);
  return out;
}

}  // namespace oxk::wide
#endif

extern "C" xk_limb_t __oxkn_rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt) {
  return oxk::active::rshift(rp, up, n, cnt);
}
