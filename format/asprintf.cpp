// The allocated-string target and the asprintf family: a block from the
// allocation hook that doubles as it fills and is cut to the length + 1
// bytes of the string at the end.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "oxken.h"

namespace {

oxk_asprintf_data &state(void *data) { return *static_cast<oxk_asprintf_data *>(data); }

// Makes room for `need` bytes: at least twice that, so that a string built
// piece by piece is copied a bounded number of times per byte.
void reserve(oxk_asprintf_data &d, size_t need) {
  if (need <= d.alloc) return;
  const size_t bytes = 2 * need;
  d.buf = static_cast<char *>(d.buf == nullptr ? (*__oxk_allocate_func)(bytes)
                                               : (*__oxk_reallocate_func)(d.buf, d.alloc, bytes));
  d.alloc = bytes;
}

// Formats at the end of the block; when the chunk does not fit, vsnprintf
// has said its length, and a second try in a block made large enough
// succeeds. A negative result is an error of the chunk.
int oxk_asprintf_format(void *data, const char *fmt, va_list ap) {
  oxk_asprintf_data &d = state(data);
  va_list again;
  va_copy(again, ap);
  const size_t space = d.alloc - d.len;
  int r = std::vsnprintf(space != 0 ? d.buf + d.len : nullptr, space, fmt, ap);
  if (r >= 0 && static_cast<size_t>(r) >= space) {
    reserve(d, d.len + static_cast<size_t>(r) + 1);
    r = std::vsnprintf(d.buf + d.len, d.alloc - d.len, fmt, again);
  }
  va_end(again);
  if (r < 0) return -1;
  d.len += static_cast<size_t>(r);
  return r;
}

}  // namespace

extern "C" {

int __oxk_asprintf_memory(void *data, const char *str, size_t len) {
  oxk_asprintf_data &d = state(data);
  reserve(d, d.len + len + 1);
  std::memcpy(d.buf + d.len, str, len);
  d.len += len;
  return static_cast<int>(len);
}

int __oxk_asprintf_reps(void *data, int c, int count) {
  oxk_asprintf_data &d = state(data);
  reserve(d, d.len + static_cast<size_t>(count) + 1);
  std::memset(d.buf + d.len, c, static_cast<size_t>(count));
  d.len += static_cast<size_t>(count);
  return count;
}

int __oxk_asprintf_final(void *data) {
  oxk_asprintf_data &d = state(data);
  reserve(d, d.len + 1);
  d.buf[d.len] = '\0';
  if (d.alloc != d.len + 1) {
    d.buf = static_cast<char *>((*__oxk_reallocate_func)(d.buf, d.alloc, d.len + 1));
    d.alloc = d.len + 1;
  }
  *d.result = d.buf;
  return 0;
}

const oxk_doprnt_funs __oxk_asprintf_funs = {oxk_asprintf_format, __oxk_asprintf_memory, __oxk_asprintf_reps,
                                             __oxk_asprintf_final};

int __oxk_vasprintf(char **result, const char *fmt, va_list ap) {
  oxk_asprintf_data d{result, nullptr, 0, 0};
  reserve(d, 128);
  const int r = __oxk_doprnt(&__oxk_asprintf_funs, &d, fmt, ap);
  // On an error the engine has not ended the string: the block is ours.
  if (r < 0) (*__oxk_free_func)(d.buf, d.alloc);
  return r;
}

int __oxk_asprintf(char **result, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vasprintf(result, fmt, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
