// Shared pieces of the float tests: exact reference floats (a signed limb
// magnitude times a power of B, never rounded), the grid truncations the
// float operations promise, a record wrapper of a chosen precision in limbs,
// and the check that a record is sound and holds a given value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "oxken.h"
#include "support/counting_allocator.hpp"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace ftest {

using ref::Limbs;

// The exact value ±mag · B^low. Canonical (as built by make_rf) when mag
// has neither high nor low zero limbs; zero is an empty mag with low 0.
struct RF {
  bool negative = false;
  Limbs mag;
  int64_t low = 0;
  bool operator==(const RF &) const = default;
  // The exponent in limbs: the top limb has weight B^(exp - 1).
  int64_t exp() const { return low + static_cast<int64_t>(mag.size()); }
  bool zero() const { return mag.empty(); }
};

inline RF make_rf(Limbs mag, int64_t low, bool negative = false) {
  mag = ref::normalised(std::move(mag));
  size_t skip = 0;
  while (skip < mag.size() && mag[skip] == 0) ++skip;
  mag.erase(mag.begin(), mag.begin() + static_cast<std::ptrdiff_t>(skip));
  if (mag.empty()) return RF{};
  return RF{negative, std::move(mag), low + static_cast<int64_t>(skip)};
}

inline RF word(xk_ulong_t v, bool negative = false) { return make_rf(Limbs{v}, 0, negative); }
inline RF negated(RF a) {
  a.negative = !a.negative && !a.zero();
  return a;
}
inline RF absolute(RF a) {
  a.negative = false;
  return a;
}

inline std::string show(const RF &a) {
  return (a.negative ? "-" : "") + ref::hex(a.mag) + " * B^" + std::to_string(a.low);
}
inline void PrintTo(const RF &a, std::ostream *os) { *os << show(a); }

// The limb of a at position pos (weight B^pos), zero outside its mantissa.
inline xk_limb_t digit(const RF &a, int64_t pos) {
  const int64_t i = pos - a.low;
  return i >= 0 && i < static_cast<int64_t>(a.mag.size()) ? a.mag[static_cast<size_t>(i)] : 0;
}

// The magnitude of a as an integer in units of B^g (g <= a.low).
inline Limbs scaled(const RF &a, int64_t g) {
  Limbs m(static_cast<size_t>(a.low - g), 0);
  m.insert(m.end(), a.mag.begin(), a.mag.end());
  return m;
}

// a with every limb below position g dropped: truncation toward zero to a
// multiple of B^g.
inline RF truncated_at(const RF &a, int64_t g) {
  if (a.zero() || g <= a.low) return a;
  if (g >= a.exp()) return RF{};
  const auto skip = static_cast<std::ptrdiff_t>(g - a.low);
  return make_rf(Limbs(a.mag.begin() + skip, a.mag.end()), g, a.negative);
}
// a's top n limbs.
inline RF top_limbs(const RF &a, int64_t n) { return truncated_at(a, a.exp() - n); }

inline RF sum(const RF &a, const RF &b) {
  if (a.zero()) return b;
  if (b.zero()) return a;
  const int64_t g = std::min(a.low, b.low);
  const Limbs x = scaled(a, g), y = scaled(b, g);
  if (a.negative == b.negative) return make_rf(ref::add(x, y), g, a.negative);
  const int c = ref::cmp(ref::normalised(x), ref::normalised(y));
  if (c >= 0) return make_rf(ref::sub(ref::normalised(x), ref::normalised(y)), g, a.negative);
  return make_rf(ref::sub(ref::normalised(y), ref::normalised(x)), g, b.negative);
}
inline RF difference(const RF &a, const RF &b) { return sum(a, negated(b)); }

// Sign of a - b.
inline int compare(const RF &a, const RF &b) {
  const RF d = difference(a, b);
  return d.zero() ? 0 : d.negative ? -1 : 1;
}

// The value a record holds, read straight from its fields.
inline RF value_of(const xkf_rec &f) {
  const int n = f._xk_size < 0 ? -f._xk_size : f._xk_size;
  return make_rf(Limbs(f._xk_d, f._xk_d + n), static_cast<int64_t>(f._xk_exp) - n, f._xk_size < 0);
}

// The record invariants: a non-zero top limb, zero as size 0 and exponent 0,
// at most p + 1 limbs and, under the counting allocator, a live block of
// exactly (p + 1) * 4 bytes.
inline ::testing::AssertionResult sound(const xkf_rec &f, bool owns_block = true) {
  const int n = f._xk_size < 0 ? -f._xk_size : f._xk_size;
  if (n > f._xk_prec + 1)
    return ::testing::AssertionFailure() << "size " << f._xk_size << " above precision " << f._xk_prec << " + 1";
  if (n == 0 && f._xk_exp != 0) return ::testing::AssertionFailure() << "zero with exponent " << f._xk_exp;
  if (n > 0 && f._xk_d[n - 1] == 0) return ::testing::AssertionFailure() << "top limb zero at size " << f._xk_size;
  if (owns_block && ref::CountingAllocator::live_blocks() > 0) {
    const size_t bytes = ref::CountingAllocator::size_of(f._xk_d);
    if (bytes != (static_cast<size_t>(f._xk_prec) + 1) * 4)
      return ::testing::AssertionFailure() << "block of " << bytes << " bytes behind precision " << f._xk_prec;
  }
  return ::testing::AssertionSuccess();
}

