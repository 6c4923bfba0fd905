// The scanf family over C streams and strings: the two input tables of the
// engine and the functions that start it on a stream, the standard input or
// a string.
#include <cstdarg>
#include <cstdio>

#include "oxken.h"

namespace oxk {
namespace {

// A stream moves on as the C runtime reads it: step has nothing to do.
int fscanf_scan(void *data, const char *fmt, void *a, void *b) {
  return std::fscanf(static_cast<FILE *>(data), fmt, a, b);
}
void fscanf_step(void *, int) {}
int fscanf_get(void *data) { return std::fgetc(static_cast<FILE *>(data)); }
void fscanf_unget(int c, void *data) { std::ungetc(c, static_cast<FILE *>(data)); }

// A string is read through a cursor that the engine moves past what it took.
const char *&cursor_of(void *data) { return *static_cast<const char **>(data); }
int sscanf_scan(void *data, const char *fmt, void *a, void *b) { return std::sscanf(cursor_of(data), fmt, a, b); }
void sscanf_step(void *data, int n) { cursor_of(data) += n; }
int sscanf_get(void *data) {
  const char *&s = cursor_of(data);
  if (*s == '\0') return -1;
  return static_cast<unsigned char>(*s++);
}
void sscanf_unget(int c, void *data) {
  if (c != -1) --cursor_of(data);
}

}  // namespace
}  // namespace oxk

extern "C" {

const oxk_doscan_funs_rec __oxk_fscanf_funs = {oxk::fscanf_scan, oxk::fscanf_step, oxk::fscanf_get,
                                               oxk::fscanf_unget};
const oxk_doscan_funs_rec __oxk_sscanf_funs = {oxk::sscanf_scan, oxk::sscanf_step, oxk::sscanf_get,
                                               oxk::sscanf_unget};

int __oxk_vfscanf(FILE *stream, const char *fmt, va_list ap) {
  return __oxk_doscan(&__oxk_fscanf_funs, stream, fmt, ap);
}

int __oxk_fscanf(FILE *stream, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vfscanf(stream, fmt, ap);
  va_end(ap);
  return r;
}

int __oxk_vscanf(const char *fmt, va_list ap) { return __oxk_vfscanf(stdin, fmt, ap); }

int __oxk_scanf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vfscanf(stdin, fmt, ap);
  va_end(ap);
  return r;
}

int __oxk_vsscanf(const char *s, const char *fmt, va_list ap) {
  const char *cursor = s;
  return __oxk_doscan(&__oxk_sscanf_funs, &cursor, fmt, ap);
}

int __oxk_sscanf(const char *s, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vsscanf(s, fmt, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
