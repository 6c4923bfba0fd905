/* Oxken: arbitrary-precision arithmetic with a C-callable interface.
 *
 * The one header a client includes. Valid C99 and C++. Limbs are 32-bit
 * words on every host; the "ui"/"si" operands, bit counts and exponents are
 * 32-bit fixed-width integers whatever the width of the host's long. */
#ifndef OXKEN_H
#define OXKEN_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#if defined(__GNUC__) || defined(__clang__)
#  define OXK_API __attribute__((visibility("default")))
#  define OXK_HIDDEN __attribute__((visibility("hidden")))
#  define OXK_NORETURN __attribute__((noreturn))
#else
#  define OXK_API
#  define OXK_HIDDEN
#  define OXK_NORETURN
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Scalar types -------------------------------------------------------- */

typedef uint32_t xk_limb_t;      /* one base-2^32 digit */
/* Signed because a record packs length and sign into one number; the longest representable vector
   is 2^31 - 1 limbs. */
typedef int32_t xk_size_t;       /* a limb count; in records its sign is the value's */
/* Indexes reach bit 2^32 - 1, which is the top bit of limb 2^27 - 1; bits of a longer number
   cannot be addressed through this type. */
typedef uint32_t xk_bitcount_t;  /* a count or index of bits */
typedef int32_t xk_exponent_t;   /* an exponent (limbs for floats, digits for text) */
/* Where the host's unsigned long has 64 bits, a larger argument is silently reduced modulo 2^32 on
   the call: 2^32 + 1 arrives as 1. */
typedef uint32_t xk_ulong_t;     /* the unsigned word operand of the _ui functions */
/* The range is lopsided: the magnitude of -2^31 does not fit this type, so it has to be taken in
   unsigned arithmetic. */
typedef int32_t xk_slong_t;      /* the signed word operand of the _si functions */

/* ---- Records ------------------------------------------------------------- */

typedef struct {
  /* Counted in limbs, while the allocation hooks take bytes: 3 limbs are a block of 12 bytes. */
  int _xk_alloc;    /* limbs allocated at _xk_d, at least 1 */
  /* The magnitude must not exceed _xk_alloc. A value of -(2^32 + 5) uses two limbs and so has -2
     here; with no limbs in use there is no sign, hence no negative zero. */
  int _xk_size;     /* limbs in use, negated for a negative value */
  /* The value is the sum of _xk_d[i] * 2^(32i), so limbs {5, 1} mean 4294967301. Assigning one
     record to another copies just this pointer and leaves both sharing one block. */
  xk_limb_t *_xk_d; /* limbs, least significant first */
} xkz_rec;

/* Numerator and denominator are complete integer records, each with its own limb block, size and
   sign. */
typedef struct {
  xkz_rec _xk_num;
  xkz_rec _xk_den;
} xkq_rec;

/* There is no field for the allocated size, unlike in xkz_rec; the block length is implied by the
   precision. */
typedef struct {
  /* A precision of 2 means a block of 3 limbs, 12 bytes. Raising this number without enlarging the
     block would make the record claim memory it does not have. */
  int _xk_prec;           /* precision in limbs; the block holds _xk_prec + 1 */
  int _xk_size;           /* mantissa limbs in use, negated for a negative value */
  /* One step scales the value by 2^32, so scaling by a power of two that is not a multiple of 32
     has to shift the mantissa as well. */
  xk_exponent_t _xk_exp;  /* exponent in limbs */
  xk_limb_t *_xk_d;       /* mantissa limbs, least significant first */
} xkf_rec;

/* ---- Exported data objects ----------------------------------------------- */

OXK_API extern const char *const __oxk_version;
/* An object rather than a macro, so C code cannot use it where a constant expression is required,
   such as a static array dimension. The limb type fixes its value at 32. */
OXK_API extern const int __oxk_bits_per_limb;
/* An ordinary global, not thread-local: all threads share it, and unsynchronised writes from two
   of them race. */
OXK_API extern int __oxk_errno;
OXK_API extern const int __oxk_0;
OXK_API extern int __oxk_junk;
/* Writable and process-wide, so a change made by one caller is seen by every other user of the
   library in the same process. */
OXK_API extern int __oxk_default_fp_limb_precision;

/* The three hooks belong together: a block must go back to a hook that understands the allocator
   it came from, so replacing them while records are alive needs compatible functions. */
OXK_API extern void *(*__oxk_allocate_func)(size_t bytes);
/* The old size is passed in, so an allocator need not store block lengths itself; in return the
   caller has to know the exact size of each block. */
OXK_API extern void *(*__oxk_reallocate_func)(void *block, size_t old_bytes, size_t new_bytes);
OXK_API extern void (*__oxk_free_func)(void *block, size_t bytes);

/* ---- Allocation hooks, scratch, errors, assertions ----------------------- */

OXK_API void __oxk_set_memory_functions(void *(*alloc)(size_t),
                                        void *(*realloc)(void *, size_t, size_t),
                                        void (*free)(void *, size_t));
OXK_API void __oxk_get_memory_functions(void *(**alloc_out)(size_t),
                                        void *(**realloc_out)(void *, size_t, size_t),
                                        void (**free_out)(void *, size_t));
OXK_API void *__oxk_default_allocate(size_t bytes);
OXK_API void *__oxk_default_reallocate(void *block, size_t old_bytes, size_t new_bytes);
OXK_API void __oxk_default_free(void *block, size_t bytes);
/* Frees a string that a get_str function returned (allocated through the
 * allocation hook with its length + 1 bytes) through the free hook. */
OXK_API void __oxk_free_str(char *s);

/* The marker is passed by address here but by value to __oxk_tmp_reentrant_free: allocations can
   record themselves in it, and the release needs nothing but the marker, no sizes or block
   pointers. */
OXK_API void *__oxk_tmp_reentrant_alloc(void **marker, size_t bytes);
OXK_API void __oxk_tmp_reentrant_free(void *marker);

/* Control does not come back from this or the three functions after it, so a caller's cleanup code
   placed after the call is not reached. */
OXK_API OXK_NORETURN void __oxk_exception(int code);
OXK_API OXK_NORETURN void __oxk_divide_by_zero(void);
OXK_API OXK_NORETURN void __oxk_sqrt_of_negative(void);
OXK_API OXK_NORETURN void __oxk_invalid_operation(void);
/* Not marked as non-returning, unlike __oxk_assert_fail, so callers must allow for control coming
   back. */
OXK_API void __oxk_assert_header(const char *file, int line);
OXK_API OXK_NORETURN void __oxk_assert_fail(const char *file, int line, const char *expr);

/* The new size is in limbs, not bytes. The block may move, so limb pointers taken from the record
   before the call must be loaded again. */
OXK_API void *__oxkz_realloc(xkz_rec *z, xk_size_t new_alloc);
/* Takes bits, which have to be rounded up to whole limbs: 33 bits need 2 limbs. Zero bits still
   need 1, because a record holds at least one allocated limb. */
OXK_API void __oxkz_realloc2(xkz_rec *z, xk_bitcount_t bits);

/* ---- Linear limb-vector primitives --------------------------------------- */

OXK_API xk_limb_t __oxkn_add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
/* The carry-in lets a long addition be done in pieces from the low end: the limb returned for one
   piece is passed as cin for the next. */
OXK_API xk_limb_t __oxkn_add_nc(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cin);
OXK_API xk_limb_t __oxkn_sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
/* The borrow counterpart of __oxkn_add_nc; pieces are again chained from the least significant
   end. */
OXK_API xk_limb_t __oxkn_sub_nc(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bin);
/* A carry can run through the whole vector: {0xFFFFFFFF, 0xFFFFFFFF} plus 1 leaves {0, 0} and a
   carry of 1. Ignoring the returned limb loses the top of the sum. */
OXK_API xk_limb_t __oxkn_add_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_sub_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_add(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
OXK_API xk_limb_t __oxkn_sub(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);

/* Two's complement over n limbs, which is the complement plus one: {1, 0} becomes {0xFFFFFFFF,
   0xFFFFFFFF}. */
OXK_API xk_limb_t __oxkn_neg(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
OXK_API void __oxkn_com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);

/* Like the other bitwise vector operations it returns nothing, because no carry passes from one
   limb to the next. */
OXK_API void __oxkn_and_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_andn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_nand_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_ior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_iorn_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_nior_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_xor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_xnor_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);

OXK_API void __oxkn_copyi(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
OXK_API void __oxkn_copyd(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
OXK_API void __oxkn_zero(xk_limb_t *rp, xk_size_t n);

/* The count is for a shift inside a limb; whole limbs are moved by offsetting pointers. A shift by
   70 bits is an offset of 2 limbs plus a count of 6. Bits pushed out at the top are returned:
   {0x80000001} shifted by 1 gives {2} and 1. */
OXK_API xk_limb_t __oxkn_lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt);
OXK_API xk_limb_t __oxkn_rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt);
OXK_API xk_limb_t __oxkn_lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt);

/* There is no length argument, so the caller must guarantee a set bit at or above the start, or
   the search runs off the vector. From bit 0, limbs {0, 4} give 34. */
OXK_API xk_bitcount_t __oxkn_scan1(const xk_limb_t *up, xk_bitcount_t bit);
/* The same precondition for a clear bit: a vector of all ones has none to stop the search. */
OXK_API xk_bitcount_t __oxkn_scan0(const xk_limb_t *up, xk_bitcount_t bit);
/* The count wraps for extreme lengths: 2^27 limbs of all ones hold 2^32 set bits, one more than
   the result type can express. */
OXK_API xk_bitcount_t __oxkn_popcount(const xk_limb_t *up, xk_size_t n);
/* Counts the positions where the operands differ, which is the population count of their exclusive
   or: 6 and 3 differ in 2 bits. */
OXK_API xk_bitcount_t __oxkn_hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);

/* Order is decided by the most significant differing limb, which is stored last: {9, 1} is less
   than {0, 2} although its low limb is larger. */
OXK_API int __oxkn_cmp(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_dump(const xk_limb_t *up, xk_size_t n);

/* ---- Multiply-by-limb kernels and schoolbook products -------------------- */

OXK_API xk_limb_t __oxkn_umul_ppmm(xk_limb_t *lo, xk_limb_t u, xk_limb_t v);
/* The quotient must fit one limb, which requires n1 < d. With n1 = 1, n0 = 0 and d = 2 the
   quotient is 2^31; n1 = d would already need 33 bits. */
OXK_API xk_limb_t __oxkn_udiv_qrnnd(xk_limb_t *rem, xk_limb_t n1, xk_limb_t n0, xk_limb_t d);

/* The limb that does not fit in rp is returned: 0xFFFFFFFF times itself leaves 1 in rp and returns
   0xFFFFFFFE. */
OXK_API xk_limb_t __oxkn_mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
/* A full-limb carry-in cannot overflow: with B = 2^32, (B - 1)^2 + (B - 1) = B(B - 1), which still
   fits in two limbs. */
OXK_API xk_limb_t __oxkn_mul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin);
/* rp is read as well as written, so it must hold n valid limbs beforehand. Adding both an old limb
   and a carry to a product gives at most (B - 1)^2 + 2(B - 1) = B^2 - 1, exactly two limbs. */
