// Rationals to and from text: the numerator's text, then "/" and the
// denominator's unless the denominator is 1. Both directions run through
// the integer text functions; a malformed text leaves the record as it was.
#include <cstring>

#include "integer/text.hpp"
#include "rational/rational.hpp"

namespace {

// Characters of z's text in base 2..62 (sign included): exact or one more.
size_t text_bound(const xkz_rec *z, int base) {
  const xk_size_t n = oxk::abs_size(z->_xk_size);
  if (n == 0) return 1;
  return oxk::digits_upper_bound(oxk::bit_length(z->_xk_d, n), base) + (z->_xk_size < 0 ? 1 : 0);
}

}  // namespace

extern "C" {

// An unsupported base gives null before anything is sized or written.
char *__oxkq_get_str(char *str, int base, const xkq_rec *q) {
  const xkz_rec *num = &q->_xk_num, *den = &q->_xk_den;
  int digit_base = base;
  if (oxk::output_alphabet(digit_base) == nullptr) return nullptr;
  size_t block_bytes = 0;
  if (str == nullptr) {
    // Both texts, the slash and the NUL.
    block_bytes = text_bound(num, digit_base) + text_bound(den, digit_base) + 2;
    str = static_cast<char *>((*__oxk_allocate_func)(block_bytes));
  }
  __oxkz_get_str(str, base, num);
  size_t len = std::strlen(str);
  if (!oxk::is_one(den)) {
    str[len++] = '/';
    __oxkz_get_str(str + len, base, den);
    len += std::strlen(str + len);
  }
  if (block_bytes != 0 && block_bytes != len + 1)
    str = static_cast<char *>((*__oxk_reallocate_func)(str, block_bytes, len + 1));
  return str;
}

// Both parts are read before either is stored: the numerator into a record
// of its own, the denominator into q's, which the integer reader leaves
// untouched when it fails. No reduction.
int __oxkq_set_str(xkq_rec *q, const char *str, int base) {
  const char *slash = std::strchr(str, '/');
  if (slash == nullptr) {
    if (__oxkz_set_str(&q->_xk_num, str, base) != 0) return -1;
    oxk::set_one(&q->_xk_den);
    return 0;
  }
  const auto len = static_cast<size_t>(slash - str);
  auto *text = static_cast<char *>((*__oxk_allocate_func)(len + 1));
  std::memcpy(text, str, len);
  text[len] = '\0';
  xkz_rec num;
  __oxkz_init(&num);
  int result = __oxkz_set_str(&num, text, base);
  (*__oxk_free_func)(text, len + 1);
  if (result == 0) result = __oxkz_set_str(&q->_xk_den, slash + 1, base);
  if (result == 0) __oxkz_swap(&q->_xk_num, &num);
  __oxkz_clear(&num);
  return result;
}

}  // extern "C"
