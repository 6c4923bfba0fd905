// Lays out a float in fixed, scientific or general form: digits rounded
// once at the last place shown, then sign, base prefix, point, trailing
// zeros, exponent and padding.
//
// The digits of the scientific and general forms come from __oxkf_get_str
// with the count of significant digits shown, which it rounds once. The
// fixed form shows a count of places after the point instead, which a
// significant-digit count only matches once the exponent is known; it is
// computed exactly from the record, |f| = M·2^sh with M the mantissa limbs:
// N = floor(M·b^precision·2^sh + 1/2), whose digits are those shown. Ties
// round away from zero, in every base.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/record.hpp"
#include "format/output.hpp"

namespace {

using oxk::Output;

// The digits of a value, 0.digits × b^exp, without sign and trailing zeros;
// empty for zero.
struct Digits {
  const char *s = "";
  size_t len = 0;
  int64_t exp = 0;
};

// Integer record helper that clears itself.
struct Integer {
  xkz_rec z;
  Integer() { __oxkz_init(&z); }
  ~Integer() { __oxkz_clear(&z); }
  Integer(const Integer &) = delete;
  Integer &operator=(const Integer &) = delete;
};

// N = round(|f|·b^places), half up, into n; false when N would not fit a
// record. |f| = M·2^sh with sh = 32·(exp - size).
bool fixed_point_integer(xkz_rec *n, const xkf_rec *f, int b, int places) {
  const xk_size_t size = oxk::abs_size(f->_xk_size);
  const xkz_rec m{size, size, f->_xk_d};
  const int64_t sh = 32 * (static_cast<int64_t>(f->_xk_exp) - size);
  const double bits = 32.0 * size + (sh > 0 ? static_cast<double>(sh) : 0.0) +
                      places / __oxkn_bases[b].digits_per_bit + 2;
  if (bits > 32.0 * static_cast<double>(oxk::RECORD_MAX_LIMBS)) return false;
  __oxkz_ui_pow_ui(n, static_cast<xk_ulong_t>(b), static_cast<xk_ulong_t>(places));
  __oxkz_mul(n, n, &m);
  if (sh >= 0) {
    __oxkz_mul_2exp(n, n, static_cast<xk_bitcount_t>(sh));
  } else if (static_cast<double>(-sh) > bits) {
    __oxkz_set_ui(n, 0);  // below half a unit of the last place
  } else {
    // floor(T / 2^s + 1/2) = floor((floor(T / 2^(s-1)) + 1) / 2).
    __oxkz_fdiv_q_2exp(n, n, static_cast<xk_bitcount_t>(-sh - 1));
    __oxkz_add_ui(n, n, 1);
    __oxkz_fdiv_q_2exp(n, n, 1);
  }
  return true;
}

}  // namespace