OXK_API xk_limb_t __oxkn_addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_addmul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin);
OXK_API xk_limb_t __oxkn_submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_submul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin);

/* The product of un and vn limbs can fill un + vn limbs, so rp must have that much room. */
OXK_API void __oxkn_mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
OXK_API void __oxkn_sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);

/* ---- Toom evaluation and interpolation ---- */

OXK_API int __oxkn_toom_eval_dgr3_pm1(xk_limb_t *xp, xk_limb_t *xm, const xk_limb_t *ap, xk_size_t n, xk_size_t top_len, xk_limb_t *tp);
/* The operand is read as a polynomial whose coefficients are n-limb blocks, the top one of top_len
   limbs. For 1 + 2x + 3x^2 + 4x^3 the even part at 2 is 13 and the odd part 36, giving 49 and -23;
   limbs are unsigned, so the minus sign has to travel separately. */
OXK_API int __oxkn_toom_eval_dgr3_pm2(xk_limb_t *xp, xk_limb_t *xm, const xk_limb_t *ap, xk_size_t n, xk_size_t top_len, xk_limb_t *tp);
OXK_API int __oxkn_toom_eval_pm1(xk_limb_t *xp, xk_limb_t *xm, unsigned int k, const xk_limb_t *ap, xk_size_t n, xk_size_t top_len, xk_limb_t *tp);
OXK_API int __oxkn_toom_eval_pm2(xk_limb_t *xp, xk_limb_t *xm, unsigned int k, const xk_limb_t *ap, xk_size_t n, xk_size_t top_len, xk_limb_t *tp);
OXK_API int __oxkn_toom_eval_pm2exp(xk_limb_t *xp, xk_limb_t *xm, unsigned int k, const xk_limb_t *ap, xk_size_t n, xk_size_t top_len, int s, xk_limb_t *tp);
OXK_API int __oxkn_toom_eval_pm2rexp(xk_limb_t *xp, xk_limb_t *xm, unsigned int q, const xk_limb_t *ap, xk_size_t n, xk_size_t top_len, int s, xk_limb_t *tp);
/* Separates a pair of values at +x and -x: half their sum is the even part and half their
   difference the odd part, so 49 and -23 give 13 and 36. A wrong minus_neg would swap the two
   parts. */
OXK_API void __oxkn_toom_couple_handling(xk_limb_t *pp, xk_size_t len, xk_limb_t *mp, int minus_neg, xk_size_t off, int odd_shift, int even_shift);

/* A product polynomial of degree 4 has five coefficients and therefore needs five values to be
   determined. */
OXK_API void __oxkn_toom_interpolate_5pts(xk_limb_t *rp, xk_limb_t *v2, xk_limb_t *vm1, xk_size_t n, xk_size_t inf_len, int m1_neg, xk_limb_t inf_low);
/* Both vm1 and vm2 can stand for negative values, so their signs share the one argument, where the
   five-point form has the single flag m1_neg. */
OXK_API void __oxkn_toom_interpolate_6pts(xk_limb_t *rp, xk_size_t n, int signs, xk_limb_t *vm1, xk_limb_t *vm2, xk_limb_t *v2, xk_size_t inf_len);
OXK_API void __oxkn_toom_interpolate_7pts(xk_limb_t *rp, xk_size_t n, int signs, xk_limb_t *vm2, xk_limb_t *vm1, xk_limb_t *v2, xk_limb_t *vh, xk_size_t inf_len, xk_limb_t *tp);
OXK_API void __oxkn_toom_interpolate_8pts(xk_limb_t *rp, xk_size_t n, xk_limb_t *pair4, xk_limb_t *pair1, xk_size_t top_len, xk_limb_t *tp);
OXK_API void __oxkn_toom_interpolate_12pts(xk_limb_t *rp, xk_limb_t *pair4, xk_limb_t *pair1, xk_limb_t *pairh, xk_size_t n, xk_size_t top_len, int has_top, xk_limb_t *tp);
OXK_API void __oxkn_toom_interpolate_16pts(xk_limb_t *rp, xk_limb_t *pair8, xk_limb_t *pair2, xk_limb_t *pairq, xk_limb_t *paire, xk_size_t n, xk_size_t top_len, int has_top, xk_limb_t *tp);

/* ---- Division by one and two limbs ---- */

/* The 3/2 inverse of the two most significant limbs of a normalised divisor. */
typedef struct {
  /* With B = 2^32 and a divisor D of two limbs, this is floor((B^3 - 1) / D) - B. It fits one limb
     because D has its top bit set: the smallest such D, 2^63, gives 0xFFFFFFFF, and the largest
     gives 0. */
  xk_limb_t _xk_inv;
} xk_pi1_rec;

/* Entry i of the binary-inverse seed table: the inverse of 2i + 1 modulo 2^8. */
OXK_API extern const unsigned char __oxk_binvert_limb_table[128];

/* The reciprocal floor((2^64 - 1) / d) - 2^32 fits one limb if the top bit of d is set: d = 2^31
   gives 0xFFFFFFFF and d = 0xFFFFFFFF gives 1. */
OXK_API xk_limb_t __oxkn_invert_limb(xk_limb_t d);

OXK_API xk_limb_t __oxkn_divrem_1(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t d);
/* c is the remainder left by higher limbs and must be below d, so pieces are chained from the top
   down. Dividing {5, 1} by 3, the limb 1 leaves quotient 0 and remainder 1; then 5 with c = 1
   gives 1431655767, remainder 0. */
OXK_API xk_limb_t __oxkn_divrem_1c(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un, xk_limb_t d,
                                   xk_limb_t c);
/* dinv and shift both depend on d and must be recomputed together when it changes. For d = 10 the
   shift that brings its top bit to bit 31 is 28. */
OXK_API xk_limb_t __oxkn_preinv_divrem_1(xk_limb_t *qp, xk_size_t qxn, const xk_limb_t *up, xk_size_t un,
                                         xk_limb_t d, xk_limb_t dinv, int shift);
OXK_API xk_limb_t __oxkn_divmod_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t d);
/* np is not const, so the caller must regard the dividend as overwritten. */
OXK_API xk_limb_t __oxkn_divrem_2(xk_limb_t *qp, xk_size_t qxn, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp);

OXK_API xk_limb_t __oxkn_mod_1(const xk_limb_t *up, xk_size_t un, xk_limb_t d);
OXK_API xk_limb_t __oxkn_preinv_mod_1(const xk_limb_t *up, xk_size_t un, xk_limb_t d, xk_limb_t dinv);
/* Fills the constants for __oxkn_mod_1_1p, which can then be reused for many vectors with the same
   divisor. Each _cps routine serves its own reduction: the tables have 4, 5, 6 and 7 entries, and
   C does not check those lengths, since array parameters are pointers. */
OXK_API void __oxkn_mod_1_1p_cps(xk_limb_t cps[4], xk_limb_t d);
OXK_API xk_limb_t __oxkn_mod_1_1p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[4]);
OXK_API void __oxkn_mod_1s_2p_cps(xk_limb_t cps[5], xk_limb_t d);
OXK_API xk_limb_t __oxkn_mod_1s_2p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[5]);
OXK_API void __oxkn_mod_1s_3p_cps(xk_limb_t cps[6], xk_limb_t d);
OXK_API xk_limb_t __oxkn_mod_1s_3p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[6]);
OXK_API void __oxkn_mod_1s_4p_cps(xk_limb_t cps[7], xk_limb_t d);
OXK_API xk_limb_t __oxkn_mod_1s_4p(const xk_limb_t *up, xk_size_t un, xk_limb_t bd, const xk_limb_t cps[7]);
OXK_API xk_limb_t __oxkn_mod_34lsub1(const xk_limb_t *up, xk_size_t un);

/* The divisor must be odd, because an even number has no inverse modulo 2^32. */
OXK_API xk_limb_t __oxkn_modexact_1_odd(const xk_limb_t *up, xk_size_t un, xk_limb_t d);
OXK_API xk_limb_t __oxkn_modexact_1c_odd(const xk_limb_t *up, xk_size_t un, xk_limb_t d, xk_limb_t c);
OXK_API void __oxkn_divexact_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t d);
OXK_API xk_limb_t __oxkn_bdiv_dbm1c(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t bd, xk_limb_t h);
/* The carry c chains pieces from the low end upward, the opposite of __oxkn_divrem_1c. Exact
   division can be done by multiplying with an inverse: 3 * 0xAAAAAAAB = 2^33 + 1, so 6 *
   0xAAAAAAAB leaves 2 in the low limb. */
OXK_API xk_limb_t __oxkn_divexact_by3c(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un, xk_limb_t c);
OXK_API xk_limb_t __oxkn_divexact_by3(xk_limb_t *qp, const xk_limb_t *up, xk_size_t un);

/* ---- Products: Toom-Cook, dispatch, FFT, wrapped and low-half ---- */

OXK_API xk_limb_t __oxkn_mul(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
/* Both operands have n limbs and rp needs 2n. */
OXK_API void __oxkn_mul_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_sqr(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);

/* A split into two halves needs three half-size products instead of four. For 12 * 34 in decimal:
   1 * 3 = 3, 2 * 4 = 8 and (1 + 2)(3 + 4) - 3 - 8 = 10, so 300 + 100 + 8 = 408. */
OXK_API void __oxkn_toom22_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
/* Operands cut into r and s pieces give a product with r + s - 1 coefficients and need as many
   points: 3 by 2 takes four, 4 by 3 six and 4 by 4 seven. */
OXK_API void __oxkn_toom32_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom42_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom52_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom62_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom33_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom43_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom53_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom63_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom44_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom6h_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);
OXK_API void __oxkn_toom8h_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *scratch);

/* With a single operand there is one evaluation per point, and the value at a negative point is a
   square, so it carries no minus sign. */
OXK_API void __oxkn_toom2_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch);
OXK_API void __oxkn_toom3_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch);
OXK_API void __oxkn_toom4_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch);
OXK_API void __oxkn_toom6_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch);
OXK_API void __oxkn_toom8_sqr(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, xk_limb_t *scratch);

OXK_API int __oxkn_fft_best_k(xk_size_t n, int sqr);
/* Takes the k chosen by __oxkn_fft_best_k and adjusts the length to it; the same k and the
   adjusted length then go to __oxkn_mul_fft. */
