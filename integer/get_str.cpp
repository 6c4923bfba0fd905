// Integer to text in a base from 2 to 62: sign, digits from the limb-vector
// conversion, translated through the base's alphabet. The cost is that of
// the conversion: quadratic below its cut-offs, subquadratic above.
#include <cstdint>
#include <cstring>

#include "core/record.hpp"
#include "core/scratch.hpp"
#include "integer/text.hpp"

extern "C" char *__oxkz_get_str(char *str, int base, const xkz_rec *z) {
  using namespace oxk;
  const char *alphabet = output_alphabet(base);
  if (alphabet == nullptr) return nullptr;
  const xk_size_t size = z->_xk_size;
  const xk_size_t n = abs_size(size);
  const xk_limb_t *up = z->_xk_d;

  // A block of our own holds the sign, the digit bound and the NUL; the
  // bound is never below the digit count, so the digits always fit.
  size_t block_bytes = 0;
  if (str == nullptr) {
    block_bytes = n == 0 ? 2 : digits_upper_bound(bit_length(up, n), base) + 1 + (size < 0 ? 1 : 0);
    str = static_cast<char *>((*__oxk_allocate_func)(block_bytes));
  }

  char *p = str;
  if (size < 0) *p++ = '-';
  auto *digits = reinterpret_cast<unsigned char *>(p);
  size_t len;
  if (n == 0) {
    digits[0] = 0;
    len = 1;
  } else if ((base & (base - 1)) == 0) {
    // Power-of-2 bases only read the limbs.
    len = __oxkn_get_str(digits, base, const_cast<xk_limb_t *>(up), n);
  } else {
    // Other bases use their operand as working space: convert a copy.
    TmpMarker marker;
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, n + 1);
    __oxkn_copyi(tp, up, n);
    len = __oxkn_get_str(digits, base, tp, n);
  }
  if (len > 1 && digits[0] == 0) {
    std::memmove(digits, digits + 1, len - 1);
    --len;
  }
  // Below base 11 every alphabet spells a digit d as '0' + d: eight digits
  // at a time in a word (no byte carries into the next, as d < 10), where
  // the table lookup goes a byte at a time.
  size_t i = 0;
  if (base <= 10) {
    for (; i + 8 <= len; i += 8) {
      uint64_t w;
      std::memcpy(&w, digits + i, 8);
      w += 0x3030303030303030u;
      std::memcpy(p + i, &w, 8);
    }
  }
  for (; i < len; ++i) p[i] = alphabet[digits[i]];
  p[len] = '\0';

  // Hand back exactly strlen + 1 bytes.
  const size_t used = static_cast<size_t>(p - str) + len + 1;
  if (block_bytes != 0 && used != block_bytes)
    str = static_cast<char *>((*__oxk_reallocate_func)(str, block_bytes, used));
  return str;
}
