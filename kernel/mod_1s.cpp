// Remainder by a limb below 2^31 (2^30 for three and four), folding k = 2, 3
// or 4 dividend limbs per pass with the residues of B..B^(k+1): k + 1
// independent products per pass and one multiplication of latency.
//
// A pass replaces (rh, rl) and the next k limbs by
//   up[i] + up[i+1]·b1 + ... + up[i+k-1]·b(k-1) + rl·bk + rh·b(k+1),
// which is below B² because b1 + ... + b(k+1) < B: b1 = B - m·d with
// m = floor(B/d) >= k (b1 = d for a power of two, whose higher residues are
// 0), and each other residue is below d. The last step folds
// rh once more (rh·b1 + rl < d·B), shifts to the normalised divisor and
// finishes with one 2/1 step.
#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"

namespace {

using oxk::udiv_qrnnd_preinv;

template <int K>
xk_limb_t mod_1s(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t *cps) {
  const xk_limb_t v = cps[0];
  const int s = static_cast<int>(cps[1]);
  const xk_limb_t *b = cps + 2;  // b[j] is the residue of B^(j+1)
  xk_limb_t r;
  if (un == 1) {
    udiv_qrnnd_preinv(r, up[0] >> (32 - s), up[0] << s, bd, v);
    return r >> s;
  }
  // The first pass folds the top `first` limbs without (rh, rl).
  xk_size_t first;
  if constexpr (K == 2) {
    first = (un & 1) ? 3 : 2;
  } else if constexpr (K == 3) {
    // un mod 3 from the top two bits of un·(2^33 + 1)/3 (modulo B).
    xk_limb_t t = (static_cast<xk_limb_t>(un) * 0xAAAAAAABu) >> 30;
    first = t == 0 ? 3 : t == 1 ? 2 : 1;
  } else {
    first = un % 4 == 0 ? 4 : un % 4;
  }
  xk_size_t i = un - first;
  uint64_t acc = up[i];
  for (xk_size_t j = 1; j < first; ++j) acc += static_cast<uint64_t>(up[i + j]) * b[j - 1];

  // Invariant: acc ≡ {up + i, un - i} (mod d) and acc < B².
  while (i > 0) {
    i -= K;
    uint64_t sum = up[i];
    for (int j = 1; j < K; ++j) sum += static_cast<uint64_t>(up[i + j]) * b[j - 1];
    acc = sum + static_cast<uint64_t>(static_cast<xk_limb_t>(acc)) * b[K - 1] + (acc >> 32) * b[K];
  }
  acc = (acc >> 32) * b[0] + static_cast<xk_limb_t>(acc);  // below d·B
  acc <<= s;
  udiv_qrnnd_preinv(r, static_cast<xk_limb_t>(acc >> 32), static_cast<xk_limb_t>(acc), bd, v);
  return r >> s;
}

// Fills v, s and the residues of B..B^count for d (d·2^s normalised, s >= 1).
void fill_cps(xk_limb_t *cps, xk_limb_t d, xk_limb_t v, int count) {
  int s = oxk::count_leading_zeros(d);
  xk_limb_t dn = d << s;
  cps[0] = v;
  cps[1] = static_cast<xk_limb_t>(s);
  xk_limb_t p = oxk::mod_1_first_power(dn, v, s);
  cps[2] = p >> s;
  for (int k = 1; k < count; ++k) {
    p = oxk::mod_1_next_power(p, dn, v);
    cps[2 + k] = p >> s;
  }
}

xk_limb_t reciprocal_of_normalised(xk_limb_t d) {
  return __oxkn_invert_limb(d << oxk::count_leading_zeros(d));
}

}  // namespace

namespace oxk::portable {

xk_limb_t mod_1s_2p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t *cps) {
  return mod_1s<2>(up, un, bd, cps);
}

}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {

xk_limb_t mod_1s_2p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t *cps) {
  if (un < MOD_1S_2P_FOLD_CUTOFF) return mod_1s<2>(up, un, bd, cps);
  return mod_fold(up, un, 0, cps[3], bd, cps[0], static_cast<int>(cps[1]));
}

}  // namespace oxk::wide
#endif

extern "C" {

void __oxkn_mod_1s_2p_cps(xk_limb_t cps[5], xk_limb_t d) { fill_cps(cps, d, reciprocal_of_normalised(d), 3); }

xk_limb_t __oxkn_mod_1s_2p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[5]) {
  return oxk::active::mod_1s_2p(up, un, bd, cps);
}

void __oxkn_mod_1s_3p_cps(xk_limb_t cps[6], xk_limb_t d) { fill_cps(cps, d, reciprocal_of_normalised(d), 4); }

xk_limb_t __oxkn_mod_1s_3p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[6]) {
  return mod_1s<3>(up, un, bd, cps);
}

void __oxkn_mod_1s_4p_cps(xk_limb_t cps[7], xk_limb_t d) {
  // The reciprocal by one hardware division: floor(((B - 1 - dn)·B + B - 1) / dn).
  xk_limb_t dn = d << oxk::count_leading_zeros(d);
  xk_limb_t r;
  fill_cps(cps, d, oxk::udiv_qrnnd_hw(r, ~dn, oxk::LIMB_MAX, dn), 5);
}

xk_limb_t __oxkn_mod_1s_4p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[7]) {
  return mod_1s<4>(up, un, bd, cps);
}

}  // extern "C"