OXK_API xk_size_t __oxkn_fft_next_size(xk_size_t pl, int k);
OXK_API xk_limb_t __oxkn_mul_fft(xk_limb_t *op, xk_size_t pl, const xk_limb_t *n, xk_size_t nl, const xk_limb_t *m, xk_size_t ml, int k);
OXK_API void __oxkn_nussbaumer_mul(xk_limb_t *pp, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn);
OXK_API void __oxkn_mulmod_bnm1(xk_limb_t *rp, xk_size_t rn, const xk_limb_t *ap, xk_size_t an, const xk_limb_t *bp, xk_size_t bn, xk_limb_t *tp);
OXK_API void __oxkn_sqrmod_bnm1(xk_limb_t *rp, xk_size_t rn, const xk_limb_t *ap, xk_size_t an, xk_limb_t *tp);
OXK_API void __oxkn_bc_mulmod_bnm1(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t rn, xk_limb_t *tp);
/* Call this first: it turns a wanted length into one suitable for rn, and the buffers are sized
   from its result. */
OXK_API xk_size_t __oxkn_mulmod_bnm1_next_size(xk_size_t n);
/* rp gets n limbs, not 2n; the upper half of the product is dropped. For n = 1, 0xFFFFFFFF times
   itself gives 1. */
OXK_API void __oxkn_mullo_n(xk_limb_t *rp, const xk_limb_t *xp, const xk_limb_t *yp, xk_size_t n);
OXK_API void __oxkn_mullo_basecase(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);

/* ---- Division: schoolbook and divide-and-conquer ---- */

/* Euclidean: D normalised, v the 3/2 inverse of its top two limbs; qp gets
 * nn - dn limbs, the top quotient limb qh is returned. */
OXK_API xk_limb_t __oxkn_sbpi1_div_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv);
OXK_API xk_limb_t __oxkn_sbpi1_div_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv);
/* The quotient is approximate, so a caller that needs the exact one has to check and correct it. */
OXK_API xk_limb_t __oxkn_sbpi1_divappr_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv);
OXK_API xk_limb_t __oxkn_dcpi1_div_qr_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n, const xk_pi1_rec *dinv, xk_limb_t *tp);
OXK_API xk_limb_t __oxkn_dcpi1_div_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, const xk_pi1_rec *dinv);
OXK_API xk_limb_t __oxkn_dcpi1_divappr_q_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n, const xk_pi1_rec *dinv, xk_limb_t *tp);
OXK_API xk_limb_t __oxkn_dcpi1_divappr_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, const xk_pi1_rec *dinv);
/* np is const here, so the dividend survives, unlike in __oxkn_sbpi1_div_q. */
OXK_API xk_limb_t __oxkn_dcpi1_div_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, const xk_pi1_rec *dinv);

/* Hensel: D odd; dinv = -1/dp[0] mod 2^32 (the _1 forms take the binary
 * inverse di of the odd limb d itself). */
OXK_API xk_limb_t __oxkn_pi1_bdiv_q_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t n, xk_limb_t d, xk_limb_t di, int shift);
OXK_API xk_limb_t __oxkn_bdiv_q_1(xk_limb_t *qp, const xk_limb_t *up, xk_size_t n, xk_limb_t d);
/* dinv is the negated inverse: for dp[0] = 3 it is 0x55555555, since 3 * 0x55555555 = 0xFFFFFFFF,
   which is -1 modulo 2^32. np is working space and its contents are lost. */
OXK_API xk_limb_t __oxkn_sbpi1_bdiv_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv);
OXK_API xk_limb_t __oxkn_sbpi1_bdiv_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv);
OXK_API xk_limb_t __oxkn_dcpi1_bdiv_qr_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n, xk_limb_t dinv, xk_limb_t *tp);
OXK_API xk_limb_t __oxkn_dcpi1_bdiv_qr(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv);
OXK_API void __oxkn_dcpi1_bdiv_q_n(xk_limb_t *qp, xk_limb_t *np, const xk_limb_t *dp, xk_size_t n, xk_limb_t dinv, xk_limb_t *tp);
OXK_API xk_limb_t __oxkn_dcpi1_bdiv_q(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv);
/* Gives the limbs of tp that __oxkn_dcpi1_bdiv_q_n needs; ask with the same n before the call. The
   next function does this for the qr form. */
OXK_API xk_size_t __oxkn_dcpi1_bdiv_q_n_itch(xk_size_t n);
OXK_API xk_size_t __oxkn_dcpi1_bdiv_qr_n_itch(xk_size_t n);

/* ---- Division: Newton inverses and block-wise division ---- */

/* Approximate inverse of a normalised n-limb D: floor((B^2n - 1)/D) - B^n. */
OXK_API xk_limb_t __oxkn_invertappr(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t n, xk_limb_t *scratch);
OXK_API xk_limb_t __oxkn_ni_invertappr(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t n, xk_limb_t *scratch);
/* n limbs suffice for ip because D is normalised: the quotient (B^2n - 1) / D then lies from B^n
   to 2B^n - 1, and subtracting B^n leaves less than B^n. Without the top bit set it would
   overflow. */
OXK_API void __oxkn_invert(xk_limb_t *ip, const xk_limb_t *dp, xk_size_t n, xk_limb_t *scratch);
/* Binary inverse of an odd n-limb U modulo B^n. */
OXK_API void __oxkn_binvert(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t *scratch);
OXK_API xk_size_t __oxkn_binvert_itch(xk_size_t n);

/* Block-wise Euclidean division with an in-limb inverse. */
OXK_API xk_size_t __oxkn_mu_div_qr_choose_in(xk_size_t qn, xk_size_t dn, int k);
OXK_API xk_size_t __oxkn_mu_divappr_q_choose_in(xk_size_t qn, xk_size_t dn, int k);
OXK_API xk_limb_t __oxkn_mu_div_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
/* Takes a ready inverse of in limbs, so several dividends can share the cost of computing it for
   one divisor. */
OXK_API xk_limb_t __oxkn_preinv_mu_div_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, const xk_limb_t *ip, xk_size_t in, xk_limb_t *scratch);
/* Sizes the scratch area in limbs; nn and dn must be those of the division that follows, or the
   area may be too short. */
OXK_API xk_size_t __oxkn_mu_div_qr_itch(xk_size_t nn, xk_size_t dn, int k);
OXK_API xk_limb_t __oxkn_mu_divappr_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
OXK_API xk_limb_t __oxkn_preinv_mu_divappr_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, const xk_limb_t *ip, xk_size_t in, xk_limb_t *scratch);
OXK_API xk_size_t __oxkn_mu_divappr_q_itch(xk_size_t nn, xk_size_t dn, int k);
OXK_API xk_limb_t __oxkn_mu_div_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
OXK_API xk_size_t __oxkn_mu_div_q_itch(xk_size_t nn, xk_size_t dn, int k);

/* Block-wise Hensel division: D odd. */
OXK_API void __oxkn_mu_bdiv_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
OXK_API xk_size_t __oxkn_mu_bdiv_q_itch(xk_size_t nn, xk_size_t dn);
OXK_API xk_limb_t __oxkn_mu_bdiv_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
OXK_API xk_size_t __oxkn_mu_bdiv_qr_itch(xk_size_t nn, xk_size_t dn);

/* ---- Division: entry points ---- */

/* qp gets the nn - dn + 1 limbs of floor(N/D), rp the dn limbs of N mod D;
 * qxn must be 0; rp may equal np. */
OXK_API void __oxkn_tdiv_qr(xk_limb_t *qp, xk_limb_t *rp, xk_size_t qxn, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn);
/* Quotient only; scratch of nn + 1 limbs, which may be np itself. */
OXK_API void __oxkn_div_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
OXK_API xk_limb_t __oxkn_divrem(xk_limb_t *qp, xk_size_t qxn, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn);
/* D must divide N exactly; for other input the limbs in qp are not a rounded quotient. */
OXK_API void __oxkn_divexact(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn);
/* Hensel division by an odd D. */
OXK_API xk_limb_t __oxkn_bdiv_q(xk_limb_t *qp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
OXK_API xk_size_t __oxkn_bdiv_q_itch(xk_size_t nn, xk_size_t dn);
/* A Hensel quotient solves a congruence modulo a power of 2^32 and is not rounded. In one limb 5 /
   3 is 1431655767, because three times that is 2^32 + 5, while the floor is 1; the two agree when
   the division is exact. */
OXK_API xk_limb_t __oxkn_bdiv_qr(xk_limb_t *qp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t *scratch);
OXK_API xk_size_t __oxkn_bdiv_qr_itch(xk_size_t nn, xk_size_t dn);
OXK_API int __oxkn_divisible_p(const xk_limb_t *ap, xk_size_t an, const xk_limb_t *dp, xk_size_t dn);

/* ---- Radix and double conversion ---- */

/* Per-base constants, indexed by the base 0..256. For b not a power of 2:
 * digits_in_limb the largest n with b^n < 2^32, limb_power = b^n and
 * limb_power_inverse its normalised reciprocal; for b = 2^k: 32 / k, k, 0. */
typedef struct {
  /* Base 10 has 9, as 10^9 < 2^32 < 10^10. Base 8 has 32 / 3 = 10, which leaves 2 bits of the limb
     unused. */
  int digits_in_limb;
  /* Turns a bit length into a digit count: about 0.30103 for base 10, so 64 bits come to 19.27 and
     need 20 digits. */
  double digits_per_bit; /* log 2 / log b */
  /* The meaning depends on the base: 1000000000 for base 10, but the bits per digit, 4, for base
     16. Code must test for a power of 2 before using it. */
  xk_limb_t limb_power;
  /* For base 10 the power is first shifted left by 2 to 4000000000, so that its top bit is set;
     the reciprocal is then 316718722. */
  xk_limb_t limb_power_inverse;
} xk_bases_rec;

/* One power of a divide-and-conquer conversion: {_xk_p, _xk_n} * B^_xk_shift
 * = _xk_base ^ _xk_digits. */
typedef struct {
  xk_limb_t *_xk_p;
  xk_size_t _xk_n;
  /* Low zero limbs can be left out of the stored power and counted here. 10^32 is 2^32 * 5^32, so
     its lowest limb is zero and the 3 limbs of 5^32 with a shift of 1 describe it. */
  xk_size_t _xk_shift;
  /* Tells where to cut a digit string: the part above the lowest _xk_digits digits is multiplied
     by this power. */
  size_t _xk_digits;
  int _xk_base;
} xk_powers_rec;

/* 257 entries, so that base 256 itself is a valid index. */
OXK_API extern const xk_bases_rec __oxkn_bases[257];
/* Two overlapping 256-byte views of character -> digit value (255: none):
 * at 0 for bases up to 36, at 224 for bases 37..62. */
OXK_API extern const unsigned char __oxk_digit_value_tab[480];

/* Strings are digit values (0 .. base - 1), most significant first. */
OXK_API size_t __oxkn_get_str(unsigned char *str, int base, xk_limb_t *up, xk_size_t un);
/* str holds digit values rather than characters: the number 255 in base 10 is the bytes 2, 5, 5.
   The result is the number of limbs. */
OXK_API xk_size_t __oxkn_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int base);
OXK_API xk_size_t __oxkn_bc_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, int base);
/* Needs a table built beforehand by __oxkn_set_str_compute_powtab for the same base. */
OXK_API xk_size_t __oxkn_dc_set_str(xk_limb_t *rp, const unsigned char *str, size_t len, const xk_powers_rec *powtab, xk_limb_t *tp);
/* powtab_mem holds the limbs that the table entries point to, so it must stay alive as long as the
   table is used. */
