// Jacobi, Legendre and Kronecker symbols of integers and words. Signs and
// powers of two are settled by the elementary rules, then the odd parts
// meet in the one-limb binary Jacobi algorithm (or, both multi-limb, in a
// subtractive loop on limb vectors).
//
// The sign of the result is bit 1 of r; each rule XORs into r a value whose
// bit 1 is set when the rule contributes -1. For odd b:
//   (-1/b) = -1  when b = 3 (mod 4): bit 1 of b
//   (2/b)  = -1  when b = 3, 5 (mod 8): bit 1 of b ^ (b >> 1); a factor 2^k
//                counts only for odd k, hence (2k) & (b ^ (b >> 1))
//   (a/b)(b/a) = -1  when a = b = 3 (mod 4): bit 1 of a & b
// and (a/2) = (2/a) for odd a, so the twos of the denominator use the same
// term on the numerator's low limb. Whole zero limbs are 2^32, an even power.
// A remainder from modexact_1_odd is -a·2^(-32n) modulo d, whose symbol is
// (-1/d)·(a/d): that path also XORs d into r.
#include <utility>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

using oxk::abs_size;
using oxk::count_trailing_zeros;
using oxk::normalised_size;

constexpr xk_limb_t twos_term(unsigned k, xk_limb_t x) { return (2u * k) & (x ^ (x >> 1)); }

int result(xk_limb_t r) { return 1 - static_cast<int>(r & 2); }

// {p, n} modulo the odd d > 1, folding the sign of a modexact remainder into
// r (so call it before reading r).
xk_limb_t mod_odd(const xk_limb_t *p, xk_size_t n, xk_limb_t d, xk_limb_t &r) {
  if (n < oxk::MOD_1_ODD_CUTOFF) {
    r ^= d;
    return __oxkn_modexact_1_odd(p, n, d);
  }
  return __oxkn_mod_1(p, n, d);
}

int jacobi_base(xk_limb_t a, xk_limb_t b, xk_limb_t r) { return __oxkn_jacobi_base(a, b, static_cast<int>(r & 2)); }

// The low limb of {p, n} >> shift (shift < 32).
xk_limb_t low_limb_shifted(const xk_limb_t *p, xk_size_t n, int shift) {
  xk_limb_t x = p[0] >> shift;
  if (shift != 0 && n > 1) x |= p[1] << (32 - shift);
  return x;
}

// {p, n} >> shift fits one limb.
bool one_limb_shifted(const xk_limb_t *p, xk_size_t n, int shift) { return n == 1 || (n == 2 && (p[1] >> shift) == 0); }

// Copies {p, n} >> shift to tp (normalised); returns its size.
xk_size_t copy_shifted(xk_limb_t *tp, const xk_limb_t *p, xk_size_t n, int shift) {
  if (shift == 0)
    __oxkn_copyi(tp, p, n);
  else
    __oxkn_rshift(tp, p, n, static_cast<unsigned>(shift));
  return normalised_size(tp, n);
}

// (a/b) for odd a and b, both of at least two limbs, with r holding the
// sign so far: the binary algorithm on limb vectors.
int jacobi_odd_vectors(const xk_limb_t *ap0, xk_size_t an, const xk_limb_t *bp0, xk_size_t bn, xk_limb_t r) {
  oxk::TmpMarker marker;
  xk_limb_t *ap = OXK_TMP_LIMBS(marker, an), *bp = OXK_TMP_LIMBS(marker, bn);
  __oxkn_copyi(ap, ap0, an);
  __oxkn_copyi(bp, bp0, bn);
  if (an < bn) {
    std::swap(ap, bp);
    std::swap(an, bn);
    r ^= ap[0] & bp[0];
  }
  if (an > bn) {
    xk_limb_t *qp = OXK_TMP_LIMBS(marker, an - bn + 1);
    __oxkn_tdiv_qr(qp, ap, 0, ap, an, bp, bn);
    an = normalised_size(ap, bn);
    if (an == 0) return 0;
  }
  // Invariant: b odd, a non-zero, the symbol is (-1)^(r bit 1)·(a/b).
  for (;;) {
    while (ap[0] == 0) {
      ++ap;
      --an;
    }
    if ((ap[0] & 1) == 0) {
      const int t = count_trailing_zeros(ap[0]);
      __oxkn_rshift(ap, ap, an, static_cast<unsigned>(t));
      an -= ap[an - 1] == 0;
      r ^= twos_term(static_cast<unsigned>(t), bp[0]);
    }
    if (an < bn || (an == bn && __oxkn_cmp(ap, bp, an) < 0)) {
      std::swap(ap, bp);
      std::swap(an, bn);
      r ^= ap[0] & bp[0];
    }
    if (an == 1) {
      if (ap[0] == 1) return result(r);
      r ^= ap[0] & bp[0];
      return jacobi_base(bp[0], ap[0], r);
    }
    __oxkn_sub(ap, ap, an, bp, bn);
    an = normalised_size(ap, an);
    if (an == 0) return 0;
  }
}

// (a/b) for an integer a and a word b given as |b| and its sign.
int kronecker_by_word(const xkz_rec *a, xk_limb_t b, bool b_negative) {
  const xk_size_t as = a->_xk_size, an = abs_size(as);
  if (an == 0) return b == 1 ? 1 : 0;
  const xk_limb_t alow = a->_xk_d[0];
  xk_limb_t r = as < 0 && b_negative ? 2 : 0;
  if (b == 0) return an == 1 && alow == 1 ? 1 : 0;
  if ((b & 1) == 0) {
    if ((alow & 1) == 0) return 0;
    const int k = count_trailing_zeros(b);
    b >>= k;
    r ^= twos_term(static_cast<unsigned>(k), alow);
  }
  if (b == 1) return result(r);
  if (as < 0) r ^= b;
  const xk_limb_t rem = mod_odd(a->_xk_d, an, b, r);
  return jacobi_base(rem, b, r);
}

