// The float text reader __oxkf_set_str on any bytes in any base and at a
// few precisions. A rejected text leaves the record exactly as it was; an
// accepted one parses the same way twice, and its text from get_str reads
// back to a value that prints the same.
#include "fuzz_support.hpp"

namespace {

struct FloatSnapshot {
  int prec, size, exp;
  const xk_limb_t *d;
  ref::Limbs limbs;
  explicit FloatSnapshot(const xkf_rec &f)
      : prec(f._xk_prec), size(f._xk_size), exp(f._xk_exp), d(f._xk_d),
        limbs(f._xk_d, f._xk_d + (f._xk_size < 0 ? -f._xk_size : f._xk_size)) {}
  bool same(const xkf_rec &f) const { return FloatSnapshot(f).limbs == limbs && f._xk_prec == prec &&
                                             f._xk_size == size && f._xk_exp == exp && f._xk_d == d; }
};

// The digits and exponent of f in the base, as one string.
std::string printed(const xkf_rec &f, int base, size_t n) {
  xk_exponent_t x;
  char *s = __oxkf_get_str(nullptr, &x, base, n, &f);
  std::string out = std::string(s) + "@" + std::to_string(x);
  fz::free_text(s);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fz::Input in(data, size);
  const int base = in.byte() % 132 - 66;  // -66 to 65: every base, and some that are not
  const auto bits = static_cast<xk_bitcount_t>(64 + 32 * (in.byte() % 8));
  const std::string text = in.rest_string();  // an embedded NUL ends the text early
  xkf_rec f, again;
  __oxkf_init2(&f, bits);
  __oxkf_init2(&again, bits);
  __oxkf_set_si(&f, -123456789);
  const FloatSnapshot before(f);
  if (__oxkf_set_str(&f, text.c_str(), base) != 0) {
    fz::check(before.same(f), "set_str changed a float on rejected text");
  } else {
    fz::check(__oxkf_set_str(&again, text.c_str(), base) == 0 && __oxkf_cmp(&f, &again) == 0,
              "set_str parsed the same text two ways");
    // Read back from get_str's digits in decimal: ".DIGITS" with a decimal
    // exponent in base -10.
    const int b = base == 0 ? 10 : base < 0 ? -base : base;
    const int out = b <= 36 ? -b : 10;
    xk_exponent_t x;
    char *s = __oxkf_get_str(nullptr, &x, out, 0, &f);
    const bool negative = s[0] == '-';
    const std::string dotted = std::string(negative ? "-." : ".") + (s + negative) + "@" + std::to_string(x);
    fz::free_text(s);
    fz::check(__oxkf_set_str(&again, dotted.c_str(), out) == 0, "set_str rejected get_str's text", dotted);
    fz::check(printed(again, out, 0) == printed(f, out, 0), "get_str's text read back to another value", dotted);
  }
  __oxkf_clear(&f);
  __oxkf_clear(&again);
  return 0;
}
