// Square root with remainder of a limb vector: S = floor(sqrt(N)), R = N - S²
// with 0 <= R <= 2S. One limb: a table of 9-bit inverse square roots and two
// multiplications refine to the root. Two limbs: the one-limb root of the high
// limb, then one division step on half limbs. More: Karatsuba square root
// (divide and conquer), which takes the root of the high half, divides the
// next quarter by twice that root and corrects with one square of half size,
// so it costs a few products of its size.
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "core/word.hpp"
#include "kernel/roots.hpp"

namespace oxk {

// clang-format off
const uint16_t invsqrttab[384] = {
    511, 509, 507, 505, 503, 501, 499, 498, 496, 494, 492, 490, 489, 487, 485, 484,
    482, 480, 479, 477, 475, 474, 472, 471, 469, 468, 466, 465, 463, 462, 460, 459,
    457, 456, 454, 453, 452, 450, 449, 448, 446, 445, 444, 442, 441, 440, 439, 437,
    436, 435, 434, 432, 431, 430, 429, 428, 426, 425, 424, 423, 422, 421, 420, 419,
    418, 416, 415, 414, 413, 412, 411, 410, 409, 408, 407, 406, 405, 404, 403, 402,
    401, 400, 399, 398, 397, 396, 396, 395, 394, 393, 392, 391, 390, 389, 388, 387,
    387, 386, 385, 384, 383, 382, 382, 381, 380, 379, 378, 377, 377, 376, 375, 374,
    374, 373, 372, 371, 370, 370, 369, 368, 367, 367, 366, 365, 365, 364, 363, 362,
    362, 361, 360, 360, 359, 358, 358, 357, 356, 356, 355, 354, 354, 353, 352, 352,
    351, 350, 350, 349, 348, 348, 347, 346, 346, 345, 345, 344, 343, 343, 342, 342,
    341, 340, 340, 339, 339, 338, 338, 337, 336, 336, 335, 335, 334, 334, 333, 333,
    332, 331, 331, 330, 330, 329, 329, 328, 328, 327, 327, 326, 326, 325, 325, 324,
    324, 323, 323, 322, 322, 321, 321, 320, 320, 319, 319, 318, 318, 317, 317, 316,
    316, 315, 315, 314, 314, 313, 313, 313, 312, 312, 311, 311, 310, 310, 309, 309,
    309, 308, 308, 307, 307, 306, 306, 306, 305, 305, 304, 304, 303, 303, 303, 302,
    302, 301, 301, 301, 300, 300, 299, 299, 299, 298, 298, 297, 297, 297, 296, 296,
    295, 295, 295, 294, 294, 294, 293, 293, 292, 292, 292, 291, 291, 291, 290, 290,
    289, 289, 289, 288, 288, 288, 287, 287, 287, 286, 286, 286, 285, 285, 285, 284,
    284, 283, 283, 283, 282, 282, 282, 281, 281, 281, 280, 280, 280, 280, 279, 279,
    279, 278, 278, 278, 277, 277, 277, 276, 276, 276, 275, 275, 275, 274, 274, 274,
    274, 273, 273, 273, 272, 272, 272, 271, 271, 271, 271, 270, 270, 270, 269, 269,
    269, 268, 268, 268, 268, 267, 267, 267, 266, 266, 266, 266, 265, 265, 265, 265,
    264, 264, 264, 263, 263, 263, 263, 262, 262, 262, 262, 261, 261, 261, 260, 260,
    260, 260, 259, 259, 259, 259, 258, 258, 258, 258, 257, 257, 257, 257, 256, 256,
};
// clang-format on

}  // namespace oxk