OXK_API void __oxkn_set_str_compute_powtab(xk_powers_rec *powtab, xk_limb_t *powtab_mem, xk_size_t un, int base);
OXK_API double __oxkn_get_d(const xk_limb_t *up, xk_size_t n, xk_size_t sign, xk_slong_t exp);
/* The 53 significant bits of a double can straddle three limbs: starting at bit 31 they end at bit
   83. */
OXK_API int __oxk_extract_double(xk_limb_t *rp, double d);

/* ---- Integers: lifecycle, assignment, addition, comparison --------------- */

OXK_API void __oxkz_init(xkz_rec *z);
OXK_API void __oxkz_init2(xkz_rec *z, xk_bitcount_t bits);
/* No count is passed, so the list must end with a null pointer. Write it as (xkz_rec *)0, since a
   plain 0 goes through the ellipsis as an int. */
OXK_API void __oxkz_inits(xkz_rec *z, ...);
OXK_API void __oxkz_clear(xkz_rec *z);
OXK_API void __oxkz_clears(xkz_rec *z, ...);
OXK_API void __oxkz_array_init(xkz_rec *arr, xk_size_t count, xk_size_t nbits);

OXK_API void __oxkz_set(xkz_rec *w, const xkz_rec *u);
/* The _ui and _si functions take 32-bit words (xk_ulong_t, xk_slong_t) on
 * every host, whatever the width of long: a wider argument is truncated by
 * the conversion. For 64-bit values use the _u64 and _s64 forms below. */
OXK_API void __oxkz_set_ui(xkz_rec *w, xk_ulong_t v);
OXK_API void __oxkz_set_si(xkz_rec *w, xk_slong_t v);
OXK_API void __oxkz_swap(xkz_rec *u, xkz_rec *v);
/* For a record not yet initialised; using it on a live one would lose the block it owns. */
OXK_API void __oxkz_init_set(xkz_rec *w, const xkz_rec *u);
OXK_API void __oxkz_init_set_ui(xkz_rec *w, xk_ulong_t v);
OXK_API void __oxkz_init_set_si(xkz_rec *w, xk_slong_t v);
OXK_API void __oxkz_neg(xkz_rec *w, const xkz_rec *u);
OXK_API void __oxkz_abs(xkz_rec *w, const xkz_rec *u);

/* The result has 32 bits and cannot represent a value of 2^32 or more, so check the range first. */
OXK_API xk_ulong_t __oxkz_get_ui(const xkz_rec *u);
OXK_API xk_slong_t __oxkz_get_si(const xkz_rec *u);
OXK_API xk_limb_t __oxkz_getlimbn(const xkz_rec *u, xk_size_t i);
/* Unsigned, so the sign is lost; limb indexes below this count are the ones in use. */
OXK_API size_t __oxkz_size(const xkz_rec *u);

OXK_API int __oxkz_fits_ulong_p(const xkz_rec *u);
OXK_API int __oxkz_fits_uint_p(const xkz_rec *u);
OXK_API int __oxkz_fits_ushort_p(const xkz_rec *u);
OXK_API int __oxkz_fits_slong_p(const xkz_rec *u);
OXK_API int __oxkz_fits_sint_p(const xkz_rec *u);
OXK_API int __oxkz_fits_sshort_p(const xkz_rec *u);

/* 64-bit words, exact through two limbs. get_u64 gives the low 64 bits of
 * |u|; get_s64 gives u when it fits, otherwise the low 63 bits of |u| with
 * u's sign. */
OXK_API void __oxkz_set_u64(xkz_rec *w, uint64_t v);
OXK_API void __oxkz_set_s64(xkz_rec *w, int64_t v);
OXK_API void __oxkz_init_set_u64(xkz_rec *w, uint64_t v);
OXK_API void __oxkz_init_set_s64(xkz_rec *w, int64_t v);
OXK_API uint64_t __oxkz_get_u64(const xkz_rec *u);
OXK_API int64_t __oxkz_get_s64(const xkz_rec *u);
OXK_API int __oxkz_fits_u64_p(const xkz_rec *u);
OXK_API int __oxkz_fits_s64_p(const xkz_rec *u);

OXK_API void __oxkz_add(xkz_rec *w, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_sub(xkz_rec *w, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_add_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
OXK_API void __oxkz_sub_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
/* The operands are reversed compared with __oxkz_sub_ui: v = 3 and u = 5 give -2. */
OXK_API void __oxkz_ui_sub(xkz_rec *w, xk_ulong_t v, const xkz_rec *u);

OXK_API int __oxkz_cmp(const xkz_rec *u, const xkz_rec *v);
/* Signs are ignored: -5 ranks above 3 here but below it in __oxkz_cmp. */
OXK_API int __oxkz_cmpabs(const xkz_rec *u, const xkz_rec *v);
OXK_API int __oxkz_cmp_ui(const xkz_rec *u, xk_ulong_t v);
OXK_API int __oxkz_cmpabs_ui(const xkz_rec *u, xk_ulong_t v);
OXK_API int __oxkz_cmp_si(const xkz_rec *u, xk_slong_t v);

/* ---- Integers: multiplication ---- */

OXK_API void __oxkz_mul(xkz_rec *w, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_mul_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
OXK_API void __oxkz_mul_si(xkz_rec *w, const xkz_rec *u, xk_slong_t v);
/* A count of 70 moves the value up by 2 limbs and 6 bits, so the result is 2 or 3 limbs longer
   than a non-zero u. */
OXK_API void __oxkz_mul_2exp(xkz_rec *w, const xkz_rec *u, xk_bitcount_t cnt);
/* w is an input as well as the destination, so it must already hold a value. */
OXK_API void __oxkz_addmul(xkz_rec *w, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_submul(xkz_rec *w, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_addmul_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
OXK_API void __oxkz_submul_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
/* w = w + x * v when sub >= 0, w = w - x * v when sub < 0. */
OXK_API void __oxkz_aorsmul_1(xkz_rec *w, const xkz_rec *x, xk_limb_t v, xk_size_t sub);

/* ---- Integers: bit operations ---- */

/* Every operation acts as if integers were infinite two's complement. */
OXK_API void __oxkz_and(xkz_rec *r, const xkz_rec *u, const xkz_rec *v);
/* Negative operands act as if extended with endless one bits: -4 | 1 = -3. */
OXK_API void __oxkz_ior(xkz_rec *r, const xkz_rec *u, const xkz_rec *v);
/* The result is negative exactly when one operand is: -1 ^ 5 = -6. */
OXK_API void __oxkz_xor(xkz_rec *r, const xkz_rec *u, const xkz_rec *v);
/* Equals -u - 1, so 5 becomes -6 and no fixed width is involved. */
OXK_API void __oxkz_com(xkz_rec *r, const xkz_rec *u);
/* May need a longer vector: bit 100 in a zero value lies in limb 3 and takes 4 limbs. */
OXK_API void __oxkz_setbit(xkz_rec *d, xk_bitcount_t bit);
/* Clearing a bit can lengthen a negative number: -1 without bit 32 is -1 - 2^32, two limbs instead
   of one. */
OXK_API void __oxkz_clrbit(xkz_rec *d, xk_bitcount_t bit);
OXK_API void __oxkz_combit(xkz_rec *d, xk_bitcount_t bit);
/* Above the highest limb the answer comes from the sign: 0 for non-negative values and 1 for
   negative ones. */
OXK_API int __oxkz_tstbit(const xkz_rec *u, xk_bitcount_t bit);
/* The scans and counts return 0xFFFFFFFF where the answer would be infinite
 * or does not exist. */
OXK_API xk_bitcount_t __oxkz_scan0(const xkz_rec *u, xk_bitcount_t bit);
OXK_API xk_bitcount_t __oxkz_scan1(const xkz_rec *u, xk_bitcount_t bit);
OXK_API xk_bitcount_t __oxkz_popcount(const xkz_rec *u);
/* Operands of opposite sign differ in infinitely many bits, which is the case answered with
   0xFFFFFFFF. */
OXK_API xk_bitcount_t __oxkz_hamdist(const xkz_rec *u, const xkz_rec *v);

/* ---- Integers: division ---- */

/* Quotients rounded toward zero (tdiv), -infinity (fdiv) or +infinity (cdiv);
 * the _ui forms return the absolute value of the remainder. The two
 * destinations of a qr form must differ. */
OXK_API void __oxkz_tdiv_q(xkz_rec *q, const xkz_rec *n, const xkz_rec *d);
OXK_API void __oxkz_tdiv_r(xkz_rec *r, const xkz_rec *n, const xkz_rec *d);
/* N = QD + R, with R taking the sign of N: -7 by 2 gives -3 and -1. */
OXK_API void __oxkz_tdiv_qr(xkz_rec *q, xkz_rec *r, const xkz_rec *n, const xkz_rec *d);
OXK_API xk_ulong_t __oxkz_tdiv_q_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d);
OXK_API xk_ulong_t __oxkz_tdiv_r_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t d);
OXK_API xk_ulong_t __oxkz_tdiv_qr_ui(xkz_rec *q, xkz_rec *r, const xkz_rec *n, xk_ulong_t d);
OXK_API xk_ulong_t __oxkz_tdiv_ui(const xkz_rec *n, xk_ulong_t d);
OXK_API void __oxkz_tdiv_q_2exp(xkz_rec *q, const xkz_rec *n, xk_bitcount_t b);
OXK_API void __oxkz_tdiv_r_2exp(xkz_rec *r, const xkz_rec *n, xk_bitcount_t b);

OXK_API void __oxkz_fdiv_q(xkz_rec *q, const xkz_rec *n, const xkz_rec *d);
OXK_API void __oxkz_fdiv_r(xkz_rec *r, const xkz_rec *n, const xkz_rec *d);
/* R takes the sign of D: -7 by 2 gives -4 and 1, while 7 by -2 gives -4 and -1. */
OXK_API void __oxkz_fdiv_qr(xkz_rec *q, xkz_rec *r, const xkz_rec *n, const xkz_rec *d);
OXK_API xk_ulong_t __oxkz_fdiv_q_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d);
OXK_API xk_ulong_t __oxkz_fdiv_r_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t d);
OXK_API xk_ulong_t __oxkz_fdiv_qr_ui(xkz_rec *q, xkz_rec *r, const xkz_rec *n, xk_ulong_t d);
/* As d is unsigned, the floor remainder is not negative and the returned value is the remainder
   itself: 1 for -7 and 2. */
OXK_API xk_ulong_t __oxkz_fdiv_ui(const xkz_rec *n, xk_ulong_t d);
/* Matches an arithmetic right shift: -7 by one bit gives -4, where __oxkz_tdiv_q_2exp gives -3. */
OXK_API void __oxkz_fdiv_q_2exp(xkz_rec *q, const xkz_rec *n, xk_bitcount_t b);
/* Keeps the low b bits of the two's complement form: -5 with b = 3 gives 3. */
OXK_API void __oxkz_fdiv_r_2exp(xkz_rec *r, const xkz_rec *n, xk_bitcount_t b);

OXK_API void __oxkz_cdiv_q(xkz_rec *q, const xkz_rec *n, const xkz_rec *d);
OXK_API void __oxkz_cdiv_r(xkz_rec *r, const xkz_rec *n, const xkz_rec *d);
/* R has the opposite sign to D or is zero: 7 by 2 gives 4 and -1. */
OXK_API void __oxkz_cdiv_qr(xkz_rec *q, xkz_rec *r, const xkz_rec *n, const xkz_rec *d);
OXK_API xk_ulong_t __oxkz_cdiv_q_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d);
OXK_API xk_ulong_t __oxkz_cdiv_r_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t d);
OXK_API xk_ulong_t __oxkz_cdiv_qr_ui(xkz_rec *q, xkz_rec *r, const xkz_rec *n, xk_ulong_t d);
/* The true remainder is zero or negative, so the caller must negate the result to get it: 7 by 2
   returns 1 for a remainder of -1. */
