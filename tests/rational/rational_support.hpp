// Shared pieces of the rational tests: the reference rationals (a signed
// numerator and a positive denominator of reference big integers, reduced
// by Euclid's GCD), a record wrapper, seeded random rationals of chosen part
// sizes, and the check that a record holds a given canonical value.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "integer/integer_support.hpp"
#include "oxken.h"
#include "support/number_theory.hpp"
#include "support/operands.hpp"

namespace qtest {

using itest::make_signed;
using itest::Signed;
using ref::Limbs;

// A reference rational: num / den with den non-empty. Canonical when built
// by reduced(); the tests compare records with canonical values only, so
// that equality also proves canonical form.
struct RQ {
  Signed num;
  Limbs den{1};
  bool operator==(const RQ &) const = default;
};

inline Limbs exact_quotient(const Limbs &a, const Limbs &b) {
  Limbs q, r;
  ref::divmod(q, r, a, b);
  return q;
}

// num / den in lowest terms with a positive denominator (den_negative moves
// the sign up); den must not be zero.
inline RQ reduced(Signed num, Limbs den, bool den_negative = false) {
  den = ref::normalised(std::move(den));
  if (num.mag.empty()) return RQ{};
  const Limbs g = ref::gcd(num.mag, den);
  if (g != Limbs{1}) {
    num.mag = exact_quotient(num.mag, g);
    den = exact_quotient(den, g);
  }
  num.negative = num.negative != den_negative;
  return RQ{num, den};
}

inline RQ from_words(int64_t n, uint64_t d) {
  const uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  return reduced(make_signed(ref::from_u64(m), n < 0), ref::from_u64(d));
}

inline Signed times(const Signed &a, const Limbs &b) { return make_signed(ref::mul(a.mag, b), a.negative); }

// The reference arithmetic, straight from the definitions.
inline RQ sum(const RQ &a, const RQ &b) {
  return reduced(itest::sum(times(a.num, b.den), times(b.num, a.den)), ref::mul(a.den, b.den));
}
inline RQ difference(const RQ &a, const RQ &b) {
  return reduced(itest::difference(times(a.num, b.den), times(b.num, a.den)), ref::mul(a.den, b.den));
}
inline RQ product(const RQ &a, const RQ &b) {
  return reduced(make_signed(ref::mul(a.num.mag, b.num.mag), a.num.negative != b.num.negative),
                 ref::mul(a.den, b.den));
}
inline RQ quotient(const RQ &a, const RQ &b) {  // b non-zero
  return reduced(make_signed(ref::mul(a.num.mag, b.den), a.num.negative), ref::mul(a.den, b.num.mag),
                 b.num.negative);
}
// Sign of a - b: -1, 0 or 1.
inline int compare(const RQ &a, const RQ &b) { return itest::compare(times(a.num, b.den), times(b.num, a.den)); }

inline Limbs power_of_two(uint64_t bits) {
  Limbs m(bits / 32 + 1, 0);
  m.back() = xk_limb_t{1} << (bits % 32);
  return m;
}

inline std::string show(const RQ &a) { return itest::show(a.num) + "/" + ref::hex(a.den); }
inline void PrintTo(const RQ &a, std::ostream *os) { *os << show(a); }

// Sign of a result that promises only its sign.
inline int sign(int c) { return (c > 0) - (c < 0); }

// An initialised rational record that clears itself.
class Q {
 public:
  Q() { __oxkq_init(&q_); }
  explicit Q(const RQ &a) : Q() { assign(a); }
  ~Q() { __oxkq_clear(&q_); }
  Q(const Q &) = delete;
  Q &operator=(const Q &) = delete;

  xkq_rec *get() { return &q_; }
  const xkq_rec &rec() const { return q_; }
  RQ value() const {
    return RQ{itest::value_of(q_._xk_num), itest::value_of(q_._xk_den).mag};
  }

  // Stores the parts through the resize routine and direct limb writes,
  // independent of the functions under test; the denominator may be any
  // signed value, for the functions that take non-canonical records.
  void assign(const RQ &a) { assign_parts(a.num, make_signed(a.den, false)); }
  void assign_parts(const Signed &num, const Signed &den) {
    store(&q_._xk_num, num);
    store(&q_._xk_den, den);
  }
  // Makes room for at least n limbs in each part without changing the value.
  void reserve(xk_size_t n) {
    if (q_._xk_num._xk_alloc < n) __oxkz_realloc(&q_._xk_num, n);
    if (q_._xk_den._xk_alloc < n) __oxkz_realloc(&q_._xk_den, n);
  }

 private:
  static void store(xkz_rec *z, const Signed &a) {
    auto n = static_cast<xk_size_t>(a.mag.size());
    if (z->_xk_alloc < n) __oxkz_realloc(z, n);
    for (xk_size_t i = 0; i < n; ++i) z->_xk_d[i] = a.mag[i];
    z->_xk_size = a.negative ? -n : n;
  }
  xkq_rec q_;
};

// Both parts are sound records (exact blocks under the counting allocator)
// and together hold `want`, a canonical value.
inline ::testing::AssertionResult holds(const Q &q, const RQ &want) {
  if (auto s = itest::sound(q.rec()._xk_num); !s) return s << " (numerator)";
  if (auto s = itest::sound(q.rec()._xk_den); !s) return s << " (denominator)";
  if (q.rec()._xk_den._xk_size <= 0)
    return ::testing::AssertionFailure() << "denominator size " << q.rec()._xk_den._xk_size;
  if (q.value() != want)
    return ::testing::AssertionFailure() << "got " << show(q.value()) << ", want " << show(want);
  return ::testing::AssertionSuccess();
}

// A canonical random rational with parts of about the given limb counts
// (den_limbs = 0: an integer), drawn from every operand pattern.
inline RQ random_rq(ref::Operands &gen, size_t num_limbs, size_t den_limbs, bool negative) {
  Signed num = make_signed(gen.any(num_limbs), negative);
  Limbs den = ref::normalised(den_limbs == 0 ? Limbs{1} : gen.any(den_limbs));
  if (den.empty()) den = Limbs{1};
  return reduced(num, den);
}

// Part sizes (numerator, denominator limbs) that reach every branch: zero,
// integers, words, equal parts, and huge parts over small ones and back.
struct Shape {
  size_t num, den;
};
inline const std::vector<Shape> &shapes() {
  static const std::vector<Shape> all = {{0, 1}, {1, 0}, {1, 1}, {2, 1}, {1, 2}, {3, 3},
                                         {6, 0}, {9, 2}, {2, 9}, {7, 7}, {24, 1}, {1, 24}};
  return all;
}

}  // namespace qtest
