// hgcd2: the Euclidean steps that the two leading limbs of a and b decide,
// gathered in a matrix of single limbs, all in registers.
//
// a = ah·B + al and b = bh·B + bl are two 64-bit words. Each step reduces the
// larger by a multiple of the smaller and records the quotient in the column
// of M1 that multiplies the smaller (reducing a by q·b adds q times column 0
// to column 1). A step is recorded only while the reduced value keeps a high
// limb of at least 2, so that the same matrix applied to the full operands
// (whose lower limbs perturb the result by less than the entries) still
// leaves both non-negative and above the leading limbs' half: a quotient whose
// remainder falls below the threshold is recorded one smaller, and the loop
// ends there. Once the high limbs fall below 2^16 both words are below 2^48;
// the loop continues on them shifted down by 16 bits, one limb each, with the
// threshold 2^17 for the same reason. The bits shifted out make the matrix
// less than maximal, never wrong.
//
// A quotient of 1 (41% of the steps) is recognised by a comparison of high
// limbs, without a division.
#include <bit>
#include <cstdint>

#include "oxken.h"

namespace {

constexpr uint64_t HALF = uint64_t{1} << 16;
constexpr uint64_t SINGLE_THRESHOLD = uint64_t{1} << 17;

inline xk_limb_t high(uint64_t x) { return static_cast<xk_limb_t>(x >> 32); }

// x := x mod y, returns floor(x / y); x >= y > 0. Hardware division where
// the host has it for the width (a 32-bit host has no 64-bit divide and calls
// a library routine): there a branch-free shift-and-subtract long division
// serves, as quick for the small quotients of Euclid's algorithm.
inline uint32_t divrem(uint32_t &x, uint32_t y) {
  const uint32_t q = x / y;
  x -= q * y;
  return q;
}
inline uint64_t divrem(uint64_t &x, uint64_t y) {
  if constexpr (UINTPTR_MAX > 0xFFFFFFFFu) {
    const uint64_t q = x / y;
    x -= q * y;
    return q;
  } else {
    int shift = std::countl_zero(y) - std::countl_zero(x);
    y <<= shift;
    uint64_t q = 0;
    // Invariant: the quotient so far is q, x < 2·y. Each bit without a
    // branch: its value is a coin toss.
    for (; shift >= 0; --shift) {
      const uint64_t take = uint64_t{0} - uint64_t{x >= y};
      x -= y & take;
      q = (q << 1) - take;
      y >>= 1;
    }
    return q;
  }
}

enum class Next { Reduce, Finish, Single };

// Column c (c0, c1) of the matrix += q times column d (d0, d1).
inline void record(xk_limb_t q, xk_limb_t &c0, xk_limb_t &c1, xk_limb_t d0, xk_limb_t d1) {
  c0 += q * d0;
  c1 += q * d1;
}

// One double-precision step reducing x by y (high(x) >= high(y)).
inline Next reduce_double(uint64_t &x, uint64_t y, xk_limb_t &c0, xk_limb_t &c1, xk_limb_t d0, xk_limb_t d1) {
  const xk_limb_t yh = high(y);
  if (high(x) == yh) return Next::Finish;
  if (high(x) < HALF) return Next::Single;
  x -= y;
  if (high(x) < 2) return Next::Finish;  // the subtraction itself goes below the threshold: not recorded
  if (high(x) <= yh) {
    record(1, c0, c1, d0, d1);
    return Next::Reduce;
  }
  auto q = static_cast<xk_limb_t>(divrem(x, y));
  if (high(x) < 2) {
    record(q, c0, c1, d0, d1);  // q + 1 in all, the last subtraction dropped
    return Next::Finish;
  }
  record(q + 1, c0, c1, d0, d1);
  return Next::Reduce;
}

// One single-precision step reducing x by y (x >= y): returns false at the end.
inline bool reduce_single(uint32_t &x, uint32_t y, xk_limb_t &c0, xk_limb_t &c1, xk_limb_t d0, xk_limb_t d1) {
  if (x == y) return false;
  x -= y;
  if (x < SINGLE_THRESHOLD) return false;
  if (x <= y) {
    record(1, c0, c1, d0, d1);
    return true;
  }
  uint32_t q = divrem(x, y);
  if (x < SINGLE_THRESHOLD) {
    record(q, c0, c1, d0, d1);
    return false;
  }
  record(q + 1, c0, c1, d0, d1);
  return true;
}

}  // namespace

extern "C" int __oxkn_hgcd2(xk_limb_t ah, xk_limb_t al, xk_limb_t bh, xk_limb_t bl, hgcd_matrix1_rec *M1) {
  if (ah < 2 || bh < 2) return 0;
  uint64_t a = (uint64_t{ah} << 32) | al, b = (uint64_t{bh} << 32) | bl;
  xk_limb_t m00 = 1, m01, m10, m11 = 1;
  if (a > b) {
    a -= b;
    if (high(a) < 2) return 0;
    m01 = 1;
    m10 = 0;
  } else {
    b -= a;
    if (high(b) < 2) return 0;
    m01 = 0;
    m10 = 1;
  }

  // Alternate: reduce a by b (column 1 += q·column 0), then b by a.
  bool b_turn = high(a) < high(b);
  Next next;
  for (;;) {
    if (!b_turn) {
      next = reduce_double(a, b, m01, m11, m00, m10);
      if (next != Next::Reduce) break;
    }
    next = reduce_double(b, a, m00, m10, m01, m11);
    if (next != Next::Reduce) {
      b_turn = true;
      break;
    }
    b_turn = false;
  }

  if (next == Next::Single) {
    auto x = static_cast<uint32_t>(a >> 16), y = static_cast<uint32_t>(b >> 16);
    for (;;) {
      if (!b_turn && !reduce_single(x, y, m01, m11, m00, m10)) break;
      if (!reduce_single(y, x, m00, m10, m01, m11)) break;
      b_turn = false;
    }
  }

  M1->m00 = m00;
  M1->m01 = m01;
  M1->m10 = m10;
  M1->m11 = m11;
  return 1;
}
