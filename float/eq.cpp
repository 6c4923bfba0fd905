// Equality of leading bits: the two mantissas, read from the top of their
// top limbs and padded with zero bits below, agree in their first bits + c
// bits, c being the leading zero bits of the top limb they share.
#include "core/limb.hpp"
#include "float/float.hpp"

extern "C" int __oxkf_eq(const xkf_rec *u, const xkf_rec *v, xk_bitcount_t bits) {
  const oxk::FView a = oxk::view_of(u), b = oxk::view_of(v);
  if (a.negative != b.negative) return 0;
  if (a.n == 0 || b.n == 0) return a.n == b.n;
  if (a.exp != b.exp) return 0;
  const int c = oxk::count_leading_zeros(a.d[a.n - 1]);
  if (c != oxk::count_leading_zeros(b.d[b.n - 1])) return 0;

  // The count is taken in 64 bits and capped at the longer mantissa, past
  // which both are zero padding: no count wraps into fewer bits.
  const int64_t longer = 32 * static_cast<int64_t>(a.n > b.n ? a.n : b.n);
  int64_t left = static_cast<int64_t>(bits) + c;
  if (left > longer) left = longer;
  for (int64_t i = 0; left > 0; ++i, left -= 32) {
    const xk_limb_t x = i < a.n ? a.d[a.n - 1 - i] : 0, y = i < b.n ? b.d[b.n - 1 - i] : 0;
    const xk_limb_t diff = x ^ y;
    if (left >= 32 ? diff != 0 : (diff >> (32 - left)) != 0) return 0;
  }
  return 1;
}
