// Limb vector to digit values in a base 2..256. Powers of 2 cut bits; other
// bases divide by the largest power of the base in a limb (quadratic), or,
// from GET_STR_PRECOMPUTE_CUTOFF limbs, divide and conquer over a table of
// squared powers, O(M(n) log n).
//
// The basecase turns each division by limb_power = b^k into k digits by
// multiplications only. The division leaves a fraction limb f = floor(r·B/b^k)
// for its remainder r, so (f + 1)/B = r/b^k + e/B with 0 < e <= 1. Each digit
// is the high limb of the fraction times b: after j digits the fraction part
// is the exact one, at most 1 - 1/b^(k-j), plus e·b^j/B, and e·b^j/B is below
// 1/b^(k-j) because b^k < B. So no digit boundary is ever crossed and every
// digit comes out exact.
//
// The divide and conquer splits a piece at the largest power of the table
// below it. Powers of MU_DIV_QR_CUTOFF limbs and more are divided block-wise
// with a normalised copy and an inverse formed once per conversion, since all
// pieces of one level share the power.
#include <cstring>

#include "core/assert.hpp"
#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/mu_impl.hpp"
#include "kernel/radix.hpp"

namespace oxk {

namespace {

// Digits of a basecase conversion: at most 21 limbs of 32 bits in base 3, 20
// digits a limb, fewer in every larger base.
constexpr size_t SB_DIGITS = GET_STR_PRECOMPUTE_CUTOFF * 32;

// Copies the digits [s, end) out behind zero digits up to len in all.
inline unsigned char *pad_out(unsigned char *str, size_t len, const unsigned char *s, const unsigned char *end) {
  const size_t l = static_cast<size_t>(end - s);
  if (len > l) {
    std::memset(str, 0, len - l);
    str += len - l;
  }
  std::memcpy(str, s, l);
  return str + l;
}

template <bool Ten>
unsigned char *sb_get_str_limbs(unsigned char *str, size_t len, const xk_limb_t *up, xk_size_t un, int base_arg) {
  const xk_limb_t base = Ten ? 10 : static_cast<xk_limb_t>(base_arg);
  const int digits_in_limb = Ten ? 9 : __oxkn_bases[base].digits_in_limb;
  const xk_limb_t limb_power = Ten ? 1000000000u : __oxkn_bases[base].limb_power;
  const xk_limb_t inverse = Ten ? 0x12E0BE82u : __oxkn_bases[base].limb_power_inverse;
  const int shift = Ten ? 2 : count_leading_zeros(limb_power);

  xk_limb_t rp[GET_STR_PRECOMPUTE_CUTOFF + 1];
  un = un > 1 ? normalised_size(up, un) : un;  // zero top limbs: padding, not digits
  un += un == 0;
  __oxkn_copyi(rp + 1, up, un);
  unsigned char buf[SB_DIGITS];
  unsigned char *const end = buf + SB_DIGITS;
  unsigned char *s = end;

  // Invariant: {rp + 1, un} is the number still to convert, and the digits
  // of everything divided off so far sit in [s, end).
  while (un > 1) {
    __oxkn_preinv_divrem_1(rp, 1, rp + 1, un, limb_power, inverse, shift);
    un -= rp[un] == 0;
    xk_limb_t frac = rp[0] + 1;
    s -= digits_in_limb;
    for (int i = 0; i < digits_in_limb; ++i) {
      xk_limb_t lo;
      s[i] = static_cast<unsigned char>(umul_ppmm(lo, frac, base));
      frac = lo;
    }
  }
  for (xk_limb_t ul = rp[1]; ul != 0; ul /= base) *--s = static_cast<unsigned char>(ul % base);
  return pad_out(str, len, s, end);
}

// Base 2^k: k bits a digit from the top, the first digit taking the zero
// bits that round the length up to a multiple of k.
size_t pow2_get_str(unsigned char *str, int k, const xk_limb_t *up, xk_size_t un) {
  const uint64_t bits = 32 * static_cast<uint64_t>(un) - count_leading_zeros(up[un - 1]);
  const uint64_t t = (bits + k - 1) / k * k;
  const size_t ndigits = static_cast<size_t>(t / k);
  const xk_limb_t mask = (xk_limb_t{1} << k) - 1;
  if (32 % k == 0) {
    // Digits never straddle limbs: the top limb's, then 32/k from each limb.
    const int per_limb = 32 / k;
    const int top_digits = static_cast<int>(ndigits - static_cast<size_t>(per_limb) * (un - 1));
    unsigned char *s = str;
    for (int d = top_digits - 1; d >= 0; --d) *s++ = static_cast<unsigned char>((up[un - 1] >> (d * k)) & mask);
    for (xk_size_t i = un - 2; i >= 0; --i) {
      const xk_limb_t w = up[i];
      for (int d = per_limb - 1; d >= 0; --d) *s++ = static_cast<unsigned char>((w >> (d * k)) & mask);
    }
    return ndigits;
  }
  uint64_t pos = t;
  for (size_t j = 0; j < ndigits; ++j) {
    pos -= k;
    const size_t i = static_cast<size_t>(pos / 32);
    const unsigned off = static_cast<unsigned>(pos % 32);
    xk_limb_t v = up[i] >> off;
    if (off + k > 32 && i + 1 < static_cast<size_t>(un)) v |= up[i + 1] << (32 - off);
    str[j] = static_cast<unsigned char>(v & mask);
  }
  return ndigits;
}

}  // namespace

namespace portable {

unsigned char *sb_get_str(unsigned char *str, size_t len, const xk_limb_t *up, xk_size_t un, int base) {
  return base == 10 ? sb_get_str_limbs<true>(str, len, up, un, 10)
                    : sb_get_str_limbs<false>(str, len, up, un, base);
}

}  // namespace portable

#if OXK_WIDE
namespace wide {

namespace {

// 10^19 has its top bit set, so it serves as a normalised 64-bit divisor;
// V is its reciprocal floor((2^128 - 1)/D) - 2^64.
constexpr uint64_t D19 = 10000000000000000000ull;
constexpr uint64_t V19 = static_cast<uint64_t>(~static_cast<u128>(0) / D19);
static_assert((D19 >> 63) == 1);

// Divides r·2^64 + u0 by D19 (r < D19); r becomes the remainder.
inline uint64_t step19(uint64_t &r, uint64_t u0) {
  const u128 p = static_cast<u128>(V19) * r + ((static_cast<u128>(r) << 64) | u0);
  uint64_t q1 = static_cast<uint64_t>(p >> 64) + 1;
  const uint64_t q0 = static_cast<uint64_t>(p);
  uint64_t rem = u0 - q1 * D19;
  const uint64_t mask = -static_cast<uint64_t>(rem > q0);
  q1 += mask;
  rem += mask & D19;
  if (rem >= D19) [[unlikely]] {
    ++q1;
    rem -= D19;
  }
  r = rem;
  return q1;
}

// The fraction of x < 10^9 for the fraction technique of the basecase.
inline uint32_t fraction_of_nine(uint32_t x) {
  return static_cast<uint32_t>((static_cast<uint64_t>(x) << 32) / 1000000000u) + 1;
}

// Nineteen digits of r < 10^19: the first, then two runs of nine by the
// fraction technique, stepped side by side so that their multiplications
// overlap.
inline void nineteen_digits(unsigned char *s, uint64_t r) {
  const uint64_t low18 = r % 1000000000000000000ull;
  s[0] = static_cast<unsigned char>(r / 1000000000000000000ull);
  uint32_t hi = fraction_of_nine(static_cast<uint32_t>(low18 / 1000000000u));
  uint32_t lo = fraction_of_nine(static_cast<uint32_t>(low18 % 1000000000u));
  for (int i = 0; i < 9; ++i) {
    const uint64_t th = static_cast<uint64_t>(hi) * 10, tl = static_cast<uint64_t>(lo) * 10;
    s[1 + i] = static_cast<unsigned char>(th >> 32);
    s[10 + i] = static_cast<unsigned char>(tl >> 32);
    hi = static_cast<uint32_t>(th);
    lo = static_cast<uint32_t>(tl);
  }
}

// Decimal in 64-bit words: each division of the whole number by 10^19
// yields nineteen digits, split as 1 + 9 + 9; so does the last word, with a
// leading 1 when it is at least 10^19 and its leading zeros dropped.
unsigned char *sb_get_str_decimal(unsigned char *str, size_t len, const xk_limb_t *up, xk_size_t un) {
  uint64_t w[(GET_STR_PRECOMPUTE_CUTOFF + 1) / 2];
  un = normalised_size(up, un);
  xk_size_t wn = (un + 1) / 2;
  for (xk_size_t j = 0; j < un / 2; ++j) w[j] = load_word(up + 2 * j);
  if (un & 1) w[wn - 1] = up[un - 1];
  unsigned char buf[SB_DIGITS];
  unsigned char *const end = buf + SB_DIGITS;
  unsigned char *s = end;
  // Invariant: {w, wn} is the number still to convert, and the digits of
  // everything divided off so far sit in [s, end).
  while (wn > 1) {
    uint64_t r = 0;
    for (xk_size_t j = wn - 1; j >= 0; --j) w[j] = step19(r, w[j]);
    wn -= w[wn - 1] == 0;
    s -= 19;
    nineteen_digits(s, r);
  }
  const uint64_t top = wn == 1 ? w[0] : 0;
  if (top != 0) {
    s -= 19;
    nineteen_digits(s, top >= D19 ? top - D19 : top);
    if (top >= D19)
      *--s = 1;
    else
      while (*s == 0) ++s;  // top < 10^19 is not zero: a digit of it is not
  }
  return pad_out(str, len, s, end);
}

}  // namespace

unsigned char *sb_get_str(unsigned char *str, size_t len, const xk_limb_t *up, xk_size_t un, int base) {
  return base == 10 ? sb_get_str_decimal(str, len, up, un) : portable::sb_get_str(str, len, up, un, base);
}

}  // namespace wide
#endif

unsigned char *xkn_sb_get_str(unsigned char *str, size_t len, const xk_limb_t *up, xk_size_t un, int base) {
  return active::sb_get_str(str, len, up, un, base);
}

namespace {

// A power's normalised copy and block inverse, formed on its first division
// and kept for the conversion: every piece at one level of the recursion is
// divided by the same power.
struct PowerInverse {
  xk_limb_t *dp = nullptr;  // the power's limbs shifted left by cnt
  xk_limb_t *ip = nullptr;  // the in-limb inverse of {dp, n}
  xk_size_t in = 0;
  int cnt = 0;
};

struct DcContext {
  const xk_powers_rec *table;  // entry 0
  PowerInverse *inverses;      // one per entry, or null: divide by tdiv_qr
  TmpMarker *marker;           // where the inverses live
};

// {qp, nn - pn + 1} = floor(N / P) and {np, pn} = N mod P for N = {np, nn}
// and the table's power P = {pp, pn} (pn >= MU_DIV_QR_CUTOFF), block-wise
// with the kept inverse: the same quotient and remainder as tdiv_qr.
void divide_by_power(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *pp, xk_size_t pn,
                     PowerInverse &pi, TmpMarker &keep) {
  // The dividend, shifted, with a zero top limb (or the bits shifted out):
  // qn = nn - pn + 1 quotient limbs, and the top one, qh, comes out 0.
  const xk_size_t wn = nn + 1;
  if (pi.dp == nullptr) {
    pi.cnt = count_leading_zeros(pp[pn - 1]);
    pi.dp = static_cast<xk_limb_t *>(keep.heap(static_cast<size_t>(pn) * sizeof(xk_limb_t)));
    if (pi.cnt != 0)
      __oxkn_lshift(pi.dp, pp, pn, static_cast<unsigned>(pi.cnt));
    else
      __oxkn_copyi(pi.dp, pp, pn);
    pi.in = mu::choose_in(wn - pn, pn, 0);
    pi.ip = static_cast<xk_limb_t *>(keep.heap(static_cast<size_t>(pi.in) * sizeof(xk_limb_t)));
    TmpMarker marker;
    xk_limb_t *t = OXK_TMP_LIMBS(marker, 2 * pi.in + 2);
    mu::form_inverse(pi.ip, pi.dp, pn, pi.in, t);
  }
  TmpMarker marker;
  xk_limb_t *wp = OXK_TMP_LIMBS(marker, wn);
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, pn);
  xk_limb_t *scratch = OXK_TMP_LIMBS(marker, __oxkn_mu_div_qr_itch(wn, pn, 0));
  if (pi.cnt != 0) {
    wp[nn] = __oxkn_lshift(wp, np, nn, static_cast<unsigned>(pi.cnt));
  } else {
    __oxkn_copyi(wp, np, nn);
    wp[nn] = 0;
  }
  // Any block size up to pn serves; the loop uses the top limbs of the
  // inverse for a shorter last block.
  const xk_limb_t qh = __oxkn_preinv_mu_div_qr(qp, rp, wp, wn, pi.dp, pn, pi.ip, pi.in, scratch);
  OXK_ASSERT_ALWAYS(qh == 0);
  if (pi.cnt != 0)
    __oxkn_rshift(np, rp, pn, static_cast<unsigned>(pi.cnt));
  else
    __oxkn_copyi(np, rp, pn);
}

unsigned char *dc_get_str(unsigned char *str, size_t len, xk_limb_t *up, xk_size_t un, const xk_powers_rec *powtab,
                          xk_limb_t *tp, const DcContext &ctx) {
  if (un < GET_STR_DC_CUTOFF) {
    if (un > 0) return xkn_sb_get_str(str, len, up, un, powtab->_xk_base);
    std::memset(str, 0, len);
    return str + len;
  }
  const xk_limb_t *pp = powtab->_xk_p;
  const xk_size_t pn = powtab->_xk_n;
  const xk_size_t sn = powtab->_xk_shift;
  if (un < pn + sn || (un == pn + sn && __oxkn_cmp(up + sn, pp, pn) < 0))
    return dc_get_str(str, len, up, un, powtab - 1, tp, ctx);

  // {up + sn, un - sn} = q·{pp, pn} + r; the sn low limbs stay in place below r.
  xk_size_t qn = un - sn - pn;
  if (ctx.inverses != nullptr && pn >= MU_DIV_QR_CUTOFF)
    divide_by_power(tp, up + sn, un - sn, pp, pn, ctx.inverses[powtab - ctx.table], *ctx.marker);
  else
    __oxkn_tdiv_qr(tp, up + sn, 0, up + sn, un - sn, pp, pn);
  qn += tp[qn] != 0;
  if (len != 0) len -= powtab->_xk_digits;
  str = dc_get_str(str, len, tp, qn, powtab - 1, tp + un - sn - pn + 1, ctx);
  return dc_get_str(str, powtab->_xk_digits, up, pn + sn, powtab - 1, tp, ctx);
}

}  // namespace

