// The scanf engine: walks the format, hands each standard directive (with
// "%n" appended, so that the count of characters it consumed comes back) to
// the source's C runtime scanf, and reads the library's integer, rational
// and float directives itself (format/scan_number.cpp).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/scratch.hpp"
#include "format/scan_number.hpp"
#include "oxken.h"

namespace oxk {
namespace {

// The last size modifier of a directive.
enum class SizeModifier { none, h, hh, l, ll, L, j, q, t, z, F, Q, Z };

// One directive, from its "%" to its conversion character.
struct Directive {
  bool suppress = false;
  std::size_t width = 0;  // 0: none
  SizeModifier size = SizeModifier::none;
  char conversion = '\0';  // NUL when the format ends inside the directive
  const char *last;        // the conversion character (the scan set's "]")
};

// Reads the directive whose "%" is at p.
Directive parse_directive(const char *p) {
  Directive d;
  for (;;) {
    const char c = *++p;
    if (c >= '0' && c <= '9') {
      const auto digit = static_cast<std::size_t>(c - '0');
      d.width = d.width > (SIZE_MAX - digit) / 10 ? SIZE_MAX : d.width * 10 + digit;
      continue;
    }
    switch (c) {
      case '*': d.suppress = true; continue;
      case '\'':
      case 'm': continue;  // grouping and allocation flags: the C runtime's concern
      case 'h': d.size = d.size == SizeModifier::h ? SizeModifier::hh : SizeModifier::h; continue;
      case 'l': d.size = d.size == SizeModifier::l ? SizeModifier::ll : SizeModifier::l; continue;
      case 'L': d.size = SizeModifier::L; continue;
      case 'j': d.size = SizeModifier::j; continue;
      case 'q': d.size = SizeModifier::q; continue;
      case 't': d.size = SizeModifier::t; continue;
      case 'z': d.size = SizeModifier::z; continue;
      case 'F': d.size = SizeModifier::F; continue;
      case 'Q': d.size = SizeModifier::Q; continue;
      case 'Z': d.size = SizeModifier::Z; continue;
      case '[':
        // The scan set: an optional "^", a "]" that comes first belongs to
        // it, then everything up to the closing "]".
        if (p[1] == '^') ++p;
        if (p[1] == ']') ++p;
        do {
          if (*++p == '\0') {
            d.last = p;
            return d;
          }
        } while (*p != ']');
        d.conversion = '[';
        d.last = p;
        return d;
      default:
        d.conversion = c;
        d.last = p;
        return d;
    }
  }
}

// The base of an integer conversion; 0 reads a prefix.
int conversion_base(char conversion) {
  switch (conversion) {
    case 'd':
    case 'u': return 10;
    case 'o': return 8;
    case 'x':
    case 'X': return 16;
    default: return 0;
  }
}

// True when c is a numeric conversion character.
bool is_number_conversion(char c) { return c != '\0' && std::strchr("diuoxXaAeEfgG", c) != nullptr; }

// The white space of the C runtime's classification; the end of input is not.
inline bool is_scan_space(int c) { return c != -1 && std::isspace(static_cast<unsigned char>(c)) != 0; }

class Engine {
 public:
  Engine(const oxk_doscan_funs_rec *funs, void *data) : src_{funs, data} {}
  int run(const char *fmt, va_list ap);

 private:
  // Skips white space in the input, counting it.
  void skip_white() {
    int c;
    while (is_scan_space(c = src_.get())) ++consumed_;
    src_.unget(c);
  }
  // Matches a literal character of the format; false, with the call's result
  // in `result`, when it does not match.
  bool match_literal(char want, int &result) {
    const int c = src_.get();
    if (c == static_cast<unsigned char>(want)) {
      ++consumed_;
      return true;
    }
    src_.unget(c);
    result = c == -1 ? input_failure() : fields_;
    return false;
  }
  // The result after an input failure: -1 before the first assignment.
  int input_failure() const { return fields_ == 0 ? -1 : fields_; }
  void store_count(SizeModifier size, void *target) const;

