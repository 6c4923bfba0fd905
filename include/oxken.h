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
#  define OXK_NORETURN __attribute__((noreturn))
#else
#  define OXK_API
#  define OXK_NORETURN
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Scalar types -------------------------------------------------------- */

typedef uint32_t xk_limb_t;      /* one base-2^32 digit */
typedef int32_t xk_size_t;       /* a limb count; in records its sign is the value's */
typedef uint32_t xk_bitcount_t;  /* a count or index of bits */
typedef int32_t xk_exponent_t;   /* an exponent (limbs for floats, digits for text) */
typedef uint32_t xk_ulong_t;     /* the unsigned word operand of the _ui functions */
typedef int32_t xk_slong_t;      /* the signed word operand of the _si functions */

/* ---- Records ------------------------------------------------------------- */

typedef struct {
  int _xk_alloc;    /* limbs allocated at _xk_d, at least 1 */
  int _xk_size;     /* limbs in use, negated for a negative value */
  xk_limb_t *_xk_d; /* limbs, least significant first */
} xkz_rec;

typedef struct {
  xkz_rec _xk_num;
  xkz_rec _xk_den;
} xkq_rec;

typedef struct {
  int _xk_prec;           /* precision in limbs; the block holds _xk_prec + 1 */
  int _xk_size;           /* mantissa limbs in use, negated for a negative value */
  xk_exponent_t _xk_exp;  /* exponent in limbs */
  xk_limb_t *_xk_d;       /* mantissa limbs, least significant first */
} xkf_rec;

/* ---- Exported data objects ----------------------------------------------- */

OXK_API extern const char *const __oxk_version;
OXK_API extern const int __oxk_bits_per_limb;
OXK_API extern int __oxk_errno;
OXK_API extern const int __oxk_0;
OXK_API extern int __oxk_junk;
OXK_API extern int __oxk_default_fp_limb_precision;

OXK_API extern void *(*__oxk_allocate_func)(size_t bytes);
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

OXK_API void *__oxk_tmp_reentrant_alloc(void **marker, size_t bytes);
OXK_API void __oxk_tmp_reentrant_free(void *marker);

OXK_API OXK_NORETURN void __oxk_exception(int code);
OXK_API OXK_NORETURN void __oxk_divide_by_zero(void);
OXK_API OXK_NORETURN void __oxk_sqrt_of_negative(void);
OXK_API OXK_NORETURN void __oxk_invalid_operation(void);
OXK_API void __oxk_assert_header(const char *file, int line);
OXK_API OXK_NORETURN void __oxk_assert_fail(const char *file, int line, const char *expr);

OXK_API void *__oxkz_realloc(xkz_rec *z, xk_size_t new_alloc);
OXK_API void __oxkz_realloc2(xkz_rec *z, xk_bitcount_t bits);

/* ---- Linear limb-vector primitives --------------------------------------- */

OXK_API xk_limb_t __oxkn_add_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API xk_limb_t __oxkn_add_nc(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t cin);
OXK_API xk_limb_t __oxkn_sub_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API xk_limb_t __oxkn_sub_nc(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n, xk_limb_t bin);
OXK_API xk_limb_t __oxkn_add_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_sub_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_add(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
OXK_API xk_limb_t __oxkn_sub(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);

OXK_API xk_limb_t __oxkn_neg(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);
OXK_API void __oxkn_com(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);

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

OXK_API xk_limb_t __oxkn_lshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt);
OXK_API xk_limb_t __oxkn_rshift(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt);
OXK_API xk_limb_t __oxkn_lshiftc(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, unsigned int cnt);

OXK_API xk_bitcount_t __oxkn_scan1(const xk_limb_t *up, xk_bitcount_t bit);
OXK_API xk_bitcount_t __oxkn_scan0(const xk_limb_t *up, xk_bitcount_t bit);
OXK_API xk_bitcount_t __oxkn_popcount(const xk_limb_t *up, xk_size_t n);
OXK_API xk_bitcount_t __oxkn_hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);

OXK_API int __oxkn_cmp(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n);
OXK_API void __oxkn_dump(const xk_limb_t *up, xk_size_t n);

/* ---- Multiply-by-limb kernels and schoolbook products -------------------- */

