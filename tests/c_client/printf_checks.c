/* Compiled, not run: with OXK_PRINTF_CHECKS the compiler checks the printf
 * family's formats as it checks printf's. The C runtime's directives with
 * matching arguments compile cleanly; with LIBRARY_DIRECTIVE defined, the
 * library's %Zd, which the compiler does not know, must be reported. */
#define OXK_PRINTF_CHECKS 1
#include "oxken.h"

int checked_formats(char *buf, size_t size, const xkz_rec *z) {
  int n = __oxk_snprintf(buf, size, "%d %s %5.2f %lu", 1, "two", 3.0, (unsigned long)size);
#ifdef LIBRARY_DIRECTIVE
  n += __oxk_snprintf(buf, size, "%Zd", z);
#else
  (void)z;
#endif
  return n;
}