// Sound and holding exactly the value want.
inline ::testing::AssertionResult holds(const xkf_rec &f, const RF &want) {
  if (auto s = sound(f); !s) return s;
  const RF got = value_of(f);
  if (got != want) return ::testing::AssertionFailure() << "holds " << show(got) << ", want " << show(want);
  return ::testing::AssertionSuccess();
}

// The bit count whose precision is p limbs.
inline xk_bitcount_t bits_for(int p) { return static_cast<xk_bitcount_t>(32 * (p - 1)); }

// An initialised record of p limbs that clears itself.
class F {
 public:
  explicit F(int p = 3) { __oxkf_init2(&f_, bits_for(p)); }
  F(int p, const RF &a) : F(p) { assign(a); }
  ~F() { __oxkf_clear(&f_); }
  F(const F &) = delete;
  F &operator=(const F &) = delete;

  xkf_rec *get() { return &f_; }
  const xkf_rec &rec() const { return f_; }
  RF value() const { return value_of(f_); }
  int prec() const { return f_._xk_prec; }

  // Stores a by direct field writes, independent of the functions under
  // test; a must fit in p + 1 limbs.
  void assign(const RF &a) {
    const auto n = static_cast<xk_size_t>(a.mag.size());
    EXPECT_LE(n, f_._xk_prec + 1) << "fixture operand too long";
    std::copy(a.mag.begin(), a.mag.end(), f_._xk_d);
    f_._xk_size = a.negative ? -n : n;
    f_._xk_exp = static_cast<xk_exponent_t>(a.exp());
    if (n == 0) f_._xk_exp = 0;
  }
  // Stores the limbs m as they are (low zero limbs kept) with the exponent.
  void assign_limbs(const Limbs &m, int64_t exp, bool negative) {
    const auto n = static_cast<xk_size_t>(m.size());
    EXPECT_LE(n, f_._xk_prec + 1) << "fixture operand too long";
    std::copy(m.begin(), m.end(), f_._xk_d);
    f_._xk_size = negative ? -n : n;
    f_._xk_exp = static_cast<xk_exponent_t>(exp);
  }

 private:
  xkf_rec f_;
};

// A random non-zero float of n limbs (pattern mantissa, top limb forced
// non-zero) with the given exponent and sign.
inline RF random_rf(ref::Operands &ops, size_t n, int64_t exp, bool negative) {
  Limbs m = ops.any(n);
  if (m.back() == 0) m.back() = 1;
  RF a{negative, m, exp - static_cast<int64_t>(n)};
  return make_rf(a.mag, a.low, negative);
}

// ---- The truncation model of the operations, for a destination of p limbs ----

inline RF product(const RF &a, const RF &b) {
  if (a.zero() || b.zero()) return RF{};
  return make_rf(ref::mul(a.mag, b.mag), a.low + b.low, a.negative != b.negative);
}

// __oxkf_set: the top p + 1 limbs.
inline RF model_set(const RF &a, int p) { return top_limbs(a, p + 1); }

// The sum of operands with equal signs, both cut p limbs below the larger
// exponent; an operand p or more limbs below the other leaves it unchanged.
inline RF model_sum(const RF &u, const RF &v, int p) {
  const RF &a = u.exp() >= v.exp() ? u : v, &b = u.exp() >= v.exp() ? v : u;
  if (a.exp() - b.exp() >= p) return model_set(a, p);
  const int64_t g = a.exp() - p;
  return sum(truncated_at(a, g), truncated_at(b, g));
}

// The difference of operands with opposite signs. From the top position k of
// the larger exponent, equal limbs cancel; below a limb of the larger
// operand one above the other's, pairs (0, B - 1) cancel too. Both operands
// are then cut at k - p.
inline RF model_cancelling(const RF &u0, const RF &v0, int p) {
  RF u = absolute(u0), v = absolute(v0);
  if (u.exp() < v.exp()) std::swap(u, v);
  const int64_t lowest = std::min(u.low, v.low);
  int64_t k = u.exp() - 1;
  while (k >= lowest && digit(u, k) == digit(v, k)) --k;
  if (k < lowest) return RF{};
  if (digit(u, k) < digit(v, k)) std::swap(u, v);
  if (digit(u, k) - digit(v, k) == 1)
    while (digit(u, k - 1) == 0 && digit(v, k - 1) == 0xFFFFFFFFu) --k;
  const int64_t g = k - p;
  return sum(truncated_at(u0, g), truncated_at(v0, g));
}

