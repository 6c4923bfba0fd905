// Integer magnitude to an array of words of any size, word order, byte order
// and number of unused high bits, the inverse of import. Whole limbs move with
// limb copies; every other layout streams bits out of a 64-bit accumulator.
// O(count * size).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "integer/word_format.hpp"

namespace oxk {
namespace {

// Ends the process the way the default allocation hook does, for a block of
// count * size bytes that size_t cannot represent. Allocating the wrapped
// product instead would hand back a block far smaller than the words written
// into it. The message carries the true product in decimal.
[[noreturn]] void unrepresentable_block(size_t count, size_t size) {
  static_assert(sizeof(size_t) <= 8, "the product is formed in four 32-bit digits");
  // d = count * size in base 2^32, least significant digit first.
  const uint64_t c = count, s = size;
  const uint32_t a[2] = {static_cast<uint32_t>(c), static_cast<uint32_t>(c >> 32)};
  const uint32_t b[2] = {static_cast<uint32_t>(s), static_cast<uint32_t>(s >> 32)};
  uint32_t d[4] = {0, 0, 0, 0};
  for (int i = 0; i < 2; ++i) {
    uint64_t cy = 0;
    for (int j = 0; j < 2; ++j) {
      uint64_t t = static_cast<uint64_t>(a[i]) * b[j] + d[i + j] + cy;  // < 2^64
      d[i + j] = static_cast<uint32_t>(t);
      cy = t >> 32;
    }
    d[i + 2] = static_cast<uint32_t>(cy);
  }
  // Decimal digits, nine at a time from the least significant end.
  char text[48];
  char *p = text + sizeof text;
  *--p = '\0';
  bool nonzero;
  do {
    uint64_t r = 0;
    nonzero = false;
    for (int i = 3; i >= 0; --i) {
      uint64_t cur = (r << 32) | d[i];
      d[i] = static_cast<uint32_t>(cur / 1000000000u);
      r = cur % 1000000000u;
      nonzero |= d[i] != 0;
    }
    for (int k = 0; k < 9 && (nonzero || r != 0 || k == 0); ++k) {
      *--p = static_cast<char>('0' + r % 10);
      r /= 10;
    }
  } while (nonzero);
  std::fprintf(stderr, "Oxken: Cannot allocate memory (size=%s)\n", p);
  std::abort();
}

// n whole, aligned limb words: a copy, reversed and/or byte-swapped.
void export_limb_words(xk_limb_t *wp, const xk_limb_t *up, xk_size_t n, bool words_msb_first, bool swap) {
  if (!words_msb_first && !swap) {
    __oxkn_copyi(wp, up, n);
  } else if (!words_msb_first) {
    for (xk_size_t i = 0; i < n; ++i) wp[i] = byte_swap(up[i]);
  } else if (!swap) {
    for (xk_size_t i = 0; i < n; ++i) wp[n - 1 - i] = up[i];
  } else {
    for (xk_size_t i = 0; i < n; ++i) wp[n - 1 - i] = byte_swap(up[i]);
  }
}

// Any layout: words from the least significant, bytes within each word from
// the least significant; each word takes the next numb bits of {up, n} (zero
// beyond the top limb) and zero in its unused bits.
void export_general(unsigned char *data, size_t count, bool words_msb_first, const WordFormat &f,
                    const xk_limb_t *up, xk_size_t n) {
  // Invariant: acc holds the `bits` bits read from up[0..k) and not yet
  // written; fewer than 8 remain between bytes, so a refill stays below 64.
  uint64_t acc = 0;
  unsigned bits = 0;
  xk_size_t k = 0;
  auto take = [&](unsigned width) {
    if (bits < width) {
      if (k < n) acc |= static_cast<uint64_t>(up[k++]) << bits;
      bits += 32;
    }
    unsigned char byte = static_cast<unsigned char>(acc & ((1u << width) - 1));
    acc >>= width;
    bits -= width;
    return byte;
  };
  const size_t used = f.whole + (f.part != 0 ? 1 : 0);
  const ptrdiff_t step = f.msb_first ? -1 : 1;
  for (size_t w = 0; w < count; ++w) {
    unsigned char *word = data + (words_msb_first ? count - 1 - w : w) * f.size;
    unsigned char *p = f.msb_first ? word + (f.size - 1) : word;
    for (size_t j = 0; j < f.whole; ++j, p += step) *p = take(8);
    if (f.part != 0) *p = take(f.part);
    std::memset(f.msb_first ? word : word + used, 0, f.size - used);
  }
}

}  // namespace
}  // namespace oxk

extern "C" {

void *__oxkz_export(void *data, size_t *countp, int order, size_t size, int endian, size_t unused_bits,
                    const xkz_rec *z) {
  using namespace oxk;
  const WordFormat f = word_format(size, endian, unused_bits);
  const xk_size_t n = abs_size(z->_xk_size);
  if (n == 0) {
    if (countp != nullptr) *countp = 0;
    return data;
  }
  const xk_limb_t *up = z->_xk_d;

  // t < 2^32 bits; a word of 2^32 bits or more holds all of them.
  const uint64_t t = 32 * static_cast<uint64_t>(n) - count_leading_zeros(up[n - 1]);
  size_t count = 1;
  if (f.whole < (size_t{1} << 29)) {
    const uint64_t numb = 8 * static_cast<uint64_t>(f.whole) + f.part;
    count = static_cast<size_t>((t + numb - 1) / numb);
  }
  if (countp != nullptr) *countp = count;

  if (data == nullptr) {
    if (count > SIZE_MAX / size) unrepresentable_block(count, size);
    data = (*__oxk_allocate_func)(count * size);
  }

  const bool words_msb_first = order > 0;
  if (limb_words(f, data))
    export_limb_words(static_cast<xk_limb_t *>(data), up, static_cast<xk_size_t>(count), words_msb_first,
                      f.msb_first != HOST_MSB_FIRST);
  else
    export_general(static_cast<unsigned char *>(data), count, words_msb_first, f, up, n);
  return data;
}

}  // extern "C"
