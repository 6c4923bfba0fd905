// Digit values in a base 2..256 to a limb vector. Powers of 2 pack bits;
// other bases multiply-accumulate one limb power at a time (quadratic), or,
// from SET_STR_PRECOMPUTE_CUTOFF digits, split the digits at a power of the
// base from a table of squares: high·power + low, O(M(n) log n).
#include <bit>
#include <cstring>

#include "core/assert.hpp"
#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/radix.hpp"

namespace oxk {

namespace {

// Folds the digits str[0..k) into one limb value (b^k < 2^32).
template <bool Ten>
inline xk_limb_t combine(const unsigned char *str, int k, xk_limb_t base) {
  xk_limb_t v = 0;
  for (int i = 0; i < k; ++i) v = v * (Ten ? 10 : base) + str[i];
  return v;
}

// {rp, size} = {rp, size}·mult + v; returns the new size.
inline xk_size_t mul_add(xk_limb_t *rp, xk_size_t size, xk_limb_t mult, xk_limb_t v) {
  if (size == 0) {
    if (v == 0) return 0;  // leading zeros
    rp[0] = v;
    return 1;
  }
  const xk_limb_t cy = __oxkn_mul_1c(rp, rp, size, mult, v);
  if (cy != 0) rp[size++] = cy;
  return size;
}

template <bool Ten>
xk_size_t bc_set_str_blocks(xk_limb_t *rp, const unsigned char *str, size_t len, int base_arg) {
  const xk_limb_t base = Ten ? 10 : static_cast<xk_limb_t>(base_arg);
  const int dil = Ten ? 9 : __oxkn_bases[base].digits_in_limb;
  const xk_limb_t limb_power = Ten ? 1000000000u : __oxkn_bases[base].limb_power;
  xk_size_t size = 0;
  size_t i = 0;
  // Invariant: {rp, size} is the value of str[0..i), normalised.
  for (; i + dil < len; i += dil) size = mul_add(rp, size, limb_power, combine<Ten>(str + i, dil, base));
  const int k = static_cast<int>(len - i);
  xk_limb_t big = base;
  for (int j = 1; j < k; ++j) big *= base;
  return mul_add(rp, size, big, combine<Ten>(str + i, k, base));
}

// Base 2^k: digits from the least significant up, k bits each, into limbs.
xk_size_t pow2_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int k) {
  xk_size_t size = 0;
  xk_limb_t acc = 0;
  int pos = 0;
  for (size_t j = len; j-- > 0;) {
    const xk_limb_t d = str[j];
    acc |= d << pos;
    pos += k;
    if (pos >= 32) {
      rp[size++] = acc;
      pos -= 32;
      acc = pos == 0 ? 0 : d >> (k - pos);
    }
  }
  if (acc != 0) rp[size++] = acc;
  return size;
}

}  // namespace

namespace portable {

xk_size_t bc_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int base) {
  return base == 10 ? bc_set_str_blocks<true>(rp, str, len, 10) : bc_set_str_blocks<false>(rp, str, len, base);
}

}  // namespace portable

#if OXK_WIDE
namespace wide {

namespace {

// Words of the value kept on the stack: enough for 1000 digits of base 256.
constexpr size_t WORDS = 128;
constexpr size_t MAX_LEN = 1000;

// {w, wn} = {w, wn}·mult + v over 64-bit words; returns the new size.
inline size_t mul_add_words(uint64_t *w, size_t wn, uint64_t mult, uint64_t v) {
  if (wn == 0) {
    if (v == 0) return 0;
    w[0] = v;
    return 1;
  }
  uint64_t cy = v;
  for (size_t j = 0; j < wn; ++j) {
    const u128 t = static_cast<u128>(w[j]) * mult + cy;
    w[j] = static_cast<uint64_t>(t);
    cy = static_cast<uint64_t>(t >> 64);
  }
  if (cy != 0) w[wn++] = cy;
  return wn;
}

// The value of the eight decimal digits at s, most significant first: on a
// little-endian host one load and three multiplications, each joining pairs
// of lanes (digit pairs, then pairs of those) in parallel.
inline uint64_t eight_digits(const unsigned char *s) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t v;
    std::memcpy(&v, s, sizeof v);
    v = (v * (10 * 256 + 1)) >> 8;
    v = ((v & 0x00FF00FF00FF00FFull) * (100 * 65536 + 1)) >> 16;
    return ((v & 0x0000FFFF0000FFFFull) * (10000ull * 4294967296ull + 1)) >> 32;
  } else {
    return combine<true>(s, 8, 10);
  }
}

