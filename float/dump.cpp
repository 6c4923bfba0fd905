// Debugging dump of a float: "0.DIGITS" or "-0.DIGITS", then "e" and the
// decimal exponent, on the standard output.
#include <cstdio>
#include <cstring>

#include "oxken.h"

extern "C" void __oxkf_dump(const xkf_rec *f) {
  xk_exponent_t exp;
  char *str = __oxkf_get_str(nullptr, &exp, 10, 0, f);
  if (str[0] == '-')
    std::printf("-0.%se%ld\n", str + 1, static_cast<long>(exp));
  else
    std::printf("0.%se%ld\n", str, static_cast<long>(exp));
  (*__oxk_free_func)(str, std::strlen(str) + 1);
}
