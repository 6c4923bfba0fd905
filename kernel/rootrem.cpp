// k-th roots with remainder of limb vectors by a Newton iteration whose
// precision grows bit-wise: from the root's top bit, each round takes about
// half again as many new bits, S := S·2^b + floor(R/(k·S^(k-1))) clamped to
// b bits, then corrects S down while S^k exceeds the input's top bits. The
// last round, at full precision, dominates the cost.
#include <bit>
#include <cstdint>

#include "core/assert.hpp"
#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/roots.hpp"

namespace oxk {

// Each step maps b to f(b) = min(floor((b + lk + 1)/2), b - 1), which is
// nondecreasing in b, so the count of steps is nondecreasing in b_0. Above
// 2(lk + 1) a step more than halves the excess over lk + 1, below it counts
// down by one, so the count is at most log2(b_0) + lk + 3. The largest b_0 for
// a given lk is floor((ubits - 1)/k) with the smallest k of that lk and the
// longest input: a record of 2^27 - 1 limbs, padded by k zero limbs when the
// root is taken without a remainder. That gives at most 35 steps (for lk = 16
// to 26); the unit test walks every lk.
int rootrem_schedule(uint64_t b0, unsigned lk, uint64_t *steps) {
  int ni = 0;
  for (uint64_t b = b0; b != 0; ++ni) {
    steps[ni] = b;
    const uint64_t half = (b + lk + 1) / 2;
    b = half < b - 1 ? half : b - 1;
  }
  steps[ni] = 0;
  return ni;
}

}  // namespace oxk

namespace {

// Bit length of the normalised {up, un}.
uint64_t bit_length(const xk_limb_t *up, xk_size_t un) {
  return 32 * static_cast<uint64_t>(un - 1) + static_cast<uint64_t>(std::bit_width(up[un - 1]));
}

// rp := floor(U / 2^lo) for lo below U's bit length; returns its normalised size.
xk_size_t shifted_down(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, uint64_t lo) {
  const auto skip = static_cast<xk_size_t>(lo / 32);
  const auto bits = static_cast<unsigned>(lo % 32);
  const xk_size_t n = un - skip;
  if (bits != 0)
    __oxkn_rshift(rp, up + skip, n, bits);
  else
    __oxkn_copyi(rp, up + skip, n);
  return oxk::normalised_size(rp, n);
}

// {rp, rn} := {rp, rn}·2^b (rn > 0); returns the new size, normalised.
xk_size_t shifted_up(xk_limb_t *rp, xk_size_t rn, uint64_t b) {
  const auto whole = static_cast<xk_size_t>(b / 32);
  const auto bits = static_cast<unsigned>(b % 32);
  xk_limb_t top = 0;
  if (bits != 0)
    top = __oxkn_lshift(rp + whole, rp, rn, bits);
  else
    __oxkn_copyd(rp + whole, rp, rn);
  __oxkn_zero(rp, whole);
  rn += whole;
  if (top != 0) rp[rn++] = top;
  return rn;
}

// ORs (U >> lo) mod 2^b into the low b bits of rp, which are zero.
void insert_bits(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, uint64_t lo, uint64_t b, xk_limb_t *tp) {
  const xk_size_t n = shifted_down(tp, up, un, lo);
  const auto full = static_cast<xk_size_t>(b / 32);
  const auto bits = static_cast<unsigned>(b % 32);
  for (xk_size_t i = 0; i < full && i < n; ++i) rp[i] |= tp[i];
  if (bits != 0 && full < n) rp[full] |= tp[full] & ((xk_limb_t{1} << bits) - 1);
}

// Returns the size of U - root^k (into remp when not null, else scratch);
// with approx set the last round may leave the root one too large when its
// low limb is above 1, and then returns un without the remainder.
xk_size_t rootrem_internal(xk_limb_t *rootp, xk_limb_t *remp, const xk_limb_t *up, xk_size_t un, xk_limb_t k,
                           bool approx) {
  oxk::TmpMarker marker;
  xk_limb_t *rp = remp != nullptr ? remp : OXK_TMP_LIMBS(marker, un + 1);
  const uint64_t ubits = bit_length(up, un);
  const uint64_t rbits = (ubits - 1) / k + 1;
  if (rbits == 1) {
    rootp[0] = 1;
    __oxkn_sub_1(rp, up, un, 1);
    return oxk::normalised_size(rp, un);
  }
  // S'^k for S' up to 3/2 of the root prefix: 0.585·k bits above U.
  const auto xn = static_cast<xk_size_t>(un + 2 + static_cast<uint64_t>(k) * 585 / 32000);
  xk_limb_t *qp = OXK_TMP_LIMBS(marker, xn);
  xk_limb_t *wp = OXK_TMP_LIMBS(marker, xn);
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, un + 1);
  uint64_t lo = k * (rbits - 1);
  xk_size_t rn = shifted_down(rp, up, un, lo);
  __oxkn_sub_1(rp, rp, rn, 1);
  rn = oxk::normalised_size(rp, rn);
  xk_limb_t *sp = rootp;
  sp[0] = 1;
  xk_size_t sn = 1;
  unsigned lk = 1;
  while (((k - 1) >> lk) != 0) ++lk;

