// Reading the library's numbers in scanf: the longest text that is, or
// begins, a number of the directive's kind is taken one character at a time
// within the field width, checked against the grammar as it grows, and only
// a complete number reaches the set_str conversion. A text that stops short
// of a number (a bare sign or prefix, "3/", "1e+", "0x1p") is a matching
// failure, as is one that the conversion rejects.
#include <clocale>
#include <cstdint>
#include <cstring>

#include "format/scan_number.hpp"

namespace oxk {
namespace {

// The number's text, NUL-terminated: in the reader's own block while it is
// short, then in one from the allocation hook, doubled when full so that a
// number of n characters costs O(n) copying.
class ScanText {
 public:
  ScanText() = default;
  ~ScanText() {
    if (p_ != local_) (*__oxk_free_func)(p_, size_);
  }
  ScanText(const ScanText &) = delete;
  ScanText &operator=(const ScanText &) = delete;

  void push(char c) {
    if (len_ + 1 == size_) grow();
    p_[len_++] = c;
  }
  const char *c_str() {
    p_[len_] = '\0';
    return p_;
  }

 private:
  void grow() {
    if (p_ == local_) {
      p_ = static_cast<char *>((*__oxk_allocate_func)(2 * size_));
      std::memcpy(p_, local_, len_);
    } else {
      p_ = static_cast<char *>((*__oxk_reallocate_func)(p_, size_, 2 * size_));
    }
    size_ *= 2;
  }

  char local_[256];
  char *p_ = local_;
  std::size_t size_ = sizeof local_;
  std::size_t len_ = 0;  // characters before the NUL
};

// The value of c as a digit, 255 for a character that is none (the end of
// input and the unread mark included).
inline unsigned digit_of(int c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 255;
}

class NumberReader {
 public:
  NumberReader(const ScanSource &src, std::size_t width) : src_(src), width_(width) {}

  // Reads and converts; see read_number.
  long long read(NumberKind kind, int base, void *target);

 private:
  // c_ after the width is spent: nothing more was read.
  static constexpr int NOT_READ = -2;

  // Reads the next character into c_, or marks it unread at the width.
  void next() {
    if (taken_ == width_) {
      c_ = NOT_READ;
      return;
    }
    c_ = src_.get();
    if (c_ != -1) ++taken_;
  }
  // Stores c_ and reads on.
  void take() {
    text_.push(static_cast<char>(c_));
    next();
  }
  void read_sign() {
    if (c_ == '-') {
      take();
    } else if (c_ == '+') {
      next();
    }
  }
  bool read_digits(unsigned base) {
    bool any = false;
    for (; digit_of(c_) < base; any = true) take();
    return any;
  }
  bool read_integer(int base);
  bool read_float();
  bool read_binary_exponent();
  int convert_float(xkf_rec *f);

  // The largest power of two a hexadecimal float's exponent applies, the
  // bit-count range of the scaling; beyond it the text is rejected, as
  // __oxkf_set_str rejects a decimal exponent beyond 32 bits.
  static constexpr xk_bitcount_t MAX_BINARY_EXPONENT = UINT32_MAX;

