// Integer powers by a word exponent. Factors of two of the base become
// whole zero limbs and a final shift; a base of one limb is powered inside
// the limb while it stays at most 16 bits, then by left-to-right binary
// powering with one multiply-by-limb per set bit; a larger base by binary
// powering with a full product per set bit. The squarings alternate
// between the result and one scratch buffer, started so that the last
// lands in the result: O(M(size of the result)).
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

// An upper bound on the limbs of V^e for a V of vn limbs with top limb top,
// in 64 bits: V < (top + 1)·B^(vn-1), so log2(V^e) < e·(32(vn - 1) + log2(top + 1)).
// The relative slack covers the rounding of log2; the result of 2^32 bits or
// more that products of 32-bit counts would wrap on is sized like any other.
uint64_t power_limbs(xk_limb_t top, xk_size_t vn, xk_ulong_t e) {
  const double limbs = (32.0 * (vn - 1) + std::log2(top + 1.0)) * e / 32 * (1 + 0x1p-40);
  return limbs < 0x1p40 ? static_cast<uint64_t>(limbs) + 1 : uint64_t{1} << 40;
}

}  // namespace

extern "C" {

void __oxkz_n_pow_ui(xkz_rec *r, const xk_limb_t *bp, xk_size_t bsize, xk_ulong_t e) {
  if (e == 0) {
    r->_xk_d[0] = 1;
    r->_xk_size = 1;
    return;
  }
  // High zero limbs would spoil the size estimate, which reads the top limb.
  xk_size_t bn = oxk::normalised_size(bp, oxk::abs_size(bsize));
  if (bn == 0) {
    r->_xk_size = 0;
    return;
  }
  const bool negative = bsize < 0 && (e & 1) != 0;
  const bool base_in_r = bp == r->_xk_d;

  // V = V'·2^(32·z + t) with V' odd: V^e = V'^e·2^(e·(32z + t)), counted in 64 bits.
  uint64_t zero_limbs = 0;
  for (; *bp == 0; ++bp, --bn) zero_limbs += e;
  const unsigned t = static_cast<unsigned>(oxk::count_trailing_zeros(bp[0]));
  zero_limbs += static_cast<uint64_t>(e) * t / 32;
  unsigned s = static_cast<unsigned>(static_cast<uint64_t>(e) * t % 32);

  oxk::TmpMarker marker;
  xk_limb_t pair[2];              // a base of one or two limbs, shifted
  const xk_limb_t *vp = pair;     // V' (for a one-limb base, its limb squared up past 16 bits)
  xk_size_t vn;
  xk_limb_t acc = 1;              // the factor of the one-limb powering done inside a limb
  if (bn <= 2) {
    const uint64_t v = (bn == 1 ? bp[0] : oxk::load_word(bp)) >> t;
    oxk::store_word(pair, v);
    vn = (v >> 32) != 0 ? 2 : 1;
    if (vn == 1) {
      // Invariant: V'^(first e) = acc·pair[0]^e with acc <= pair[0] <= 0xFFFF in the loop, so that
      // acc·pair[0] and pair[0]^2 fit a limb.
      while (pair[0] <= 0xFFFF) {
        if ((e & 1) != 0) acc *= pair[0];
        e >>= 1;
        if (e == 0) break;
        pair[0] *= pair[0];
      }
      if (e == 0) {  // the whole power is acc, shifted
        const uint64_t total = zero_limbs + 2;
        oxk::check_record_limbs(total);
        xk_limb_t *rp = oxk::grow(r, static_cast<xk_size_t>(total));
        const xk_size_t zl = static_cast<xk_size_t>(zero_limbs);
        __oxkn_zero(rp, zl);
        oxk::store_word(rp + zl, static_cast<uint64_t>(acc) << s);
        const xk_size_t size = zl + 1 + (rp[zl + 1] != 0);
        r->_xk_size = negative ? -size : size;
        return;
      }
      if (s != 0 && acc != 1 && (acc << s) >> s == acc) {
        acc <<= s;
        s = 0;
      }
    }
  } else {
    vn = bn;
    if (t != 0 || base_in_r) {
      xk_limb_t *cp = OXK_TMP_LIMBS(marker, bn);
      if (t != 0) {
        __oxkn_rshift(cp, bp, bn, t);
        vn -= cp[bn - 1] == 0;
      } else {
        __oxkn_copyi(cp, bp, bn);
      }
      vp = cp;
    } else {
      vp = bp;
    }
  }

  // Room for V'^e, the factor acc and the carry of the shift.
  const uint64_t work = power_limbs(vp[vn - 1], vn, e) + 5;
  oxk::check_record_limbs(zero_limbs + work);
  const xk_size_t zl = static_cast<xk_size_t>(zero_limbs), wn = static_cast<xk_size_t>(work);
  xk_limb_t *rp = oxk::grow(r, zl + wn);
  __oxkn_zero(rp, zl);
  // The scratch buffer never holds the last result, at most V'^(e-1) and no more than half of it
  // when the last step is a squaring.
  const bool last_is_square = vn == 1 || (e & 1) == 0;
  const xk_size_t tn = last_is_square ? wn / 2 + 2 : wn;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, tn);

  // Each squaring, and each product by a V' of several limbs, moves the value to the other buffer.
  const int top_bit = std::bit_width(e) - 1;
  const int moves = top_bit + (vn == 1 ? 0 : std::popcount(e) - 1);
  xk_limb_t *cur = (moves & 1) != 0 ? tp : rp + zl;
  xk_limb_t *other = cur == tp ? rp + zl : tp;
  __oxkn_copyi(cur, vp, vn);
  xk_size_t xn = vn;
  // Invariant: {cur, xn} = V'^(e >> i), normalised.
  for (int i = top_bit - 1; i >= 0; --i) {
    __oxkn_sqr(other, cur, xn);
    xn = 2 * xn - (other[2 * xn - 1] == 0);
    std::swap(cur, other);
    if (((e >> i) & 1) == 0) continue;
    if (vn == 1) {
      xk_limb_t cy = __oxkn_mul_1(cur, cur, xn, vp[0]);
      cur[xn] = cy;
      xn += cy != 0;
    } else {
      xk_limb_t top = __oxkn_mul(other, cur, xn, vp, vn);
      xn += vn - (top == 0);
      std::swap(cur, other);
    }
  }
  if (acc != 1) {
    xk_limb_t cy = __oxkn_mul_1(cur, cur, xn, acc);
    cur[xn] = cy;
    xn += cy != 0;
  }
  if (s != 0) {
    xk_limb_t cy = __oxkn_lshift(cur, cur, xn, s);
    cur[xn] = cy;
    xn += cy != 0;
  }
  const xk_size_t size = zl + xn;
  r->_xk_size = negative ? -size : size;
}

void __oxkz_pow_ui(xkz_rec *r, const xkz_rec *b, xk_ulong_t e) {
  if (e == 0) {
    r->_xk_d[0] = 1;
    r->_xk_size = 1;
  } else if (e == 1) {
    __oxkz_set(r, b);
  } else if (e == 2) {
    __oxkz_mul(r, b, b);
  } else {
    __oxkz_n_pow_ui(r, b->_xk_d, b->_xk_size, e);
  }
}

void __oxkz_ui_pow_ui(xkz_rec *r, xk_ulong_t b, xk_ulong_t e) {
  const xk_limb_t bl = b;
  __oxkz_n_pow_ui(r, &bl, b != 0 ? 1 : 0, e);
}

}  // extern "C"
