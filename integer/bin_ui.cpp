// Binomial coefficients binomial(n, k) for a word k and a word or integer n.
// A small k runs through the factors one limb at a time: the product so far is
// multiplied by a limb of numerator factors and divided exactly by the limb of
// denominator factors that goes with it, O(k · size). From
// BIN_UIUI_TREE_CUTOFF factors the numerator (n - k + 1)···n is built as a
// balanced product tree and divided exactly by k!, O(M(size) · log k).
#include <cstdint>
#include <algorithm>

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

// The product of count >= 1 consecutive words from lo, as a balanced tree:
// leaves of up to 32 factors, consecutive factors packed into one limb while
// their product fits.
void range_product(xkz_rec *r, xk_ulong_t lo, xk_ulong_t count) {
  if (count <= 32) {
    xk_size_t size = 0;
    const xk_ulong_t end = lo + count;  // may wrap to 0 at the top of the word range
    for (xk_ulong_t j = lo; j != end;) {
      uint64_t p = j++;
      while (j != end && p * j <= 0xFFFFFFFFu) p *= j++;
      if (size == 0) {
        oxk::grow(r, static_cast<xk_size_t>(count))[0] = static_cast<xk_limb_t>(p);
        size = 1;
      } else {
        xk_limb_t cy = __oxkn_mul_1(r->_xk_d, r->_xk_d, size, static_cast<xk_limb_t>(p));
        if (cy != 0) r->_xk_d[size++] = cy;
      }
    }
    r->_xk_size = size;
    return;
  }
  xkz_rec high;
  __oxkz_init(&high);
  range_product(r, lo, count / 2);
  range_product(&high, lo + count / 2, count - count / 2);
  __oxkz_mul(r, r, &high);
  __oxkz_clear(&high);
}

}  // namespace

extern "C" {

void __oxkz_bin_uiui(xkz_rec *r, xk_ulong_t n, xk_ulong_t k) {
  if (k > n) return set_limb(r, 0);
  k = std::min(k, n - k);
  if (k == 0) return set_limb(r, 1);

  if (k >= static_cast<xk_ulong_t>(oxk::BIN_UIUI_TREE_CUTOFF)) {
    xkz_rec num, den;
    __oxkz_init(&num);
    __oxkz_init(&den);
    range_product(&num, n - k + 1, k);
    __oxkz_fac_ui(&den, k);
    __oxkz_divexact(r, &num, &den);
    __oxkz_clear(&num);
    __oxkz_clear(&den);
    return;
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
  // m + k within a word: the word form, with its product tree for a large k.
  if (m._xk_size <= 1 && __oxkz_get_ui(&m) <= 0xFFFFFFFFu - k) {
    __oxkz_bin_uiui(r, __oxkz_get_ui(&m) + k, k);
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