namespace {

using oxk::TmpMarker;

// floor(sqrt(a)) and *rp = a - root² for a >= 2^30. The table gives x ~
// 2^24/sqrt(a) to 9 bits, so t2 = x·(a >> 8) ~ 2^16·sqrt(a) holds the root to
// about 9 bits; one Newton step on the scaled residue a - t² brings it to 16,
// and a last comparison fixes the unit in the last place.
xk_limb_t sqrtrem1(xk_limb_t *rp, xk_limb_t a) {
  xk_limb_t x = oxk::invsqrttab[(a >> 23) - 128];
  const xk_limb_t t2 = x * (a >> 8);
  xk_limb_t t = t2 >> 13;
  t = static_cast<xk_limb_t>(static_cast<int32_t>((a << 6) - t * t - 0x100000) >> 8);
  x = (t2 + static_cast<xk_limb_t>(static_cast<int32_t>(x * t) >> 7)) >> 16;
  xk_limb_t x2 = x * x;
  if (x2 + 2 * x <= a - 1) {
    x2 += 2 * x + 1;
    ++x;
  }
  *rp = a - x2;
  return x;
}

// The root of the two-limb N = np[1]·B + np[0], np[1] >= 2^30, into sp[0];
// the low limb of the remainder into np[0], its high bit returned. The root s
// of the high limb (16 bits, remainder r <= 2s) gives the low half of the
// root as q = floor((r·2^16 + N's next 16 bits)/(2s)); s·2^16 + q is the root
// or one above it.
xk_limb_t sqrtrem2(xk_limb_t *sp, xk_limb_t *np) {
  xk_limb_t r1;
  const uint64_t s1 = sqrtrem1(&r1, np[1]);
  const uint64_t num = (static_cast<uint64_t>(r1) << 16) | (np[0] >> 16);
  const uint64_t q = num / (2 * s1), u = num - q * 2 * s1;
  uint64_t s = (s1 << 16) + q;
  int64_t r = static_cast<int64_t>((u << 16) | (np[0] & 0xFFFF)) - static_cast<int64_t>(q * q);
  if (r < 0) {
    r += static_cast<int64_t>(2 * s - 1);
    --s;
  }
  sp[0] = static_cast<xk_limb_t>(s);
  np[0] = static_cast<xk_limb_t>(r);
  return static_cast<xk_limb_t>(static_cast<uint64_t>(r) >> 32);
}

// Karatsuba square root of the 2n-limb N at np, np[2n - 1] >= 2^30: S (n
// limbs) into sp, the low n limbs of R into np, R's high limb (0 or 1)
// returned; np[n..2n) is overwritten. With N = N'·B^(2l) + N1·B^l + N0, l =
// floor(n/2) and h = n - l: (S', R') = sqrtrem(N'); (Q, U) = divmod(R'·B^l +
// N1, 2S'); S = S'·B^l + Q and R = U·B^l + N0 - Q². Since N' >= B^(2h)/4, S
// is the root or one above it, and then R < 0 and one correction suffices.
xk_limb_t dc_sqrtrem(xk_limb_t *sp, xk_limb_t *np, xk_size_t n) {
  if (n == 1) return sqrtrem2(sp, np);
  const xk_size_t l = n / 2, h = n - l;
  xk_limb_t q = dc_sqrtrem(sp + l, np + 2 * l, h);
  // R' = q·B^h + {np + 2l, h} <= 2S': dividing R'·B^l + N1 by S' gives 2Q or 2Q + 1.
  if (q != 0) __oxkn_sub_n(np + 2 * l, np + 2 * l, sp + l, h);
  q += __oxkn_divrem(sp, 0, np + l, n, sp + l, h);
  int c = static_cast<int>(sp[0] & 1);
  __oxkn_rshift(sp, sp, l, 1);
  sp[l - 1] |= q << 31;
  q >>= 1;
  // U = c·B^h + {np + l, h}: an odd quotient by S' leaves S' more over 2S'.
  if (c != 0) c = static_cast<int>(__oxkn_add_n(np + l, np + l, sp + l, h));
  // R = U·B^l + N0 - Q², Q = q·B^l + {sp, l} (q = 1 only with {sp, l} = 0).
  __oxkn_sqr(np + n, sp, l);
  const xk_limb_t b = q + __oxkn_sub_n(np, np, np + n, 2 * l);
  if (l == h)
    c -= static_cast<int>(b);
  else
    c -= static_cast<int>(__oxkn_sub_1(np + 2 * l, np + 2 * l, 1, b));
  q = __oxkn_add_1(sp + l, sp + l, h, q);
  if (c < 0) {  // S one too large: R += 2S - 1, S -= 1
    c += static_cast<int>(__oxkn_addmul_1(np, sp, n, 2) + 2 * q);
    c -= static_cast<int>(__oxkn_sub_1(np, np, n, 1));
    __oxkn_sub_1(sp, sp, n, 1);
  }
  return static_cast<xk_limb_t>(c);
}

}  // namespace

extern "C" xk_size_t __oxkn_sqrtrem(xk_limb_t *sp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn) {
  if (nn == 0) return 0;
  if (nn == 1 && (np[0] & 0x80000000u) != 0) {
    xk_limb_t r;
    sp[0] = sqrtrem1(&r, np[0]);
    if (rp != nullptr) rp[0] = r;
    return r != 0;
  }
  TmpMarker marker;
  const unsigned c = static_cast<unsigned>(oxk::count_leading_zeros(np[nn - 1])) / 2;
  const xk_size_t tn = (nn + 1) / 2;
  if ((nn & 1) != 0 || c > 0) {
    // Root of N·2^(2k), k = c + 16·(nn odd), with the top limb normalised; its
    // root S' = S·2^k + s0 with s0 < 2^k, and N·2^(2k) - (S·2^k)² = R' + 2·s0·S'
    // - s0² is the remainder times 2^(2k).
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, 2 * tn);
    tp[0] = 0;
    if (c > 0)
      __oxkn_lshift(tp + 2 * tn - nn, np, nn, 2 * c);
    else
      __oxkn_copyi(tp + 1, np, nn);
    tp[tn] = dc_sqrtrem(sp, tp, tn);
    const unsigned k = c + 16 * static_cast<unsigned>(nn & 1);
    const xk_limb_t s0 = sp[0] & ((xk_limb_t{1} << k) - 1);
    tp[tn] += __oxkn_addmul_1(tp, sp, tn, 2 * s0);
    xk_limb_t sq[2];
    oxk::store_word(sq, static_cast<uint64_t>(s0) * s0);
    __oxkn_sub(tp, tp, tn + 1, sq, 2);
    __oxkn_rshift(sp, sp, tn, k);
    xk_limb_t *dst = rp != nullptr ? rp : tp;
    xk_size_t rn;
    if (2 * k >= 32) {
      rn = tn;
      if (2 * k > 32)
        __oxkn_rshift(dst, tp + 1, tn, 2 * k - 32);
      else
        __oxkn_copyi(dst, tp + 1, tn);
    } else {
      rn = tn + 1;
      __oxkn_rshift(dst, tp, tn + 1, 2 * k);
    }
    return oxk::normalised_size(dst, rn);
  }
  xk_limb_t *dst = rp;
  if (dst == nullptr) dst = OXK_TMP_LIMBS(marker, nn);
  if (dst != np) __oxkn_copyi(dst, np, nn);
  dst[tn] = dc_sqrtrem(sp, dst, tn);
  return oxk::normalised_size(dst, tn + dst[tn]);
}
