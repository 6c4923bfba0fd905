// Lays out the digit string of an integer or a rational in a field: sign,
// base prefix, zeros up to the precision, padding to the width.
#include <cstring>

#include "format/output.hpp"

extern "C" int __oxk_doprnt_integer(const oxk_doprnt_funs *funs, void *data, const oxk_doprnt_params *params,
                                    const char *s) {
  using namespace oxk;
  const oxk_doprnt_params &p = *params;
  char sign = p.sign_char;
  if (*s == '-') {
    sign = '-';
    ++s;
  }
  // An explicit zero precision prints no digits for zero.
  if (s[0] == '0' && p.precision == 0) ++s;

  // A rational's denominator carries a prefix of its own; "#" (prefix only
  // for non-zero) takes it off a part that is zero.
  const char *slash = std::strchr(s, '/');
  const char *prefix = "";
  const char *den_prefix = "";
  if (p.prefix_mode != OXK_PREFIX_NEVER) {
    prefix = base_prefix(p.radix);
    const bool nonzero_only = p.prefix_mode == OXK_PREFIX_NONZERO;
    if (nonzero_only && s[0] == '0') prefix = "";
    if (slash != nullptr) den_prefix = nonzero_only && slash[1] == '0' ? "" : base_prefix(p.radix);
  }

  const size_t len = std::strlen(s);
  const long long zeros = p.precision > static_cast<long long>(len) ? p.precision - static_cast<long long>(len) : 0;
  const size_t sign_len = sign != 0 ? 1 : 0;
  const Padding pad(p, static_cast<long long>(len + sign_len + std::strlen(prefix) + std::strlen(den_prefix)) + zeros);

  Output out(funs, data);
  pad.at(out, OXK_ALIGN_RIGHT);
  out.memory(&sign, sign_len);
  out.text(prefix);
  out.reps('0', zeros);
  pad.at(out, OXK_ALIGN_INTERNAL);
  if (*den_prefix != '\0') {
    const size_t num_len = static_cast<size_t>(slash + 1 - s);
    out.memory(s, num_len);
    out.text(den_prefix);
    out.memory(s + num_len, len - num_len);
  } else {
    out.memory(s, len);
  }
  pad.at(out, OXK_ALIGN_LEFT);
  return out.result();
}
