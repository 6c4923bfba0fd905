// Jacobi symbol (a/b) of two limbs, b odd and a < b, by the binary
// algorithm: strip the twos of a, flip by reciprocity, reduce the larger by
// subtraction. Only bit 1 of the running sign r matters: each rule XORs into
// it a value whose bit 1 is set when the rule contributes a factor -1.
//   (2/b) = -1  when b = 3 or 5 (mod 8): bit 1 of b ^ (b >> 1)
//   (a/b) = -(b/a)  when a = b = 3 (mod 4): bit 1 of a & b
// A factor 2^k counts only for odd k, hence the terms (2k) & (...).
#include <utility>

#include "core/limb.hpp"

extern "C" int __oxkn_jacobi_base(xk_limb_t a, xk_limb_t b, int bit1) {
  using oxk::count_trailing_zeros;
  xk_limb_t r = static_cast<xk_limb_t>(bit1);
  if (a == 0) return 0;
  int k = count_trailing_zeros(a);
  a >>= k;
  r ^= (2u * k) & (b ^ (b >> 1));
  if (a == 1) return 1 - static_cast<int>(r & 2);
  // Invariant: a and b odd, a < b, the symbol is (-1)^(r bit 1)·(a/b).
  for (;;) {
    r ^= a & b;  // now (b/a)
    do {
      if (a == b) return 0;
      b -= a;
      k = count_trailing_zeros(b);
      b >>= k;
      r ^= (2u * k) & (a ^ (a >> 1));
      if (b == 1) return 1 - static_cast<int>(r & 2);
    } while (b >= a);
    std::swap(a, b);
  }
}
