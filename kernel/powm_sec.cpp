// Side-channel-silent modular exponentiation b^e mod m, m odd: for given
// sizes (bn, en, n) the same sequence of products, reductions and table
// reads, the same branches and the same addresses, whatever the values of
// b, e and m. Fixed windows of w bits over all 32 en exponent bits (leading
// zero bits are windows of zeros), a table of all 2^w powers read whole by
// tabselect for every window, schoolbook products, and reductions whose
// final correction is subcnd_n.
//
// The conversion into REDC form divides by nothing. With B^(n-1) <= m (the
// top limb of m is not zero), modular doublings take B^(n-1) to R = B^n
// mod m in 32 steps; R^2 mod m is then 2^(32n) in REDC form, a public power
// of two (squarings and doublings in REDC form), and b R = REDC(b R^2)
// once b is below m (b's limbs beyond the first n - 1 shifted in bit by bit
// with a doubling each). Every value is kept below m there, so that each
// REDC input is below m B^n and a doubling needs one conditional
// subtraction.
#include "core/limb.hpp"
#include "kernel/mul_kernels.hpp"
#include "kernel/powm_kernels.hpp"

namespace oxk {
namespace {

using Mul = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t);
using Sqr = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t);
using Redc = xk_limb_t (*)(xk_limb_t *, xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t);

// rp = rp - m if rp >= m, without a branch; tp n limbs.
inline void reduce_once(xk_limb_t *rp, const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
  __oxkn_subcnd_n(rp, rp, mp, n, 1 ^ __oxkn_sub_n(tp, rp, mp, n));
}

// rp = 2 rp + bit mod m for rp < m; tp n limbs.
inline void double_mod(xk_limb_t *rp, xk_limb_t bit, const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
  const xk_limb_t c = __oxkn_lshift(rp, rp, n, 1);
  rp[0] |= bit;
  // 2 rp + bit >= m exactly when it carried out of n limbs or m fits under it.
  const xk_limb_t mask = 0 - (c | (1 ^ __oxkn_sub_n(tp, rp, mp, n)));
  for (xk_size_t i = 0; i < n; ++i) rp[i] ^= (rp[i] ^ tp[i]) & mask;
}

template <Mul mul, Sqr sqr, Redc redc>
struct Silent {
  const xk_limb_t *mp;
  xk_size_t n;
  xk_limb_t mi;
  xk_limb_t *tp;  // 2n limbs of product

  // rp = REDC(tp), below B^n; every branch-free.
  void reduce(xk_limb_t *rp) const { __oxkn_subcnd_n(rp, rp, mp, n, redc(rp, tp, mp, n, mi)); }
  void square(xk_limb_t *rp) const {
    sqr(tp, rp, n);
    reduce(rp);
  }
  void multiply(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp) const {
    mul(tp, up, n, vp, n);
    reduce(rp);
  }
};

// The 2^w table at table: entry 0 = R mod m, entry 1 = b R mod m, both below
// m. ws is 3n limbs of scratch (three entries of the table past entry 1,
// since w >= 3).
template <class S>
void silent_redcify(const S &s, xk_limb_t *table, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *ws) {
  const xk_limb_t *mp = s.mp;
  const xk_size_t n = s.n;
  xk_limb_t *one = table, *b = table + n, *r2 = ws, *x = ws + n, *t = ws + 2 * n;
  // R mod m: B^(n-1) <= m, once reduced, then 32 doublings.
  __oxkn_zero(one, n);
  one[n - 1] = 1;
  reduce_once(one, mp, n, t);
  for (int k = 0; k < 32; ++k) double_mod(one, 0, mp, n, t);
  // R^2 mod m = 2^(32n) in REDC form, from 2 R mod m: the bits of 32n below
  // its top one, a squaring each and a doubling for a one bit.
  __oxkn_copyi(r2, one, n);
  double_mod(r2, 0, mp, n, t);
  const xk_limb_t p = 32 * static_cast<xk_limb_t>(n);
  for (int i = 30 - count_leading_zeros(p); i >= 0; --i) {
    s.square(r2);
    reduce_once(r2, mp, n, t);
    if (p >> i & 1) double_mod(r2, 0, mp, n, t);
  }
  // b mod m: its top n - 1 limbs are below m; the rest comes in bit by bit.
  __oxkn_zero(x, n);
  if (bn < n) {
    __oxkn_copyi(x, bp, bn);
  } else {
    __oxkn_copyi(x, bp + bn - (n - 1), n - 1);
    for (xk_size_t i = bn - n + 1; i-- > 0;)
      for (int j = 31; j >= 0; --j) double_mod(x, bp[i] >> j & 1, mp, n, t);
  }
  s.multiply(b, x, r2);
  reduce_once(b, mp, n, t);
}

