// Rational text on C streams: the numerator, and "/" with the denominator
// unless that is 1. The reader takes a "/" only right after the numerator's
// last digit, and stores nothing unless both parts read well.
#include <cstdio>

#include "integer/text.hpp"
#include "rational/rational.hpp"

extern "C" {

// An unsupported base writes nothing and returns 0.
size_t __oxkq_out_str(FILE *stream, int base, const xkq_rec *q) {
  if (stream == nullptr) stream = stdout;
  int digit_base = base;
  if (oxk::output_alphabet(digit_base) == nullptr) return 0;
  size_t written = __oxkz_out_str(stream, base, &q->_xk_num);
  if (__oxkz_cmp_ui(&q->_xk_den, 1) != 0) {
    std::fputc('/', stream);
    written += 1 + __oxkz_out_str(stream, base, &q->_xk_den);
  }
  return std::ferror(stream) ? 0 : written;
}

// Invariant: nread counts every character taken from the stream and not
// pushed back.
size_t __oxkq_inp_str(xkq_rec *q, FILE *stream, int base) {
  if (stream == nullptr) stream = stdin;
  xkz_rec num;
  __oxkz_init(&num);
  size_t nread = __oxkz_inp_str(&num, stream, base);
  if (nread != 0) {
    int c = std::getc(stream);
    if (c != '/') {
      std::ungetc(c, stream);
      oxk::set_one(&q->_xk_den);
    } else {
      // The denominator's first character follows the slash directly; on
      // failure the integer reader leaves q's denominator as it was.
      c = std::getc(stream);
      nread = __oxkz_inp_str_nowhite(&q->_xk_den, stream, base, c, nread + 2);
    }
    if (nread != 0) __oxkz_swap(&q->_xk_num, &num);
  }
  __oxkz_clear(&num);
  return nread;
}

}  // extern "C"