  uint64_t steps[oxk::ROOTREM_MAX_STEPS + 1];
  const int ni = oxk::rootrem_schedule(rbits - 1, lk, steps);
  OXK_ASSERT_ALWAYS(ni <= oxk::ROOTREM_MAX_STEPS);

  wp[0] = 1;
  xk_size_t wn = 1;
  bool skipped = false;
  for (int i = ni; i >= 1; --i) {
    const uint64_t b = steps[i - 1] - steps[i];
    // R := R·2^b + the next b bits of U.
    if (rn == 0) {
      rp[0] = 0;
      rn = 1;
    }
    rn = shifted_up(rp, rn, b);
    lo -= b;
    insert_bits(rp, up, un, lo, b, tp);
    rn = oxk::normalised_size(rp, rn > 0 ? rn : 1);
    // Q := floor(R / (k·W)), at most 2^b - 1.
    const xk_limb_t cy = __oxkn_mul_1(wp, wp, wn, k);
    wp[wn] = cy;
    wn += cy != 0;
    xk_size_t qn = 0;
    if (rn >= wn) {
      __oxkn_div_q(qp, rp, rn, wp, wn, tp);
      qn = oxk::normalised_size(qp, rn - wn + 1);
    }
    const auto bn = static_cast<xk_size_t>((b + 31) / 32);
    if (qn > bn || (qn == bn && qn > 0 && (b % 32) != 0 && (qp[qn - 1] >> (b % 32)) != 0)) {
      // 2^b - 1
      for (xk_size_t j = 0; j < bn; ++j) qp[j] = ~xk_limb_t{0};
      if ((b % 32) != 0) qp[bn - 1] = (xk_limb_t{1} << (b % 32)) - 1;
      qn = bn;
    }
    // S := S·2^b + Q.
    sn = shifted_up(sp, sn, b);
    for (xk_size_t j = 0; j < qn; ++j) sp[j] |= qp[j];
    sn = oxk::normalised_size(sp, sn);
    lo -= (k - 1) * b;
    rn = shifted_down(rp, up, un, lo);
    // Correct S down until S^k <= R (at most one step).
    for (;;) {
      if (i == 1) {
        if (approx && sp[0] > 1) {
          skipped = true;
          qn = 0;
        } else {
          qn = __oxkn_pow_1(qp, sp, sn, k, wp);
        }
      } else {
        wn = __oxkn_pow_1(wp, sp, sn, k - 1, qp);
        const xk_limb_t hi = __oxkn_mul(qp, wp, wn, sp, sn);
        qn = wn + sn - (hi == 0);
      }
      if (qn < rn || (qn == rn && __oxkn_cmp(qp, rp, qn) <= 0)) break;
      __oxkn_sub_1(sp, sp, sn, 1);
      sn = oxk::normalised_size(sp, sn);
    }
    if (!skipped) {
      if (qn > 0) __oxkn_sub(rp, rp, rn, qp, qn);
      rn = oxk::normalised_size(rp, rn);
    }
  }
  return rn;
}

}  // namespace

extern "C" xk_size_t __oxkn_rootrem(xk_limb_t *rootp, xk_limb_t *remp, const xk_limb_t *up, xk_size_t un,
                                    xk_limb_t k) {
  if (remp != nullptr || un / k < 3) return rootrem_internal(rootp, remp, up, un, k, false);
  // Root of U·B^k: one limb more, whose low limb absorbs the error of the
  // skipped last correction; when that limb is 0 or 1 the last round runs in full.
  oxk::TmpMarker marker;
  const xk_size_t wn = un + static_cast<xk_size_t>(k);
  xk_limb_t *wp = OXK_TMP_LIMBS(marker, wn);
  __oxkn_zero(wp, static_cast<xk_size_t>(k));
  __oxkn_copyi(wp + k, up, un);
  const xk_size_t sn = (un - 1) / static_cast<xk_size_t>(k) + 2;
  xk_limb_t *sp = OXK_TMP_LIMBS(marker, sn);
  const xk_size_t rn = rootrem_internal(sp, nullptr, wp, wn, k, true);
  __oxkn_copyi(rootp, sp + 1, sn - 1);
  return rn;
}