OXK_API xk_ulong_t __oxkz_cdiv_ui(const xkz_rec *n, xk_ulong_t d);
OXK_API void __oxkz_cdiv_q_2exp(xkz_rec *q, const xkz_rec *n, xk_bitcount_t b);
OXK_API void __oxkz_cdiv_r_2exp(xkz_rec *r, const xkz_rec *n, xk_bitcount_t b);

/* r = N mod |D|, in [0, |D|). */
OXK_API void __oxkz_mod(xkz_rec *r, const xkz_rec *n, const xkz_rec *d);
/* Exact quotients: D must divide N (divexact_gcd: D > 0). */
OXK_API void __oxkz_divexact(xkz_rec *q, const xkz_rec *n, const xkz_rec *d);
OXK_API void __oxkz_divexact_ui(xkz_rec *q, const xkz_rec *n, xk_ulong_t d);
OXK_API void __oxkz_divexact_gcd(xkz_rec *q, const xkz_rec *n, const xkz_rec *d);

/* Non-zero exactly when D divides N (0 divides only 0), and when a and c
 * are congruent modulo d (modulo 0: a = c). */
OXK_API int __oxkz_divisible_p(const xkz_rec *n, const xkz_rec *d);
OXK_API int __oxkz_divisible_ui_p(const xkz_rec *n, xk_ulong_t d);
/* Asks whether the low b bits are zero: 24 passes for b = 3 and fails for b = 4, and zero passes
   for every b. */
OXK_API int __oxkz_divisible_2exp_p(const xkz_rec *n, xk_bitcount_t b);
OXK_API int __oxkz_congruent_p(const xkz_rec *a, const xkz_rec *c, const xkz_rec *d);
OXK_API int __oxkz_congruent_ui_p(const xkz_rec *a, xk_ulong_t c, xk_ulong_t d);
/* Compares the low b bits in two's complement, so -1 and 7 are congruent for b = 3. */
OXK_API int __oxkz_congruent_2exp_p(const xkz_rec *a, const xkz_rec *c, xk_bitcount_t b);

/* ---- Integers: text and doubles ---- */

/* Output bases: 0 (10), 2..36 lower case, -2..-36 upper case, 37..62 the
 * 62-character alphabet; others give null / 0. Input bases: 0 (from the
 * prefix 0x, 0b or 0), 2..62. */
OXK_API char *__oxkz_get_str(char *str, int base, const xkz_rec *z);
/* With base 0 the prefix decides: "0x1F" is 31 and "017" is octal 15, so text with leading zeros
   needs an explicit base 10. */
OXK_API int __oxkz_set_str(xkz_rec *z, const char *str, int base);
OXK_API int __oxkz_init_set_str(xkz_rec *z, const char *str, int base);
OXK_API size_t __oxkz_out_str(FILE *stream, int base, const xkz_rec *z);
OXK_API size_t __oxkz_inp_str(xkz_rec *z, FILE *stream, int base);
/* c is a character already taken from the stream and nread the count so far, so a caller that has
   skipped white space itself can hand over in mid-read. */
OXK_API size_t __oxkz_inp_str_nowhite(xkz_rec *z, FILE *stream, int base, int c, size_t nread);
/* Digits of abs(z) in base 2..62: exact or one too large. */
OXK_API size_t __oxkz_sizeinbase(const xkz_rec *z, int base);
/* A double has 53 significant bits, so larger integers may lose their low bits: 2^53 + 1 has no
   exact double. */
OXK_API double __oxkz_get_d(const xkz_rec *z);
/* Keeping the exponent apart allows values beyond the range of a double, which ends just below
   2^1024. */
OXK_API double __oxkz_get_d_2exp(xk_slong_t *exp, const xkz_rec *z);
/* A fraction cannot be kept in an integer, and NaN and the infinities have no integer value. */
OXK_API void __oxkz_set_d(xkz_rec *z, double d);
OXK_API void __oxkz_init_set_d(xkz_rec *z, double d);
OXK_API int __oxkz_cmp_d(const xkz_rec *z, double d);
OXK_API int __oxkz_cmpabs_d(const xkz_rec *z, double d);
OXK_API void __oxkz_set_q(xkz_rec *z, const xkq_rec *q);
OXK_API void __oxkz_dump(const xkz_rec *z);

/* ---- Integers: import, export, raw streams ------------------------------- */

OXK_API void __oxkz_import(xkz_rec *z, size_t count, int order, size_t size, int endian,
                           size_t unused_bits, const void *data);
OXK_API void *__oxkz_export(void *data, size_t *countp, int order, size_t size, int endian,
                            size_t unused_bits, const xkz_rec *z);
OXK_API size_t __oxkz_out_raw(FILE *stream, const xkz_rec *z);
OXK_API size_t __oxkz_inp_raw(xkz_rec *z, FILE *stream);

/* ---- Random states, generators and random numbers ------------------------ */

/* Seedable pseudo-random generators: a linear congruential generator modulo
 * 2^m2exp and the Mersenne Twister MT19937. They are for simulations and
 * tests; they are NOT suitable for cryptography (their output is predictable
 * from a few words of it). A stored sequence is reproducible from its seed.
 *
 * A state is owned by the caller: initialise it with one of the
 * __oxk_randinit functions and release it with __oxk_randclear. Distinct
 * states may be used from distinct threads. The legacy functions that take
 * no state (__oxkz_random, __oxkz_random2, __oxkn_random, __oxkn_random2,
 * __oxkf_random2) share the process-wide state __oxk_rands, which they
 * initialise on first use; it is NOT thread-safe. */

struct rand_funcs; /* the generator's operation table */

typedef struct {
  xkz_rec _xk_state;                 /* _xk_d: the generator's private data */
  int _xk_kind;                      /* reserved */
  const struct rand_funcs *_xk_funcs;
} oxk_rand_rec;

OXK_API extern oxk_rand_rec __oxk_rands;
OXK_API extern int __oxk_rands_initialized;

/* The Mersenne Twister, started from the state of seed 5489. */
OXK_API void __oxk_randinit_default(oxk_rand_rec *state);
OXK_API void __oxk_randinit_mt(oxk_rand_rec *state);
/* The same, without a seed operation: seeding such a state does nothing. */
OXK_API void __oxk_randinit_mt_noseed(oxk_rand_rec *state);
/* X_(n+1) = (a X_n + c) mod 2^m2exp, X_0 = 1; each step gives the high
 * ceil(m2exp/2) bits of X. m2exp must be at least 2 (0 and 1 are assertion
 * failures: a step of a 1-bit modulus yields no whole bit). */
OXK_API void __oxk_randinit_lc_2exp(oxk_rand_rec *state, const xkz_rec *a, xk_ulong_t c, xk_ulong_t m2exp);
/* A built-in linear congruential generator giving at least size bits a step;
 * returns 0 (state untouched) for size above 128. */
OXK_API int __oxk_randinit_lc_2exp_size(oxk_rand_rec *state, xk_ulong_t size);
/* The older entry: alg 0 takes an xk_ulong_t size, as
 * __oxk_randinit_lc_2exp_size; an unknown alg sets bit 1 of __oxk_errno, an
 * oversize request bit 8. */
OXK_API void __oxk_randinit(oxk_rand_rec *state, int alg, ...);
/* dst becomes an independent copy of src (a copied Mersenne Twister state
 * has no seed operation). */
OXK_API void __oxk_randinit_set(oxk_rand_rec *dst, const oxk_rand_rec *src);
OXK_API void __oxk_randclear(oxk_rand_rec *state);
OXK_API void __oxk_randseed(oxk_rand_rec *state, const xkz_rec *seed);
OXK_API void __oxk_randseed_ui(oxk_rand_rec *state, xk_ulong_t seed);

/* The Mersenne Twister's operations; mt holds the 624 state words. */
OXK_API void __oxk_randget_mt(oxk_rand_rec *state, xk_limb_t *dest, xk_ulong_t nbits);
OXK_API void __oxk_randclear_mt(oxk_rand_rec *state);
OXK_API void __oxk_randiset_mt(oxk_rand_rec *dst, const oxk_rand_rec *src);
OXK_API void __oxk_mt_recalc_buffer(xk_limb_t *mt);

/* min(n, 32) random bits. */
OXK_API xk_ulong_t __oxk_urandomb_ui(oxk_rand_rec *state, xk_ulong_t n);
/* Uniform in [0, n); n = 0 divides by zero. */
OXK_API xk_ulong_t __oxk_urandomm_ui(oxk_rand_rec *state, xk_ulong_t n);
/* r uniform in [0, 2^nbits), in [0, |n|) (n = 0 divides by zero). */
OXK_API void __oxkz_urandomb(xkz_rec *r, oxk_rand_rec *state, xk_bitcount_t nbits);
OXK_API void __oxkz_urandomm(xkz_rec *r, oxk_rand_rec *state, const xkz_rec *n);
/* An nbits-bit number (top bit set) with long runs of ones and zeros, for
 * testing arithmetic on awkward operands. */
