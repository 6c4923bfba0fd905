// Debugging dump of an integer: its decimal text and a newline on the
// standard output.
#include <cstdio>
#include <cstring>

#include "oxken.h"

extern "C" void __oxkz_dump(const xkz_rec *z) {
  char *str = __oxkz_get_str(nullptr, 10, z);
  std::puts(str);
  (*__oxk_free_func)(str, std::strlen(str) + 1);
}
