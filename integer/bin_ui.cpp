// Binomial coefficients binomial(n, k) for a word k and a word or integer n.
// A small k runs through the factors a few at a time: the product so far is
// multiplied by the numerator factors gathered and divided exactly by the limb
// of denominator factors that goes with them, O(k · size). From
// BIN_TREE_CUTOFF factors the numerator (n - k + 1)···n is built as a
// balanced product tree and divided exactly by k!, O(M(size) · log k); and
// where k is a large part of a word n, the coefficient comes from its prime
// factorisation without any quotient, one product tree of the result's size.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

void set_limb(xkz_rec *r, xk_limb_t v) {
  r->_xk_d[0] = v;
  r->_xk_size = v != 0;
}

// r := r · v on r's limbs, r growing by 32 limbs through the reallocation
// hook when its block is full.
void mul_limb(xkz_rec *r, xk_limb_t v) {
  const xk_size_t size = r->_xk_size;
  xk_limb_t cy = __oxkn_mul_1(r->_xk_d, r->_xk_d, size, v);
  if (cy != 0) {
    if (size == r->_xk_alloc) __oxkz_realloc(r, r->_xk_alloc + 32);
    r->_xk_d[size] = cy;
    r->_xk_size = size + 1;
  }
}

// r := r / d on r's limbs, d dividing r.
void divexact_limb(xkz_rec *r, xk_limb_t d) {
  const xk_size_t size = r->_xk_size;
  __oxkn_divexact_1(r->_xk_d, r->_xk_d, size, d);
  r->_xk_size = size - (r->_xk_d[size - 1] == 0);
}

// The product of the count >= 1 non-zero limbs f, as a balanced tree: leaves
// of up to 32 limbs by multiply-by-limb passes.
void limbs_product(xkz_rec *r, const xk_limb_t *f, std::size_t count) {
  if (count <= 32) {
    xk_limb_t *rp = oxk::grow(r, static_cast<xk_size_t>(count));
    rp[0] = f[0];
    xk_size_t size = 1;
    for (std::size_t i = 1; i < count; ++i) {
      xk_limb_t cy = __oxkn_mul_1(rp, rp, size, f[i]);
      if (cy != 0) rp[size++] = cy;
    }
    r->_xk_size = size;
    return;
  }
  xkz_rec high;
  __oxkz_init(&high);
  limbs_product(r, f, count / 2);
  limbs_product(&high, f + count / 2, count - count / 2);
  __oxkz_mul(r, r, &high);
  __oxkz_clear(&high);
}

// Gathers word factors into limbs, each limb the product of consecutive
// factors while it fits.
class FactorLimbs {
 public:
  explicit FactorLimbs(xk_limb_t *f) : f_(f) {}
  void add(xk_limb_t v) {
    if (cur_ * v > 0xFFFFFFFFu) {
      f_[count_++] = static_cast<xk_limb_t>(cur_);
      cur_ = 1;
    }
    cur_ *= v;
  }
  // The limbs gathered, the last one included.
  std::size_t finish() {
    if (cur_ != 1) f_[count_++] = static_cast<xk_limb_t>(cur_);
    cur_ = 1;
    return count_;
  }

 private:
  xk_limb_t *f_;
  std::size_t count_ = 0;
  uint64_t cur_ = 1;
};

// r := num / k!, exact.
void divide_by_factorial(xkz_rec *r, const xkz_rec *num, xk_ulong_t k) {
  xkz_rec den;
  __oxkz_init(&den);
  __oxkz_fac_ui(&den, k);
  __oxkz_divexact(r, num, &den);
  __oxkz_clear(&den);
}

