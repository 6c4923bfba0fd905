// Reading the library's numbers in scanf: the longest text that is, or
// begins, a number of the directive's kind is taken one character at a time
// within the field width, checked against the grammar as it grows, and only
// a complete number reaches the set_str conversion. A text that stops short
// of a number (a bare sign or prefix, "3/", "1e+") is a matching failure, as
// is one that the conversion rejects.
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

  ScanSource src_;
  std::size_t width_;
  std::size_t taken_ = 0;  // characters read, the one in c_ included
  int c_ = NOT_READ;       // the latest character read, not yet stored
  ScanText text_;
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

long long NumberReader::read(NumberKind kind, int base, void *target) {
  next();
  if (c_ == -1) return NUMBER_AT_END;
  bool ok = read_integer(base);
  if (ok && kind == NumberKind::rational && c_ == '/') {
    take();
    ok = read_integer(base);
  }
  // The character that ended the text goes back, unless the width kept it unread.
  if (c_ != NOT_READ) src_.unget(c_);
  if (!ok) return NUMBER_MISMATCH;
  if (target != nullptr) {
    const int rc = kind == NumberKind::integer ? __oxkz_set_str(static_cast<xkz_rec *>(target), text_.c_str(), base)
                                               : __oxkq_set_str(static_cast<xkq_rec *>(target), text_.c_str(), base);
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

}  // namespace oxk
