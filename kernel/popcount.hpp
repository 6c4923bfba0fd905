// Bit counting shared by popcount and hamdist: both count the one bits of
// word(up[i], vp[i]) over n limbs, popcount with word = up[i] (vp unused).
#pragma once

#include <bit>
#include <cstdint>

#include "core/config.hpp"
#include "core/limb.hpp"
#include "oxken.h"

namespace oxk {

// One limb per step. O(n).
template <class Word>
inline xk_bitcount_t count_limbs(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, Word word) {
  xk_bitcount_t c = 0;
  for (xk_size_t i = 0; i < n; ++i) c += static_cast<xk_bitcount_t>(popcount(word(up[i], vp[i])));
  return c;
}

#if OXK_WIDE
// Mask-and-add on one 64-bit word: pairs, nibbles, then bytes summed by a
// multiply into the top byte.
inline unsigned popcount_word_swar(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<unsigned>((x * 0x0101010101010101u) >> 56);
}

// Two limbs per step as one 64-bit word counted by Count; the odd top limb
// alone. Four independent sums keep the counting units busy. O(n).
template <class Word, class Count>
inline xk_bitcount_t count_words(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, Word word, Count count) {
  xk_bitcount_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  xk_size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    c0 += count(word(load_word(up + i), load_word(vp + i)));
    c1 += count(word(load_word(up + i + 2), load_word(vp + i + 2)));
    c2 += count(word(load_word(up + i + 4), load_word(vp + i + 4)));
    c3 += count(word(load_word(up + i + 6), load_word(vp + i + 6)));
  }
  for (; i + 2 <= n; i += 2) c0 += count(word(load_word(up + i), load_word(vp + i)));
  if (i < n) c1 += count(static_cast<uint64_t>(word(up[i], vp[i])));
  return c0 + c1 + c2 + c3;
}

namespace wide {
// Whether this process counts words with the POPCNT instruction, detected
// once at run time; the name of the path taken ("popcnt" or "swar").
bool has_popcnt();
const char *popcount_path();
}  // namespace wide

// Counts one bits of word(up[i], vp[i]) by whichever word count the process
// has: POPCNT where the processor has it, mask-and-add otherwise.
#if OXK_X86_64_ASM
template <class Word>
__attribute__((target("popcnt"))) xk_bitcount_t count_words_popcnt(const xk_limb_t *up, const xk_limb_t *vp,
                                                                     xk_size_t n, Word word) {
  return count_words(up, vp, n, word, [](uint64_t x) { return static_cast<xk_bitcount_t>(__builtin_popcountll(x)); });
}
#endif

template <class Word>
inline xk_bitcount_t count_words_best(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, Word word) {
#if OXK_X86_64_ASM
  if (wide::has_popcnt()) return count_words_popcnt(up, vp, n, word);
  return count_words(up, vp, n, word, popcount_word_swar);
#else
  return count_words(up, vp, n, word, [](uint64_t x) { return static_cast<xk_bitcount_t>(std::popcount(x)); });
#endif
}
#endif

}  // namespace oxk
