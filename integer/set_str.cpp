// Integer from text: optional white space and minus sign, a base prefix when
// the base is 0, then digits with white space allowed anywhere among them.
// The whole text is validated into digit values before the record is touched,
// so a malformed text leaves it exactly as it was.
#include <cstring>

#include "core/record.hpp"
#include "core/scratch.hpp"
#include "integer/text.hpp"

namespace oxk {
namespace {

// True when c may start a number: with base 0 any decimal digit (the prefix
// is read from it), otherwise a digit of the base. A negative base passes no
// character; base 1 passes only "0".
inline bool starts_number(unsigned digit, int base) {
  return base == 0 ? digit <= 9 : static_cast<int>(digit) < base;
}

}  // namespace

// The first pass of text_digits assumes digits only and tests the base once
// at the end, so that it costs a table look-up a character; a text with
// white space or a bad character takes the second, careful pass.
size_t text_digits(unsigned char *__restrict out, const unsigned char *__restrict s, size_t n,
                   const unsigned char *__restrict digit_value, int base) {
  const auto top = static_cast<unsigned char>(base - 1);
  // Four running maxima, so that no chain of comparisons limits the pass.
  unsigned char m0 = 0, m1 = 0, m2 = 0, m3 = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const unsigned char d0 = digit_value[s[i]], d1 = digit_value[s[i + 1]];
    const unsigned char d2 = digit_value[s[i + 2]], d3 = digit_value[s[i + 3]];
    out[i] = d0;
    out[i + 1] = d1;
    out[i + 2] = d2;
    out[i + 3] = d3;
    m0 = d0 > m0 ? d0 : m0;
    m1 = d1 > m1 ? d1 : m1;
    m2 = d2 > m2 ? d2 : m2;
    m3 = d3 > m3 ? d3 : m3;
  }
  for (; i < n; ++i) {
    const unsigned char d = digit_value[s[i]];
    out[i] = d;
    m0 = d > m0 ? d : m0;
  }
  if (m0 <= top && m1 <= top && m2 <= top && m3 <= top) return n;

  size_t len = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char d = digit_value[s[i]];
    if (d <= top) {
      out[len++] = d;
    } else if (!is_text_space(s[i])) {
      return NOT_DIGITS;
    }
  }
  return len;
}

}  // namespace oxk

extern "C" {

int __oxkz_set_str(xkz_rec *z, const char *str, int base) {
  using namespace oxk;
  if (base > 62) return -1;
  const unsigned char *digit_value = input_digit_view(base);
  auto s = reinterpret_cast<const unsigned char *>(str);

  while (is_text_space(*s)) ++s;
  const bool negative = *s == '-';
  if (negative) ++s;
  if (!starts_number(digit_value[*s], base)) return -1;

  if (base == 0) {
    // 0x and 0b select 16 and 2 (the letter is consumed), another leading 0
    // selects 8, any other digit 10. All four read through the same view.
    base = 10;
    if (*s == '0') {
      if (s[1] == 'x' || s[1] == 'X') {
        base = 16;
        s += 2;
      } else if (s[1] == 'b' || s[1] == 'B') {
        base = 2;
        s += 2;
      } else {
        base = 8;
      }
    }
  }

  // Leading zeros never reach the conversion, which wants a non-zero first digit.
  while (*s == '0' || is_text_space(*s)) ++s;
  if (*s == '\0') {
    z->_xk_size = 0;
    return 0;
  }

  TmpMarker marker;
  const size_t rest = std::strlen(reinterpret_cast<const char *>(s));
  auto *digits = static_cast<unsigned char *>(OXK_TMP_ALLOC(marker, rest));
  const size_t len = text_digits(digits, s, rest, digit_value, base);
  if (len == NOT_DIGITS) return -1;

  xk_limb_t *rp = grow(z, limbs_for_digits(len, base));
  const xk_size_t n = __oxkn_set_str(rp, digits, len, base);
  z->_xk_size = negative ? -n : n;
  return 0;
}

int __oxkz_init_set_str(xkz_rec *z, const char *str, int base) {
  __oxkz_init(z);
  return __oxkz_set_str(z, str, base);
}

}  // extern "C"
