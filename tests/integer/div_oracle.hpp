// The oracle of the integer division tests: bit-at-a-time long division of
// the magnitudes, then the truncation, floor and ceiling rules applied to the
// signed truncated quotient and remainder; with the operand and destination
// helpers the division and divisibility tests share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/operands.hpp"

namespace divtest {

using itest::difference;
using itest::from_word;
using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::sum;
using itest::Z;
using ref::Limbs;

// ---- The oracle ----

// |n| = q·|d| + r with 0 <= r < |d|, one dividend bit at a time (d non-zero).
inline void long_divide(const Limbs &n, const Limbs &d, Limbs &q, Limbs &r) {
  const auto dn = static_cast<xk_size_t>(d.size());
  Limbs rem(dn + 1, 0), dd = d;  // rem < 2·d fits dn + 1 limbs
  dd.push_back(0);
  q.assign(n.size(), 0);
  for (size_t i = n.size() * 32; i-- > 0;) {
    ref::lshift(rem.data(), rem.data(), dn + 1, 1);
    rem[0] |= (n[i / 32] >> (i % 32)) & 1;
    if (ref::cmp(rem.data(), dd.data(), dn + 1) >= 0) {
      ref::sub_n(rem.data(), rem.data(), dd.data(), dn + 1);
      q[i / 32] |= xk_limb_t{1} << (i % 32);
    }
  }
  q = ref::normalised(q);
  r = ref::normalised(rem);
}

enum class Family { T, F, C };
inline const char *family_name(Family f) { return f == Family::T ? "tdiv" : f == Family::F ? "fdiv" : "cdiv"; }

struct QR {
  Signed q, r;
};

// The rounding rules: T toward zero and R = N - T·D with the sign of N; floor
// moves T down when N and D have opposite signs, ceiling up when they have the
// same sign, whenever R is non-zero.
inline QR divide(const Signed &n, const Signed &d, Family f) {
  Limbs qm, rm;
  long_divide(n.mag, d.mag, qm, rm);
  QR x{make_signed(qm, n.negative != d.negative), make_signed(rm, n.negative)};
  if (x.r.mag.empty()) return x;
  const Signed one = from_word(1);
  if (f == Family::F && n.negative != d.negative) {
    x.q = difference(x.q, one);
    x.r = sum(x.r, d);
  } else if (f == Family::C && n.negative == d.negative) {
    x.q = sum(x.q, one);
    x.r = difference(x.r, d);
  }
  return x;
}

inline Signed power_of_two(xk_bitcount_t b) {
  Limbs m(b / 32 + 1, 0);
  m.back() = xk_limb_t{1} << (b % 32);
  return make_signed(m, false);
}

inline Signed product(const Signed &a, const Signed &b) {
  return make_signed(ref::mul(a.mag, b.mag), a.negative != b.negative);
}

inline Signed random_signed(ref::Operands &gen, size_t limbs, bool negative) {
  return make_signed(gen.any(limbs), negative);
}

inline Signed nonzero(ref::Operands &gen, size_t limbs, bool negative) {
  Signed s = random_signed(gen, std::max<size_t>(limbs, 1), negative);
  if (s.mag.empty()) s = make_signed(Limbs{1}, negative);
  return s;
}

inline ::testing::AssertionResult holds(const std::string &form, const Z &w, const Signed &want) {
  if (auto s = sound(w.rec()); !s) return s << " (" << form << ")";
  if (w.value() != want)
    return ::testing::AssertionFailure() << form << ": got " << show(w.value()) << ", want " << show(want);
  return ::testing::AssertionSuccess();
}

// A destination holding junk (a negative 3-limb value) in a block of exactly
// `room` limbs, or of just those 3 limbs when room is 0.
inline void junk_destination(Z &w, xk_size_t room) {
  if (room > 3) __oxkz_realloc(w.get(), room);
  w.assign(make_signed(Limbs{0xDEAD, 0xBEEF, 7}, true));
}

inline Signed from_long(long v) {
  return make_signed(ref::from_u64(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v)), v < 0);
}

using BinaryOp = void (*)(xkz_rec *, const xkz_rec *, const xkz_rec *);

// op(w, n, d) for w distinct, w = n, w = d, n = d and w = n = d, with w's
// block too small (the growth path) and already large enough; want(a, b) is
// the expected value of w for n = a, d = b.
template <class Want>
::testing::AssertionResult binary_forms(const char *name, BinaryOp op, const Signed &a, const Signed &b,
                                        Want want) {
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << name << " n = " << show(a) << ", d = " << show(b);
  };
  const auto big = static_cast<xk_size_t>(a.mag.size() + b.mag.size() + 4);
  for (xk_size_t room : {xk_size_t{0}, big}) {
    const std::string tag = room == 0 ? " (grows)" : " (has room)";
    {
      Z w, n(a), d(b);
      junk_destination(w, room);
      op(w.get(), n.get(), d.get());
      if (auto r = holds("distinct" + tag, w, want(a, b)); !r) return fail(r);
      if (n.value() != a || d.value() != b) return fail(::testing::AssertionFailure() << "a source changed");
    }
    {
      Z w, d(b);
      w.reserve(room);
      w.assign(a);
      op(w.get(), w.get(), d.get());
      if (auto r = holds("w = n" + tag, w, want(a, b)); !r) return fail(r);
    }
    {
      Z w, n(a);
      w.reserve(room);
      w.assign(b);
      op(w.get(), n.get(), w.get());
      if (auto r = holds("w = d" + tag, w, want(a, b)); !r) return fail(r);
    }
    if (!a.mag.empty()) {
      Z w, n(a);
      junk_destination(w, room);
      op(w.get(), n.get(), n.get());
      if (auto r = holds("n = d" + tag, w, want(a, a)); !r) return fail(r);
      Z x;
      x.reserve(room);
      x.assign(a);
      op(x.get(), x.get(), x.get());
      if (auto r = holds("w = n = d" + tag, x, want(a, a)); !r) return fail(r);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace divtest