// (a/b) for a word a given as |a| and its sign, and an integer b.
int kronecker_of_word(xk_limb_t g, bool a_negative, const xkz_rec *b) {
  const xk_size_t bs = b->_xk_size;
  xk_size_t n = abs_size(bs);
  if (n == 0) return g == 1 ? 1 : 0;
  const xk_limb_t *bp = b->_xk_d;
  xk_limb_t r = a_negative && bs < 0 ? 2 : 0, blow;
  if (bp[0] & 1) {
    if (a_negative) r ^= bp[0];
    blow = bp[0];
    if ((g & 1) == 0) {
      if (g == 0) return n == 1 && bp[0] == 1 ? 1 : 0;
      const int k = count_trailing_zeros(g);
      g >>= k;
      r ^= twos_term(static_cast<unsigned>(k), blow);
    }
  } else {
    if ((g & 1) == 0) return 0;
    while (bp[0] == 0) {
      ++bp;
      --n;
    }
    const xk_limb_t c = bp[0];
    if (c != oxk::LIMB_HIGHBIT) {
      blow = c >> count_trailing_zeros(c);
    } else if (n == 1) {
      // b = ±2^(31 + 32j): (a/2) for odd a, by its low bits in two's
      // complement.
      const xk_limb_t a = a_negative ? 0u - g : g;
      return result(r ^ a ^ (a >> 1));
    } else {
      blow = bp[1] << 1;  // bit 1 of the odd part is bit 0 of the next limb
    }
    if (a_negative) r ^= blow & 2;
  }
  if (g == 1) return result(r);
  // Reciprocity between g and the odd part of b; the twos of b cancel
  // against (2/g) because b is reduced unshifted.
  r ^= blow & g;
  const xk_limb_t rem = mod_odd(bp, n, g, r);
  return jacobi_base(rem, g, r);
}

xk_limb_t magnitude(xk_slong_t x) { return x < 0 ? 0u - static_cast<xk_limb_t>(x) : static_cast<xk_limb_t>(x); }

}  // namespace

extern "C" {

int __oxkz_jacobi(const xkz_rec *a, const xkz_rec *b) {
  const xk_size_t as = a->_xk_size, bs = b->_xk_size;
  xk_size_t an = abs_size(as), bn = abs_size(bs);
  if (bn == 0) return an == 1 && a->_xk_d[0] == 1 ? 1 : 0;
  if (an == 0) return bn == 1 && b->_xk_d[0] == 1 ? 1 : 0;
  const xk_limb_t *ap = a->_xk_d, *bp = b->_xk_d;
  if (((ap[0] | bp[0]) & 1) == 0) return 0;
  xk_limb_t r = as < 0 && bs < 0 ? 2 : 0;

  while (bp[0] == 0) {
    ++bp;
    --bn;
  }
  const int btwos = count_trailing_zeros(bp[0]);
  const xk_limb_t blow = low_limb_shifted(bp, bn, btwos);
  if (as < 0) r ^= blow;

  if (one_limb_shifted(bp, bn, btwos)) {
    r ^= twos_term(static_cast<unsigned>(btwos), ap[0]);
    if (blow == 1) return result(r);
    const xk_limb_t rem = mod_odd(ap, an, blow, r);
    return jacobi_base(rem, blow, r);
  }

  while (ap[0] == 0) {
    ++ap;
    --an;
  }
  const int atwos = count_trailing_zeros(ap[0]);
  r ^= twos_term(static_cast<unsigned>(atwos), blow);
  const xk_limb_t alow = low_limb_shifted(ap, an, atwos);
  // (a/2^btwos) for the odd part of a (a is odd when b is even).
  r ^= twos_term(static_cast<unsigned>(btwos), alow);

  if (one_limb_shifted(ap, an, atwos)) {
    if (alow == 1) return result(r);
    // Reducing b unshifted modulo alow brings (2/alow)^btwos back: undo the
    // twos term, then reciprocity.
    r ^= twos_term(static_cast<unsigned>(btwos), alow);
    r ^= alow & blow;
    const xk_limb_t rem = mod_odd(bp, bn, alow, r);
    return jacobi_base(rem, alow, r);
  }

  oxk::TmpMarker marker;
  xk_limb_t *ta = OXK_TMP_LIMBS(marker, an), *tb = OXK_TMP_LIMBS(marker, bn);
  an = copy_shifted(ta, ap, an, atwos);
  bn = copy_shifted(tb, bp, bn, btwos);
  return jacobi_odd_vectors(ta, an, tb, bn, r);
}

int __oxkz_legendre(const xkz_rec *a, const xkz_rec *p) { return __oxkz_jacobi(a, p); }

int __oxkz_kronecker_si(const xkz_rec *a, xk_slong_t b) { return kronecker_by_word(a, magnitude(b), b < 0); }

int __oxkz_kronecker_ui(const xkz_rec *a, xk_ulong_t b) { return kronecker_by_word(a, b, false); }

int __oxkz_si_kronecker(xk_slong_t a, const xkz_rec *b) { return kronecker_of_word(magnitude(a), a < 0, b); }

int __oxkz_ui_kronecker(xk_ulong_t a, const xkz_rec *b) { return kronecker_of_word(a, false, b); }

}  // extern "C"