template <Mul mul, Sqr sqr, Redc redc>
void powm_sec_with(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                   const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
  const xk_limb_t eb = 32 * static_cast<xk_limb_t>(en);
  const int w = window_size(POWM_SEC_WINDOWS, eb);
  const Silent<mul, sqr, redc> s{mp, n, redc_inverse(mp[0]), tp};
  const xk_size_t entries = xk_size_t{1} << w;
  xk_limb_t *table = tp + 4 * n, *selected = tp + 2 * n;
  silent_redcify(s, table, bp, bn, table + 2 * n);
  for (xk_size_t i = 2; i < entries; ++i) s.multiply(table + i * n, table + (i - 1) * n, table + n);

  // Windows of w bits from the top, the last one of whatever is left.
  xk_limb_t ebi = eb - static_cast<xk_limb_t>(w);
  __oxkn_tabselect(rp, table, n, entries, ep[ebi / 32] >> (ebi % 32) & ((xk_limb_t{1} << w) - 1));
  // Invariant: rp is b raised to the bits of e above bit ebi, in REDC form.
  while (ebi != 0) {
    const int width = ebi < static_cast<xk_limb_t>(w) ? static_cast<int>(ebi) : w;
    ebi -= static_cast<xk_limb_t>(width);
    const xk_limb_t i = ebi / 32, off = ebi % 32;
    xk_limb_t window = ep[i] >> off;
    if (off + static_cast<xk_limb_t>(width) > 32) window |= ep[i + 1] << (32 - off);
    window &= (xk_limb_t{1} << width) - 1;
    for (int k = 0; k < width; ++k) s.square(rp);
    __oxkn_tabselect(selected, table, n, entries, window);
    s.multiply(rp, rp, selected);
  }

  // Out of REDC form, then fully reduced.
  __oxkn_copyi(tp, rp, n);
  __oxkn_zero(tp + n, n);
  s.reduce(rp);
  reduce_once(rp, mp, n, tp);
}

}  // namespace

void portable::powm_sec(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                        const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
  powm_sec_with<portable::mul_basecase, portable::sqr_basecase, portable::redc_1>(rp, bp, bn, ep, en, mp, n, tp);
}
#if OXK_WIDE
void wide::powm_sec(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                    const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
  powm_sec_with<wide::mul_basecase, wide::sqr_basecase, wide::redc_1>(rp, bp, bn, ep, en, mp, n, tp);
}
#endif
#if OXK_ADX
void adx::powm_sec(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                   const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
  powm_sec_with<adx::mul_basecase, adx::sqr_basecase, adx::redc_1>(rp, bp, bn, ep, en, mp, n, tp);
}
#endif

}  // namespace oxk

extern "C" {

xk_size_t __oxkn_powm_sec_itch(xk_size_t bn, xk_size_t en, xk_size_t n) {
  const int w = oxk::window_size(oxk::POWM_SEC_WINDOWS, 32 * static_cast<xk_limb_t>(en));
  const xk_size_t table = (n << w) + 4 * n, division = 7 * n + 2 * bn + 1;
  return table > division ? table : division;
}

void __oxkn_powm_sec(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                     const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
#if OXK_ADX
  if (oxk::adx::has_mulx_adx()) return oxk::adx::powm_sec(rp, bp, bn, ep, en, mp, n, tp);
#endif
  oxk::active::powm_sec(rp, bp, bn, ep, en, mp, n, tp);
}

}  // extern "C"