unsigned char *xkn_dc_get_str(unsigned char *str, size_t len, xk_limb_t *up, xk_size_t un,
                              const xk_powers_rec *powtab, xk_limb_t *tp) {
  return dc_get_str(str, len, up, un, powtab, tp, DcContext{nullptr, nullptr, nullptr});
}

}  // namespace oxk

extern "C" size_t __oxkn_get_str(unsigned char *str, int base, xk_limb_t *up, xk_size_t un) {
  using namespace oxk;
  if (un == 0) {
    str[0] = 0;
    return 1;
  }
  const xk_bases_rec &bi = __oxkn_bases[base];
  if ((base & (base - 1)) == 0) return pow2_get_str(str, static_cast<int>(bi.limb_power), up, un);
  if (un < GET_STR_PRECOMPUTE_CUTOFF) return static_cast<size_t>(xkn_sb_get_str(str, 0, up, un, base) - str);

  TmpMarker marker;
  xk_limb_t *powtab_mem =
      static_cast<xk_limb_t *>(marker.heap((static_cast<size_t>(un) + 64) * sizeof(xk_limb_t)));
  xk_limb_t *powtab_mem_ptr = powtab_mem;

  // x bounds the number of limb-power blocks of the digits; x_{i+1} = ceil(x_i / 2)
  // down to 1, and entry i of the table stands for limb_power^x_{m-i}.
  const double xd = bi.digits_per_bit * 32.0 * static_cast<double>(un) / bi.digits_in_limb + 1;
  size_t xs[POWTAB_ENTRIES];
  int m = 0;
  xs[0] = static_cast<size_t>(xd);
  while (xs[m] != 1) {
    xs[m + 1] = (xs[m] + 1) / 2;
    ++m;
  }

  xk_powers_rec powtab[POWTAB_ENTRIES];
  xk_limb_t limb_power = bi.limb_power;
  const size_t dil = static_cast<size_t>(bi.digits_in_limb);
  powtab[0] = {&limb_power, 1, 0, dil, base};

  // Entries 1..m-1 first stand for limb_power^(x - 1): each squares the one
  // before and multiplies once more when the doubled exponent falls short.
  // Every entry keeps a limb above it for the carry of the final multiply.
  xk_limb_t *p = powtab_mem_ptr;
  p[0] = limb_power;
  powtab_mem_ptr += 2;
  xk_size_t n = 1;
  xk_size_t shift = 0;
  size_t exponent = 1;
  powtab[1] = {p, 1, 0, 0, base};
  for (int i = 2; i < m; ++i) {
    xk_limb_t *t = powtab_mem_ptr;
    powtab_mem_ptr += 2 * n + 2;
    OXK_ASSERT_ALWAYS(powtab_mem_ptr < powtab_mem + ((un) + 2 * 32));
    __oxkn_sqr(t, p, n);
    n = 2 * n - (t[2 * n - 1] == 0);
    if (2 * exponent + 1 < xs[m - i]) {
      const xk_limb_t cy = __oxkn_mul_1(t, t, n, limb_power);
      t[n] = cy;
      n += cy != 0;
      exponent = 2 * exponent + 1;
    } else {
      exponent = 2 * exponent;
    }
    shift *= 2;
    while (t[0] == 0) {
      ++t;
      --n;
      ++shift;
    }
    p = t;
    powtab[i] = {p, n, shift, 0, base};
  }
  for (int i = 1; i < m; ++i) {
    xk_powers_rec &e = powtab[i];
    const xk_limb_t cy = __oxkn_mul_1(e._xk_p, e._xk_p, e._xk_n, limb_power);
    e._xk_p[e._xk_n] = cy;
    e._xk_n += cy != 0;
    if (e._xk_p[0] == 0) {
      ++e._xk_p;
      --e._xk_n;
      ++e._xk_shift;
    }
    e._xk_digits = dil * xs[m - i];
  }

  xk_limb_t *tp = static_cast<xk_limb_t *>(marker.heap((static_cast<size_t>(un) + 32) * sizeof(xk_limb_t)));
  PowerInverse inverses[POWTAB_ENTRIES];
  const DcContext ctx{powtab, inverses, &marker};
  return static_cast<size_t>(dc_get_str(str, 0, up, un, powtab + m - 1, tp, ctx) - str);
}
