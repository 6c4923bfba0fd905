// The error word, the error routines (SIGFPE) and the assertion messages.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "oxken.h"

extern "C" {

// Failures end the process here: arithmetic errors raise SIGFPE, assertion failures print to
// stderr, and both then abort.
int __oxk_errno = 0;

// Codes are ORed in, so 2 followed by 4 leaves 6; the abort is reached only when raise returns, as
// after a handler that returns.
void __oxk_exception(int code) {
  __oxk_errno |= code;
  std::raise(SIGFPE);
  std::abort();
}

void __oxk_divide_by_zero(void) { __oxk_exception(2); }
void __oxk_sqrt_of_negative(void) { __oxk_exception(4); }

void __oxk_invalid_operation(void) {
  std::raise(SIGFPE);
  std::abort();
}

void __oxk_assert_header(const char *file, int line) {
  if (file == nullptr || file[0] == '\0') return;
  std::fprintf(stderr, "%s:", file);
  if (line != -1) std::fprintf(stderr, "%d: ", line);
}

void __oxk_assert_fail(const char *file, int line, const char *expr) {
  __oxk_assert_header(file, line);
  std::fprintf(stderr, "Oxken assertion failed: %s\n", expr);
  std::abort();
}

}  // extern "C"
