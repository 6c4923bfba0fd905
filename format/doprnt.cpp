// The formatting engine: walks a format, hands the C runtime's directives
// with the literal text around them to the target's `format` function in
// chunks, and converts the library's directives itself.
//
// The walk keeps two argument positions: `ap`, stepped over every argument
// the format names so far, and `chunk_ap`, the position at the start of the
// pending chunk of text. A library directive first flushes the pending chunk
// with `chunk_ap`, then reads its own arguments from `ap`; the next chunk
// starts after it with a copy of `ap`. Standard directives are only stepped
// over, with the argument type their size letter gives, so that the two
// positions stay in step with what the C runtime reads.
#include <cstdarg>
#include <climits>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/record.hpp"
#include "format/output.hpp"

namespace {

using oxk::Output;

// The size letter of a directive; the last one read counts.
enum class Size { None, Char, Short, Long, LongLong, IntMax, SizeT, PtrDiff, Limb, Integer, Rational, Float, Vector };

bool is_library_type(Size s) { return s == Size::Integer || s == Size::Rational || s == Size::Float || s == Size::Vector; }

oxk_doprnt_params reset_params() {
  oxk_doprnt_params p;
  p.radix = 10;
  p.conversion = 0;
  p.exponent_format = "e%c%02ld";
  p.exponent_in_bits = 0;
  p.fill_char = ' ';
  p.alignment = OXK_ALIGN_RIGHT;
  p.precision = 6;
  p.prefix_mode = OXK_PREFIX_NEVER;
  p.force_point = 0;
  p.keep_trailing_zeros = 1;
  p.sign_char = 0;
  p.min_width = 0;
  return p;
}

// The float layout a conversion letter asks for. "#" (read as the prefix
// mode) forces the point and keeps trailing zeros, except in the
// hexadecimal forms, which always show their prefix.
void float_layout(char c, bool precision_seen, oxk_doprnt_params &p) {
  const bool hash = p.prefix_mode == OXK_PREFIX_NONZERO;
  switch (c) {
    case 'f': p.conversion = OXK_LAYOUT_FIXED; break;
    case 'e': p.conversion = OXK_LAYOUT_SCIENTIFIC; break;
    case 'E':
      p.conversion = OXK_LAYOUT_SCIENTIFIC;
      p.radix = -10;
      p.exponent_format = "E%c%02ld";
      break;
    case 'g':
      p.conversion = OXK_LAYOUT_GENERAL;
      p.keep_trailing_zeros = 0;
      break;
    case 'G':
      p.conversion = OXK_LAYOUT_GENERAL;
      p.keep_trailing_zeros = 0;
      p.radix = -10;
      p.exponent_format = "E%c%02ld";
      break;
    default:  // 'a', 'A'
      p.conversion = OXK_LAYOUT_SCIENTIFIC;
      p.radix = c == 'a' ? 16 : -16;
      p.exponent_format = c == 'a' ? "p%c%ld" : "P%c%ld";
      p.exponent_in_bits = 1;
      p.prefix_mode = OXK_PREFIX_ALWAYS;
      if (!precision_seen) p.precision = -1;
      return;
  }
  if (hash) {
    p.force_point = 1;
    p.keep_trailing_zeros = 1;
  }
}

class Engine {
 public:
  Engine(const oxk_doprnt_funs *funs, void *data, char *copy, va_list ap) : out_(funs, data), pending_(copy) {
    va_copy(ap_, ap);
    va_copy(chunk_ap_, ap);
  }
  ~Engine() {
    va_end(ap_);
    va_end(chunk_ap_);
  }
  Engine(const Engine &) = delete;
  Engine &operator=(const Engine &) = delete;

  int run();

 private:
  // How a directive ended.
  enum class Step { Continue, Fail };

  Step directive(char *percent);
  bool flush(char *percent);
  void next_chunk(char *after);
  bool integer(Size size, const oxk_doprnt_params &p);
  bool store_count(Size size);
  void skip_integer(Size size);

