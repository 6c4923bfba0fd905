// F(n) and F(n-1) as limb vectors by doubling from the top bit of n: two
// squarings of the current size per bit, O(M(n)) in all.
//
// From F(k) and F(k-1), with (-1)^k from the low bit of k:
//   F(2k-1) = F(k)^2 + F(k-1)^2
//   F(2k+1) = 4F(k)^2 - F(k-1)^2 + 2(-1)^k
//   F(2k)   = F(2k+1) - F(2k-1)
// and the next bit of n keeps either (F(2k+1), F(2k)) or (F(2k), F(2k-1)).
// The start is the one-limb table entry of n shifted down to at most 47.
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/fib.hpp"

extern "C" xk_size_t __oxkn_fib2_ui(xk_limb_t *fp, xk_limb_t *f1p, xk_ulong_t n) {
  xk_ulong_t mask = 1;
  for (xk_ulong_t h = n; h > oxk::FIB_ONE_LIMB_MAX; h >>= 1) mask <<= 1;
  const int h = static_cast<int>(n / mask);
  fp[0] = oxk::fib_limb(h);
  f1p[0] = oxk::fib_limb(h - 1);
  xk_size_t size = 1;
  if (mask == 1) return 1;

  oxk::TmpMarker marker;
  xk_limb_t *xp = OXK_TMP_LIMBS(marker, oxk::FIB_VECTOR_SIZE(n));
  // Invariant: k = n / mask, fp = F(k) with size limbs (normalised), f1p = F(k-1) in size limbs.
  while (mask > 1) {
    __oxkn_sqr(xp, fp, size);
    __oxkn_sqr(fp, f1p, size);
    size *= 2;
    size -= xp[size - 1] == 0;  // F(k)^2 is the larger square and sets the size

    f1p[size] = __oxkn_add_n(f1p, xp, fp, size);  // F(2k-1)

    const bool k_odd = (n & mask) != 0;
    xk_limb_t cy = __oxkn_lshift(xp, xp, size, 2);
    if (!k_odd) xp[0] |= 2;  // the low two bits of 4F(k)^2 are 0
    xk_limb_t bw = __oxkn_sub_n(fp, xp, fp, size);
    if (k_odd) bw += __oxkn_sub_1(fp, fp, size, 2);
    fp[size] = cy - bw;  // F(2k+1)
    size += fp[size] != 0;

    mask >>= 1;
    if ((n & mask) != 0) {
      __oxkn_sub_n(f1p, fp, f1p, size);  // F(2k), beside F(2k+1)
    } else {
      __oxkn_sub_n(fp, fp, f1p, size);  // F(2k), beside F(2k-1)
      size -= fp[size - 1] == 0;
    }
  }
  return size;
}