OXK_API xk_limb_t __oxkn_umul_ppmm(xk_limb_t *lo, xk_limb_t u, xk_limb_t v);
OXK_API xk_limb_t __oxkn_udiv_qrnnd(xk_limb_t *rem, xk_limb_t n1, xk_limb_t n0, xk_limb_t d);

OXK_API xk_limb_t __oxkn_mul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_mul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin);
OXK_API xk_limb_t __oxkn_addmul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_addmul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin);
OXK_API xk_limb_t __oxkn_submul_1(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v);
OXK_API xk_limb_t __oxkn_submul_1c(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n, xk_limb_t v, xk_limb_t cin);

OXK_API void __oxkn_mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn);
OXK_API void __oxkn_sqr_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n);

/* ---- Integers: lifecycle, assignment, addition, comparison --------------- */

OXK_API void __oxkz_init(xkz_rec *z);
OXK_API void __oxkz_init2(xkz_rec *z, xk_bitcount_t bits);
OXK_API void __oxkz_inits(xkz_rec *z, ...);
OXK_API void __oxkz_clear(xkz_rec *z);
OXK_API void __oxkz_clears(xkz_rec *z, ...);
OXK_API void __oxkz_array_init(xkz_rec *arr, xk_size_t count, xk_size_t nbits);

OXK_API void __oxkz_set(xkz_rec *w, const xkz_rec *u);
OXK_API void __oxkz_set_ui(xkz_rec *w, xk_ulong_t v);
OXK_API void __oxkz_set_si(xkz_rec *w, xk_slong_t v);
OXK_API void __oxkz_swap(xkz_rec *u, xkz_rec *v);
OXK_API void __oxkz_init_set(xkz_rec *w, const xkz_rec *u);
OXK_API void __oxkz_init_set_ui(xkz_rec *w, xk_ulong_t v);
OXK_API void __oxkz_init_set_si(xkz_rec *w, xk_slong_t v);
OXK_API void __oxkz_neg(xkz_rec *w, const xkz_rec *u);
OXK_API void __oxkz_abs(xkz_rec *w, const xkz_rec *u);

OXK_API xk_ulong_t __oxkz_get_ui(const xkz_rec *u);
OXK_API xk_slong_t __oxkz_get_si(const xkz_rec *u);
OXK_API xk_limb_t __oxkz_getlimbn(const xkz_rec *u, xk_size_t i);
OXK_API size_t __oxkz_size(const xkz_rec *u);

OXK_API int __oxkz_fits_ulong_p(const xkz_rec *u);
OXK_API int __oxkz_fits_uint_p(const xkz_rec *u);
OXK_API int __oxkz_fits_ushort_p(const xkz_rec *u);
OXK_API int __oxkz_fits_slong_p(const xkz_rec *u);
OXK_API int __oxkz_fits_sint_p(const xkz_rec *u);
OXK_API int __oxkz_fits_sshort_p(const xkz_rec *u);

OXK_API void __oxkz_add(xkz_rec *w, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_sub(xkz_rec *w, const xkz_rec *u, const xkz_rec *v);
OXK_API void __oxkz_add_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
OXK_API void __oxkz_sub_ui(xkz_rec *w, const xkz_rec *u, xk_ulong_t v);
OXK_API void __oxkz_ui_sub(xkz_rec *w, xk_ulong_t v, const xkz_rec *u);

OXK_API int __oxkz_cmp(const xkz_rec *u, const xkz_rec *v);
OXK_API int __oxkz_cmpabs(const xkz_rec *u, const xkz_rec *v);
OXK_API int __oxkz_cmp_ui(const xkz_rec *u, xk_ulong_t v);
OXK_API int __oxkz_cmpabs_ui(const xkz_rec *u, xk_ulong_t v);
OXK_API int __oxkz_cmp_si(const xkz_rec *u, xk_slong_t v);

/* ---- Integers: import, export, raw streams ------------------------------- */

OXK_API void __oxkz_import(xkz_rec *z, size_t count, int order, size_t size, int endian,
                           size_t unused_bits, const void *data);
OXK_API void *__oxkz_export(void *data, size_t *countp, int order, size_t size, int endian,
                            size_t unused_bits, const xkz_rec *z);
OXK_API size_t __oxkz_out_raw(FILE *stream, const xkz_rec *z);
OXK_API size_t __oxkz_inp_raw(xkz_rec *z, FILE *stream);

#ifdef __cplusplus
}
#endif

#endif /* OXKEN_H */