OXK_API void __oxkz_rrandomb(xkz_rec *r, oxk_rand_rec *state, xk_bitcount_t nbits);
/* Legacy, on __oxk_rands: |size| random limbs with the sign of size; the
 * same with long runs of ones and zeros; n limbs with a non-zero top limb;
 * n limbs with long runs and a random top-bit position. */
OXK_API void __oxkz_random(xkz_rec *r, xk_size_t size);
OXK_API void __oxkz_random2(xkz_rec *r, xk_size_t size);
OXK_API void __oxkn_random(xk_limb_t *rp, xk_size_t n);
OXK_API void __oxkn_random2(xk_limb_t *rp, xk_size_t n);
/* f uniform in [0, 1) with nbits random bits (0 or more than the precision
 * holds: as many as it holds); f's block must hold _xk_prec + 1 limbs. */
OXK_API void __oxkf_urandomb(xkf_rec *f, oxk_rand_rec *state, xk_bitcount_t nbits);
/* Legacy: a long-run mantissa of up to |max_size| limbs with the sign of
 * max_size and an exponent in [-|max_exp|, |max_exp|]. */
OXK_API void __oxkf_random2(xkf_rec *f, xk_size_t max_size, xk_exponent_t max_exp);

/* ---- Half-GCD ---- */

/* A matrix of single limbs, row-major: non-negative entries, determinant 1. */
typedef struct {
  xk_limb_t m00, m01, m10, m11;
} hgcd_matrix1_rec;

/* A matrix of limb vectors in caller storage. Every entry is valid over size
 * limbs (the smaller ones zero-padded) and has room for cap limbs; at least
 * one entry has a non-zero limb at size - 1. */
typedef struct {
  xk_size_t cap;
  xk_size_t size;
  xk_limb_t *entry[2][2];
} hgcd_matrix_rec;

OXK_API int __oxkn_hgcd2(xk_limb_t ah, xk_limb_t al, xk_limb_t bh, xk_limb_t bl, hgcd_matrix1_rec *M1);
OXK_API xk_size_t __oxkn_hgcd_mul_matrix1_vector(const hgcd_matrix1_rec *M1, xk_limb_t *rp, const xk_limb_t *ap, xk_limb_t *bp, xk_size_t n);
OXK_API xk_size_t __oxkn_hgcd_mul_matrix1_inverse_vector(const hgcd_matrix1_rec *M1, xk_limb_t *rp, const xk_limb_t *ap, xk_limb_t *bp, xk_size_t n);
/* Lays out the identity for n-limb operands in the 4 * ((n + 1) / 2 + 1) limbs at p. */
OXK_API void __oxkn_hgcd_matrix_init(hgcd_matrix_rec *M, xk_size_t n, xk_limb_t *p);
OXK_API xk_size_t __oxkn_hgcd_itch(xk_size_t n);
OXK_API xk_size_t __oxkn_hgcd(xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, hgcd_matrix_rec *M, xk_limb_t *tp);
OXK_API xk_size_t __oxkn_hgcd_lehmer(xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, hgcd_matrix_rec *M, xk_limb_t *tp);
OXK_API xk_size_t __oxkn_hgcd_matrix_adjust(const hgcd_matrix_rec *M, xk_size_t n, xk_limb_t *ap, xk_limb_t *bp, xk_size_t p, xk_limb_t *tp);
OXK_API void __oxkn_hgcd_matrix_mul(hgcd_matrix_rec *M, const hgcd_matrix_rec *M1, xk_limb_t *tp);
OXK_API void __oxkn_matrix22_mul(xk_limb_t *r0, xk_limb_t *r1, xk_limb_t *r2, xk_limb_t *r3, xk_size_t rn,
                                 const xk_limb_t *m0, const xk_limb_t *m1, const xk_limb_t *m2, const xk_limb_t *m3,
                                 xk_size_t mn, xk_limb_t *tp);
OXK_API void __oxkn_matrix22_mul_strassen(xk_limb_t *r0, xk_limb_t *r1, xk_limb_t *r2, xk_limb_t *r3, xk_size_t rn,
                                          const xk_limb_t *m0, const xk_limb_t *m1, const xk_limb_t *m2,
                                          const xk_limb_t *m3, xk_size_t mn, xk_limb_t *tp);
OXK_API xk_size_t __oxkn_matrix22_mul_itch(xk_size_t rn, xk_size_t mn);

/* ---- GCD, extended GCD, symbols and factor removal ---------------------- */

/* Limb vectors. gcd and gcdext destroy both operands; V (B) must be
 * normalised with usize >= n (an >= n), and gcd needs one operand odd. A
 * cofactor's sign is the sign of its size. */
OXK_API xk_limb_t __oxkn_gcd_1(const xk_limb_t *up, xk_size_t size, xk_limb_t v);
OXK_API xk_size_t __oxkn_gcd(xk_limb_t *gp, xk_limb_t *up, xk_size_t usize, xk_limb_t *vp, xk_size_t n);
OXK_API xk_limb_t __oxkn_gcdext_1(xk_slong_t *sp, xk_slong_t *tp, xk_limb_t u, xk_limb_t v);
OXK_API xk_size_t __oxkn_gcdext(xk_limb_t *gp, xk_limb_t *up, xk_size_t *usizep, xk_limb_t *ap, xk_size_t an,
                                xk_limb_t *bp, xk_size_t n);
OXK_API xk_size_t __oxkn_gcd_lehmer_n(xk_limb_t *gp, xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, xk_limb_t *tp);
OXK_API xk_size_t __oxkn_gcdext_lehmer_n(xk_limb_t *gp, xk_limb_t *up, xk_size_t *usize, xk_limb_t *ap,
                                         xk_limb_t *bp, xk_size_t n, xk_limb_t *tp);
OXK_API xk_size_t __oxkn_gcd_subdiv_step(xk_limb_t *gp, xk_size_t *gn, xk_limb_t *ap, xk_limb_t *bp, xk_size_t n,
                                         xk_limb_t *tp);
OXK_API xk_size_t __oxkn_gcdext_subdiv_step(xk_limb_t *gp, xk_size_t *gn, xk_limb_t *up, xk_size_t *usizep,
                                            xk_limb_t *ap, xk_limb_t *bp, xk_size_t n, xk_limb_t *u0,
                                            xk_limb_t *u1, xk_size_t *unp, xk_limb_t *qp, xk_limb_t *tp);
/* (a/b) for odd b > a, times -1 when bit 1 of bit1 is set. */
OXK_API int __oxkn_jacobi_base(xk_limb_t a, xk_limb_t b, int bit1);
/* W = U / V^k for the largest k <= cap with V^k | U; V odd and above 1. */
OXK_API xk_bitcount_t __oxkn_remove(xk_limb_t *wp, xk_size_t *wn, const xk_limb_t *up, xk_size_t un,
                                    const xk_limb_t *vp, xk_size_t vn, xk_bitcount_t cap);

