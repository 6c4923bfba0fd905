// Bitwise AND, inclusive OR and exclusive OR of integers as infinite two's
// complement, and the one's complement NOT u = -u - 1.
//
// The three binary operations share one pass over the magnitudes. Only the
// low limbs need care: up to the lowest non-zero limb of each negative
// operand (where its two's complement is 0 or -m[z]) and, for a negative
// result, up to its own lowest non-zero limb; those are computed limb by
// limb through the two's-complement view. Above them every limb of an
// operand is m[i] or NOT m[i] and every limb of a negative result's
// magnitude is the complement of its two's complement, so the complements
// cancel in pairs and the result's limbs come from one plain logic kernel on
// the magnitudes (and, andn, ior or xor). Above the shorter operand the
// result is the longer's own limbs or nothing. No scratch, no padded copy.
#include <algorithm>
#include <utility>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "integer/twos.hpp"

namespace {

using oxk::LIMB_MAX;
using oxk::Twos;

enum class Logic { And, Ior, Xor };

template <Logic Op>
constexpr xk_limb_t apply(xk_limb_t a, xk_limb_t b) {
  if constexpr (Op == Logic::And)
    return a & b;
  else if constexpr (Op == Logic::Ior)
    return a | b;
  else
    return a ^ b;
}

// The magnitude limbs of the result where both operands and the result are
// past their low limbs, for n >= 1 limbs; rp may be up or vp.
template <Logic Op>
void steady_limbs(xk_limb_t *rp, const xk_limb_t *up, bool uneg, const xk_limb_t *vp, bool vneg, xk_size_t n) {
  if constexpr (Op == Logic::Xor) {
    __oxkn_xor_n(rp, up, vp, n);  // u ^ v, NOT(u ^ NOT v), NOT u ^ NOT v: all the same
  } else if (uneg == vneg) {
    // And: u & v, or NOT(NOT u & NOT v) = u | v. Ior: u | v, or u & v.
    if ((Op == Logic::And) == !uneg)
      __oxkn_and_n(rp, up, vp, n);
    else
      __oxkn_ior_n(rp, up, vp, n);
  } else {
    const xk_limb_t *pos = uneg ? vp : up, *neg = uneg ? up : vp;
    if constexpr (Op == Logic::And)
      __oxkn_andn_n(rp, pos, neg, n);  // x & NOT m, non-negative
    else
      __oxkn_andn_n(rp, neg, pos, n);  // NOT(x | NOT m) = m & NOT x
  }
}

template <Logic Op>
void logic(xkz_rec *r, const xkz_rec *u, const xkz_rec *v) {
  // a is the operand with more limbs, b the other; the sizes are read once.
  const xkz_rec *ra = u, *rb = v;
  Twos a = oxk::twos_of(u), b = oxk::twos_of(v);
  if (a.n < b.n) {
    std::swap(a, b);
    std::swap(ra, rb);
  }
  const bool rneg = apply<Op>(a.beyond(), b.beyond()) != 0;
  // Whether the result above b's limbs depends on a (then it is a's own
  // magnitude limbs) or is constant (then the result ends within b's).
  const bool keeps_tail = apply<Op>(LIMB_MAX, b.beyond()) != apply<Op>(0, b.beyond());

  xk_size_t end = keeps_tail ? a.n : b.n, need;
  if (Op == Logic::And && !rneg) {
    // A non-negative AND finds its top limb first and grows r only to it.
    while (end > 0 && apply<Op>(a.limb(end - 1), b.limb(end - 1)) == 0) --end;
    need = end;
  } else {
    // A negative AND, and XOR with one negative operand, may carry into a
    // limb above the longer operand: -(B^end) when every limb below is 0.
    // OR with a negative operand never exceeds that operand's magnitude.
    need = end + (rneg && Op != Logic::Ior ? 1 : 0);
  }
  if (end == 0) {  // a negative result always has a limb, so this is 0
    r->_xk_size = 0;
    return;
  }
  xk_limb_t *rp = oxk::grow(r, need);
  a.p = ra->_xk_d;
  b.p = rb->_xk_d;

  // The low limbs, one at a time through the two's-complement view. Limb i
  // of a source is read before limb i of r is written, so r may be u or v.
  const xk_size_t steady = std::max(a.steady(), b.steady());
  bool found = !rneg;  // for a negative result: its lowest non-zero limb is behind us
  xk_size_t i = 0;
  for (; i < end && (i < steady || !found); ++i) {
    xk_limb_t t = apply<Op>(a.limb(i), b.limb(i));
    if (found) {
      rp[i] = rneg ? ~t : t;
    } else if (t == 0) {
      rp[i] = 0;
    } else {
      rp[i] = 0 - t;
      found = true;
    }
  }
  if (!found) {  // every limb of the two's complement below end is 0
    rp[end] = 1;
    r->_xk_size = -(end + 1);
    return;
  }
  // Up to three steady limbs more, so that the kernel starts at a multiple
  // of four limbs: the wide bodies move four-limb vectors, and on blocks
  // from the heap these then stay within cache lines.
  for (; (i & 3) != 0 && i < end; ++i) {
    xk_limb_t t = apply<Op>(a.limb(i), b.limb(i));
    rp[i] = rneg ? ~t : t;
  }

  const xk_size_t common = std::min(end, b.n);
  if (i < common) steady_limbs<Op>(rp + i, a.p + i, a.negative, b.p + i, b.negative, common - i);
  const xk_size_t from = std::max(i, common);
  if (from < end && rp != a.p) __oxkn_copyi(rp + from, a.p + from, end - from);

  xk_size_t n = oxk::normalised_size(rp, end);
  r->_xk_size = rneg ? -n : n;
}

}  // namespace

extern "C" {

void __oxkz_and(xkz_rec *r, const xkz_rec *u, const xkz_rec *v) { logic<Logic::And>(r, u, v); }
void __oxkz_ior(xkz_rec *r, const xkz_rec *u, const xkz_rec *v) { logic<Logic::Ior>(r, u, v); }
void __oxkz_xor(xkz_rec *r, const xkz_rec *u, const xkz_rec *v) { logic<Logic::Xor>(r, u, v); }

// NOT u = -u - 1: for u = -m it is m - 1, for u >= 0 it is -(u + 1).
void __oxkz_com(xkz_rec *r, const xkz_rec *u) {
  xk_size_t size = u->_xk_size;
  if (size < 0) {
    xk_size_t n = -size;
    xk_limb_t *rp = oxk::grow(r, n);
    __oxkn_sub_1(rp, u->_xk_d, n, 1);
    r->_xk_size = rp[n - 1] == 0 ? n - 1 : n;
  } else if (size == 0) {
    r->_xk_d[0] = 1;
    r->_xk_size = -1;
  } else {
    xk_size_t n = size;
    xk_limb_t *rp = oxk::grow(r, n + 1);
    xk_limb_t cy = __oxkn_add_1(rp, u->_xk_d, n, 1);
    rp[n] = cy;
    r->_xk_size = -(n + static_cast<xk_size_t>(cy));
  }
}

}  // extern "C"
