/*
 * Multi-limb arithmetic in two layers. The pointer routines take 32-bit limbs, least significant
 * first, and pass carries or borrows along in 64-bit variables; they check no preconditions. The
 * Limbs helpers pad their operands, call those routines and strip high zero limbs, so zero is the
 * empty vector. The later primitives reuse the earlier ones where they can, for instance negation
 * through sub_n and Hamming distance through popcount.
 */
#include "support/reference.hpp"

#include <algorithm>
#include <cstdio>

namespace ref {

// The sum is at most 2(2^32 - 1) + 1 = 2^33 - 1, so a carry in of 0 or 1 gives a carry out of 0 or
// 1. Both inputs are read before rp[i] is written, so rp may equal up or vp.
xk_limb_t add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cy) {
  uint64_t acc = cy;
  for (xk_size_t i = 0; i < n; ++i) {
    acc += static_cast<uint64_t>(up[i]) + vp[i];
    rp[i] = static_cast<xk_limb_t>(acc);
    acc >>= 32;
  }
  return static_cast<xk_limb_t>(acc);
}

xk_limb_t sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bw) {
  uint64_t borrow = bw;
  for (xk_size_t i = 0; i < n; ++i) {
    uint64_t d = static_cast<uint64_t>(up[i]) - vp[i] - borrow;
    rp[i] = static_cast<xk_limb_t>(d);
    // A negative difference wraps to near 2^64 and sets bit 63, while a non-negative one stays
    // below 2^32. So 0 - 1 stores 0xFFFFFFFF and borrows 1.
    borrow = d >> 63;
  }
  return static_cast<xk_limb_t>(borrow);
}

// Needs n >= 1 and cnt from 1 to 31, as a shift by 32 is undefined. Working from the top down lets
// rp equal up. For the single limb 0x80000001 and cnt = 4, rp[0] is 0x10 and 8 is returned.
xk_limb_t lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  xk_limb_t out = up[n - 1] >> (32 - cnt);
  for (xk_size_t i = n - 1; i > 0; --i) rp[i] = (up[i] << cnt) | (up[i - 1] >> (32 - cnt));
  rp[0] = up[0] << cnt;
  return out;
}

// Same limits as lshift, but it runs from the bottom up, so that in place each higher limb is
// still unshifted when its low bits are taken. 0x80000001 by 4 stores 0x08000000 and returns
// 0x10000000.
xk_limb_t rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  xk_limb_t out = up[0] << (32 - cnt);
  for (xk_size_t i = 0; i + 1 < n; ++i) rp[i] = (up[i] >> cnt) | (up[i + 1] << (32 - cnt));
  rp[n - 1] = up[n - 1] >> cnt;
  return out;
}

xk_limb_t mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  uint64_t acc = cin;
  for (xk_size_t i = 0; i < n; ++i) {
    // At most (B-1)^2 + (B-1) = B^2 - B, which fits in 64 bits.
    acc += static_cast<uint64_t>(up[i]) * v;
    rp[i] = static_cast<xk_limb_t>(acc);
    acc >>= 32;
  }
  return static_cast<xk_limb_t>(acc);
}

xk_limb_t addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  uint64_t acc = cin;
  for (xk_size_t i = 0; i < n; ++i) {
    acc += static_cast<uint64_t>(up[i]) * v + rp[i];  // at most (B-1)^2 + 2(B-1) < B^2
    rp[i] = static_cast<xk_limb_t>(acc);
    acc >>= 32;
  }
  return static_cast<xk_limb_t>(acc);
}

xk_limb_t submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin) {
  uint64_t carry = cin;  // the limb still to subtract from rp[i]
  for (xk_size_t i = 0; i < n; ++i) {
    uint64_t p = static_cast<uint64_t>(up[i]) * v + carry;
    xk_limb_t lo = static_cast<xk_limb_t>(p);
    // The comparison must see rp[i] before lo is subtracted. With rp[i] = 3, up[i] = 2, v = 5 and
    // no carry, lo is 10, the limb becomes 0xFFFFFFF9 and the carry is 1. The sum stays within a
    // limb, because a high half of B - 1 comes only with lo = 0.
    carry = (p >> 32) + (rp[i] < lo ? 1 : 0);
    rp[i] -= lo;
  }
  return static_cast<xk_limb_t>(carry);
}

// rp is cleared before the inputs are read, so it must not overlap them. Row j adds into
// rp[j..j+un), and its carry can be assigned to rp[j + un] because no earlier row reached that
// limb.
void mul(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  std::fill(rp, rp + un + vn, 0);
  for (xk_size_t j = 0; j < vn; ++j) rp[j + un] = addmul_1(rp + j, up, un, vp[j]);
}

// The highest differing limb decides; n = 0 compares equal.
int cmp(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = n; i-- > 0;)
    if (up[i] != vp[i]) return up[i] > vp[i] ? 1 : -1;
  return 0;
}

xk_bitcount_t popcount(const xk_limb_t *up, xk_size_t n) {
  xk_bitcount_t c = 0;
  // x &= x - 1 clears the lowest one bit, so the inner loop runs once per one bit: 1100, 1000, 0
  // counts two.
  for (xk_size_t i = 0; i < n; ++i)
    for (xk_limb_t x = up[i]; x != 0; x &= x - 1) ++c;
  return c;
}

