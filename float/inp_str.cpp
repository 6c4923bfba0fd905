// Float text from a C stream: leading white space is skipped, the token up
// to the next white space (or the end of the file) is read into a growing
// buffer and handed to set_str; the character that ends it is pushed back.
#include <cstdio>

#include "integer/text.hpp"

extern "C" size_t __oxkf_inp_str(xkf_rec *f, FILE *stream, int base) {
  using namespace oxk;
  if (stream == nullptr) stream = stdin;
  // Invariant: c is the latest character read; nread counts the white space
  // before it.
  size_t nread = 0;
  int c = std::getc(stream);
  while (is_text_space(c)) {
    ++nread;
    c = std::getc(stream);
  }
  DigitBuffer token;
  while (c != EOF && !is_text_space(c)) {
    token.push(static_cast<unsigned char>(c));
    c = std::getc(stream);
  }
  // A read error ends the token like the end of the file would: it may be
  // cut short, so it is not taken.
  if (c == EOF && std::ferror(stream)) return 0;
  std::ungetc(c, stream);
  const size_t len = token.size();
  token.push('\0');
  if (__oxkf_set_str(f, reinterpret_cast<const char *>(token.data()), base) != 0) return 0;
  return nread + len;
}
