// n! by its odd part. With C_i the product of the odd numbers in
// (n/2^i, n/2^(i-1)], an odd m of C_i divides n! once for each of m, 2m, ...,
// 2^(i-1)·m <= n, so
//   n! = 2^(n - popcount(n)) · prod_i C_i^i.
// The powers C_i^i are grouped by the binary digits of i: with r_j the product
// of C_i^(i/j) over the i with i/j odd, the odd part is r_1 · (r_2 · (r_4 · ...)^2)^2,
// so most of its size comes from squarings. Each C_i is a product tree over
// interleaved arithmetic progressions whose leaves all have about the same
// size, merged like a binary counter: O(M(size of n!) · log n).
#include <bit>
#include <cstdint>

#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"

namespace {

// 2^33/e in 32-bit fixed point: n·FAC_SIZE_FACTOR/2^32 is about 2n/e.
constexpr uint32_t FAC_SIZE_FACTOR = 0xBC5C254B;

constexpr xk_limb_t table[13] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600};

void set_limb(xkz_rec *r, xk_limb_t v) {
  r->_xk_d[0] = v;
  r->_xk_size = 1;
}

// r := start·(start + step)···(start + (count - 1)·step), group terms multiplied
// together in one limb before each multiply-by-limb pass (the caller picks group
// so that they fit).
void ap_product_small(xkz_rec *r, xk_limb_t start, xk_limb_t step, xk_ulong_t count, int group) {
  if (count <= 1) {
    set_limb(r, count == 0 ? 1 : start);
    return;
  }
  xk_limb_t term = start;
  auto next = [&](xk_ulong_t g) {
    xk_limb_t p = term;
    for (term += step; --g > 0; term += step) p *= term;
    return p;
  };
  const xk_ulong_t full = count / static_cast<xk_ulong_t>(group), rest = count % static_cast<xk_ulong_t>(group);
  if (full == 0) {  // group 3 or 4 and fewer terms: one limb
    set_limb(r, next(rest));
    return;
  }
  set_limb(r, next(static_cast<xk_ulong_t>(group)));
  xk_size_t size = 1;
  auto multiply = [&](xk_limb_t v) {
    xk_limb_t cy = __oxkn_mul_1(r->_xk_d, r->_xk_d, size, v);
    if (cy == 0) return;
    oxk::grow(r, size + 1)[size] = cy;
    ++size;
  };
  for (xk_ulong_t g = 1; g < full; ++g) multiply(next(static_cast<xk_ulong_t>(group)));
  if (rest != 0) multiply(next(rest));
  r->_xk_size = size;
}

// The records of a factorial: entry i is made for w/2^i bits, the size of a
// product one level down the tree.
class Stack {
 public:
  Stack(int count, uint64_t w) : count_(count) {
    for (int i = 0; i < count; ++i) __oxkz_init2(&e_[i], bits(w >> i));
  }
  ~Stack() {
    for (int i = 0; i < count_; ++i) __oxkz_clear(&e_[i]);
  }
  Stack(const Stack &) = delete;
  Stack &operator=(const Stack &) = delete;
  xkz_rec *operator[](int i) { return &e_[i]; }

  // A bit count for init2, capped at the record limit (a larger product grows
  // through the product routines, which stop at the limit).
  static xk_bitcount_t bits(uint64_t b) {
    return static_cast<xk_bitcount_t>(b < oxk::RECORD_MAX_LIMBS * 32 ? b : oxk::RECORD_MAX_LIMBS * 32);
  }

 private:
  xkz_rec e_[33];
  int count_;
};

// The number of odd terms per limb that keeps every group product below 2^32.
int group_for(xk_ulong_t high) {
  if (high >= 65538) return 1;
  if (high >= 1628) return 2;
  if (high >= 260) return 3;
  return 4;
}

// The low m bits of z in reverse order.
xk_ulong_t reversed_bits(xk_ulong_t z, int m) {
  xk_ulong_t y = 0;
  for (int b = 0; b < m; ++b, z >>= 1) y = (y << 1) | (z & 1);
  return y;
}

