/*
 * Signed arithmetic that works on magnitudes through the unsigned helpers and settles the sign
 * separately. Results pass through the Int constructor, which normalises them, so equal values
 * have equal representations. The evaluators take the pieces made by split and sum shifted terms
 * with these operators.
 */
#include "support/polynomial.hpp"

namespace ref {

// The sign is set after mag is normalised, so {0, 0} with negative = true becomes plain zero and
// operator== can compare fields directly.
Int::Int(Limbs m, bool negative) : mag(normalised(std::move(m))) { neg = negative && !mag.empty(); }

Limbs Int::padded(size_t len) const {
  Limbs r = mag;
  if (r.size() < len) r.resize(len, 0);
  return r;
}

Int operator-(const Int &a) { return Int(a.mag, !a.neg); }

Int operator+(const Int &a, const Int &b) {
  if (a.neg == b.neg) return Int(add(a.mag, b.mag), a.neg);
  // Opposite signs: the larger magnitude keeps its sign.
  if (cmp(a.mag, b.mag) >= 0) return Int(sub(a.mag, b.mag), a.neg);
  // sub needs the larger magnitude first. Equal magnitudes took the branch above and gave zero.
  return Int(sub(b.mag, a.mag), b.neg);
}

Int operator-(const Int &a, const Int &b) { return a + (-b); }

Int operator*(const Int &a, const Int &b) { return Int(mul(a.mag, b.mag), a.neg != b.neg); }

bool operator==(const Int &a, const Int &b) { return a.neg == b.neg && a.mag == b.mag; }

Int shl(const Int &a, unsigned bits) {
  if (a.is_zero()) return a;
  // Whole-limb shifts become low zero limbs, and a spare top limb catches overflow: 0x80000001
  // shifted by 33 gives limbs {0, 2, 1}, lowest first.
  Limbs r(bits / 32, 0);
  r.insert(r.end(), a.mag.begin(), a.mag.end());
  r.push_back(0);
  // A zero remainder must skip this, since shifting a 32-bit limb by 32 is undefined.
  if (bits % 32) {
    // Limb by limb from the top: each limb takes the high bits of the one below.
    for (size_t i = r.size(); i-- > bits / 32;) {
      xk_limb_t lo = i > bits / 32 ? r[i - 1] : 0;
      r[i] = (r[i] << (bits % 32)) | (lo >> (32 - bits % 32));
    }
  }
  return Int(r, a.neg);
}

// Shifts the magnitude, so a negative value would round toward zero: -3 by 1 gives -1.
Int shr(const Int &a, unsigned bits) {
  if (bits / 32 >= a.mag.size()) return Int();
  Limbs r(a.mag.begin() + bits / 32, a.mag.end());
  if (bits % 32) {
    for (size_t i = 0; i < r.size(); ++i) {
      xk_limb_t hi = i + 1 < r.size() ? r[i + 1] : 0;
      r[i] = (r[i] >> (bits % 32)) | (hi << (32 - bits % 32));
    }
  }
  return Int(r, a.neg);
}

std::string text(const Int &a) { return (a.neg ? "-" : "") + hex(a.mag); }

std::vector<Int> split(const xk_limb_t *ap, unsigned k, xk_size_t n, xk_size_t top_len) {
  std::vector<Int> pieces;
  for (unsigned i = 0; i < k; ++i) pieces.push_back(Int::from(ap + i * n, n));
  pieces.push_back(Int::from(ap + k * n, top_len));
  return pieces;
}

// Pieces 1, 2, 3 with s = 1 and negative set give 1 - 4 + 12 = 9.
Int eval_pow2(const std::vector<Int> &pieces, unsigned s, bool negative) {
  Int sum;
  for (size_t i = 0; i < pieces.size(); ++i) {
    Int term = shl(pieces[i], static_cast<unsigned>(i) * s);
    sum = (negative && (i & 1)) ? sum - term : sum + term;
  }
  return sum;
}

// The same pieces and arguments give 4 - 4 + 3 = 3 here. pieces must not be empty, or q wraps
// around.
Int eval_rpow2(const std::vector<Int> &pieces, unsigned s, bool negative) {
  const size_t q = pieces.size() - 1;
  Int sum;
  for (size_t i = 0; i <= q; ++i) {
    Int term = shl(pieces[i], static_cast<unsigned>(q - i) * s);
    sum = (negative && (i & 1)) ? sum - term : sum + term;
  }
  return sum;
}

}  // namespace ref