// The value of 2·dil digits: for base 10 eighteen as 8 + 8 + 2.
template <bool Ten>
inline uint64_t word_block(const unsigned char *s, int dil, uint64_t limb_power, xk_limb_t base) {
  if constexpr (Ten) {
    return (eight_digits(s) * 100000000u + eight_digits(s + 8)) * 100u + s[16] * 10u + s[17];
  } else {
    return combine<false>(s, dil, base) * limb_power + combine<false>(s + dil, dil, base);
  }
}

template <bool Ten>
xk_size_t bc_set_str_words(xk_limb_t *rp, const unsigned char *str, size_t len, int base_arg) {
  const xk_limb_t base = Ten ? 10 : static_cast<xk_limb_t>(base_arg);
  const int dil = Ten ? 9 : __oxkn_bases[base].digits_in_limb;
  const uint64_t limb_power = Ten ? 1000000000u : __oxkn_bases[base].limb_power;
  // Blocks of 2·dil digits, each two independent limb-sized halves.
  const size_t step = 2 * static_cast<size_t>(dil);
  const uint64_t word_power = limb_power * limb_power;
  uint64_t w[WORDS];
  size_t wn = 0;
  size_t i = 0;
  // Invariant: {w, wn} is the value of str[0..i), normalised.
  for (; i + step < len; i += step)
    wn = mul_add_words(w, wn, word_power, word_block<Ten>(str + i, dil, limb_power, base));
  const int k = static_cast<int>(len - i);
  uint64_t big = 1, v = 0;
  for (int j = 0; j < k; ++j) {
    big *= base;
    v = v * base + str[i + j];
  }
  wn = mul_add_words(w, wn, big, v);
  // Exactly the limbs of the value, nothing beyond: the top word's high
  // half only when it is non-zero.
  if (wn == 0) return 0;
  xk_size_t n = 0;
  for (size_t j = 0; j + 1 < wn; ++j) {
    rp[n++] = static_cast<xk_limb_t>(w[j]);
    rp[n++] = static_cast<xk_limb_t>(w[j] >> 32);
  }
  rp[n++] = static_cast<xk_limb_t>(w[wn - 1]);
  if ((w[wn - 1] >> 32) != 0) rp[n++] = static_cast<xk_limb_t>(w[wn - 1] >> 32);
  return n;
}

}  // namespace

xk_size_t bc_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int base) {
  if (len > MAX_LEN) return portable::bc_set_str(rp, str, len, base);
  return base == 10 ? bc_set_str_words<true>(rp, str, len, 10) : bc_set_str_words<false>(rp, str, len, base);
}

}  // namespace wide
#endif

}  // namespace oxk

extern "C" {

xk_size_t __oxkn_bc_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int base) {
  return oxk::active::bc_set_str(rp, str, len, base);
}

