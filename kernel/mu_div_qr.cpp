// Block-wise Euclidean division with a Newton inverse ("mu" division): each
// block of in quotient limbs costs one in × in product with the inverse and
// one dn × in product with the divisor, so a 2n-by-n division costs a few
// n-limb products.
//
// With R the dn-limb partial remainder (R < D) and I the in-limb inverse of
// the divisor's top limbs plus one, the block estimate is
//   Q = floor(R_top·(B^in + I) / B^in),  R_top the top in limbs of R.
// B^in + I is at most B^(2in) over the divisor's top in limbs (rounded up),
// so Q never exceeds the true block quotient floor((R·B^in + N_blk)/D), and
// the truncations leave it at most a few units below. The new remainder
// R·B^in + N_blk - D·Q is then non-negative and below a few divisors: its
// top limb t is small, and a short loop of subtractions brings it below D.
//
// The product D·Q is known to lie close to R·B^in + N_blk, so from
// MU_DIV_MULMOD_CUTOFF it is formed modulo B^m - 1 with m just above dn: the
// w limbs that wrap around are the top limbs of R, or one less, and the
// known limbs of R at dn..m-1 tell which (see kernel/mu_impl.hpp).
#include "core/assert.hpp"
#include "core/cutoffs.hpp"
#include "kernel/mu_impl.hpp"
#include "kernel/mul_kernels.hpp"

namespace {

// Division by the whole divisor: the inverse in the first in limbs of the
// scratch, the block loop in the rest.
xk_limb_t mu_div_qr_direct(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                           xk_size_t dn, xk_limb_t *scratch) {
  const xk_size_t in = oxk::mu::choose_in(nn - dn, dn, 0);
  xk_limb_t *ip = scratch;
  oxk::mu::form_inverse(ip, dp, dn, in, scratch + in);
  return __oxkn_preinv_mu_div_qr(qp, rp, np, nn, dp, dn, ip, in, scratch + in);
}

}  // namespace

extern "C" {

xk_size_t __oxkn_mu_div_qr_choose_in(xk_size_t qn, xk_size_t dn, int k) { return oxk::mu::choose_in(qn, dn, k); }

// The loop keeps R in rp and writes each estimate straight to qp; the given
// inverse has 1 <= in <= dn limbs (and the last block uses its top limbs).
// Scratch, reused by each step: 2·in limbs for the estimate's product, dn +
// in for a plain block product, 3·m + 66 for a wrapped one.
xk_limb_t __oxkn_preinv_mu_div_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn,
                                  const xk_limb_t *dp, xk_size_t dn, const xk_limb_t *ip, xk_size_t in,
                                  xk_limb_t *scratch) {
  using namespace oxk;
  xk_size_t qn = nn - dn;
  np += qn;
  qp += qn;
  const xk_limb_t qh = __oxkn_cmp(np, dp, dn) >= 0;
  if (qh)
    active::sub_n(rp, np, dp, dn, 0);
  else
    active::copyi(rp, np, dn);

  xk_limb_t *tp = scratch;
  // Invariant: {rp, dn} < D is the remainder of the dividend limbs above np.
  while (qn > 0) {
    if (qn < in) {
      ip += in - qn;
      in = qn;
    }
    np -= in;
    qp -= in;

    __oxkn_mul_n(tp, rp + dn - in, ip, in);
    xk_limb_t cy = active::add_n(qp, tp + in, rp + dn - in, in, 0);
    OXK_ASSERT_ALWAYS(cy == 0);
    qn -= in;

    const mu::Wrap wr = mu::block_product(tp, dp, dn, qp, in, rp);
    if (wr.m != 0) {
      const xk_limb_t cx = wr.cx;
      cy = wr.cy;
      OXK_ASSERT_ALWAYS(cx >= cy);
      mu::finish_product(tp, wr);
    }
    mu::next_remainder(qp, in, rp, np, dp, dn, tp);
  }
  return qh;
}

// Scratch: the in-limb inverse, then what the loop needs (3·m + 66 bounds
// both product forms since m > dn >= in); forming the inverse takes 2·in + 2
// limbs behind it. The skewed form divides by qn + 1 limbs, which needs less,
// and its final product of dn limbs fits as well.
xk_size_t __oxkn_mu_div_qr_itch(xk_size_t nn, xk_size_t dn, int k) {
  const xk_size_t in = oxk::mu::choose_in(nn - dn, dn, k);
  return in + 3 * oxk::mu::wrap_size(dn) + 66;
}

xk_limb_t __oxkn_mu_div_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                           xk_size_t dn, xk_limb_t *scratch) {
  using namespace oxk;
  const xk_size_t qn = nn - dn;
  if (qn == 0) return __oxkn_preinv_mu_div_qr(qp, rp, np, nn, dp, dn, nullptr, 0, scratch);
  if (qn + MU_DIV_QR_SKEW_CUTOFF >= dn) return mu_div_qr_direct(qp, rp, np, nn, dp, dn, scratch);

  // Skewed: a quotient much shorter than the divisor depends on the top
  // qn + 1 divisor limbs up to a small error. Divide the top 2·qn + 1
  // dividend limbs by them, then subtract the quotient's product with the
  // s = dn - qn - 1 low divisor limbs; the remainder can only come out
  // negative (by less than D), which costs one decrement and one add-back.
  const xk_size_t s = dn - qn - 1;
  xk_limb_t qh = mu_div_qr_direct(qp, rp + s, np + s, 2 * qn + 1, dp + s, qn + 1, scratch);

  xk_limb_t *pp = scratch;
  mul_longer_first(pp, qp, qn, dp, s);
  pp[dn - 1] = qh ? active::add_n(pp + qn, pp + qn, dp, s, 0) : 0;

  xk_limb_t bw = active::sub_n(rp, np, pp, s, 0);
  bw = active::sub_n(rp + s, rp + s, pp + s, qn + 1, bw);
  if (bw != 0) {
    qh -= __oxkn_sub_1(qp, qp, qn, 1);
    active::add_n(rp, rp, dp, dn, 0);
  }
  return qh;
}

}  // extern "C"
