// Float from text: a mantissa of digits with at most one decimal point (the
// locale's), white space allowed inside it, then an optional exponent. The
// whole text is read and checked before f is written, so a malformed text
// leaves f unchanged.
//
// The value M·b^E (M the integer of all mantissa digits, E the exponent
// less the digits after the point) is formed with a truncated power of b:
// M·P for E > 0, M / P for E < 0. The limbs below the p + 1 kept ones are
// guard limbs; when the power's error could reach the kept limbs the
// product or quotient is redone with twice the guard (float/conversion.hpp),
// so the result is the exact value truncated to p + 1 limbs.
#include <clocale>
#include <cstring>

#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "float/conversion.hpp"
#include "float/float.hpp"
#include "integer/text.hpp"

namespace oxk {
namespace {

// The exponent marker: "@" in every base, "e" and "E" too when the mantissa
// base is at most 10 (above, "e" is a digit).
inline bool is_marker(unsigned char c, int b) { return c == '@' || (b <= 10 && (c == 'e' || c == 'E')); }

// The first place of the decimal point string in [s, end), or end.
const unsigned char *find_point(const unsigned char *s, const unsigned char *end, const char *point,
                                size_t point_len) {
  if (point_len == 0) return end;
  if (point_len == 1) {
    const void *p = std::memchr(s, point[0], static_cast<size_t>(end - s));
    return p == nullptr ? end : static_cast<const unsigned char *>(p);
  }
  for (; static_cast<size_t>(end - s) >= point_len; ++s)
    if (std::memcmp(s, point, point_len) == 0) return s;
  return end;
}

// Reads the exponent text at s: an optional sign, then at least one digit
// of the exponent base, up to the first character that is not one (the
// rest is ignored). False when there is no digit or the value does not fit
// 32 bits.
bool read_exponent(const unsigned char *s, int exp_base, int64_t &exp) {
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  const unsigned char *digit_value = input_digit_view(exp_base);
  if (digit_value[*s] >= exp_base) return false;
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  uint64_t v = 0;
  for (; digit_value[*s] < exp_base; ++s)
    if ((v = v * static_cast<uint64_t>(exp_base) + digit_value[*s]) > limit) return false;
  exp = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

// Stores the top min(yn, p + 1) limbs of {yp, yn} (normalised) in f with
// the exponent and the sign.
void store_top(xkf_rec *f, const xk_limb_t *yp, xk_size_t yn, int64_t exp, bool negative) {
  const xk_size_t keep = yn < f->_xk_prec + 1 ? yn : f->_xk_prec + 1;
  store_float(f, yp + (yn - keep), keep, static_cast<xk_exponent_t>(exp), negative);
}

// f = ±{mp, mn}·b^e truncated to p + 1 limbs; {mp, mn} normalised, e != 0.
void scale_by_power(xkf_rec *f, const xk_limb_t *mp, xk_size_t mn, int b, int64_t e, bool negative) {
  const xk_size_t p1 = f->_xk_prec + 1;
  const uint64_t k = static_cast<uint64_t>(e < 0 ? -e : e);
  for (xk_size_t guard = 2;; guard *= 2) {
    const xk_size_t m = p1 + guard;
    TmpMarker marker;
    xk_limb_t *pp = OXK_TMP_LIMBS(marker, 2 * m + 2);
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, 2 * m + 2);
    const TruncatedPower power = pow_1_highpart(pp, static_cast<xk_limb_t>(b), k, m, tp);
    const xk_size_t pn = power.n;
    xk_limb_t *yp;
    xk_size_t yn;
    int64_t exp;
    uint64_t err;
    if (e > 0) {
      // M's top m limbs times P; the value is the product times B^(d + the
      // limbs of M left out).
      const xk_size_t un = mn < m ? mn : m;
      bool cut = false;
      for (xk_size_t i = 0; i < mn - un && !cut; ++i) cut = mp[i] != 0;
      yp = OXK_TMP_LIMBS(marker, un + pn);
      yn = scaling_product(yp, mp + (mn - un), un, pp, pn);
      exp = yn + power.d + (mn - un);
      err = conversion_error(yn, cut, un, power, k, m);
    } else {
      // floor(M·B^c / P) with c chosen for about p + 1 + guard quotient
      // limbs; the value is the quotient times B^-(c + d).
      const int64_t c = static_cast<int64_t>(p1) + guard + pn - mn;
      yp = OXK_TMP_LIMBS(marker, mn + c - pn + 1);
      yn = scaling_quotient(yp, mp, mn, c, pp, pn);
      exp = yn - c - power.d;
      err = conversion_error(yn, false, 0, power, k, m);
    }
    const xk_size_t low = yn > p1 ? yn - p1 : 0;
    if (guard_places_decide([yp, low](size_t i) { return yp[low - 1 - i]; }, static_cast<size_t>(low),
                            uint64_t{1} << 32, err)) {
      store_top(f, yp, yn, exp, negative);
      return;
    }
  }
}

}  // namespace
}  // namespace oxk

