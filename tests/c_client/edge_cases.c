/* A C99 client of the public header: it compiles as plain C and checks the
 * edge cases a client meets first. Exits non-zero if any check fails. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "oxken.h"

/* Runs limb, integer and serialisation checks in turn from main. A failed CHECK prints its place,
   raises failures and lets the run go on, so one run reports several faults before main turns the
   count into the exit status. The integer group installs hooks that keep a size word in front of
   each block. It must release all its blocks before the default hooks return, since the pointers
   it holds lie past that word. The serialisation group then runs on the default hooks. */
static int failures = 0;

/* The condition is evaluated once, so calls with side effects may stand inside it. The do/while
   form makes the macro a single statement that takes a semicolon. */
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
  /* Here r is both destination and operand: 0 - 1 borrows through all three limbs, giving back all
     ones with a borrow out of 1. */
  CHECK(__oxkn_sub_n(r, r, one, 3) == 1);
  CHECK(memcmp(r, ones, sizeof r) == 0);
}

/* Allocation hooks of the client's own that keep the books: every block is
 * resized and freed with the size it was obtained with, and none is left. */
static long live_bytes = 0;
/* Counted in the hooks and compared with zero once, at the end of integers(). */
static int size_mismatches = 0;

/* The caller gets the address just past the size word, so the other two hooks step back by one
   size_t to find the real block. */
static void *counting_allocate(size_t bytes) {
  size_t *p = (size_t *)malloc(sizeof(size_t) + bytes);
  if (p == NULL) abort();
  p[0] = bytes;
  live_bytes += (long)bytes;
  return p + 1;
}

/* The size word is rewritten after realloc, because the block now answers to new_bytes. live_bytes
   moves by the difference only. */
static void *counting_reallocate(void *block, size_t old_bytes, size_t new_bytes) {
  size_t *p = (size_t *)block - 1;
  if (p[0] != old_bytes) ++size_mismatches;
  p = (size_t *)realloc(p, sizeof(size_t) + new_bytes);
  if (p == NULL) abort();
  p[0] = new_bytes;
  live_bytes += (long)new_bytes - (long)old_bytes;
  return p + 1;
}

static void counting_free(void *block, size_t bytes) {
  size_t *p = (size_t *)block - 1;
  if (p[0] != bytes) ++size_mismatches;
  live_bytes -= (long)bytes;
  free(p);
}

/* The record is sound: |size| <= alloc, normalised, no negative zero. */
static int sound(const xkz_rec *z) {
  int n = z->_xk_size < 0 ? -z->_xk_size : z->_xk_size;
  /* The n == 0 test comes before the top limb is read, so a zero value never indexes limb -1. Even
     zero must own at least one limb. */
  return z->_xk_alloc >= 1 && n <= z->_xk_alloc && (n == 0 || z->_xk_d[n - 1] != 0);
}

/* The sign of size becomes the sign of the value, and limbs come lowest first. Nothing is
   normalised here, so the caller must pass a nonzero top limb. */
static void set_limbs(xkz_rec *z, int size, const xk_limb_t *limbs) {
  int n = size < 0 ? -size : size, i;
  if (z->_xk_alloc < n) __oxkz_realloc(z, n);
  for (i = 0; i < n; ++i) z->_xk_d[i] = limbs[i];
  z->_xk_size = size;
}

