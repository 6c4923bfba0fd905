// Remainder by any limb, folding eight limbs per pass into a 128-bit
// accumulator (wide body of the reduction family, 64-bit hosts only).
//
// With R_k = 2^(64k) mod d, an accumulator H·2^64 + L congruent to the limbs
// above a block of four 64-bit words W3..W0 absorbs the block as
//   H·R5 + L·R4 + W3·R3 + W2·R2 + W1·R1 + W0.
// Each product is below 2^96 while H < 2^64, so the sum stays below 2^99 and H
// below 2^35: nothing overflows for any d < B. Only the first two products
// depend on the previous pass, so the loop costs one multiplication and two
// 128-bit additions of latency per eight limbs.
#include "core/config.hpp"

#if OXK_WIDE

#include "kernel/div_1.hpp"

namespace oxk::wide {

namespace {

// (r·B + u) mod d, r < d, through the normalised dn = d·2^s.
inline xk_limb_t mod_step(xk_limb_t r, xk_limb_t u, xk_limb_t dn, xk_limb_t v, int s) {
  xk_limb_t u1 = (r << s) | static_cast<xk_limb_t>(static_cast<uint64_t>(u) >> (32 - s));
  xk_limb_t rem;
  udiv_qrnnd_preinv(rem, u1, u << s, dn, v);
  return rem >> s;
}

// a·b mod d for a, b < d: the product's high limb is below d.
inline xk_limb_t mul_mod(xk_limb_t a, xk_limb_t b, xk_limb_t dn, xk_limb_t v, int s) {
  xk_limb_t lo;
  xk_limb_t hi = umul_ppmm(lo, a, b);
  return mod_step(hi, lo, dn, v, s);
}

}  // namespace

xk_limb_t mod_fold(const xk_limb_t *up, xk_size_t un, xk_limb_t r, xk_limb_t b2, xk_limb_t dn, xk_limb_t dinv,
                   int shift) {
  const int s = shift;
  // R1 = B² mod d is given; the others in three rounds of independent products.
  const xk_limb_t R1 = b2;
  const xk_limb_t R2 = mul_mod(R1, R1, dn, dinv, s);
  const xk_limb_t R3 = mul_mod(R2, R1, dn, dinv, s);
  const xk_limb_t R4 = mul_mod(R2, R2, dn, dinv, s);
  const xk_limb_t R5 = mul_mod(R3, R2, dn, dinv, s);

  // The first accumulator is r·B^q plus the top q = un mod 8 limbs: below
  // 2^128 as it stands for q < 4, else folded as a block of eight limbs.
  xk_size_t q = un % 8;
  xk_size_t i = un - q;
  xk_limb_t blk[8] = {};
  for (xk_size_t k = 0; k < q; ++k) blk[k] = up[i + k];
  blk[q] = r;
  u128 acc;
  if (q < 4) {
    acc = (static_cast<u128>(load_word(blk + 2)) << 64) | load_word(blk);
  } else {
    acc = static_cast<u128>(load_word(blk + 6)) * R3 + static_cast<u128>(load_word(blk + 4)) * R2 +
          static_cast<u128>(load_word(blk + 2)) * R1 + load_word(blk);
  }

  // Invariant: acc ≡ floor((r·B^un + {up,un}) / B^i) (mod d); acc < 2^128, and
  // below 2^99 once a pass has run.
  while (i > 0) {
    i -= 8;
    uint64_t h = static_cast<uint64_t>(acc >> 64), l = static_cast<uint64_t>(acc);
    u128 block = static_cast<u128>(load_word(up + i + 6)) * R3 + static_cast<u128>(load_word(up + i + 4)) * R2 +
                 static_cast<u128>(load_word(up + i + 2)) * R1 + load_word(up + i);
    acc = static_cast<u128>(h) * R5 + static_cast<u128>(l) * R4 + block;
  }

  // Reduce the limbs of the accumulator one at a time; after a pass the top
  // one is below 8, a remainder already unless d is tiny.
  xk_limb_t rem = static_cast<xk_limb_t>(acc >> 96);
  if (rem >= (dn >> s)) rem = mod_step(0, rem, dn, dinv, s);
  for (int k = 2; k >= 0; --k) rem = mod_step(rem, static_cast<xk_limb_t>(acc >> (32 * k)), dn, dinv, s);
  return rem;
}

}  // namespace oxk::wide

#endif
