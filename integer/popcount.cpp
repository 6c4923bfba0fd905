// Population count and Hamming distance of integers as infinite two's
// complement. A negative integer has infinitely many 1 bits, and two
// integers of different signs differ in infinitely many: both give
// 0xFFFFFFFF. Otherwise the counts run on the magnitudes through the limb
// kernels, which are never called with zero limbs.
#include <algorithm>
#include <utility>

#include "core/record.hpp"
#include "integer/twos.hpp"

namespace {

constexpr xk_bitcount_t INFINITE_BITS = 0xFFFFFFFF;

xk_bitcount_t popcount_of(const xk_limb_t *p, xk_size_t n) { return n > 0 ? __oxkn_popcount(p, n) : 0; }

// Bits in which {up, un} and {vp, vn} differ, the excess of the longer
// counted against zeros.
xk_bitcount_t magnitude_distance(const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  if (un < vn) {
    std::swap(up, vp);
    std::swap(un, vn);
  }
  xk_bitcount_t d = vn > 0 ? __oxkn_hamdist(up, vp, vn) : 0;
  return d + popcount_of(up + vn, un - vn);
}

}  // namespace

extern "C" {

xk_bitcount_t __oxkz_popcount(const xkz_rec *u) {
  xk_size_t size = u->_xk_size;
  if (size < 0) return INFINITE_BITS;
  return popcount_of(u->_xk_d, size);
}

// For two negative values the distance is that of their two's complements.
// Below the lower of the two lowest non-zero limbs both are 0; from there up
// to the higher one (a single limb when they coincide) the limbs come from
// the two's-complement view; above it both are complemented magnitudes,
// whose distance is the magnitudes' own, and above the shorter one the
// longer's complement meets all ones, which leaves its own bits.
xk_bitcount_t __oxkz_hamdist(const xkz_rec *u, const xkz_rec *v) {
  xk_size_t us = u->_xk_size, vs = v->_xk_size;
  if ((us < 0) != (vs < 0)) return INFINITE_BITS;
  if (us >= 0) return magnitude_distance(u->_xk_d, us, v->_xk_d, vs);

  oxk::Twos a = oxk::twos_of(u), b = oxk::twos_of(v);
  xk_size_t lo = std::min(a.z, b.z), hi = std::max(a.z, b.z);
  xk_bitcount_t d = 0;
  for (xk_size_t i = lo; i <= hi; ++i) d += static_cast<xk_bitcount_t>(oxk::popcount(a.limb(i) ^ b.limb(i)));
  xk_size_t i = hi + 1;
  xk_size_t an = a.n > i ? a.n - i : 0, bn = b.n > i ? b.n - i : 0;  // limbs past the low ones
  return d + magnitude_distance(an > 0 ? a.p + i : a.p, an, bn > 0 ? b.p + i : b.p, bn);
}

}  // extern "C"