  ScanSource src_;
  std::uint64_t consumed_ = 0;  // characters taken from the input
  int fields_ = 0;              // fields assigned
};

// Stores the character count through a %n target of the directive's type.
void Engine::store_count(SizeModifier size, void *target) const {
  const std::uint64_t n = consumed_;
  switch (size) {
    case SizeModifier::none: *static_cast<int *>(target) = static_cast<int>(n); break;
    case SizeModifier::h: *static_cast<short *>(target) = static_cast<short>(n); break;
    case SizeModifier::hh: *static_cast<signed char *>(target) = static_cast<signed char>(n); break;
    case SizeModifier::l: *static_cast<long *>(target) = static_cast<long>(n); break;
    case SizeModifier::ll:
    case SizeModifier::L:
    case SizeModifier::q: *static_cast<long long *>(target) = static_cast<long long>(n); break;
    case SizeModifier::j: *static_cast<intmax_t *>(target) = static_cast<intmax_t>(n); break;
    case SizeModifier::t:
    case SizeModifier::z: *static_cast<ptrdiff_t *>(target) = static_cast<ptrdiff_t>(n); break;
    case SizeModifier::Z: set_count(static_cast<xkz_rec *>(target), n); break;
    case SizeModifier::Q: set_count(static_cast<xkq_rec *>(target), n); break;
    case SizeModifier::F: set_count(static_cast<xkf_rec *>(target), n); break;
  }
}

int Engine::run(const char *fmt, va_list ap) {
  // A standard directive is at most the whole format; "%n" and a NUL follow it.
  TmpMarker marker;
  auto *text = static_cast<char *>(OXK_TMP_ALLOC(marker, std::strlen(fmt) + 4));
  int result = 0;

  for (const char *p = fmt; *p != '\0'; ++p) {
    if (is_scan_space(static_cast<unsigned char>(*p))) {
      skip_white();
      continue;
    }
    if (*p != '%') {
      if (!match_literal(*p, result)) return result;
      continue;
    }

    const char *start = p;
    const Directive d = parse_directive(p);
    p = d.last;
    switch (d.conversion) {
      case '\0': return fields_;
      case '%':
        // As in the C runtime, white space before the "%" is skipped.
        skip_white();
        if (!match_literal('%', result)) return result;
        continue;
      case 'n':
        if (!d.suppress) store_count(d.size, va_arg(ap, void *));
        continue;
      case 'c':
      case 'p':
      case 's':
      case '[': break;
      default:
        if (!is_number_conversion(d.conversion)) continue;  // not a directive
        if (d.size == SizeModifier::Z || d.size == SizeModifier::Q || d.size == SizeModifier::F) {
          skip_white();
          const NumberKind kind = d.size == SizeModifier::Z   ? NumberKind::integer
                                  : d.size == SizeModifier::Q ? NumberKind::rational
                                                              : NumberKind::floating;
          void *target = d.suppress ? nullptr : va_arg(ap, void *);
          const long long n =
              read_number(src_, kind, conversion_base(d.conversion), d.width == 0 ? SIZE_MAX : d.width, target);
          if (n == NUMBER_AT_END) return input_failure();
          if (n == NUMBER_MISMATCH) return fields_;
          consumed_ += static_cast<std::uint64_t>(n);
          if (!d.suppress) ++fields_;
          continue;
        }
    }

    // A standard directive: the C runtime reads it and reports its length
    // through the appended %n, which stays -1 when it did not get there.
    const auto len = static_cast<std::size_t>(p - start) + 1;
    std::memcpy(text, start, len);
    std::memcpy(text + len, "%n", 3);
    int n = -1;
    const int r = d.suppress ? src_.funs->scan(src_.data, text, &n, nullptr)
                             : src_.funs->scan(src_.data, text, va_arg(ap, void *), &n);
    if (r == -1) return input_failure();
    if ((r == 0 && !d.suppress) || n == -1) return fields_;
    consumed_ += static_cast<std::uint64_t>(n);
    src_.funs->step(src_.data, n);
    if (!d.suppress) ++fields_;
  }
  return fields_;
}

}  // namespace
}  // namespace oxk

extern "C" int __oxk_doscan(const oxk_doscan_funs_rec *funs, void *data, const char *fmt, va_list ap) {
  oxk::Engine engine(funs, data);
  return engine.run(fmt, ap);
}