// stack[0] := the product of the odd numbers in (low, high], from stack[0 ...].
void odd_product(xk_ulong_t low, xk_ulong_t high, Stack &stack) {
  low += 1;
  low += (low & 1) == 0;
  if (high == 0) high = 1;
  high -= (high & 1) == 0;
  if (high < low) return set_limb(stack[0], 1);
  if (high == low) return set_limb(stack[0], low);
  const int group = group_for(high);
  const xk_ulong_t count = (high - low) / 2 + 1;
  if (count <= static_cast<xk_ulong_t>(oxk::ODD_PRODUCT_DIRECT_MAX))
    return ap_product_small(stack[0], low, 2, count, group);

  // 2^m interleaved progressions of 16 to 31 terms: progression a holds the
  // terms low + 2a + 2^(m+1)·j. The k-th leaf made takes a = the m-bit
  // reversal of k, so every subtree of 2^s leaves merged by the counter holds
  // the a of one residue modulo 2^(m-s): itself one progression, spread evenly
  // over (low, high]. Sibling subtrees thus have the same number of terms to
  // within one and nearly the same size: the tree is balanced.
  const int m = std::bit_width(count) - 5;
  const xk_ulong_t mask = (xk_ulong_t{1} << m) - 1;
  int top = 0;  // entries in use
  xk_ulong_t made = 0;
  for (xk_ulong_t z = mask + 1; z-- > 0;) {
    const xk_ulong_t y = reversed_bits(z, m);
    ap_product_small(stack[top++], low + 2 * (~y & mask), 2 << m, (count + y) >> m, group);
    // A binary counter: the k-th product merges once per trailing zero bit of k.
    for (xk_ulong_t c = ++made; (c & 1) == 0; c >>= 1, --top) __oxkz_mul(stack[top - 2], stack[top - 2], stack[top - 1]);
  }
}

}  // namespace

extern "C" void __oxkz_fac_ui(xkz_rec *r, xk_ulong_t n) {
  if (n < 13) return set_limb(r, table[n]);

  // n! > (n/e)^n > 2^(n·(bit_width(n) - 3)): past the record limit before any block is made.
  if (static_cast<uint64_t>(n) * static_cast<uint64_t>(std::bit_width(n) - 3) > oxk::RECORD_MAX_LIMBS * 32)
    oxk::record_overflow();

  // w bits hold the largest odd product, C_1, and 4w bits n!.
  const uint64_t t2e = (static_cast<uint64_t>(n) * FAC_SIZE_FACTOR) >> 32;
  const uint64_t w = static_cast<uint64_t>(n) * static_cast<uint64_t>(std::bit_width(t2e) - 1) / 4 + 1;
  const uint64_t r_limbs = oxk::limbs_for_bits(Stack::bits(4 * w));
  if (static_cast<uint64_t>(r->_xk_alloc) < r_limbs) __oxkz_realloc2(r, Stack::bits(4 * w));

  if (n <= 32) return ap_product_small(r, 2, 1, n - 1, 4);

  xkz_rec t;
  __oxkz_init2(&t, Stack::bits(2 * w));
  if (n <= 64) {
    // n! = (n/2)! · 2^(n/2) · (3·5···n)
    ap_product_small(r, 2, 1, n / 2 - 1, 4);
    ap_product_small(&t, 3, 2, (n - 1) / 2, 4);
    __oxkz_mul(r, r, &t);
    __oxkz_mul_2exp(r, r, n / 2);
  } else if (n <= 128) {
    // n! = O(n/2)^2 · (n/4)! · odd(n/2, n] · 2^(n/2 + n/4), O(x) the odd numbers up to x
    Stack stack(4, w);
    odd_product(1, n / 2, stack);
    __oxkz_mul(r, stack[0], stack[0]);
    ap_product_small(&t, 2, 1, n / 4 - 1, 4);
    odd_product(n / 2, n, stack);
    __oxkz_mul(&t, &t, stack[0]);
    __oxkz_mul(r, r, &t);
    __oxkz_mul_2exp(r, r, n / 2 + n / 4);
  } else {
    Stack stack(std::bit_width(n) - 4, w);
    const int zb = std::bit_width(n / 3);  // C_i is 1 for i > zb
    set_limb(&t, 1);
    for (int j = 16; j >= 1; j /= 2) {
      set_limb(r, 1);
      for (int i = 32 - j; i >= j; i -= 2 * j) {
        if (i > zb) continue;
        odd_product(n >> i, n >> (i - 1), stack);
        xkz_rec *p = stack[0];
        if (i != j) {
          __oxkz_pow_ui(stack[1], stack[0], static_cast<xk_ulong_t>(i / j));
          p = stack[1];
        }
        __oxkz_mul(r, r, p);
      }
      if (zb >= j && j != 1) {
        __oxkz_mul(&t, &t, r);
        __oxkz_mul(&t, &t, &t);
      }
    }
    __oxkz_mul(r, r, &t);
    __oxkz_mul_2exp(r, r, n - static_cast<xk_ulong_t>(std::popcount(n)));
  }
  __oxkz_clear(&t);
}