static void integers(void) {
  static const xk_limb_t two32[2] = {0, 1}, three[3] = {1, 2, 3}, five[5] = {1, 1, 1, 1, 1};
  /* With size -2 this is -(2^32 + 5). */
  static const xk_limb_t minus_2_32_5[2] = {5, 1};
  xkz_rec w, u, v, arr[3];
  xk_slong_t most_negative = (xk_slong_t)(-2147483647 - 1);

  /* Installed before the first init, so that every block freed below carries the size word. */
  __oxk_set_memory_functions(counting_allocate, counting_reallocate, counting_free);

  __oxkz_init(&w);
  CHECK(__oxkz_get_si(&w) == 0 && __oxkz_size(&w) == 0 && w._xk_alloc == 1);
  __oxkz_clear(&w);
  __oxkz_init2(&w, 0);
  CHECK(w._xk_alloc == 1);
  __oxkz_clear(&w);
  __oxkz_init2(&w, 32);
  CHECK(w._xk_alloc == 1);
  __oxkz_clear(&w);
  /* Capacity is rounded up to whole limbs: 32 bits fit in one, 33 need two, and 0 bits above still
     gave one. */
  __oxkz_init2(&w, 33);
  CHECK(w._xk_alloc == 2);
  __oxkz_clear(&w);

  /* The cast matters: a bare NULL may be a plain integer 0, which is not a valid pointer argument
     in a variable argument list. */
  __oxkz_inits(&w, &u, &v, (xkz_rec *)NULL);

  /* Words in and out. */
  __oxkz_set_si(&u, most_negative);
  /* The magnitude 2^31 fills one limb; the sign lives in the size alone. */
  CHECK(u._xk_size == -1 && u._xk_d[0] == 0x80000000u);
  CHECK(__oxkz_get_si(&u) == most_negative);
  CHECK(__oxkz_fits_slong_p(&u) && !__oxkz_fits_ulong_p(&u));
  __oxkz_neg(&u, &u);
  /* +2^31 is one above the signed maximum, so it fits only the unsigned word, and the signed read
     gives 0, the low 31 bits of the magnitude. */
  CHECK(__oxkz_get_si(&u) == 0 && !__oxkz_fits_slong_p(&u) && __oxkz_fits_ulong_p(&u));
  set_limbs(&u, -2, minus_2_32_5);
  /* Both reads use only the low limb, 5; the signed one puts the sign back. */
  CHECK(__oxkz_get_si(&u) == -5 && __oxkz_get_ui(&u) == 5);
  /* Indices below zero and past the top limb read as 0. */
  CHECK(__oxkz_getlimbn(&u, -1) == 0 && __oxkz_getlimbn(&u, 1) == 1 && __oxkz_getlimbn(&u, 2) == 0);
  __oxkz_set_si(&u, -7);
  CHECK(__oxkz_get_ui(&u) == 7 && __oxkz_fits_sshort_p(&u) && !__oxkz_fits_ushort_p(&u));
  __oxkz_set_si(&u, -1);
  CHECK(!__oxkz_fits_ulong_p(&u));

  /* Sums at the edges of their size. */
  __oxkz_set_si(&u, -5);
  __oxkz_set_ui(&v, 5);
  __oxkz_add(&w, &u, &v);
  CHECK(w._xk_size == 0 && sound(&w));
  __oxkz_set_ui(&u, 0xFFFFFFFFu);
  __oxkz_add_ui(&w, &u, 1);
  CHECK(w._xk_size == 2 && w._xk_d[0] == 0 && w._xk_d[1] == 1);
  __oxkz_set_ui(&v, 1);
  __oxkz_sub(&w, &w, &v);
  CHECK(w._xk_size == 1 && w._xk_d[0] == 0xFFFFFFFFu);
  __oxkz_add(&w, &w, &w);
  /* Both operands are the destination: 2 * (2^32 - 1) = 2^33 - 2, which is limbs 0xFFFFFFFE and 1. */
  CHECK(w._xk_size == 2 && w._xk_d[0] == 0xFFFFFFFEu && w._xk_d[1] == 1);
  __oxkz_sub(&w, &w, &w);
  CHECK(w._xk_size == 0);

  /* Subtraction reserves a limb above the longer operand. */
  __oxkz_clear(&w);
  /* A fresh one-limb record, so the capacity checked below comes from this subtraction and not
     from earlier growth. */
  __oxkz_init(&w);
  set_limbs(&u, 3, three);
  __oxkz_set_ui(&v, 9);
  __oxkz_sub(&w, &u, &v);
  /* The low limb is 1 - 9, which wraps to 0xFFFFFFF8 and borrows from the 2 above it. The capacity
     is 3 + 1 limbs. */
  CHECK(w._xk_alloc == 4 && w._xk_size == 3 && w._xk_d[0] == 0xFFFFFFF8u && sound(&w));

  /* Comparisons return size differences where sizes differ. */
  __oxkz_set_ui(&v, 1);
  CHECK(__oxkz_cmp(&u, &v) == 2);
  __oxkz_neg(&w, &u);
  /* Signed sizes are subtracted: -3 - 1 = -4. */
  CHECK(__oxkz_cmp(&w, &v) == -4);
  CHECK(__oxkz_cmp(&u, &u) == 0 && __oxkz_cmpabs(&w, &u) == 0);
  set_limbs(&w, 5, five);
  set_limbs(&v, -2, two32);
  CHECK(__oxkz_cmpabs(&w, &v) == 3);
  /* Against a word the result is only 1 or -1 here, even though w has five limbs. */
  CHECK(__oxkz_cmp_ui(&w, 7) == 1 && __oxkz_cmp_ui(&v, 7) == -1);
  CHECK(__oxkz_cmpabs_ui(&v, 7) == 1 && __oxkz_cmp_si(&v, -7) == -1);

  /* Subtracting from a word. */
  __oxkz_set_ui(&u, 5);
  __oxkz_ui_sub(&w, 3, &u);
  CHECK(__oxkz_get_si(&w) == -2);
  __oxkz_set_si(&u, -5);
  __oxkz_ui_sub(&w, 3, &u);
  CHECK(__oxkz_get_si(&w) == 8);
  set_limbs(&u, 2, two32);
  __oxkz_ui_sub(&w, 3, &u);
  /* 3 - 2^32 = -(2^32 - 3), so the result shrinks to one limb, 0xFFFFFFFD. */
  CHECK(w._xk_size == -1 && w._xk_d[0] == 0xFFFFFFFDu);

  /* Initialising copies and swaps. */
  {
    xkz_rec c;
    __oxkz_init_set(&c, &u);
    CHECK(c._xk_alloc == 2 && __oxkz_cmp(&c, &u) == 0);
    __oxkz_swap(&c, &w);
    CHECK(__oxkz_cmp(&w, &u) == 0 && c._xk_size == -1);
    __oxkz_clear(&c);
    __oxkz_init_set_si(&c, most_negative);
    CHECK(__oxkz_cmp_si(&c, most_negative) == 0);
    __oxkz_abs(&c, &c);
    CHECK(c._xk_size == 1 && c._xk_d[0] == 0x80000000u);
    __oxkz_clear(&c);
  }

  __oxkz_clears(&w, &u, &v, (xkz_rec *)NULL);

  /* An array of 70-bit records in one block of 3 * (3 + 1) limbs, released
   * by the caller as a whole. */
  __oxkz_array_init(arr, 3, 70);
  /* 70 bits need 3 limbs, plus one spare makes 4 per record, so the third record starts at limb 8. */
  CHECK(arr[0]._xk_alloc == 4 && arr[2]._xk_d == arr[0]._xk_d + 8);
  (*__oxk_free_func)(arr[0]._xk_d, 3 * 4 * sizeof(xk_limb_t));

  CHECK(live_bytes == 0 && size_mismatches == 0);
  /* Null hooks select the defaults. */
  __oxk_set_memory_functions(NULL, NULL, NULL);
}

