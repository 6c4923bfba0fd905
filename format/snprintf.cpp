// The bounded buffer target and the snprintf family: output beyond the
// buffer is counted but not stored, so the count is the whole output's.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "oxken.h"

namespace {

oxk_snprintf_data &state(void *data) { return *static_cast<oxk_snprintf_data *>(data); }

// Takes the first min(len, size - 1) bytes of an output of len bytes: the
// last byte of the buffer is kept for the NUL.
void advance(oxk_snprintf_data &d, size_t len) {
  const size_t stored = d.size > 1 ? (len < d.size - 1 ? len : d.size - 1) : 0;
  d.cursor += stored;
  d.size -= stored;
}

// The C runtime's vsnprintf gives the whole length of the chunk even when
// it cuts the chunk at the buffer's end; a negative result is an error of
// the chunk (an unencodable wide character, say), not a shortage of room.
int oxk_snprintf_format(void *data, const char *fmt, va_list ap) {
  oxk_snprintf_data &d = state(data);
  const int r = d.size > 1 ? std::vsnprintf(d.cursor, d.size, fmt, ap) : std::vsnprintf(nullptr, 0, fmt, ap);
  if (r < 0) return -1;
  advance(d, static_cast<size_t>(r));
  return r;
}

int oxk_snprintf_memory(void *data, const char *str, size_t len) {
  oxk_snprintf_data &d = state(data);
  char *start = d.cursor;
  advance(d, len);
  if (d.cursor != start) std::memcpy(start, str, static_cast<size_t>(d.cursor - start));
  return static_cast<int>(len);
}

int oxk_snprintf_reps(void *data, int c, int count) {
  oxk_snprintf_data &d = state(data);
  char *start = d.cursor;
  advance(d, static_cast<size_t>(count));
  if (d.cursor != start) std::memset(start, c, static_cast<size_t>(d.cursor - start));
  return count;
}

int oxk_snprintf_final(void *data) {
  oxk_snprintf_data &d = state(data);
  if (d.size != 0) *d.cursor = '\0';
  return 0;
}

}  // namespace

extern "C" {

const oxk_doprnt_funs __oxk_snprintf_funs = {oxk_snprintf_format, oxk_snprintf_memory, oxk_snprintf_reps,
                                             oxk_snprintf_final};

int __oxk_vsnprintf(char *buf, size_t size, const char *fmt, va_list ap) {
  oxk_snprintf_data d{buf, size};
  return __oxk_doprnt(&__oxk_snprintf_funs, &d, fmt, ap);
}

int __oxk_snprintf(char *buf, size_t size, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vsnprintf(buf, size, fmt, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