void __oxkn_set_str_compute_powtab(xk_powers_rec *powtab, xk_limb_t *powtab_mem, xk_size_t un, int base) {
  const xk_bases_rec &bi = __oxkn_bases[base];
  const xk_limb_t limb_power = bi.limb_power;
  const size_t dil = static_cast<size_t>(bi.digits_in_limb);
  // Low zero limbs may only leave a power while the part kept stays divisible
  // by the power of 2 in limb_power, so that the exact divisions stay exact.
  const xk_limb_t twos = (limb_power & -limb_power) - 1;
  const uint32_t e = static_cast<uint32_t>(un - 1);
  const int t = e == 0 ? 0 : 31 - oxk::count_leading_zeros(e);

  xk_limb_t *powtab_mem_ptr = powtab_mem;
  powtab_mem_ptr[0] = limb_power;
  xk_limb_t *p = powtab_mem_ptr;
  powtab_mem_ptr += 1;
  xk_size_t n = 1;
  xk_size_t shift = 0;
  size_t digits = dil;
  powtab[t] = {p, n, shift, digits, base};
  // Invariant: powtab[i + 1] = limb_power^(floor((un - 1) / 2^(i + 2)) + 1).
  for (int i = t - 1; i >= 0; --i) {
    xk_limb_t *np = powtab_mem_ptr;
    powtab_mem_ptr += 2 * n;
    OXK_ASSERT_ALWAYS(powtab_mem_ptr < powtab_mem + ((un) + 32));
    __oxkn_sqr(np, p, n);
    n = 2 * n - (np[2 * n - 1] == 0);
    digits *= 2;
    if (((e >> (i + 1)) & 1) == 0) {
      __oxkn_divexact_1(np, np, n, limb_power);
      n -= np[n - 1] == 0;
      digits -= dil;
    }
    shift *= 2;
    while (n > 1 && np[0] == 0 && (np[1] & twos) == 0) {
      ++np;
      --n;
      ++shift;
    }
    p = np;
    powtab[i] = {p, n, shift, digits, base};
  }
}

xk_size_t __oxkn_dc_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, const xk_powers_rec *powtab,
                            xk_limb_t *tp) {
  using oxk::SET_STR_DC_CUTOFF;
  const int base = powtab->_xk_base;
  while (len <= powtab->_xk_digits) {
    if (len < SET_STR_DC_CUTOFF) return __oxkn_bc_set_str(rp, str, len, base);
    ++powtab;
  }
  const size_t d = powtab->_xk_digits;
  const size_t h = len - d;
  const xk_limb_t *pp = powtab->_xk_p;
  const xk_size_t pn = powtab->_xk_n;
  const xk_size_t sn = powtab->_xk_shift;

  const xk_size_t hn =
      h < SET_STR_DC_CUTOFF ? __oxkn_bc_set_str(tp, str, h, base) : __oxkn_dc_set_str(tp, str, h, powtab + 1, rp);
  if (hn == 0) {
    __oxkn_zero(rp, pn + sn);
  } else {
    if (hn >= pn)
      __oxkn_mul(rp + sn, tp, hn, pp, pn);
    else
      __oxkn_mul(rp + sn, pp, pn, tp, hn);
    __oxkn_zero(rp, sn);
  }
  const xk_size_t ln = d < SET_STR_DC_CUTOFF ? __oxkn_bc_set_str(tp, str + h, d, base)
                                             : __oxkn_dc_set_str(tp, str + h, d, powtab + 1, tp + pn + sn + 1);
  const xk_size_t rn = hn + pn + sn;
  if (ln > 0) {
    const xk_limb_t cy = __oxkn_add_n(rp, rp, tp, ln);
    if (cy != 0) __oxkn_add_1(rp + ln, rp + ln, rn - ln, cy);
  }
  return oxk::normalised_size(rp, rn);
}

xk_size_t __oxkn_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int base) {
  using namespace oxk;
  const xk_bases_rec &bi = __oxkn_bases[base];
  if ((base & (base - 1)) == 0) return pow2_set_str(rp, str, len, static_cast<int>(bi.limb_power));
  if (len < SET_STR_PRECOMPUTE_CUTOFF) return __oxkn_bc_set_str(rp, str, len, base);

  const xk_size_t un = static_cast<xk_size_t>(len / static_cast<size_t>(bi.digits_in_limb) + 1);
  TmpMarker marker;
  const size_t bytes = (static_cast<size_t>(un) + 32) * sizeof(xk_limb_t);
  auto *powtab_mem = static_cast<xk_limb_t *>(marker.heap(bytes));
  auto *tp = static_cast<xk_limb_t *>(marker.heap(bytes));
  xk_powers_rec powtab[POWTAB_ENTRIES];
  __oxkn_set_str_compute_powtab(powtab, powtab_mem, un, base);
  return __oxkn_dc_set_str(rp, str, len, powtab, tp);
}

}  // extern "C"