/* Export, import, raw write and read back, byte-exact with the portable
 * format, for values of every sign and of one and several limbs. */
static void binary_forms(void) {
  static const xk_limb_t two32[2] = {0, 1}, wide[3] = {0x89ABCDEFu, 0x01234567u, 0x00FF0000u};
  /* The form is a four-byte big-endian signed byte count, then the magnitude, high byte first. The
     count's sign is the value's sign, so -1 has count -1 and the byte 1. */
  static const unsigned char raw_minus_1[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  static const unsigned char raw_2_32[9] = {0, 0, 0, 5, 1, 0, 0, 0, 0};
  unsigned char bytes[16], *block;
  size_t count;
  xkz_rec z, back;
  FILE *f;
  int sign;

  __oxkz_inits(&z, &back, (xkz_rec *)NULL);
  __oxkz_set_ui(&z, 0x0102u);
  __oxkz_mul_2exp(&z, &z, 24); /* 0x0102000000 */
  CHECK(__oxkz_export(bytes, &count, 1, 1, 0, 0, &z) == bytes && count == 5);
  CHECK(bytes[0] == 1 && bytes[1] == 2 && bytes[4] == 0);
  __oxkz_import(&back, count, 1, 1, 0, 0, bytes);
  CHECK(__oxkz_cmp(&z, &back) == 0 && sound(&back));
  /* With a null destination the library allocates the block, so it is released through the
     library's free hook with its size of count * 2 bytes. */
  block = (unsigned char *)__oxkz_export(NULL, &count, -1, 2, 1, 4, &z);
  CHECK(count == 3); /* 33 bits in 12-bit words */
  __oxkz_import(&back, count, -1, 2, 1, 4, block);
  CHECK(__oxkz_cmp(&z, &back) == 0);
  (*__oxk_free_func)(block, count * 2);

  f = tmpfile();
  CHECK(f != NULL);
  if (f == NULL) return;
  __oxkz_set_si(&z, -1);
  CHECK(__oxkz_out_raw(f, &z) == 5);
  set_limbs(&z, 2, two32);
  CHECK(__oxkz_out_raw(f, &z) == 9);
  for (sign = 1; sign >= -1; sign -= 2) {
    set_limbs(&z, 3 * sign, wide);
    /* Four bytes of count, then 4 + 4 + 3 bytes, because the top limb 0x00FF0000 has one leading
       zero byte that is not written. */
    CHECK(__oxkz_out_raw(f, &z) == 4 + 11);
  }
  /* A stream needs repositioning between writing and reading. The later rewind lets the same bytes
     be read again through the library. */
  rewind(f);
  CHECK(fread(bytes, 1, 5, f) == 5 && memcmp(bytes, raw_minus_1, 5) == 0);
  CHECK(fread(bytes, 1, 9, f) == 9 && memcmp(bytes, raw_2_32, 9) == 0);
  rewind(f);
  CHECK(__oxkz_inp_raw(&back, f) == 5 && __oxkz_cmp_si(&back, -1) == 0);
  CHECK(__oxkz_inp_raw(&back, f) == 9 && back._xk_size == 2 && back._xk_d[1] == 1);
  for (sign = 1; sign >= -1; sign -= 2) {
    set_limbs(&z, 3 * sign, wide);
    CHECK(__oxkz_inp_raw(&back, f) == 15 && __oxkz_cmp(&back, &z) == 0 && sound(&back));
  }
  CHECK(__oxkz_inp_raw(&back, f) == 0); /* end of stream: the value stays */
  CHECK(__oxkz_cmp(&back, &z) == 0);
  fclose(f);
  __oxkz_clears(&z, &back, (xkz_rec *)NULL);
}

/* The printf family from C: a library directive among the C runtime's, a
 * cut buffer, and an allocated string of exactly its length + 1 bytes. */
static void formatted_output(void) {
  xkz_rec z;
  char buf[8], *s = NULL;
  long before;
  __oxk_set_memory_functions(counting_allocate, counting_reallocate, counting_free);
  before = live_bytes;
  __oxkz_init(&z);
  __oxkz_set_si(&z, -4096);
  CHECK(__oxk_snprintf(buf, sizeof buf, "%s=%#Zx;", "z", &z) == 10);
  CHECK(strcmp(buf, "z=-0x10") == 0);
  CHECK(__oxk_asprintf(&s, "[%6Zd|%d]", &z, 3) == 10);
  CHECK(s != NULL && strcmp(s, "[ -4096|3]") == 0);
  __oxk_free_str(s);
  __oxkz_clear(&z);
  CHECK(live_bytes == before);
  CHECK(size_mismatches == 0);
  __oxk_set_memory_functions(NULL, NULL, NULL);
}

int main(void) {
  CHECK(strcmp(__oxk_version, "5.0.0") == 0);
  CHECK(__oxk_bits_per_limb == 32);
  limb_vectors();
  integers();
  binary_forms();
  formatted_output();
  return failures == 0 ? 0 : 1;
}