/* Integers. */
OXK_API void __oxkz_gcd(xkz_rec *g, const xkz_rec *u, const xkz_rec *v);
OXK_API xk_ulong_t __oxkz_gcd_ui(xkz_rec *g, const xkz_rec *u, xk_ulong_t v);
/* g = s·a + t·b with the smallest cofactors; s or t may be null. */
OXK_API void __oxkz_gcdext(xkz_rec *g, xkz_rec *s, xkz_rec *t, const xkz_rec *a, const xkz_rec *b);
OXK_API void __oxkz_lcm(xkz_rec *r, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_lcm_ui(xkz_rec *r, const xkz_rec *u, xk_ulong_t v);
/* 1 and r = x^-1 mod |n| in [0, |n|), or 0 with r untouched. */
OXK_API int __oxkz_invert(xkz_rec *r, const xkz_rec *x, const xkz_rec *n);
/* Kronecker symbols (a/b) in {-1, 0, 1} for any integers. */
OXK_API int __oxkz_jacobi(const xkz_rec *a, const xkz_rec *b);
OXK_API int __oxkz_legendre(const xkz_rec *a, const xkz_rec *p);
OXK_API int __oxkz_kronecker_si(const xkz_rec *a, xk_slong_t b);
OXK_API int __oxkz_kronecker_ui(const xkz_rec *a, xk_ulong_t b);
OXK_API int __oxkz_si_kronecker(xk_slong_t a, const xkz_rec *b);
OXK_API int __oxkz_ui_kronecker(xk_ulong_t a, const xkz_rec *b);
/* dest = src / f^k for the largest k with f^k | src; returns k. f <= 1
 * raises division by zero. */
OXK_API xk_bitcount_t __oxkz_remove(xkz_rec *dest, const xkz_rec *src, const xkz_rec *f);

/* ---- Rationals ----------------------------------------------------------- */

/* Results are canonical (denominator > 0, parts coprime, zero as 0/1) when
 * the operands are; set_num, set_den, set_si, set_ui and set_str store the
 * parts as given, and canonicalize reduces them. Any destination may be
 * any source. */
OXK_API void __oxkq_init(xkq_rec *q);
OXK_API void __oxkq_inits(xkq_rec *q, ...);
OXK_API void __oxkq_clear(xkq_rec *q);
OXK_API void __oxkq_clears(xkq_rec *q, ...);

OXK_API void __oxkq_set(xkq_rec *q, const xkq_rec *a);
OXK_API void __oxkq_set_z(xkq_rec *q, const xkz_rec *z);
OXK_API void __oxkq_set_num(xkq_rec *q, const xkz_rec *z);
OXK_API void __oxkq_set_den(xkq_rec *q, const xkz_rec *z);
OXK_API void __oxkq_get_num(xkz_rec *z, const xkq_rec *q);
OXK_API void __oxkq_get_den(xkz_rec *z, const xkq_rec *q);
OXK_API void __oxkq_set_si(xkq_rec *q, xk_slong_t n, xk_ulong_t d);
OXK_API void __oxkq_set_ui(xkq_rec *q, xk_ulong_t n, xk_ulong_t d);
OXK_API void __oxkq_canonicalize(xkq_rec *q);
OXK_API void __oxkq_swap(xkq_rec *a, xkq_rec *b);

OXK_API void __oxkq_neg(xkq_rec *q, const xkq_rec *a);
OXK_API void __oxkq_abs(xkq_rec *q, const xkq_rec *a);
OXK_API void __oxkq_inv(xkq_rec *q, const xkq_rec *a);
OXK_API void __oxkq_add(xkq_rec *q, const xkq_rec *a, const xkq_rec *b);
OXK_API void __oxkq_sub(xkq_rec *q, const xkq_rec *a, const xkq_rec *b);
OXK_API void __oxkq_mul(xkq_rec *q, const xkq_rec *a, const xkq_rec *b);
OXK_API void __oxkq_div(xkq_rec *q, const xkq_rec *a, const xkq_rec *b);
OXK_API void __oxkq_mul_2exp(xkq_rec *q, const xkq_rec *a, xk_bitcount_t n);
OXK_API void __oxkq_div_2exp(xkq_rec *q, const xkq_rec *a, xk_bitcount_t n);

/* Only the sign of a comparison is the answer. */
OXK_API int __oxkq_cmp(const xkq_rec *a, const xkq_rec *b);
OXK_API int __oxkq_cmp_ui(const xkq_rec *a, xk_ulong_t n, xk_ulong_t d);
OXK_API int __oxkq_cmp_si(const xkq_rec *a, xk_slong_t n, xk_ulong_t d);
OXK_API int __oxkq_equal(const xkq_rec *a, const xkq_rec *b);

/* get_d truncates toward zero; set_d is exact. */
OXK_API double __oxkq_get_d(const xkq_rec *a);
OXK_API void __oxkq_set_d(xkq_rec *q, double d);

/* Text: the numerator, then "/" and the denominator unless that is 1; the
 * bases are those of the integer text functions. A malformed text leaves q
 * unchanged. */
OXK_API char *__oxkq_get_str(char *str, int base, const xkq_rec *q);
OXK_API int __oxkq_set_str(xkq_rec *q, const char *str, int base);
OXK_API size_t __oxkq_out_str(FILE *stream, int base, const xkq_rec *q);
OXK_API size_t __oxkq_inp_str(xkq_rec *q, FILE *stream, int base);

/* ---- Integers: factorials, binomials, Fibonacci and Lucas numbers, powers ---- */

/* F(-1), F(0), ..., F(47): entry k + 1 is the Fibonacci number F(k). */
OXK_API extern const xk_limb_t __oxk_fib_table[49];

OXK_API void __oxkz_fac_ui(xkz_rec *r, xk_ulong_t n);
/* binomial(n, k); for n < 0, (-1)^k binomial(-n + k - 1, k). */
OXK_API void __oxkz_bin_ui(xkz_rec *r, const xkz_rec *n, xk_ulong_t k);
OXK_API void __oxkz_bin_uiui(xkz_rec *r, xk_ulong_t n, xk_ulong_t k);
/* F(n) and F(n-1) into two separate areas of (n/32)*23/32 + 4 limbs each;
 * returns their common size (F(n) normalised, F(n-1) maybe one high zero limb). */
OXK_API xk_size_t __oxkn_fib2_ui(xk_limb_t *fp, xk_limb_t *f1p, xk_ulong_t n);
OXK_API void __oxkz_fib_ui(xkz_rec *f, xk_ulong_t n);
/* f = F(n), fsub1 = F(n - 1), with F(-1) = 1. */
OXK_API void __oxkz_fib2_ui(xkz_rec *f, xkz_rec *fsub1, xk_ulong_t n);
OXK_API void __oxkz_lucnum_ui(xkz_rec *l, xk_ulong_t n);
/* l = L(n), lsub1 = L(n - 1), with L(-1) = -1; l and lsub1 must differ. */
OXK_API void __oxkz_lucnum2_ui(xkz_rec *l, xkz_rec *lsub1, xk_ulong_t n);
/* b^e, with 0^0 = 1. n_pow_ui powers the limb vector of signed size bsize,
 * which may be r's own limbs. */
OXK_API void __oxkz_pow_ui(xkz_rec *r, const xkz_rec *b, xk_ulong_t e);
OXK_API void __oxkz_ui_pow_ui(xkz_rec *r, xk_ulong_t b, xk_ulong_t e);
OXK_API void __oxkz_n_pow_ui(xkz_rec *r, const xk_limb_t *bp, xk_size_t bsize, xk_ulong_t e);

/* ---- Modular exponentiation ---- */

/* Only __oxkn_powm_sec and __oxkz_powm_sec are side-channel silent: their
 * instruction sequence, branches and memory addresses depend on the operand
 * sizes only, never on the values of base, exponent or modulus. Every other
 * function of the library, __oxkn_powm, __oxkz_powm and __oxkz_powm_ui
 * included, takes time and touches memory in ways that depend on the values. */

/* Montgomery reduction of the 2n-limb U < m B^n (m odd, n limbs): rp = U B^-n
 * mod m. redc_1 and redc_1_sec take mi = -m^-1 mod B and leave rp below B^n
 * (possibly not below m); redc_1_sec corrects without a branch and returns
 * the borrow of that correction. redc_2 takes mip = -m^-1 mod B^2 and returns
 * the borrow of its correction. redc_n takes ip = m^-1 mod B^n and leaves rp
 * below m. All destroy up. */
OXK_API void __oxkn_redc_1(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi);
OXK_API xk_limb_t __oxkn_redc_1_sec(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, xk_limb_t mi);
OXK_API xk_limb_t __oxkn_redc_2(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, const xk_limb_t *mip);
OXK_API void __oxkn_redc_n(xk_limb_t *rp, xk_limb_t *up, const xk_limb_t *mp, xk_size_t n, const xk_limb_t *ip);
/* {rp, n + 1} += {up, n} (vp[0] + vp[1] B); returns the carry limb for rp[n + 1]. */
OXK_API xk_limb_t __oxkn_addmul_2(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, const xk_limb_t *vp);
/* rp = b^e mod m (n limbs, fully reduced) for an odd m, e > 1 with ep[en - 1]
 * != 0; tp holds max(__oxkn_binvert_itch(n), 2n) limbs. */
OXK_API void __oxkn_powm(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                         const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp);
/* rp = b^e mod B^n for an n-limb b, e > 1; tp holds 3n limbs. */
OXK_API void __oxkn_powlo(xk_limb_t *rp, const xk_limb_t *bp, const xk_limb_t *ep, xk_size_t en, xk_size_t n,
                          xk_limb_t *tp);
/* rp = b^e mod m, silent (see above), m odd, e >= 1 of en limbs (all 32 en
 * bits are processed); tp holds __oxkn_powm_sec_itch(bn, en, n) limbs. */
OXK_API void __oxkn_powm_sec(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, const xk_limb_t *ep, xk_size_t en,
                             const xk_limb_t *mp, xk_size_t n, xk_limb_t *tp);
OXK_API xk_size_t __oxkn_powm_sec_itch(xk_size_t bn, xk_size_t en, xk_size_t n);
/* rp = entry `which` of nents entries of n limbs at tab, reading every entry. */
OXK_API void __oxkn_tabselect(xk_limb_t *rp, const xk_limb_t *tab, xk_size_t n, xk_size_t nents, xk_size_t which);
/* rp = ap - (bp if cnd != 0, else 0), without a branch; returns the borrow. */
OXK_API xk_limb_t __oxkn_subcnd_n(xk_limb_t *rp, const xk_limb_t *ap, const xk_limb_t *bp, xk_size_t n, xk_limb_t cnd);

/* r = b^e mod |m|, in [0, |m|). A zero m, or a negative e when b has no
 * inverse modulo m, divides by zero. powm_sec: silent, m odd and e >= 0, else
 * division by zero. */
OXK_API void __oxkz_powm(xkz_rec *r, const xkz_rec *b, const xkz_rec *e, const xkz_rec *m);
OXK_API void __oxkz_powm_sec(xkz_rec *r, const xkz_rec *b, const xkz_rec *e, const xkz_rec *m);
OXK_API void __oxkz_powm_ui(xkz_rec *r, const xkz_rec *b, xk_ulong_t e, const xkz_rec *m);

/* ---- Primality testing and prime search ---- */

/* 2 when |n| is certainly prime (|n| <= 1000000 is decided exactly), 1 when
 * it is probably prime (it passed trial division, a Fermat test and reps
 * Miller-Rabin rounds), 0 when it is composite. */
OXK_API int __oxkz_probab_prime_p(const xkz_rec *n, int reps);
/* 1 when n passes a Fermat test to base 210 and reps Miller-Rabin rounds,
 * else 0. Defined for every odd n >= 5 (n below 11 is answered exactly). The
 * bases come from a freshly initialised default random state on every call,
 * so an answer depends on n and reps only. */
OXK_API int __oxkz_millerrabin(const xkz_rec *n, int reps);
/* p = the smallest probable prime above n (2 when n < 2); values below 2^32
 * and the first prime above them are exact primes. */
OXK_API void __oxkz_nextprime(xkz_rec *p, const xkz_rec *n);
/* Looks for an odd prime up to 7951 dividing {tp, tn} (tn >= 1), starting at
 * table row *where and giving up after about nprimes primes (the count is
 * checked after each row); returns that prime's inverse modulo 2^32 (not the
 * prime) and leaves its row in *where, or returns 0. */
OXK_API xk_limb_t __oxkn_trialdiv(const xk_limb_t *tp, xk_size_t tn, xk_size_t nprimes, int *where);

/* An incremental sieve of the primes below 2^32, in blocks of 1024 numbers:
 * sieve byte i stands for base + 2i and is 1 when that number is composite
 * (or beyond 2^32 - 1); byte 512 is a zero sentinel. root is the largest
 * integer whose square does not exceed the top of the block, next the index
 * of the next byte to examine. Caller-owned, no release needed. */
typedef struct {
  xk_ulong_t next;
  xk_ulong_t base;
  xk_ulong_t root;
  unsigned char sieve[513];
} oxk_primesieve_rec;

OXK_API void __oxk_init_primesieve(oxk_primesieve_rec *ps);
/* The next prime in increasing order: 2, 3, 5, 7, 11, ... up to 4294967291,
 * the last prime below 2^32; every call after that returns 0. */
OXK_API xk_ulong_t __oxk_nextprime(oxk_primesieve_rec *ps);

/* ---- Roots and perfect powers ---- */

/* S = floor(sqrt(N)) into sp ((nn + 1)/2 limbs) and, when rp is not null,
 * R = N - S^2 into rp (nn limbs; rp may be np); returns the size of R, 0
 * exactly for a perfect square. N normalised; sp overlaps neither np nor rp. */
OXK_API xk_size_t __oxkn_sqrtrem(xk_limb_t *sp, xk_limb_t *rp, const xk_limb_t *np, xk_size_t nn);

/* r = floor(sqrt(u)); sqrtrem also rem = u - r^2. A negative u raises the
 * square-root-of-negative error. */
OXK_API void __oxkz_sqrt(xkz_rec *r, const xkz_rec *u);
OXK_API void __oxkz_sqrtrem(xkz_rec *r, xkz_rec *rem, const xkz_rec *u);

/* 1 when N (nn >= 1 limbs, normalised) or u is a perfect square, else 0;
 * 0 is a square, negative integers are not. */
OXK_API int __oxkn_perfect_square_p(const xk_limb_t *np, xk_size_t nn);
OXK_API int __oxkz_perfect_square_p(const xkz_rec *u);

/* 1 when N or u is a perfect power x^k with k >= 2, else 0; for the limb
 * vector a negative nn stands for -N (|nn| limbs, normalised). 0, 1 and -1
 * are perfect powers; a negative value is one only for an odd k. */
OXK_API int __oxkn_perfect_power_p(const xk_limb_t *np, xk_size_t nn);
OXK_API int __oxkz_perfect_power_p(const xkz_rec *u);

/* b^e of the bn-limb b into rp, with tp a second buffer of the same size (room
 * for the power); returns the size of the power. */
OXK_API xk_size_t __oxkn_pow_1(xk_limb_t *rp, const xk_limb_t *bp, xk_size_t bn, xk_limb_t e, xk_limb_t *tp);
/* floor(U^(1/k)) into rootp ((un - 1)/k + 1 limbs), k >= 2, U normalised, no
 * overlap. With remp (un limbs), U - root^k goes there and its size is
 * returned; with remp null the return value is non-zero exactly when U is
 * not a perfect k-th power. */
OXK_API xk_size_t __oxkn_rootrem(xk_limb_t *rootp, xk_limb_t *remp, const xk_limb_t *up, xk_size_t un, xk_limb_t k);

/* r = trunc(u^(1/n)), with u's sign; returns non-zero when the root is exact.
 * r may be null. rootrem also sets rem = |u| - |r|^n >= 0. Even roots of a
 * negative u raise the square-root-of-negative error, n = 0 divides by zero. */
OXK_API int __oxkz_root(xkz_rec *r, const xkz_rec *u, xk_ulong_t n);
OXK_API void __oxkz_rootrem(xkz_rec *r, xkz_rec *rem, const xkz_rec *u, xk_ulong_t n);

/* ---- Floats ---- */

/* A float's precision p is in limbs; its block holds p + 1 limbs. From a
 * precision in bits, p = ceil(max(53, bits) / 32) + 1; a p whose block would
 * exceed the record limit ends the process with the record-overflow message.
 * Precisions are reported in bits as 32 * (p - 1). */
OXK_API void __oxkf_init(xkf_rec *f);
OXK_API void __oxkf_init2(xkf_rec *f, xk_bitcount_t bits);
OXK_API void __oxkf_inits(xkf_rec *f, ...);
OXK_API void __oxkf_clear(xkf_rec *f);
OXK_API void __oxkf_clears(xkf_rec *f, ...);
OXK_API void __oxkf_set_default_prec(xk_bitcount_t bits);
OXK_API xk_bitcount_t __oxkf_get_default_prec(void);
OXK_API xk_bitcount_t __oxkf_get_prec(const xkf_rec *f);
OXK_API void __oxkf_set_prec(xkf_rec *f, xk_bitcount_t bits);
/* Stores the precision only; the caller restores the old one before clearing. */
OXK_API void __oxkf_set_prec_raw(xkf_rec *f, xk_bitcount_t bits);
OXK_API size_t __oxkf_size(const xkf_rec *f);
OXK_API void __oxkf_swap(xkf_rec *f, xkf_rec *g);

OXK_API void __oxkf_set(xkf_rec *r, const xkf_rec *u);
OXK_API void __oxkf_set_ui(xkf_rec *r, xk_ulong_t v);
OXK_API void __oxkf_set_si(xkf_rec *r, xk_slong_t v);
OXK_API void __oxkf_init_set(xkf_rec *r, const xkf_rec *u);
OXK_API void __oxkf_init_set_ui(xkf_rec *r, xk_ulong_t v);
OXK_API void __oxkf_init_set_si(xkf_rec *r, xk_slong_t v);

/* Arithmetic: r may be any operand. Operands are read truncated to what r's
 * precision can use and results are truncated toward zero. Division by a
 * zero float or word raises the division-by-zero error, the square root of
 * a negative float the square-root-of-negative error. */
OXK_API void __oxkf_add(xkf_rec *r, const xkf_rec *u, const xkf_rec *v);
OXK_API void __oxkf_add_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a);
OXK_API void __oxkf_sub(xkf_rec *r, const xkf_rec *u, const xkf_rec *v);
OXK_API void __oxkf_sub_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a);
OXK_API void __oxkf_ui_sub(xkf_rec *r, xk_ulong_t a, const xkf_rec *v);
OXK_API void __oxkf_mul(xkf_rec *r, const xkf_rec *u, const xkf_rec *v);
OXK_API void __oxkf_mul_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a);
OXK_API void __oxkf_div(xkf_rec *r, const xkf_rec *u, const xkf_rec *v);
OXK_API void __oxkf_div_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a);
OXK_API void __oxkf_ui_div(xkf_rec *r, xk_ulong_t a, const xkf_rec *v);
OXK_API void __oxkf_sqrt(xkf_rec *r, const xkf_rec *u);
OXK_API void __oxkf_sqrt_ui(xkf_rec *r, xk_ulong_t a);
OXK_API void __oxkf_pow_ui(xkf_rec *r, const xkf_rec *u, xk_ulong_t a);
OXK_API void __oxkf_mul_2exp(xkf_rec *r, const xkf_rec *u, xk_bitcount_t e);
OXK_API void __oxkf_div_2exp(xkf_rec *r, const xkf_rec *u, xk_bitcount_t e);
OXK_API void __oxkf_neg(xkf_rec *r, const xkf_rec *u);
OXK_API void __oxkf_abs(xkf_rec *r, const xkf_rec *u);
/* r = |x - y| / x, with x's sign; 1 when x is 0 and y is not, 0 when both are. */
OXK_API void __oxkf_reldiff(xkf_rec *r, const xkf_rec *x, const xkf_rec *y);