// r := (n - k + 1)···n / k!, the numerator from a product tree over its factors packed into limbs.
void tree_binomial(xkz_rec *r, xk_ulong_t n, xk_ulong_t k) {
  // The numerator has more than k·floor(log2(n - k + 1)) bits; past the record limit it cannot be formed.
  if (static_cast<uint64_t>(k) * static_cast<uint64_t>(std::bit_width(n - k + 1) - 1) > oxk::RECORD_MAX_LIMBS * 32)
    oxk::record_overflow();
  oxk::TmpMarker marker;
  xk_limb_t *f = OXK_TMP_LIMBS(marker, k);
  FactorLimbs factors(f);
  for (xk_ulong_t j = n - k + 1; j != 0 && j <= n; ++j) factors.add(j);  // j wraps to 0 past n = 2^32 - 1
  xkz_rec num;
  __oxkz_init(&num);
  limbs_product(&num, f, factors.finish());
  divide_by_factorial(r, &num, k);
  __oxkz_clear(&num);
}

// r := binomial(n, k) from its factorisation into primes. By Kummer's theorem
// the exponent of p is the number of carries when k and n - k are added in
// base p, which is the sum over i of floor(n/p^i) - floor(k/p^i) - floor((n-k)/p^i).
// An odd-only sieve finds the odd primes up to n; 2 comes in as a shift by
// popcount(k) + popcount(n - k) - popcount(n). O(n) for the sieve, then one
// product tree of the size of the result.
void prime_binomial(xkz_rec *r, xk_ulong_t n, xk_ulong_t k) {
  oxk::TmpMarker marker;
  // Bit i of the sieve stands for 2i + 1.
  const std::size_t words = n / 64 + 1;
  xk_limb_t *composite = OXK_TMP_LIMBS(marker, words);
  __oxkn_zero(composite, static_cast<xk_size_t>(words));
  auto is_composite = [composite](xk_ulong_t q) { return ((composite[q / 64] >> (q / 2 % 32)) & 1) != 0; };
  for (xk_ulong_t p = 3; p * p <= n; p += 2)
    if (!is_composite(p))
      for (xk_ulong_t q = p * p; q <= n; q += 2 * p) composite[q / 64] |= xk_limb_t{1} << (q / 2 % 32);

  // p^e <= n for every prime power dividing binomial(n, k), so each prime
  // brings one factor below 2^32, and pi(n) < 1.26·n/ln(n) <= 2n/(bit_width(n) - 1)
  // limbs hold them all.
  xk_limb_t *f = OXK_TMP_LIMBS(marker, 2 * n / static_cast<xk_ulong_t>(std::bit_width(n) - 1) + 1);
  FactorLimbs factors(f);
  const xk_ulong_t nk = n - k;  // k <= n/2 <= nk
  for (xk_ulong_t p = 3; p <= n; p += 2) {
    if (is_composite(p)) continue;
    if (p > n / 2) {  // one carry exactly when p > n - k: then k mod p + (n - k) mod p = n
      if (p > nk) factors.add(p);
    } else if (p > n / p) {  // two digits: one carry when the low digit of n is below k's
      if (n % p < k % p) factors.add(p);
    } else {
      xk_limb_t pe = 1;
      for (uint64_t q = p; q <= n; q *= p)
        if (n / q - k / q - nk / q != 0) pe *= p;
      if (pe != 1) factors.add(pe);
    }
  }
  const std::size_t count = factors.finish();
  if (count == 0)
    set_limb(r, 1);
  else
    limbs_product(r, f, count);
  __oxkz_mul_2exp(r, r, static_cast<xk_bitcount_t>(std::popcount(k) + std::popcount(nk) - std::popcount(n)));
}

// The product of the count >= 1 integers m + lo, ..., m + lo + count - 1 for
// an integer m >= 0 of several limbs, as a balanced tree with one term per leaf.
void shifted_range_product(xkz_rec *r, const xkz_rec *m, xk_ulong_t lo, xk_ulong_t count) {
  if (count == 1) return __oxkz_add_ui(r, m, lo);
  xkz_rec high;
  __oxkz_init(&high);
  shifted_range_product(r, m, lo, count / 2);
  shifted_range_product(&high, m, lo + count / 2, count - count / 2);
  __oxkz_mul(r, r, &high);
  __oxkz_clear(&high);
}

}  // namespace

