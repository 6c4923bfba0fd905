// Extended GCD of two limb vectors with the cofactor of A. One division
// brings them to the same size; while they are long, half-GCD rounds on
// their top halves (then top two thirds) reduce them and multiply the
// cofactor pair by each matrix; the extended Lehmer loop finishes, on
// copies when the pair is no longer the identity's, and the pair turns its
// cofactor into the cofactor of A.
//
// The pair (u0, u1): a = u1·A - (...)·B and b = -u0·A + (...)·B for the
// operands A, B at entry and the current a, b. A matrix M with
// (a; b) = M·(a'; b') carries it to (u0, u1)·M. If the Lehmer loop on the
// current a, b gives g = u·a + v·b, the cofactor of A is u·u1 - v·u0, with
// v = (g - u·a)/b exactly and u, v of opposite signs.
#include <utility>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/gcdext.hpp"

using oxk::normalised_size;

namespace {

// rp = up·vp for sizes >= 0 (zero when either is 0); returns the normalised
// size of the product.
xk_size_t product(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un == 0 || vn == 0) return 0;
  oxk::mul_longer_first(rp, up, un, vp, vn);
  return normalised_size(rp, un + vn);
}

// rp = {ap, an} + {bp, bn}; returns the size of the sum.
xk_size_t sum(xk_limb_t *rp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn) {
  if (an < bn) {
    std::swap(ap, bp);
    std::swap(an, bn);
  }
  if (bn == 0) {
    __oxkn_copyi(rp, ap, an);
    return an;
  }
  const xk_limb_t cy = __oxkn_add(rp, ap, an, bp, bn);
  rp[an] = cy;
  return an + (cy != 0);
}

// (u0, u1) := (u0, u1)·M: u0 = u0·m00 + u1·m10, u1 = u0·m01 + u1·m11, through
// three product areas at tp. Returns the new common size.
xk_size_t multiply_cofactors(xk_limb_t *u0, xk_limb_t *u1, xk_size_t un, const hgcd_matrix_rec &M, xk_limb_t *tp,
                             xk_size_t area) {
  xk_limb_t *t0 = tp, *t1 = tp + area, *t2 = tp + 2 * area;
  const xk_size_t u0n = normalised_size(u0, un), u1n = normalised_size(u1, un);
  auto entry = [&](int i, int j, xk_size_t &n) {
    n = normalised_size(M.entry[i][j], M.size);
    return M.entry[i][j];
  };
  xk_size_t m00, m01, m10, m11;
  const xk_limb_t *e00 = entry(0, 0, m00), *e01 = entry(0, 1, m01), *e10 = entry(1, 0, m10), *e11 = entry(1, 1, m11);
  xk_size_t n1 = product(t1, u0, u0n, e00, m00), n2 = product(t2, u1, u1n, e10, m10);
  const xk_size_t s0 = sum(t0, t1, n1, t2, n2);
  n1 = product(t1, u0, u0n, e01, m01);
  n2 = product(t2, u1, u1n, e11, m11);
  const xk_size_t s1 = sum(u1, t1, n1, t2, n2);
  const xk_size_t size = std::max(s0, s1);
  __oxkn_copyi(u0, t0, s0);
  __oxkn_zero(u0 + s0, size - s0);
  __oxkn_zero(u1 + s1, size - s1);
  return size;
}

}  // namespace