  Output out_;
  char *pending_;  // start of the literal text not yet handed on
  va_list ap_;
  va_list chunk_ap_;
  char *p_ = nullptr;  // the scan position
};

int Engine::run() {
  p_ = pending_;
  while ((p_ = std::strchr(p_, '%')) != nullptr) {
    if (directive(p_) == Step::Fail) return -1;
  }
  if (*pending_ != '\0') out_.format(pending_, chunk_ap_);
  out_.final();
  return out_.result();
}

// Hands the pending text before the directive at `percent` to the target.
bool Engine::flush(char *percent) {
  if (percent == pending_) return true;
  *percent = '\0';
  return out_.format(pending_, chunk_ap_);
}

// The next chunk of text starts at `after`, its arguments where `ap_` is.
void Engine::next_chunk(char *after) {
  pending_ = after;
  va_end(chunk_ap_);
  va_copy(chunk_ap_, ap_);
}

// Steps over the argument of a C integer conversion.
void Engine::skip_integer(Size size) {
  switch (size) {
    case Size::Long: (void)va_arg(ap_, long); break;
    case Size::LongLong: (void)va_arg(ap_, long long); break;
    case Size::IntMax: (void)va_arg(ap_, intmax_t); break;
    case Size::SizeT: (void)va_arg(ap_, size_t); break;
    case Size::PtrDiff: (void)va_arg(ap_, ptrdiff_t); break;
    case Size::Limb: (void)va_arg(ap_, xk_limb_t); break;
    default: (void)va_arg(ap_, int); break;
  }
}

// An integer conversion of the library's types: the digit string from the
// number layer, into a block sized by the digit bound (sign and NUL
// included), laid out by the integer layout.
bool Engine::integer(Size size, const oxk_doprnt_params &p) {
  const int base = p.radix < 0 ? -p.radix : p.radix;
  const xkq_rec *q = nullptr;
  xkz_rec vector;
  const xkz_rec *z;
  if (size == Size::Rational) {
    q = va_arg(ap_, const xkq_rec *);
    z = &q->_xk_num;
  } else if (size == Size::Vector) {
    // A record over the caller's limbs, high zero limbs stripped.
    const xk_limb_t *up = va_arg(ap_, const xk_limb_t *);
    const xk_size_t count = va_arg(ap_, xk_size_t);
    xk_size_t n = oxk::abs_size(count);
    while (n > 0 && up[n - 1] == 0) --n;
    vector = xkz_rec{n, count < 0 ? -n : n, const_cast<xk_limb_t *>(up)};
    z = &vector;
  } else {
    z = va_arg(ap_, const xkz_rec *);
  }
  size_t bytes = __oxkz_sizeinbase(z, base) + 2;
  if (q != nullptr) bytes += __oxkz_sizeinbase(&q->_xk_den, base) + 1;
  const oxk::TextBlock<128> text(bytes);
  if (q != nullptr) __oxkq_get_str(text.get(), p.radix, q);
  else __oxkz_get_str(text.get(), p.radix, z);
  return out_.add(__oxk_doprnt_integer(out_.funs(), out_.data(), &p, text.get()));
}

// "n": the count so far, stored through the argument as its size letter says.
bool Engine::store_count(Size size) {
  const int total = out_.total();
  switch (size) {
    case Size::Char: *va_arg(ap_, signed char *) = static_cast<signed char>(total); break;
    case Size::Short: *va_arg(ap_, short *) = static_cast<short>(total); break;
    case Size::Long: *va_arg(ap_, long *) = total; break;
    case Size::LongLong: *va_arg(ap_, long long *) = total; break;
    case Size::IntMax: *va_arg(ap_, intmax_t *) = total; break;
    case Size::SizeT: *va_arg(ap_, size_t *) = static_cast<size_t>(total); break;
    case Size::PtrDiff: *va_arg(ap_, ptrdiff_t *) = total; break;
    case Size::Limb: *va_arg(ap_, xk_limb_t *) = static_cast<xk_limb_t>(total); break;
    case Size::Integer: __oxkz_set_si(va_arg(ap_, xkz_rec *), total); break;
    case Size::Rational: __oxkq_set_si(va_arg(ap_, xkq_rec *), total, 1); break;
    case Size::Float: __oxkf_set_si(va_arg(ap_, xkf_rec *), total); break;
    case Size::Vector: {
      xk_limb_t *rp = va_arg(ap_, xk_limb_t *);
      const xk_size_t n = oxk::abs_size(va_arg(ap_, xk_size_t));
      if (n > 0) {
        rp[0] = static_cast<xk_limb_t>(total);
        __oxkn_zero(rp + 1, n - 1);
      }
      break;
    }
    case Size::None: *va_arg(ap_, int *) = total; break;
  }
  return true;
}

// Reads the directive that starts at `percent` and acts on it; on Continue
// the scan goes on from p_.
Engine::Step Engine::directive(char *percent) {
  oxk_doprnt_params p = reset_params();
  Size size = Size::None;
  bool precision_seen = false;
  int *number = &p.min_width;  // where digits and "*" go
  char *q = percent + 1;
  for (;;) {
    const char c = *q++;
    int radix = 10;
    switch (c) {
      case '\'': continue;  // digit grouping: none for the library's numbers
      case ' ':
      case '+': p.sign_char = c; continue;
      case '#': p.prefix_mode = OXK_PREFIX_NONZERO; continue;
      case '-': p.alignment = OXK_ALIGN_LEFT; continue;
      case '0':
        if (number == &p.precision) {
          p.precision = 0;
        } else {
          p.fill_char = '0';
          if (p.alignment == OXK_ALIGN_RIGHT) p.alignment = OXK_ALIGN_INTERNAL;
        }
        continue;
      case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
        long long v = c - '0';
        while (*q >= '0' && *q <= '9') {
          v = v * 10 + (*q++ - '0');
          if (v > INT_MAX) return Step::Fail;
        }
        *number = static_cast<int>(v);
        continue;
      }
      case '*': {
        int v = va_arg(ap_, int);
        if (number == &p.precision) {
          p.precision = v < 0 ? -1 : v;  // a negative precision is no precision
        } else {
          if (v == INT_MIN) return Step::Fail;
          if (v < 0) p.alignment = OXK_ALIGN_LEFT;
          p.min_width = v < 0 ? -v : v;
        }
        continue;
      }
      case '.':
        precision_seen = true;
        p.precision = -1;
        number = &p.precision;
        continue;
      case 'h': size = size == Size::Short ? Size::Char : Size::Short; continue;
      case 'l': size = size == Size::Long ? Size::LongLong : Size::Long; continue;
      case 'L':
      case 'q': size = Size::LongLong; continue;
      case 'j': size = Size::IntMax; continue;
      case 'z': size = Size::SizeT; continue;
      case 't': size = Size::PtrDiff; continue;
      case 'F': size = Size::Float; continue;
      case 'N': size = Size::Vector; continue;
      case 'Q': size = Size::Rational; continue;
      case 'Z': size = Size::Integer; continue;
      case 'M':
        // A limb is an unsigned int on every host: the C runtime reads it
        // with no size letter, so the letter leaves the copy.
        std::memmove(q - 1, q, std::strlen(q) + 1);
        --q;
        size = Size::Limb;
        continue;

      case 'o': radix = 8; goto integer;
      case 'x': radix = 16; goto integer;
      case 'X': radix = -16; goto integer;
      case 'd':
      case 'i':
      case 'u':
      integer:
        if (size == Size::Float) return Step::Fail;  // floats have no integer conversions
        if (!is_library_type(size)) {
          skip_integer(size);
          break;
        }
        if (!precision_seen) p.precision = -1;
        p.radix = radix;
        if (!flush(percent) || !integer(size, p)) return Step::Fail;
        next_chunk(q);
        break;

      case 'b':
      case 'B':
        // Binary, a C runtime conversion of recent standards: none of the
        // library's types has it.
        if (is_library_type(size)) return Step::Fail;
        skip_integer(size);
        break;

      case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
        if (size == Size::Float) {
          float_layout(c, precision_seen, p);
          if (!flush(percent) || !out_.add(__oxk_doprnt_xkf2(out_.funs(), out_.data(), &p,
                                                              std::localeconv()->decimal_point,
                                                              va_arg(ap_, const xkf_rec *))))
            return Step::Fail;
          next_chunk(q);
          break;
        }
        if (is_library_type(size)) return Step::Fail;
        if (size == Size::LongLong) (void)va_arg(ap_, long double);
        else (void)va_arg(ap_, double);
        break;

      case 'c':
      case 'C':
        if (is_library_type(size)) return Step::Fail;
        (void)va_arg(ap_, int);  // a char or a wint_t, both promoted to int
        break;
      case 's':
      case 'S':
      case 'p':
        if (is_library_type(size)) return Step::Fail;
        (void)va_arg(ap_, void *);
        break;

      case 'n':
        if (!flush(percent) || !store_count(size)) return Step::Fail;
        next_chunk(q);
        break;

      case '\0':
        // The format ends inside the directive. The C runtime need not
        // accept that (its behaviour is undefined), so the call fails.
        return Step::Fail;
      default:
        // Not a conversion ("%%" among them): literal text for the runtime.
        if (is_library_type(size)) return Step::Fail;
        break;
    }
    p_ = q;
    return Step::Continue;
  }
}

}  // namespace

extern "C" int __oxk_doprnt(const oxk_doprnt_funs *funs, void *data, const char *fmt, va_list ap) {
  // The engine writes NULs into a copy of the format to cut it into chunks.
  const size_t bytes = std::strlen(fmt) + 1;
  const oxk::TextBlock<256> copy(bytes);
  std::memcpy(copy.get(), fmt, bytes);
  Engine engine(funs, data, copy.get(), ap);
  return engine.run();
}