Limbs normalised(Limbs a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
  return a;
}

Limbs add(const Limbs &a, const Limbs &b) {
  const Limbs &x = a.size() >= b.size() ? a : b;
  // The shorter operand is copied and zero-padded to the longer one's length; the extra result
  // limb takes the carry.
  Limbs y = a.size() >= b.size() ? b : a;
  y.resize(x.size(), 0);
  Limbs r(x.size() + 1);
  r[x.size()] = add_n(r.data(), x.data(), y.data(), static_cast<xk_size_t>(x.size()));
  return normalised(r);
}

Limbs sub(const Limbs &a, const Limbs &b) {
  Limbs y = b;
  y.resize(a.size(), 0);
  Limbs r(a.size());
  // The borrow is dropped, so a < b would yield the difference modulo B^n instead of a negative
  // number.
  sub_n(r.data(), a.data(), y.data(), static_cast<xk_size_t>(a.size()));
  return normalised(r);
}

Limbs mul(const Limbs &a, const Limbs &b) {
  if (a.empty() || b.empty()) return {};
  Limbs r(a.size() + b.size());
  mul(r.data(), a.data(), static_cast<xk_size_t>(a.size()), b.data(), static_cast<xk_size_t>(b.size()));
  return normalised(r);
}

int cmp(const Limbs &a, const Limbs &b) {
  // Lengths can stand for size only once high zeros are gone; {5, 0} and {5} compare equal.
  Limbs x = normalised(a), y = normalised(b);
  if (x.size() != y.size()) return x.size() > y.size() ? 1 : -1;
  return cmp(x.data(), y.data(), static_cast<xk_size_t>(x.size()));
}

Limbs from_u64(uint64_t v) { return normalised({static_cast<xk_limb_t>(v), static_cast<xk_limb_t>(v >> 32)}); }

std::string hex(const Limbs &a) {
  if (a.empty()) return "0";
  std::string s = "0x";
  char buf[16];
  for (size_t i = a.size(); i-- > 0;) {
    // Lower limbs are padded to eight digits to keep their place value: {1, 0x2A} prints as
    // 0x2A_00000001.
    std::snprintf(buf, sizeof buf, i + 1 == a.size() ? "%X" : "_%08X", static_cast<unsigned>(a[i]));
    s += buf;
  }
  return s;
}

}  // namespace ref

// Linear primitives.
namespace ref {

xk_limb_t add_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  // v enters as the initial carry. The loop does not stop when the carry dies out, so the
  // remaining limbs are still copied to rp; n = 0 returns v.
  uint64_t acc = v;
  for (xk_size_t i = 0; i < n; ++i) {
    acc += up[i];
    rp[i] = static_cast<xk_limb_t>(acc);
    acc >>= 32;
  }
  return static_cast<xk_limb_t>(acc);
}

xk_limb_t sub_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v) {
  // The first borrow is the whole limb v; after one limb it is 0 or 1.
  uint64_t borrow = v;
  for (xk_size_t i = 0; i < n; ++i) {
    uint64_t d = static_cast<uint64_t>(up[i]) - borrow;
    rp[i] = static_cast<xk_limb_t>(d);
    borrow = d >> 63;
  }
  return static_cast<xk_limb_t>(borrow);
}

xk_limb_t neg(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  // A separate zero vector as minuend leaves rp free to equal up.
  Limbs zero(static_cast<size_t>(n), 0);
  return sub_n(rp, zero.data(), up, n);
}

void com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = ~up[i];
}

// This and the following logic functions read index i before writing it, so rp may be the same
// vector as an input.
void and_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = up[i] & vp[i];
}
void andn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = up[i] & ~vp[i];
}
void nand_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = ~(up[i] & vp[i]);
}
void ior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = up[i] | vp[i];
}
void iorn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = up[i] | ~vp[i];
}
void nior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = ~(up[i] | vp[i]);
}
void xor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = up[i] ^ vp[i];
}
void xnor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  for (xk_size_t i = 0; i < n; ++i) rp[i] = ~(up[i] ^ vp[i]);
}

xk_limb_t lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned cnt) {
  xk_limb_t out = lshift(rp, up, n, cnt);
  // Zeros shifted in at the bottom turn into ones, while the returned bits stay uncomplemented:
  // the limb 1 with cnt = 4 stores 0xFFFFFFEF and returns 0.
  com(rp, rp, n);
  return out;
}

xk_bitcount_t hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  Limbs x(static_cast<size_t>(n));
  xor_n(x.data(), up, vp, n);
  return popcount(x.data(), n);
}

// There is no length argument, so the caller must ensure a one bit exists at or above bit, or the
// loop reads past the vector. For {0, 4} from bit 3 the result is 34.
xk_bitcount_t scan1(const xk_limb_t *up, xk_bitcount_t bit) {
  while (((up[bit / 32] >> (bit % 32)) & 1) == 0) ++bit;
  return bit;
}

// Needs a zero bit at or above bit in the same way; {0xFFFFFFFF, 1} from bit 0 gives 33.
xk_bitcount_t scan0(const xk_limb_t *up, xk_bitcount_t bit) {
  while (((up[bit / 32] >> (bit % 32)) & 1) == 1) ++bit;
  return bit;
}

}  // namespace ref
