// Reference number theory on whole numbers: shift-and-subtract division,
// Newton's integer roots, Euclid's GCD with cofactors, and the Kronecker symbol from its definition.
// Slow and obviously right; the GCD and symbol kernels are compared with it.
#pragma once

#include <cstdint>
#include <utility>

#include "support/reference.hpp"

namespace ref {

// q = floor(a / b), r = a mod b for b non-zero (normalised results).
void divmod(Limbs &q, Limbs &r, const Limbs &a, const Limbs &b);
Limbs mod(const Limbs &a, const Limbs &b);
// gcd(a, b) by Euclid's remainders; gcd(0, 0) = 0.
Limbs gcd(Limbs a, Limbs b);

// A cofactor: magnitude and sign.
struct Cofactor {
  bool negative = false;
  Limbs mag;
};
// Euclid with cofactors on a, b > 0: g = s·a + t·b with the cofactors of the
// last non-zero remainder (|s| <= b/(2g), |t| <= a/(2g) when g < min(a, b)).
Limbs gcdext(Cofactor &s, Cofactor &t, const Limbs &a, const Limbs &b);

// The Kronecker symbol (a/b) of signed values: the twos of b give factors
// (a/2), a negative b gives (a/-1), and the odd part of b takes the Jacobi
// symbol by quadratic reciprocity.
int kronecker(bool a_negative, const Limbs &a, bool b_negative, const Limbs &b);
int kronecker(int64_t a, int64_t b);

// b^e mod m (m non-zero) by square-and-multiply, the exponent's bits from
// the top, each step reduced by divmod.
Limbs powm(const Limbs &b, const Limbs &e, const Limbs &m);

// floor(a^(1/k)) for k >= 1 by the integer Newton iteration x' = ((k - 1)·x +
// floor(a/x^(k-1)))/k from a power of two above the root, which decreases
// until it reaches the root.
Limbs root(const Limbs &a, uint32_t k);

// Whether a, or -a when negative, is x^k for some k >= 2: 0, 1 and -1 are;
// otherwise each k from 2 to the bit length of a (odd k only for -a) is
// tried by raising the integer k-th root to the k-th power.
bool perfect_power(bool negative, const Limbs &a);

// Consecutive Fibonacci numbers (F(k + 1), F(k)) with F(k + 1) the largest of
// at most n limbs: every quotient of Euclid's algorithm on them is 1.
std::pair<Limbs, Limbs> fibonacci_pair(size_t n);

}  // namespace ref
