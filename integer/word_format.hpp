// The word-array layout shared by import and export: how many bits each word
// carries, the byte order inside a word, and the byte swap of the fast paths.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/assert.hpp"
#include "core/record.hpp"

namespace oxk {

// Each word carries numb = 8 * size - unused_bits bits from its least
// significant end: `whole` full bytes, then the low `part` bits of one more
// byte. Keeping numb as (whole, part) means no product 8 * size is ever formed,
// so no size_t overflows whatever the caller passes.
struct WordFormat {
  size_t size;     // bytes per word
  size_t whole;    // full bytes of numb
  unsigned part;   // further bits, 0 to 7
  bool msb_first;  // bytes within a word run from the most significant
};

// The byte order of a limb in this host's memory, which endian 0 stands for.
constexpr bool HOST_MSB_FIRST = std::endian::native == std::endian::big;

inline WordFormat word_format(size_t size, int endian, size_t unused_bits) {
  // unused_bits < 8 * size, tested without forming 8 * size.
  OXK_ASSERT_ALWAYS(unused_bits / 8 < size);
  size_t q = unused_bits / 8;
  unsigned r = static_cast<unsigned>(unused_bits % 8);
  WordFormat f;
  f.size = size;
  f.whole = size - q - (r != 0 ? 1 : 0);
  f.part = r != 0 ? 8 - r : 0;
  f.msb_first = endian == 0 ? HOST_MSB_FIRST : endian > 0;
  return f;
}

// True when the words are whole limbs that can be moved with plain limb loads
// and stores: 32 bits each, no unused bits, at a limb-aligned address.
inline bool limb_words(const WordFormat &f, const void *data) {
  return f.size == 4 && f.whole == 4 && f.part == 0 &&
         reinterpret_cast<uintptr_t>(data) % alignof(xk_limb_t) == 0;
}

inline xk_limb_t byte_swap(xk_limb_t x) {
  return (x >> 24) | ((x >> 8) & 0xFF00u) | ((x << 8) & 0xFF0000u) | (x << 24);
}

// Limbs of a record of count words: ceil(count * numb / 32), or
// RECORD_MAX_LIMBS + 1 for anything larger than a record can hold.
inline uint64_t limbs_for_words(size_t count, const WordFormat &f) {
  constexpr uint64_t over = RECORD_MAX_LIMBS + 1;
  // numb = 32 * per_word + rest with rest < 32, since whole % 4 full bytes and
  // part bits make at most 31 bits.
  uint64_t per_word = f.whole / 4;
  uint64_t rest = (f.whole % 4) * 8 + f.part;
  if (count == 0) return 0;
  // numb >= 1, so every 32 words fill at least one limb.
  if (per_word >= over || count / 32 >= over) return over;
  // Now count < 2^32 and per_word < 2^27: the products fit 64 bits.
  uint64_t limbs = count * per_word + (count * rest + 31) / 32;
  return limbs < over ? limbs : over;
}

}  // namespace oxk
