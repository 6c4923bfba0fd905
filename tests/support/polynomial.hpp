// Reference arithmetic for the Toom-Cook tests: signed whole numbers on top
// of ref::Limbs, split operands as polynomials in X = B^n, and their values
// at ±2^s and at the scaled reciprocal points ±2^-s, computed term by term
// with no shortcuts.
#pragma once

#include <string>
#include <vector>

#include "support/reference.hpp"

namespace ref {

// A signed whole number: a sign and a normalised magnitude; zero is never
// negative.
struct Int {
  bool neg = false;
  Limbs mag;

  Int() = default;
  explicit Int(Limbs m, bool negative = false);
  static Int from(const xk_limb_t *p, xk_size_t n) { return Int(Limbs(p, p + n)); }

  bool is_zero() const { return mag.empty(); }
  // The magnitude zero-padded to len limbs; left longer when it does not
  // fit, so that a comparison with a len-limb vector fails.
  Limbs padded(size_t len) const;
};

Int operator+(const Int &a, const Int &b);
Int operator-(const Int &a, const Int &b);
Int operator-(const Int &a);
Int operator*(const Int &a, const Int &b);
bool operator==(const Int &a, const Int &b);
// a·2^bits, and ⌊a / 2^bits⌋ for a >= 0.
Int shl(const Int &a, unsigned bits);
Int shr(const Int &a, unsigned bits);
std::string text(const Int &a);

// The k+1 pieces of a split operand at ap: a0 .. a(k-1) of n limbs each and
// ak of top_len limbs, least significant first.
std::vector<Int> split(const xk_limb_t *ap, unsigned k, xk_size_t n, xk_size_t top_len);
// Σ ai·x^i at x = 2^s, or at x = -2^s when negative (s = 0: the points ±1).
Int eval_pow2(const std::vector<Int> &pieces, unsigned s, bool negative);
// The scaled value at the reciprocal point ±2^-s of a degree-q polynomial:
// Σ ai·(±1)^i·2^(s·(q-i)) with q = pieces.size() - 1.
Int eval_rpow2(const std::vector<Int> &pieces, unsigned s, bool negative);

}  // namespace ref
