// The unbounded buffer target and the sprintf family: the data is a cursor
// that every output function moves past what it wrote.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "oxken.h"

namespace {

char *&cursor(void *data) { return *static_cast<char **>(data); }

int oxk_sprintf_format(void *data, const char *fmt, va_list ap) {
  const int r = std::vsprintf(cursor(data), fmt, ap);
  if (r < 0) return -1;
  cursor(data) += r;
  return r;
}

int oxk_sprintf_memory(void *data, const char *str, size_t len) {
  std::memcpy(cursor(data), str, len);
  cursor(data) += len;
  return static_cast<int>(len);
}

int oxk_sprintf_reps(void *data, int c, int count) {
  std::memset(cursor(data), c, static_cast<size_t>(count));
  cursor(data) += count;
  return count;
}

int oxk_sprintf_final(void *data) {
  *cursor(data) = '\0';
  return 0;
}

}  // namespace

extern "C" {

const oxk_doprnt_funs __oxk_sprintf_funs = {oxk_sprintf_format, oxk_sprintf_memory, oxk_sprintf_reps,
                                            oxk_sprintf_final};

int __oxk_vsprintf(char *buf, const char *fmt, va_list ap) {
  char *cur = buf;
  return __oxk_doprnt(&__oxk_sprintf_funs, &cur, fmt, ap);
}

int __oxk_sprintf(char *buf, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vsprintf(buf, fmt, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
