// Modular exponentiation b^e mod m for an odd m of n limbs: REDC arithmetic
// with a sliding window over the exponent (kernel/powm_window.hpp) and a
// table of the odd powers in REDC form. About eb squarings and eb / (w + 1)
// multiplications, each followed by one reduction: redc_1 (one-limb
// inverse) below REDC_N_CUTOFF limbs (REDC_N_WIDE_CUTOFF in the wide
// builds), redc_n (n-limb inverse, by products) from there; the products are the schoolbook ones below
// POWM_MUL_DISPATCH_CUTOFF limbs and the product dispatch from there.
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/powm_kernels.hpp"
#include "kernel/powm_window.hpp"

namespace {

// rp = U B^n mod m for {up, un}: n zero limbs below U, divided by m.
void redcify(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *mp, xk_size_t n) {
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, un + n), *qp = OXK_TMP_LIMBS(marker, un + 1);
  __oxkn_zero(tp, n);
  __oxkn_copyi(tp + n, up, un);
  __oxkn_tdiv_qr(qp, rp, 0, tp, un + n, mp, n);
}

// The arithmetic of one exponentiation: product into tp, then reduction.
struct Montgomery {
  const xk_limb_t *mp;
  xk_size_t n;
  xk_limb_t mi;           // -m^-1 mod B, below REDC_N_CUTOFF
  const xk_limb_t *ip;    // m^-1 mod B^n, from REDC_N_CUTOFF
  xk_limb_t *tp;          // 2n limbs

  void reduce(xk_limb_t *rp) const {
    if (ip == nullptr)
      __oxkn_redc_1(rp, tp, mp, n, mi);
    else
      __oxkn_redc_n(rp, tp, mp, n, ip);
  }
  void square(xk_limb_t *rp, const xk_limb_t *up) const {
    if (n < oxk::POWM_MUL_DISPATCH_CUTOFF)
      __oxkn_sqr_basecase(tp, up, n);
    else
      __oxkn_sqr(tp, up, n);
    reduce(rp);
  }
  void multiply(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp) const {
    if (n < oxk::POWM_MUL_DISPATCH_CUTOFF)
      __oxkn_mul_basecase(tp, up, n, vp, n);
    else
      __oxkn_mul_n(tp, up, vp, n);
    reduce(rp);
  }
};

}  // namespace

extern "C" void __oxkn_powm(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                            const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp) {
  const xk_limb_t eb = oxk::exponent_bit_length(ep, en);
  const int w = oxk::window_size(oxk::POWM_WINDOWS, eb);
  oxk::TmpMarker marker;
  Montgomery mont{mp, n, 0, nullptr, tp};
  // redc_1 steps a word at a time in the wide bodies, which moves the
  // cut-off up.
  constexpr int redc_n_cutoff = OXK_WIDE ? oxk::REDC_N_WIDE_CUTOFF : oxk::REDC_N_CUTOFF;
  if (n < redc_n_cutoff) {
    mont.mi = oxk::redc_inverse(mp[0]);
  } else {
    xk_limb_t *ip = OXK_TMP_LIMBS(marker, n);
    __oxkn_binvert(ip, mp, n, tp);
    mont.ip = ip;
  }

  // The odd powers b, b^3, .. b^(2^w - 1) in REDC form; rp holds b^2.
  const xk_size_t entries = xk_size_t{1} << (w - 1);
  xk_limb_t *table = OXK_TMP_LIMBS(marker, n * entries);
  redcify(table, bp, bn, mp, n);
  mont.square(rp, table);
  for (xk_size_t i = 1; i < entries; ++i) mont.multiply(table + i * n, table + (i - 1) * n, rp);

  oxk::sliding_window(
      ep, eb, w, [&](xk_limb_t i) { __oxkn_copyi(rp, table + i * n, n); }, [&] { mont.square(rp, rp); },
      [&](xk_limb_t i) { mont.multiply(rp, rp, table + i * n); });

  // Out of REDC form: REDC(x) <= m for x < B^n.
  __oxkn_copyi(tp, rp, n);
  __oxkn_zero(tp + n, n);
  mont.reduce(rp);
  if (__oxkn_cmp(rp, mp, n) >= 0) __oxkn_sub_n(rp, rp, mp, n);
}