/* Comparisons return -1, 0 or 1 for the sign of u - operand, exactly. eq is
 * non-zero when the mantissas agree in their first bits bits (counted from
 * the top of the top limb's significant bits), and needs equal signs and
 * exponents. */
OXK_API int __oxkf_cmp(const xkf_rec *u, const xkf_rec *v);
OXK_API int __oxkf_cmp_ui(const xkf_rec *u, xk_ulong_t a);
OXK_API int __oxkf_cmp_si(const xkf_rec *u, xk_slong_t a);
OXK_API int __oxkf_eq(const xkf_rec *u, const xkf_rec *v, xk_bitcount_t bits);

/* Integer parts of u's top p_r + 1 limbs. ceil_or_floor rounds up for
 * dir = 1, down for dir = -1 and toward zero for dir = 0. */
OXK_API void __oxkf_ceil(xkf_rec *r, const xkf_rec *u);
OXK_API void __oxkf_floor(xkf_rec *r, const xkf_rec *u);
OXK_API void __oxkf_trunc(xkf_rec *r, const xkf_rec *u);
OXK_API void __oxkf_ceil_or_floor(xkf_rec *r, const xkf_rec *u, int dir);
OXK_API int __oxkf_integer_p(const xkf_rec *u);
/* Non-zero when u truncated toward zero lies in the type's range; negative
 * values never fit the unsigned types. */
OXK_API int __oxkf_fits_sint_p(const xkf_rec *u);
OXK_API int __oxkf_fits_slong_p(const xkf_rec *u);
OXK_API int __oxkf_fits_sshort_p(const xkf_rec *u);
OXK_API int __oxkf_fits_uint_p(const xkf_rec *u);
OXK_API int __oxkf_fits_ulong_p(const xkf_rec *u);
OXK_API int __oxkf_fits_ushort_p(const xkf_rec *u);
/* The units limb of u (get_si: its low 31 bits with u's sign); 0 below 1. */
OXK_API xk_slong_t __oxkf_get_si(const xkf_rec *u);
OXK_API xk_ulong_t __oxkf_get_ui(const xkf_rec *u);

/* z = f truncated toward zero; q = f exactly. */
OXK_API void __oxkz_set_f(xkz_rec *z, const xkf_rec *f);
OXK_API void __oxkq_set_f(xkq_rec *q, const xkf_rec *f);

/* ---- Float conversion ---- */

/* Text: the value is 0.DIGITS x base^exp. get_str writes the digits of |f|
 * (a "-" first for a negative f) without leading or trailing zeros, rounded
 * half up once at n_digits digits (0: as many as the precision gives; larger
 * counts are cut to that); a caller's buffer holds n_digits + 2 characters,
 * a returned string is strlen + 1 bytes from the allocation hook. Bases 0
 * (10), 2..36 lower case, 37..62, -2..-36 upper case; others give null. An
 * exponent beyond 32 bits saturates. */
OXK_API char *__oxkf_get_str(char *buf, xk_exponent_t *exp, int base, size_t n_digits, const xkf_rec *f);

/* Text in: [-]DIGITS[.DIGITS][marker[+|-]DIGITS], the point being the
 * locale's, white space allowed inside the mantissa; the marker is "@", or
 * also "e"/"E" when |base| <= 10; a negative base reads a decimal exponent,
 * which must fit 32 bits. Bases 0 (10) and 2..62 in magnitude. Returns 0, or
 * -1 for a malformed text, leaving f unchanged (init_set_str: zero). The
 * value is truncated to f's p + 1 limbs. */
OXK_API int __oxkf_set_str(xkf_rec *f, const char *str, int base);
OXK_API int __oxkf_init_set_str(xkf_rec *f, const char *str, int base);

/* Streams (null: the standard output / input). out_str writes
 * [-]0<point>DIGITS<marker>EXP, the marker "@" when |base| > 10, else "e",
 * and returns the characters written (0 on a stream error or an unsupported
 * base). inp_str reads white space and then a token up to the next white
 * space, and returns the characters consumed, or 0 when the token is not a
 * number (f unchanged). dump prints "0.DIGITSeEXP" in base 10. */
OXK_API size_t __oxkf_out_str(FILE *stream, int base, size_t n_digits, const xkf_rec *f);
OXK_API size_t __oxkf_inp_str(xkf_rec *f, FILE *stream, int base);
OXK_API void __oxkf_dump(const xkf_rec *f);

/* Doubles, integers and rationals. set_d is exact; NaN and infinities raise
 * the invalid-operation error (cmp_d: NaN only; +inf compares above every
 * f). get_d truncates toward zero, overflowing to +-inf and underflowing to
 * +-0. get_d_2exp returns |f|'s mantissa m, 0.5 <= m < 1, truncated (its
 * sign is never negative), and sets *exp with |f| = m * 2^exp, saturated at
 * the ends of the 32-bit range. set_z and set_q truncate toward zero to p + 1
 * limbs. cmp_d returns a value of the sign of f - d. */
OXK_API void __oxkf_set_d(xkf_rec *f, double d);
OXK_API void __oxkf_init_set_d(xkf_rec *f, double d);
OXK_API double __oxkf_get_d(const xkf_rec *f);
OXK_API double __oxkf_get_d_2exp(xk_slong_t *exp, const xkf_rec *f);
OXK_API int __oxkf_cmp_d(const xkf_rec *f, double d);
OXK_API void __oxkf_set_z(xkf_rec *f, const xkz_rec *z);
OXK_API void __oxkf_set_q(xkf_rec *f, const xkq_rec *q);

#ifdef __cplusplus
}
#endif

#endif /* OXKEN_H */
