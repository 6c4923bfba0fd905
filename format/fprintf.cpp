// The stream target and the printf and fprintf families over it. A short
// write is an error: the engine stops with -1.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "oxken.h"

namespace {

int oxk_fprintf_format(void *data, const char *fmt, va_list ap) {
  const int r = std::vfprintf(static_cast<FILE *>(data), fmt, ap);
  return r < 0 ? -1 : r;
}

int oxk_fprintf_memory(void *data, const char *str, size_t len) {
  return std::fwrite(str, 1, len, static_cast<FILE *>(data)) == len ? static_cast<int>(len) : -1;
}

// Writes the character from a block of copies, a block at a time.
int oxk_fprintf_reps(void *data, int c, int count) {
  char block[256];
  std::memset(block, c, sizeof block);
  for (int left = count; left > 0;) {
    const int piece = left < static_cast<int>(sizeof block) ? left : static_cast<int>(sizeof block);
    if (oxk_fprintf_memory(data, block, static_cast<size_t>(piece)) < 0) return -1;
    left -= piece;
  }
  return count;
}

}  // namespace

extern "C" {

const oxk_doprnt_funs __oxk_fprintf_funs = {oxk_fprintf_format, oxk_fprintf_memory, oxk_fprintf_reps, nullptr};

int __oxk_vfprintf(FILE *stream, const char *fmt, va_list ap) {
  return __oxk_doprnt(&__oxk_fprintf_funs, stream, fmt, ap);
}

int __oxk_fprintf(FILE *stream, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vfprintf(stream, fmt, ap);
  va_end(ap);
  return r;
}

int __oxk_vprintf(const char *fmt, va_list ap) { return __oxk_vfprintf(stdout, fmt, ap); }

int __oxk_printf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vfprintf(stdout, fmt, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
