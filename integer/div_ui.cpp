// Division of an integer by an unsigned word with the three roundings of the
// quotient: the magnitudes come from one pass of divrem_1 (or mod_1 when no
// quotient is wanted), and the rounding moves the quotient by at most one.
#include "core/record.hpp"

namespace {

using oxk::abs_size;

enum class Round { Trunc, Floor, Ceil };

// Adds 1 to the magnitude {qp, qn}; the block holds qn + 1 limbs or the sum
// is known to fit qn limbs. Returns the new limb count.
inline xk_size_t increment(xk_limb_t *qp, xk_size_t qn) {
  if (qn == 0) {
    qp[0] = 1;
    return 1;
  }
  xk_limb_t cy = __oxkn_add_1(qp, qp, qn, 1);
  if (cy != 0) qp[qn++] = cy;
  return qn;
}

// Quotient into q (when q is not null) and remainder into r (when r is not
// null) of N by d, rounded as R says; returns the absolute remainder. q may be
// n, r may be n, q and r differ. With m = |N| mod d and T = |N| / d:
//   Trunc: q = sign(N)·T, r = sign(N)·m;
//   Floor: N < 0 and m != 0 give q = -(T + 1), r = d - m;
//   Ceil:  N > 0 and m != 0 give q = T + 1, r = -(d - m).
// The incremented quotient fits |N| limbs: |N| = d·T + m >= 2T + 1 when m != 0.
template <Round R>
xk_ulong_t div_ui(xkz_rec *q, xkz_rec *r, const xkz_rec *n, xk_ulong_t d) {
  if (d == 0) __oxk_divide_by_zero();
  const xk_size_t ns = n->_xk_size, nn = abs_size(ns);
  if (nn == 0) {
    if (q != nullptr) q->_xk_size = 0;
    if (r != nullptr) r->_xk_size = 0;
    return 0;
  }
  xk_limb_t m;
  xk_size_t qn = 0;
  xk_limb_t *qp = nullptr;
  if (q != nullptr) {
    qp = oxk::grow(q, nn);
    m = __oxkn_divrem_1(qp, 0, n->_xk_d, nn, d);
    qn = nn - (qp[nn - 1] == 0);
  } else {
    m = __oxkn_mod_1(n->_xk_d, nn, d);
  }

  // The remainder as a magnitude and a sign, and whether the quotient's
  // magnitude moves up by one.
  xk_limb_t rem = m;
  bool rem_negative = ns < 0, bump = false;
  if constexpr (R == Round::Floor) {
    if (ns < 0 && m != 0) {
      rem = d - m;
      rem_negative = false;
      bump = true;
    }
  } else if constexpr (R == Round::Ceil) {
    if (ns > 0 && m != 0) {
      rem = d - m;
      bump = true;
    }
    rem_negative = true;
  }

  if (q != nullptr) {
    if (bump) qn = increment(qp, qn);
    q->_xk_size = ns < 0 ? -qn : qn;
  }
  if (r != nullptr) {
    r->_xk_d[0] = rem;
    r->_xk_size = rem == 0 ? 0 : (rem_negative ? -1 : 1);
  }
  return rem;
}

}  // namespace

extern "C" {

xk_ulong_t __oxkz_tdiv_q_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Trunc>(q, nullptr, n, d);
}
xk_ulong_t __oxkz_tdiv_r_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Trunc>(nullptr, r, n, d);
}
xk_ulong_t __oxkz_tdiv_qr_ui(xkz_rec *q, xkz_rec *r, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Trunc>(q, r, n, d);
}
xk_ulong_t __oxkz_tdiv_ui(const xkz_rec *n, xk_ulong_t d) { return div_ui<Round::Trunc>(nullptr, nullptr, n, d); }

xk_ulong_t __oxkz_fdiv_q_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Floor>(q, nullptr, n, d);
}
xk_ulong_t __oxkz_fdiv_r_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Floor>(nullptr, r, n, d);
}
xk_ulong_t __oxkz_fdiv_qr_ui(xkz_rec *q, xkz_rec *r, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Floor>(q, r, n, d);
}
xk_ulong_t __oxkz_fdiv_ui(const xkz_rec *n, xk_ulong_t d) { return div_ui<Round::Floor>(nullptr, nullptr, n, d); }

xk_ulong_t __oxkz_cdiv_q_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Ceil>(q, nullptr, n, d);
}
xk_ulong_t __oxkz_cdiv_r_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Ceil>(nullptr, r, n, d);
}
xk_ulong_t __oxkz_cdiv_qr_ui(xkz_rec *q, xkz_rec *r, const xkz_rec *n, xk_ulong_t d) {
  return div_ui<Round::Ceil>(q, r, n, d);
}
xk_ulong_t __oxkz_cdiv_ui(const xkz_rec *n, xk_ulong_t d) { return div_ui<Round::Ceil>(nullptr, nullptr, n, d); }

}  // extern "C"
