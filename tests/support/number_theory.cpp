/*
 * Computes reference results on vectors of 32-bit limbs, least significant first, with one
 * bit-by-bit division underneath. Division feeds the remainders that drive Euclid's algorithm, the
 * symbol and modular powers, as well as the quotients of the Newton root, whose answers are raised
 * back to detect perfect powers. Inputs are normalised on entry, so zero is the empty vector; the
 * loops end on emptiness and == compares values. Divisors and moduli must be non-zero.
 */
#include "support/number_theory.hpp"

#include <utility>

#include "support/sequences.hpp"

namespace ref {

namespace {

size_t bit_length(const Limbs &a) {
  if (a.empty()) return 0;
  size_t bits = 32 * a.size();
  // The top limb must be non-zero or this never ends. {0, 1} starts at 64, loses 31 and gives 33.
  for (xk_limb_t top = a.back(); (top & 0x80000000u) == 0; top <<= 1) --bits;
  return bits;
}

// a · 2^k, normalised.
Limbs shifted_left(const Limbs &a, size_t k) {
  Limbs r(k / 32, 0);
  r.insert(r.end(), a.begin(), a.end());
  r.push_back(0);
  if (k % 32 != 0) lshift(r.data() + k / 32, r.data() + k / 32, static_cast<xk_size_t>(a.size() + 1), k % 32);
  return normalised(r);
}

// Drops the twos of a (non-zero); returns how many there were.
size_t strip_twos(Limbs &a) {
  // A zero input would run past the last limb. {0, 8} gives k = 35: one limb dropped, then a shift
  // by 3, leaving {1}.
  size_t k = 0;
  while ((a[k / 32] >> (k % 32) & 1) == 0) ++k;
  Limbs r(a.begin() + static_cast<std::ptrdiff_t>(k / 32), a.end());
  if (k % 32 != 0) rshift(r.data(), r.data(), static_cast<xk_size_t>(r.size()), k % 32);
  a = normalised(r);
  return k;
}

unsigned low_bits(const Limbs &a, unsigned mask) { return a.empty() ? 0 : a[0] & mask; }

}  // namespace

void divmod(Limbs &q, Limbs &r, const Limbs &a, const Limbs &b) {
  // r is written before b is read, so they must not be the same object. For 13 / 3 the shift is 2:
  // 12 comes off, 6 and 3 do not fit, leaving q = 4 and r = 1.
  r = normalised(a);
  const Limbs d0 = normalised(b);
  q.clear();
  if (cmp(r, d0) < 0) return;
  const size_t shift = bit_length(r) - bit_length(d0);
  const auto n = static_cast<xk_size_t>(r.size());
  Limbs d = shifted_left(d0, shift);
  d.resize(r.size(), 0);
  q.assign(shift / 32 + 1, 0);
  // Invariant: d = d0 · 2^i and r < d0 · 2^(i+1).
  for (size_t i = shift + 1; i-- > 0;) {
    if (cmp(r.data(), d.data(), n) >= 0) {
      sub_n(r.data(), r.data(), d.data(), n);
      q[i / 32] |= xk_limb_t{1} << (i % 32);
    }
    rshift(d.data(), d.data(), n, 1);
  }
  q = normalised(q);
  r = normalised(r);
}

Limbs mod(const Limbs &a, const Limbs &b) {
  Limbs q, r;
  divmod(q, r, a, b);
  return r;
}

Limbs root(const Limbs &a, uint32_t k) {
  const Limbs n = normalised(a);
  if (n.empty() || k == 1) return n;
  if (bit_length(n) <= k) return Limbs{1};
  // Rounding the exponent up puts the start above the root. For the cube root of 1000 (10 bits) x
  // runs 16, 11, 10, and then y = 10 stops it.
  Limbs x = shifted_left(Limbs{1}, (bit_length(n) + k - 1) / k);
  const Limbs km1 = from_u64(k - 1), kk = from_u64(k);
  for (;;) {
    Limbs q, r, y;
    divmod(q, r, n, power(x, k - 1));
    divmod(y, r, add(mul(km1, x), q), kk);
    // The step can rise again once at the root: for the square root of 8, x = 2 gives y = 3, so
    // the test is >= and x is returned.
    if (cmp(y, x) >= 0) return x;
    x = std::move(y);
  }
}

bool perfect_power(bool negative, const Limbs &a) {
  const Limbs n = normalised(a);
  if (n.empty() || n == Limbs{1}) return true;
  for (uint32_t k = 2; k <= bit_length(n); ++k)
    if ((!negative || k % 2 == 1) && power(root(n, k), k) == n) return true;
  return false;
}

Limbs gcd(Limbs a, Limbs b) {
  a = normalised(a);
  b = normalised(b);
  while (!b.empty()) {
    a = mod(a, b);
    std::swap(a, b);
  }
  return a;
}

namespace {

// x - q·y for signed cofactors.
Cofactor minus_product(const Cofactor &x, const Limbs &q, const Cofactor &y) {
  const Limbs qy = mul(q, y.mag);
  const bool qy_negative = !y.negative && !qy.empty();  // the sign of -q·y
  // Equal signs add the magnitudes; the extra test keeps zero from being marked negative.
  if (x.negative == qy_negative) return {x.negative && !(x.mag.empty() && qy.empty()), add(x.mag, qy)};
  if (cmp(x.mag, qy) >= 0) {
    Limbs m = sub(x.mag, qy);
    return {x.negative && !m.empty(), m};
  }
  return {qy_negative, sub(qy, x.mag)};
}

}  // namespace

Limbs gcdext(Cofactor &s, Cofactor &t, const Limbs &a, const Limbs &b) {
  // Rows (r, s, t) with r = s·a + t·b.
  Limbs r0 = normalised(a), r1 = normalised(b);
  // The starting rows state a = 1·a + 0·b and b = 0·a + 1·b. For 6 and 4 the result is 2 with s =
  // 1 and t = -1.
  Cofactor s0{false, {1}}, t0{}, s1{}, t1{false, {1}};
  while (!r1.empty()) {
    Limbs q, r;
    divmod(q, r, r0, r1);
    Cofactor s2 = minus_product(s0, q, s1), t2 = minus_product(t0, q, t1);
    r0 = std::move(r1);
    r1 = std::move(r);
    s0 = std::move(s1);
    s1 = std::move(s2);
    t0 = std::move(t1);
    t1 = std::move(t2);
  }
  s = s0;
  t = t0;
  return r0;
}

int kronecker(bool a_negative, const Limbs &a0, bool b_negative, const Limbs &b0) {
  Limbs a = normalised(a0), b = normalised(b0);
  a_negative = a_negative && !a.empty();
  if (b.empty()) return a.size() == 1 && a[0] == 1 ? 1 : 0;
  int result = 1;
  if (b_negative && a_negative) result = -result;  // (a/-1) = -1 for a < 0
  const size_t k = strip_twos(b);
  if (k > 0) {
    if (low_bits(a, 1) == 0) return 0;
    // (a/2) = 1 for a = ±1 (mod 8), -1 for a = ±3 (mod 8): the same for a
    // and -a.
    const unsigned a8 = low_bits(a, 7);
    if ((k & 1) && (a8 == 3 || a8 == 5)) result = -result;
  }
  // Odd b > 0: the Jacobi symbol (a mod b / b).
  Limbs x = mod(a, b);
  // The residue of -|a| is b - x: for a = -1 and b = 3 it is 2.
  if (a_negative && !x.empty()) x = sub(b, x);
  Limbs m = b;
  while (!x.empty()) {
    const size_t twos = strip_twos(x);
    const unsigned m8 = low_bits(m, 7);
    if ((twos & 1) && (m8 == 3 || m8 == 5)) result = -result;
    std::swap(x, m);
    // Reciprocity: swapping two odd values flips the sign only when both are 3 mod 4.
    if (low_bits(x, 3) == 3 && low_bits(m, 3) == 3) result = -result;
    x = mod(x, m);
  }
  // m ends as the GCD of a and the odd part of b; above 1 the symbol is 0.
  return m.size() == 1 && m[0] == 1 ? result : 0;
}

int kronecker(int64_t a, int64_t b) {
  // Negating as unsigned gives the lowest int64_t its magnitude 2^63 without overflow.
  auto mag = [](int64_t v) { return from_u64(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v)); };
  return kronecker(a < 0, mag(a), b < 0, mag(b));
}

Limbs powm(const Limbs &b, const Limbs &e, const Limbs &m) {
  const Limbs x = mod(b, m);
  // Reducing the 1 makes m = 1 give 0 even for a zero exponent.
  Limbs r = mod(Limbs{1}, m);
  const Limbs en = normalised(e);
  for (size_t i = en.size() * 32; i-- > 0;) {
    r = mod(mul(r, r), m);
    if ((en[i / 32] >> (i % 32) & 1) != 0) r = mod(mul(r, x), m);
  }
  return r;
}

std::pair<Limbs, Limbs> fibonacci_pair(size_t n) {
  Limbs a{1}, b{1};
  // Stops at the first sum needing n + 1 limbs, so b is the largest that fits; n must be at least
  // 1.
  for (Limbs c = add(a, b); c.size() <= n; c = add(a, b)) {
    a = b;
    b = c;
  }
  return {b, a};
}

}  // namespace ref