  ScanSource src_;
  std::size_t width_;
  std::size_t taken_ = 0;  // characters read, the one in c_ included
  int c_ = NOT_READ;       // the latest character read, not yet stored
  ScanText text_;
  bool hex_ = false;                    // a hexadecimal float: its "0x" is not in the text
  xk_bitcount_t binary_exponent_ = 0;   // its power of two, kept out of the text
  bool binary_exponent_negative_ = false;
  bool binary_exponent_too_large_ = false;
};

// One integer, numerator or denominator: sign, prefix when the base is 0,
// digits; true when the part has a digit.
bool NumberReader::read_integer(int base) {
  read_sign();
  bool digits = false;
  if (base == 0) {
    base = 10;
    if (c_ == '0') {
      take();
      digits = true;
      base = 8;
      if (c_ == 'x' || c_ == 'X') {
        take();
        digits = false;
        base = 16;
      }
    }
  }
  return read_digits(static_cast<unsigned>(base)) || digits;
}

// A float: a sign, then either a decimal mantissa with the locale's decimal
// point and an optional "e" exponent, or after "0x" a hexadecimal mantissa
// and an optional "p" exponent of two in decimal. True when the mantissa has
// a digit, and so has the exponent if there is one.
bool NumberReader::read_float() {
  read_sign();
  bool digits = false;
  if (c_ == '0') {
    take();
    digits = true;
    if (c_ == 'x' || c_ == 'X') {
      next();
      hex_ = true;
      digits = false;
    }
  }
  const unsigned base = hex_ ? 16 : 10;
  digits = read_digits(base) || digits;
  const char *point = std::localeconv()->decimal_point;
  if (point[0] != '\0' && c_ == static_cast<unsigned char>(point[0])) {
    for (std::size_t i = 1; point[i] != '\0'; ++i) {
      next();
      // A width that ends inside the point ends a mantissa that has digits.
      if (c_ != static_cast<unsigned char>(point[i])) return c_ == NOT_READ && digits;
    }
    for (const char *s = point; *s != '\0'; ++s) text_.push(*s);
    next();
    digits = read_digits(base) || digits;
  }
  if (!digits) return false;
  if (hex_) return c_ == 'p' || c_ == 'P' ? read_binary_exponent() : true;
  if (c_ != 'e' && c_ != 'E') return true;
  take();
  if (c_ == '-' || c_ == '+') take();
  return read_digits(10);
}

// The "p" exponent of a hexadecimal float: a sign and decimal digits, read
// into a count instead of the text.
bool NumberReader::read_binary_exponent() {
  next();
  binary_exponent_negative_ = c_ == '-';
  if (c_ == '-' || c_ == '+') next();
  bool any = false;
  for (unsigned d; (d = digit_of(c_)) < 10; any = true) {
    if (binary_exponent_ > (MAX_BINARY_EXPONENT - d) / 10) {
      binary_exponent_too_large_ = true;
    } else {
      binary_exponent_ = binary_exponent_ * 10 + d;
    }
    next();
  }
  return any;
}

// The float's value: the text in base 10, or the hexadecimal mantissa times
// the power of two.
int NumberReader::convert_float(xkf_rec *f) {
  if (!hex_) return __oxkf_set_str(f, text_.c_str(), 10);
  if (binary_exponent_too_large_ || __oxkf_set_str(f, text_.c_str(), 16) != 0) return -1;
  if (binary_exponent_negative_) {
    __oxkf_div_2exp(f, f, binary_exponent_);
  } else {
    __oxkf_mul_2exp(f, f, binary_exponent_);
  }
  return 0;
}

long long NumberReader::read(NumberKind kind, int base, void *target) {
  next();
  if (c_ == -1) return NUMBER_AT_END;
  bool ok = kind == NumberKind::floating ? read_float() : read_integer(base);
  if (ok && kind == NumberKind::rational && c_ == '/') {
    take();
    ok = read_integer(base);
  }
  // The character that ended the text goes back, unless the width kept it unread.
  if (c_ != NOT_READ) src_.unget(c_);
  if (!ok) return NUMBER_MISMATCH;
  if (target != nullptr) {
    int rc;
    switch (kind) {
      case NumberKind::integer: rc = __oxkz_set_str(static_cast<xkz_rec *>(target), text_.c_str(), base); break;
      case NumberKind::rational: rc = __oxkq_set_str(static_cast<xkq_rec *>(target), text_.c_str(), base); break;
      default: rc = convert_float(static_cast<xkf_rec *>(target)); break;
    }
    if (rc != 0) return NUMBER_MISMATCH;
  }
  const std::size_t pushed_back = c_ >= 0 ? 1 : 0;
  return static_cast<long long>(taken_ - pushed_back);
}

}  // namespace

long long read_number(const ScanSource &src, NumberKind kind, int base, std::size_t width, void *target) {
  NumberReader reader(src, width);
  return reader.read(kind, base, target);
}

void set_count(xkz_rec *z, std::uint64_t n) { __oxkz_import(z, 1, -1, sizeof n, 0, 0, &n); }

void set_count(xkq_rec *q, std::uint64_t n) {
  set_count(&q->_xk_num, n);
  __oxkz_set_ui(&q->_xk_den, 1);
}

// Every float holds two limbs exactly.
void set_count(xkf_rec *f, std::uint64_t n) {
  __oxkf_set_ui(f, static_cast<xk_ulong_t>(n >> 32));
  __oxkf_mul_2exp(f, f, 32);
  __oxkf_add_ui(f, f, static_cast<xk_ulong_t>(n));
}

}  // namespace oxk