extern "C" {

int __oxkf_set_str(xkf_rec *f, const char *str, int base) {
  using namespace oxk;
  const char *point = std::localeconv()->decimal_point;
  const size_t point_len = std::strlen(point);
  auto s = reinterpret_cast<const unsigned char *>(str);
  while (is_text_space(*s)) ++s;
  const bool negative = *s == '-';
  if (negative) ++s;

  // A negative base reads its exponent in decimal.
  if (base == 0) base = 10;
  const int exp_base = base < 0 ? 10 : base;
  const int b = base < 0 ? -base : base;
  if (b < 2 || b > 62) return -1;
  const unsigned char *digit_value = input_digit_view(b);
  auto is_digit = [digit_value, b](unsigned char c) { return digit_value[c] < b; };
  const bool point_first = point_len != 0 && std::strncmp(reinterpret_cast<const char *>(s), point, point_len) == 0;
  if (!is_digit(*s) && !(point_first && is_digit(s[point_len]))) return -1;

  // The mantissa ends at the leftmost marker after its first character.
  const unsigned char *end = s + 1;
  while (*end != '\0' && !is_marker(*end, b)) ++end;
  int64_t exp = 0;
  if (*end != '\0' && !read_exponent(end + 1, exp_base, exp)) return -1;

  // The mantissa is the digits before the point and those after it; white
  // space may be among them, a second point is a bad character.
  const unsigned char *pt = find_point(s, end, point, point_len);
  const unsigned char *after = pt == end ? end : pt + point_len;
  if (after != end && find_point(after, end, point, point_len) != end) return -1;
  TmpMarker marker;
  auto *digits = static_cast<unsigned char *>(OXK_TMP_ALLOC(marker, static_cast<size_t>(end - s) + 1));
  const size_t before_digits = text_digits(digits, s, static_cast<size_t>(pt - s), digit_value, b);
  if (before_digits == NOT_DIGITS) return -1;
  const size_t after_digits =
      text_digits(digits + before_digits, after, static_cast<size_t>(end - after), digit_value, b);
  if (after_digits == NOT_DIGITS) return -1;
  size_t nd = before_digits + after_digits;
  // The value is M·b^e: e counts the digits after the point against the
  // exponent, and trailing zero digits move into e.
  int64_t e = exp - static_cast<int64_t>(after_digits);
  size_t lead = 0;
  while (lead < nd && digits[lead] == 0) ++lead;
  if (lead == nd) {
    f->_xk_size = 0;
    f->_xk_exp = 0;
    return 0;
  }
  while (digits[nd - 1] == 0) {
    --nd;
    ++e;
  }

  xk_limb_t *mp = OXK_TMP_LIMBS(marker, limbs_for_digits(nd - lead, b));
  const xk_size_t mn = __oxkn_set_str(mp, digits + lead, nd - lead, b);
  if (e == 0)
    store_top(f, mp, mn, mn, negative);
  else
    scale_by_power(f, mp, mn, b, e, negative);
  return 0;
}

int __oxkf_init_set_str(xkf_rec *f, const char *str, int base) {
  __oxkf_init(f);
  return __oxkf_set_str(f, str, base);
}

}  // extern "C"
