// Integer from an array of words of any size, word order, byte order and
// number of unused high bits. Whole limbs move with limb copies; every other
// layout streams its bytes through a 64-bit accumulator. O(count * size).
#include "core/limb.hpp"
#include "core/record.hpp"
#include "integer/word_format.hpp"

namespace oxk {
namespace {

// Words that are whole, aligned limbs: a copy, reversed and/or byte-swapped.
void import_limb_words(xk_limb_t *rp, const xk_limb_t *wp, size_t count, bool words_msb_first, bool swap) {
  xk_size_t n = static_cast<xk_size_t>(count);
  if (!words_msb_first && !swap) {
    __oxkn_copyi(rp, wp, n);
  } else if (!words_msb_first) {
    for (xk_size_t i = 0; i < n; ++i) rp[i] = byte_swap(wp[i]);
  } else if (!swap) {
    for (xk_size_t i = 0; i < n; ++i) rp[i] = wp[n - 1 - i];
  } else {
    for (xk_size_t i = 0; i < n; ++i) rp[i] = byte_swap(wp[n - 1 - i]);
  }
}

// Any layout: words from the least significant, bytes within each word from
// the least significant, numb bits of each appended to the accumulator. Writes
// exactly ceil(count * numb / 32) limbs.
void import_general(xk_limb_t *rp, const unsigned char *data, size_t count, bool words_msb_first,
                    const WordFormat &f) {
  // Invariant: acc holds the `bits` gathered bits not yet stored (fewer than
  // 32 between bytes), and rp[0 .. out - rp) the limbs below them.
  uint64_t acc = 0;
  unsigned bits = 0;
  xk_limb_t *out = rp;
  const xk_limb_t part_mask = (xk_limb_t{1} << f.part) - 1;
  const ptrdiff_t step = f.msb_first ? -1 : 1;
  for (size_t w = 0; w < count; ++w) {
    const unsigned char *word = data + (words_msb_first ? count - 1 - w : w) * f.size;
    const unsigned char *p = f.msb_first ? word + (f.size - 1) : word;
    for (size_t j = 0; j < f.whole; ++j, p += step) {
      acc |= static_cast<uint64_t>(*p) << bits;
      bits += 8;
      if (bits >= 32) {
        *out++ = static_cast<xk_limb_t>(acc);
        acc >>= 32;
        bits -= 32;
      }
    }
    if (f.part != 0) {
      acc |= static_cast<uint64_t>(*p & part_mask) << bits;
      bits += f.part;
      if (bits >= 32) {
        *out++ = static_cast<xk_limb_t>(acc);
        acc >>= 32;
        bits -= 32;
      }
    }
  }
  if (bits > 0) *out = static_cast<xk_limb_t>(acc);
}

}  // namespace
}  // namespace oxk

extern "C" {

void __oxkz_import(xkz_rec *z, size_t count, int order, size_t size, int endian, size_t unused_bits,
                   const void *data) {
  using namespace oxk;
  const WordFormat f = word_format(size, endian, unused_bits);
  const bool words_msb_first = order > 0;
  const uint64_t limbs = limbs_for_words(count, f);
  check_record_limbs(limbs);
  xk_size_t n = static_cast<xk_size_t>(limbs);
  xk_limb_t *rp = grow(z, n);

  if (limb_words(f, data))
    import_limb_words(rp, static_cast<const xk_limb_t *>(data), count, words_msb_first,
                      f.msb_first != HOST_MSB_FIRST);
  else
    import_general(rp, static_cast<const unsigned char *>(data), count, words_msb_first, f);

  z->_xk_size = normalised_size(rp, n);
}

}  // extern "C"