extern "C" int __oxk_doprnt_xkf2(const oxk_doprnt_funs *funs, void *data, const oxk_doprnt_params *params,
                                 const char *point, const xkf_rec *f) {
  using namespace oxk;
  const oxk_doprnt_params &p = *params;
  const int b = p.radix < 0 ? -p.radix : p.radix;
  int precision = p.precision;
  if (precision < 0 && p.conversion == OXK_LAYOUT_GENERAL)
    precision = 2 + static_cast<int>((f->_xk_prec - 1) * 32 * __oxkn_bases[b].digits_per_bit);
  const char sign = f->_xk_size < 0 ? '-' : p.sign_char;

  // The digit string, in a block of the allocation hook (`got`).
  Integer scaled;
  char *got = nullptr;
  Digits d;
  bool fixed = p.conversion == OXK_LAYOUT_FIXED;
  if (fixed && precision >= 0) {
    if (!fixed_point_integer(&scaled.z, f, b, precision)) return -1;
    if (scaled.z._xk_size != 0) {
      got = __oxkz_get_str(nullptr, p.radix, &scaled.z);
      d.s = got;
      d.len = std::strlen(got);
      d.exp = static_cast<int64_t>(d.len) - precision;
    }
  } else {
    size_t n = 0;  // all the digits the precision gives
    if (precision >= 0) n = p.conversion == OXK_LAYOUT_GENERAL ? (precision > 0 ? precision : 1) : precision + 1u;
    xk_exponent_t exp;
    got = __oxkf_get_str(nullptr, &exp, p.radix, n, f);
    d.s = got[0] == '-' ? got + 1 : got;
    d.len = std::strlen(d.s);
    d.exp = exp;
  }
  while (d.len > 0 && d.s[d.len - 1] == '0') --d.len;
  if (d.len == 0) d.exp = 0;

  if (p.conversion == OXK_LAYOUT_GENERAL) {
    const int shown = precision > 0 ? precision : 1;
    fixed = d.exp - 1 >= -4 && d.exp - 1 < shown;
  }

  // The pieces: integer digits and zeros, fraction zeros and digits.
  const char *int_digits = d.s, *frac_digits;
  size_t int_len, frac_len;
  int64_t int_zeros = 0, frac_zeros = 0, exponent = 0;
  char exponent_text[42] = "";
  if (fixed) {
    if (precision < 0) precision = d.exp < static_cast<int64_t>(d.len) ? static_cast<int>(d.len - d.exp) : 0;
    if (d.exp <= 0) {
      int_digits = "0";
      int_len = 1;
      frac_zeros = -d.exp;
      frac_digits = d.s;
      frac_len = d.len;
    } else {
      int_len = d.exp < static_cast<int64_t>(d.len) ? static_cast<size_t>(d.exp) : d.len;
      int_zeros = d.exp - static_cast<int64_t>(int_len);
      frac_digits = d.s + int_len;
      frac_len = d.len - int_len;
    }
  } else {
    if (precision < 0) precision = d.len > 0 ? static_cast<int>(d.len - 1) : 0;
    if (d.len > 0) {
      int_len = 1;
      exponent = d.exp - 1;
    } else {
      int_digits = "0";
      int_len = 1;
    }
    frac_digits = d.s + (d.len > 0 ? 1 : 0);
    frac_len = d.len > 0 ? d.len - 1 : 0;
    if (p.exponent_in_bits) exponent *= 4;
    const int64_t magnitude = exponent < 0 ? -exponent : exponent;
    std::snprintf(exponent_text, sizeof exponent_text, p.exponent_format, exponent < 0 ? '-' : '+',
                  static_cast<long>(magnitude > LONG_MAX ? LONG_MAX : magnitude));
  }

  // Trailing zeros up to the precision: places after the point, or for the
  // general form significant digits, counted from the first non-zero one
  // (a zero value shows one significant digit, its "0").
  int64_t trailing = 0;
  if (p.keep_trailing_zeros) {
    int64_t used = frac_zeros + static_cast<int64_t>(frac_len);
    if (p.conversion == OXK_LAYOUT_GENERAL) {
      const bool zero_int = d.len == 0 || (fixed && d.exp <= 0);
      used = d.len == 0 ? 1 : static_cast<int64_t>(frac_len) + (zero_int ? 0 : int_zeros + static_cast<int64_t>(int_len));
    }
    trailing = precision > used ? precision - used : 0;
  }
  const bool show_point = frac_len > 0 || frac_zeros > 0 || trailing > 0 || p.force_point;
  const char *prefix = "";
  if (p.prefix_mode == OXK_PREFIX_ALWAYS || (p.prefix_mode == OXK_PREFIX_NONZERO && d.len > 0))
    prefix = base_prefix(p.radix);

  const size_t point_len = show_point ? std::strlen(point) : 0;
  const size_t sign_len = sign != 0 ? 1 : 0;
  const Padding pad(p, static_cast<long long>(sign_len + std::strlen(prefix) + int_len + point_len + frac_len +
                                              std::strlen(exponent_text)) +
                           int_zeros + frac_zeros + trailing);
  Output out(funs, data);
  pad.at(out, OXK_ALIGN_RIGHT);
  out.memory(&sign, sign_len);
  out.text(prefix);
  pad.at(out, OXK_ALIGN_INTERNAL);
  out.memory(int_digits, int_len);
  out.reps('0', int_zeros);
  out.memory(point, point_len);
  out.reps('0', frac_zeros);
  out.memory(frac_digits, frac_len);
  out.reps('0', trailing);
  out.text(exponent_text);
  pad.at(out, OXK_ALIGN_LEFT);
  if (got != nullptr) (*__oxk_free_func)(got, std::strlen(got) + 1);
  return out.result();
}