extern "C" {

void __oxkz_bin_uiui(xkz_rec *r, xk_ulong_t n, xk_ulong_t k) {
  if (k > n) return set_limb(r, 0);
  k = std::min(k, n - k);
  if (k == 0) return set_limb(r, 1);

  if (k >= static_cast<xk_ulong_t>(oxk::BIN_TREE_CUTOFF)) {
    if (n <= oxk::BIN_PRIME_MAX && k >= (n >> oxk::BIN_PRIME_K_SHIFT)) return prime_binomial(r, n, k);
    return tree_binomial(r, n, k);
  }

  // Invariant: r · num / den = binomial(j, i), j = n - k + i.
  set_limb(r, n - k + 1);
  xk_limb_t num = 1, den = 1;
  xk_limb_t j = n - k + 1;
  for (xk_limb_t i = 2; i <= k; ++i) {
    ++j;
    if (((num | den) & 1) == 0) {
      num >>= 1;
      den >>= 1;
    }
    xk_limb_t lo;
    if (oxk::umul_ppmm(lo, num, j) != 0) {
      mul_limb(r, num);
      divexact_limb(r, den);
      num = j;
      den = i;
    } else {
      num = lo;
      den *= i;  // den <= num: the factors of den are the smaller ones
    }
  }
  mul_limb(r, num);
  divexact_limb(r, den);
}

void __oxkz_bin_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t k) {
  // binomial(n, k) = binomial(m + k, k) with m = n - k, and for n < 0
  // binomial(n, k) = (-1)^k · binomial(m + k, k) with m = -n - 1.
  xkz_rec m;
  __oxkz_init(&m);
  bool negate = false;
  if (n->_xk_size < 0) {
    __oxkz_neg(&m, n);
    __oxkz_sub_ui(&m, &m, 1);
    negate = (k & 1) != 0;
  } else if (__oxkz_cmp_ui(n, k) < 0) {
    __oxkz_clear(&m);
    return set_limb(r, 0);
  } else {
    __oxkz_sub_ui(&m, n, k);
  }
  if (__oxkz_cmp_ui(&m, k) < 0) {  // binomial(m + k, k) = binomial(m + k, m): the smaller one
    xk_ulong_t mk = __oxkz_get_ui(&m);
    __oxkz_set_ui(&m, k);
    k = mk;
  }
  if (m._xk_size <= 1 && __oxkz_get_ui(&m) <= 0xFFFFFFFFu - k) {
    // m + k within a word: the word form.
    __oxkz_bin_uiui(r, __oxkz_get_ui(&m) + k, k);
  } else if (k >= static_cast<xk_ulong_t>(oxk::BIN_TREE_CUTOFF)) {
    // Every factor of the numerator has more than 32 bits, so the numerator more than k limbs.
    if (k > oxk::RECORD_MAX_LIMBS) oxk::record_overflow();
    xkz_rec num;
    __oxkz_init(&num);
    shifted_range_product(&num, &m, 1, k);
    divide_by_factorial(r, &num, k);
    __oxkz_clear(&num);
  } else {
    // Invariant, m0 the starting m: r · num / den = (m0 + 1)···(m0 + i) / i!, m = m0 + i.
    xkz_rec num;
    __oxkz_init(&num);
    set_limb(r, 1);
    set_limb(&num, 1);
    xk_limb_t den = 1;
    for (xk_ulong_t i = 1; i <= k; ++i) {
      __oxkz_add_ui(&m, &m, 1);
      __oxkz_mul(&num, &num, &m);
      xk_limb_t lo;
      if (oxk::umul_ppmm(lo, den, i) != 0) {
        __oxkz_mul(r, r, &num);
        set_limb(&num, 1);
        divexact_limb(r, den);
        den = i;
      } else {
        den = lo;
      }
    }
    __oxkz_mul(r, r, &num);
    divexact_limb(r, den);
    __oxkz_clear(&num);
  }
  __oxkz_clear(&m);
  if (negate) r->_xk_size = -r->_xk_size;
}

}  // extern "C"