// A and B are destroyed. gp has n limbs, up n + 1.
extern "C" xk_size_t __oxkn_gcdext(xk_limb_t *gp, xk_limb_t *up, xk_size_t *usizep, xk_limb_t *ap, xk_size_t an,
                                   xk_limb_t *bp, xk_size_t n) {
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, oxk::gcdext_itch(an, n));
  if (an > n) {
    // g = s·(A mod B) + t·B = s·A + (t - s·q)·B: the cofactor of A stands.
    __oxkn_tdiv_qr(tp, ap, 0, ap, an, bp, n);
    if (normalised_size(ap, n) == 0) {
      __oxkn_copyi(gp, bp, n);
      *usizep = 0;
      return n;
    }
  }
  if (n < oxk::GCDEXT_HGCD_CUTOFF) return __oxkn_gcdext_lehmer_n(gp, up, usizep, ap, bp, n, tp);

  const xk_size_t start = n;
  xk_limb_t *u0 = tp, *u1 = tp + (n + 1), *ws = tp + 2 * (n + 1);
  __oxkn_zero(u0, 2 * (n + 1));
  u1[0] = 1;
  xk_size_t un = 1;
  // Half-GCD rounds: the first on the top half, where the pair is still the
  // identity's, then on the top two thirds.
  for (bool first = true; n >= oxk::GCDEXT_HGCD_CUTOFF; first = false) {
    const xk_size_t p = first ? n / 2 : n / 3;
    hgcd_matrix_rec M;
    __oxkn_hgcd_matrix_init(&M, n - p, ws);
    xk_limb_t *rest = ws + oxk::hgcd_matrix_limbs(n - p);
    const xk_size_t nn = __oxkn_hgcd(ap + p, bp + p, n - p, &M, rest);
    if (nn > 0) {
      n = __oxkn_hgcd_matrix_adjust(&M, p + nn, ap, bp, p, rest);
      un = multiply_cofactors(u0, u1, un, M, rest, oxk::cofactor_product_limbs(start));
    } else {
      xk_size_t gn;
      n = __oxkn_gcdext_subdiv_step(gp, &gn, up, usizep, ap, bp, n, u0, u1, &un, ws, ws + n);
      if (n == 0) return gn;
    }
  }

  if (__oxkn_cmp(ap, bp, n) == 0) {
    __oxkn_copyi(gp, ap, n);
    const oxk::Cofactor k = oxk::smaller_cofactor(u0, u1, un);
    *usizep = oxk::store_cofactor(up, k.p, un, k.negative);
    return n;
  }
  if (normalised_size(u0, un) == 0) return __oxkn_gcdext_lehmer_n(gp, up, usizep, ap, bp, n, ws);

  // The Lehmer loop on copies: g = u·a + v·b.
  xk_limb_t *ac = ws, *bc = ac + n, *lt = bc + n, *uc = lt + oxk::gcdext_lehmer_itch(n), *t = uc + (n + 1),
            *vp = t + (2 * n + 2), *p1 = vp + (n + 2), *p2 = p1 + (start + n + 3);
  __oxkn_copyi(ac, ap, n);
  __oxkn_copyi(bc, bp, n);
  xk_size_t us;
  const xk_size_t gn = __oxkn_gcdext_lehmer_n(gp, uc, &us, ac, bc, n, lt);
  if (us == 0) {  // g = b: the cofactor of A is -u0
    *usizep = oxk::store_cofactor(up, u0, un, true);
    return gn;
  }
  const bool negative = us < 0;
  const xk_size_t lu = negative ? -us : us;
  // |v|·b = |u|·a - g for u > 0, |u|·a + g for u < 0.
  const xk_size_t a_n = normalised_size(ap, n), b_n = normalised_size(bp, n);
  xk_size_t tn = product(t, ap, a_n, uc, lu);
  if (negative) {
    const xk_limb_t cy = __oxkn_add(t, t, tn, gp, gn);
    t[tn] = cy;
    tn += cy != 0;
  } else {
    __oxkn_sub(t, t, tn, gp, gn);
    tn = normalised_size(t, tn);
  }
  xk_size_t vn = 0;
  if (tn > 0) {
    __oxkn_divexact(vp, t, tn, bp, b_n);
    vn = tn - b_n + 1;
    vn -= vp[vn - 1] == 0;
  }
  // |cofactor| = |u|·u1 + |v|·u0, within n + 1 limbs.
  const xk_size_t u0n = normalised_size(u0, un), u1n = normalised_size(u1, un);
  const xk_size_t n1 = product(p1, u1, u1n, uc, lu), n2 = product(p2, u0, u0n, vp, vn);
  const xk_size_t size = sum(up, p1, n1, p2, n2);
  *usizep = negative ? -size : size;
  return gn;
}
