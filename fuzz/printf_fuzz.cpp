// The format parser of the printf family on any format text, over a fixed
// argument list: every argument is the same record, a rational (which also
// reads as an integer record, its numerator) or a float, chosen by the
// first byte, and also read as a pointer by the C runtime's directives. The
// format is tamed first so that no directive can read past the list or
// write through it: no "*", "$", "n" or "s", "N" and the letters of the
// other kind of record turned into this kind's, no float conversion of the
// C runtime's but for long doubles, digit runs of at most three digits, at
// most 24 directives. The bounded buffer, the unbounded buffer
// and the allocated string must agree on the count and the text.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.hpp"

namespace {

std::string tamed_format(const std::string &raw, bool floats) {
  std::string fmt;
  int digits = 0, directives = 0;
  for (char c : raw) {
    if (c == '\0') break;
    if (c == '%' && ++directives > 24) break;
    switch (c) {
      case '*': c = '1'; break;
      case '$': c = '.'; break;
      case 'n': case 's': case 'S': c = 'd'; break;
      case 'N':
      case 'Z':
      case 'Q':
      case 'F': c = floats ? 'F' : (c == 'Q' ? 'Q' : 'Z'); break;
      default: break;
    }
    // The C runtime's float conversions would read doubles that are not
    // passed (registers that differ from call to call): only those of the
    // library's floats and long doubles (read from the list) stay.
    if (std::strchr("eEfgGaA", c) != nullptr && c != '\0' && (fmt.empty() || (fmt.back() != 'F' && fmt.back() != 'L')))
      c = 'd';
    digits = c >= '0' && c <= '9' ? digits + 1 : 0;
    if (digits > 3) c = '.';
    fmt.push_back(c);
  }
  return fmt;
}

#define OXK_ARGS8(a) a, a, a, a, a, a, a, a
#define OXK_ARGS64(a) OXK_ARGS8(a), OXK_ARGS8(a), OXK_ARGS8(a), OXK_ARGS8(a), OXK_ARGS8(a), OXK_ARGS8(a), \
                      OXK_ARGS8(a), OXK_ARGS8(a)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fz::Input in(data, size);
  xkq_rec q;
  xkf_rec f;
  __oxkq_init(&q);
  __oxkf_init2(&f, 128);
  // A numerator of up to four limbs and a small denominator, or a float of
  // that numerator scaled by a power of two, from the input.
  const uint8_t shape = in.byte();
  const bool floats = (shape & 0x80) != 0;
  __oxkz_set_si(&q._xk_num, static_cast<xk_slong_t>(in.u64()));
  __oxkz_mul_2exp(&q._xk_num, &q._xk_num, shape & 0x3F);
  __oxkz_set_ui(&q._xk_den, 1u + (shape & 3u) * 2u);
  __oxkq_canonicalize(&q);
  __oxkf_set_si(&f, __oxkz_get_si(&q._xk_num));
  if (shape & 0x40) __oxkf_div_2exp(&f, &f, shape & 0x3F);
  else __oxkf_mul_2exp(&f, &f, shape & 0x3F);
  const std::string fmt = tamed_format(in.rest_string(), floats);
  const void *a = floats ? static_cast<const void *>(&f) : static_cast<const void *>(&q);

  char small[64];
  const int bounded = __oxk_snprintf(small, sizeof small, fmt.c_str(), OXK_ARGS64(a));
  char *allocated = nullptr;
  const int grown = __oxk_asprintf(&allocated, fmt.c_str(), OXK_ARGS64(a));
  fz::check(bounded == grown, "snprintf and asprintf counts differ", fmt);
  if (grown >= 0) {
    const std::string text(allocated, static_cast<size_t>(grown));
    const size_t kept = text.size() < sizeof small - 1 ? text.size() : sizeof small - 1;
    fz::check(std::memcmp(small, text.data(), kept) == 0 && small[kept] == '\0', "snprintf prefix differs", fmt);
    std::vector<char> big(static_cast<size_t>(grown) + 1);
    fz::check(__oxk_sprintf(big.data(), fmt.c_str(), OXK_ARGS64(a)) == grown &&
                  std::memcmp(big.data(), text.data(), text.size()) == 0 && big[text.size()] == '\0',
              "sprintf differs", fmt);
    __oxk_free_str(allocated);
  }
  __oxkq_clear(&q);
  __oxkf_clear(&f);
  return 0;
}
