// Integer text on C streams: writing in a base from 2 to 62, and reading
// with optional leading white space, minus sign and base prefix. A reader
// consumes the characters of the number and pushes back the one that ends it.
#include <cstdint>
#include <cstdio>

#include "core/record.hpp"
#include "core/scratch.hpp"
#include "integer/text.hpp"

extern "C" {

size_t __oxkz_out_str(FILE *stream, int base, const xkz_rec *z) {
  using namespace oxk;
  if (stream == nullptr) stream = stdout;
  const char *alphabet = output_alphabet(base);
  if (alphabet == nullptr) return 0;
  const xk_size_t size = z->_xk_size;
  if (size == 0) {
    std::fputc('0', stream);
    return std::ferror(stream) ? 0 : 1;
  }
  size_t written = 0;
  if (size < 0) {
    std::fputc('-', stream);
    written = 1;
  }

  const xk_size_t n = abs_size(size);
  TmpMarker marker;
  const size_t bound = digits_upper_bound(bit_length(z->_xk_d, n), base) + 1;
  auto *digits = static_cast<unsigned char *>(OXK_TMP_ALLOC(marker, bound));
  // The conversion may use its operand as working space: it gets a copy.
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, n + 1);
  __oxkn_copyi(tp, z->_xk_d, n);
  size_t len = __oxkn_get_str(digits, base, tp, n);
  size_t lead = 0;
  while (lead + 1 < len && digits[lead] == 0) ++lead;
  auto *text = reinterpret_cast<char *>(digits);
  for (size_t i = lead; i < len; ++i) text[i] = alphabet[digits[i]];
  written += std::fwrite(text + lead, 1, len - lead, stream);
  return std::ferror(stream) ? 0 : written;
}

size_t __oxkz_inp_str(xkz_rec *z, FILE *stream, int base) {
  if (stream == nullptr) stream = stdin;
  size_t nread = 0;
  int c;
  do {
    c = std::getc(stream);
    ++nread;
  } while (oxk::is_text_space(c));
  return __oxkz_inp_str_nowhite(z, stream, base, c, nread);
}

// c is the first character of the number, already read and counted in
// nread. Invariant below: c is the latest character read and nread counts it.
size_t __oxkz_inp_str_nowhite(xkz_rec *z, FILE *stream, int base, int c, size_t nread) {
  using namespace oxk;
  if (stream == nullptr) stream = stdin;
  if (base > 62) return 0;
  const unsigned char *digit_value = input_digit_view(base);
  auto value_of = [digit_value](int ch) -> int {
    return ch == EOF ? 255 : digit_value[static_cast<unsigned char>(ch)];
  };
  auto next = [&]() {
    c = std::getc(stream);
    ++nread;
  };

  const bool negative = c == '-';
  if (negative) next();
  if (c == EOF) return 0;
  const int first = value_of(c);
  if (base == 0 ? first > 9 : first >= base) return 0;

  if (base == 0) {
    base = 10;
    if (c == '0') {
      base = 8;
      next();
      if (c == 'x' || c == 'X') {
        base = 16;
        next();
      } else if (c == 'b' || c == 'B') {
        base = 2;
        next();
      }
    }
  }
  while (c == '0') next();

  DigitBuffer digits;
  while (value_of(c) < base) {
    digits.push(static_cast<unsigned char>(value_of(c)));
    c = std::getc(stream);
  }
  // A read error ends the digits like the end of the file would: the number
  // may be cut short, so it is not taken.
  if (c == EOF && std::ferror(stream)) return 0;
  std::ungetc(c, stream);

  const size_t len = digits.size();
  if (len == 0) {
    z->_xk_size = 0;
  } else {
    xk_limb_t *rp = grow(z, limbs_for_digits(len, base));
    const xk_size_t n = __oxkn_set_str(rp, digits.data(), len, base);
    z->_xk_size = negative ? -n : n;
  }
  return nread + len - 1;
}

}  // extern "C"
