// Float text on a C stream: [-]0<point><digits><marker><exponent>, the
// digits and exponent from get_str. Written so that inp_str in the same base
// reads every output back: the marker is "@" whenever the base's magnitude
// is above 10, where "e" would be a digit, and "e" otherwise; the exponent's
// digits are those of the base for a positive base and decimal for a
// negative one, as the reader takes them.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/scratch.hpp"
#include "float/conversion.hpp"
#include "integer/text.hpp"

extern "C" size_t __oxkf_out_str(FILE *stream, int base, size_t n_digits, const xkf_rec *f) {
  using namespace oxk;
  if (stream == nullptr) stream = stdout;
  if (base == 0) base = 10;
  int digit_base = base;
  const char *alphabet = output_alphabet(digit_base);
  if (alphabet == nullptr) return 0;
  // The count is cut as get_str cuts it before it sizes the scratch.
  const size_t most = float_max_digits(f->_xk_prec, digit_base) + 2;
  if (n_digits == 0 || n_digits > most) n_digits = most;

  TmpMarker marker;
  auto *text = static_cast<char *>(OXK_TMP_ALLOC(marker, n_digits + 2));
  xk_exponent_t exp;
  __oxkf_get_str(text, &exp, base, n_digits, f);
  size_t written = 0;
  const char *digits = text;
  if (*digits == '-') {
    std::fputc('-', stream);
    ++digits;
    written = 1;
  }
  std::fputc('0', stream);
  ++written;
  const char *point = std::localeconv()->decimal_point;
  written += std::fwrite(point, 1, std::strlen(point), stream);
  written += std::fwrite(digits, 1, std::strlen(digits), stream);
  // The exponent, its digits from the last one up.
  char exp_text[40];
  char *e = exp_text + sizeof exp_text;
  const int exp_base = base < 0 ? 10 : digit_base;
  uint64_t magnitude = exp < 0 ? 0 - static_cast<uint64_t>(exp) : static_cast<uint64_t>(exp);
  do {
    *--e = alphabet[magnitude % static_cast<uint64_t>(exp_base)];
    magnitude /= static_cast<uint64_t>(exp_base);
  } while (magnitude != 0);
  if (exp < 0) *--e = '-';
  *--e = digit_base > 10 ? '@' : 'e';
  written += std::fwrite(e, 1, static_cast<size_t>(exp_text + sizeof exp_text - e), stream);
  return std::ferror(stream) ? 0 : written;
}
