/* A C99 client of the public header: it compiles as plain C and checks the
 * edge cases a client meets first. Exits non-zero on the first failure. */
#include <stdio.h>
#include <string.h>

#include "oxken.h"

static int failures = 0;

#define CHECK(cond)                                              \
  do {                                                           \
    if (!(cond)) {                                               \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                \
    }                                                            \
  } while (0)

static void limb_vectors(void) {
  xk_limb_t ones[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  xk_limb_t one[3] = {1, 0, 0};
  xk_limb_t r[3];
  CHECK(__oxkn_add_n(r, ones, one, 3) == 1);
  CHECK(r[0] == 0 && r[1] == 0 && r[2] == 0);
  CHECK(__oxkn_sub_n(r, r, one, 3) == 1);
  CHECK(memcmp(r, ones, sizeof r) == 0);
}

int main(void) {
  CHECK(strcmp(__oxk_version, "5.0.0") == 0);
  CHECK(__oxk_bits_per_limb == 32);
  limb_vectors();
  return failures == 0 ? 0 : 1;
}