inline RF model_add(const RF &u, const RF &v, int p) {
  if (u.zero()) return model_set(v, p);
  if (v.zero()) return model_set(u, p);
  return u.negative == v.negative ? model_sum(u, v, p) : model_cancelling(u, v, p);
}
inline RF model_sub(const RF &u, const RF &v, int p) { return model_add(u, negated(v), p); }

// __oxkf_mul: the operands' top p limbs, the product's top p + 1.
inline RF model_mul(const RF &u, const RF &v, int p) {
  return model_set(product(top_limbs(u, p), top_limbs(v, p)), p);
}

// __oxkf_mul_ui: the exact product cut where u's top p limbs end.
inline RF model_mul_ui(const RF &u, xk_ulong_t a, int p) { return truncated_at(product(u, word(a)), u.exp() - p); }

// The dividend and divisor integers of __oxkf_div: u's limbs from p + |v|
// positions below its top, over v's mantissa. The quotient's lowest limb
// has weight B^(eu - ev - p).
struct DivisionOperands {
  Limbs n, d;
  int64_t low;
  bool negative;
};
inline DivisionOperands division_operands(const RF &u, const RF &v, int p) {
  const int64_t g = u.exp() - p - static_cast<int64_t>(v.mag.size());
  const RF t = truncated_at(u, g);
  return {ref::normalised(scaled(t, g)), v.mag, u.exp() - v.exp() - p, u.negative != v.negative};
}

// The record holds floor(n / d) at the given low position: q * d <= n <
// (q + 1) * d, checked by products only.
inline ::testing::AssertionResult holds_quotient(const xkf_rec &f, const DivisionOperands &o) {
  if (auto s = sound(f); !s) return s;
  const RF got = value_of(f);
  if (o.n.empty()) return got.zero() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "not zero";
  if (got.negative != o.negative || got.low < o.low)
    return ::testing::AssertionFailure()
           << "quotient " << show(got) << " below B^" << o.low << " or of wrong sign";
  const Limbs q = ref::normalised(scaled(got, o.low));
  const Limbs qd = ref::mul(q, o.d), next = ref::add(qd, o.d);
  if (ref::cmp(qd, o.n) > 0 || ref::cmp(ref::normalised(next), o.n) <= 0)
    return ::testing::AssertionFailure()
           << "quotient " << show(got) << " is not floor(" << ref::hex(o.n) << " / " << ref::hex(o.d) << ")";
  return ::testing::AssertionSuccess();
}

// __oxkf_sqrt: the integer root of u's top 2p - (e mod 2) limbs, whose low
// position is even, so the root's low position is half of it.
inline ::testing::AssertionResult holds_root(const xkf_rec &f, const RF &u, int p) {
  if (auto s = sound(f); !s) return s;
  const RF got = value_of(f);
  if (u.zero()) return got.zero() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "not zero";
  const int64_t t = 2 * p - (u.exp() & 1), g = u.exp() - t;
  const Limbs n = ref::normalised(scaled(truncated_at(u, g), g));
  if (got.negative || got.low < g / 2) return ::testing::AssertionFailure() << "root " << show(got);
  const Limbs r = ref::normalised(scaled(got, g / 2));
  const Limbs sq = ref::mul(r, r), next = ref::add(ref::add(sq, ref::add(r, r)), Limbs{1});
  if (ref::cmp(ref::normalised(sq), n) > 0 || ref::cmp(ref::normalised(next), n) <= 0)
    return ::testing::AssertionFailure() << "root " << show(got) << " is not isqrt(" << ref::hex(n) << ")";
  if (f._xk_size != p) return ::testing::AssertionFailure() << "root of " << f._xk_size << " limbs, want " << p;
  return ::testing::AssertionSuccess();
}

// __oxkf_mul_2exp (down: __oxkf_div_2exp): exact on u's top p limbs (p + 1
// when e is a whole number of limbs).
inline RF model_scale_2exp(const RF &u, xk_bitcount_t e, int p, bool down) {
  if (u.zero()) return RF{};
  const int64_t q = e / 32;
  const unsigned s = e % 32;
  if (s == 0) {
    RF t = top_limbs(u, p + 1);
    t.low += down ? -q : q;
    return t;
  }
  const RF x = top_limbs(u, p);
  Limbs m = x.mag;
  m.push_back(ref::lshift(m.data(), m.data(), ref::size_of(m), down ? 32 - s : s));
  return make_rf(m, down ? x.low - q - 1 : x.low + q, u.negative);
}

// Integer parts of u's top p + 1 limbs: dir 0 truncates, 1 rounds up, -1
// down, at the units or at the lowest kept limb when the integer part is
// longer than p + 1 limbs.
inline RF model_integer_part(const RF &u, int p, int dir) {
  if (u.zero()) return RF{};
  const int sign = u.negative ? -1 : 1;
  const int64_t g = std::max<int64_t>(0, u.exp() - (p + 1));
  const RF t = truncated_at(u, g);
  if (dir == 0 || sign != dir || t == u) return t;
  return sum(t, make_rf(Limbs{1}, g, u.negative));
}

}  // namespace ftest
