// Shared pieces of the formatted output: writing through a target's table
// with a running count, the base prefixes, and padding around a laid-out
// field.
#pragma once

#include <cstdarg>
#include <climits>
#include <cstddef>
#include <cstring>

#include "core/scratch.hpp"
#include "oxken.h"

namespace oxk {

// Writes through an output table and adds up the counts. The first failed
// call, or a total beyond INT_MAX (an int count cannot hold it), makes the
// result -1 and turns every later call into a no-op.
class Output {
 public:
  Output(const oxk_doprnt_funs *funs, void *data) : funs_(funs), data_(data) {}

  const oxk_doprnt_funs *funs() const { return funs_; }
  void *data() const { return data_; }
  bool failed() const { return failed_; }
  int result() const { return failed_ ? -1 : static_cast<int>(total_); }
  int total() const { return static_cast<int>(total_); }

  // Adds a count some output function returned.
  bool add(long long count) {
    if (failed_ || count < 0 || count > INT_MAX - total_) failed_ = true;
    else total_ += count;
    return !failed_;
  }
  // Fails now unless `count` more characters still fit an int total.
  bool reserve(size_t count) {
    if (count > static_cast<size_t>(INT_MAX - total_)) failed_ = true;
    return !failed_;
  }

  bool memory(const char *s, size_t n) {
    if (n == 0 || failed_) return !failed_;
    if (!reserve(n)) return false;
    return add(funs_->memory(data_, s, n));
  }
  bool text(const char *s) { return memory(s, std::strlen(s)); }
  bool reps(char c, long long count) {
    if (count <= 0 || failed_) return !failed_;
    if (!reserve(static_cast<size_t>(count))) return false;
    return add(funs_->reps(data_, static_cast<unsigned char>(c), static_cast<int>(count)));
  }
  // A chunk of format text and its arguments, through the C runtime's rules.
  bool format(const char *fmt, va_list ap) {
    if (failed_) return false;
    return add(funs_->format(data_, fmt, ap));
  }
  bool final() {
    if (!failed_ && funs_->final != nullptr && funs_->final(data_) < 0) failed_ = true;
    return !failed_;
  }

 private:
  const oxk_doprnt_funs *funs_;
  void *data_;
  long long total_ = 0;
  bool failed_ = false;
};

// A block for the engine's own text: inside the object up to Small bytes,
// otherwise a scratch chunk released with the object.
template <size_t Small>
class TextBlock {
 public:
  explicit TextBlock(size_t bytes) : p_(bytes <= Small ? small_ : static_cast<char *>(marker_.heap(bytes))) {}
  TextBlock(const TextBlock &) = delete;
  TextBlock &operator=(const TextBlock &) = delete;
  char *get() const { return p_; }

 private:
  TmpMarker marker_;
  char small_[Small];
  char *p_;
};

// The prefix that shows the radix: "0" for octal, "0x" / "0X" for
// hexadecimal, none for the others.
inline const char *base_prefix(int radix) {
  switch (radix) {
    case 8: return "0";
    case 16: return "0x";
    case -16: return "0X";
    default: return "";
  }
}

// The padding of a field of `length` characters to the minimum width. Left
// alignment pads with blanks whatever the fill character: zeros after the
// digits would change the number.
struct Padding {
  long long count = 0;
  int alignment = OXK_ALIGN_NONE;
  char fill = ' ';

  Padding(const oxk_doprnt_params &p, long long length)
      : count(p.alignment == OXK_ALIGN_NONE ? 0 : p.min_width - length),
        alignment(p.alignment),
        fill(p.alignment == OXK_ALIGN_LEFT ? ' ' : p.fill_char) {}

  bool at(Output &out, int where) const { return alignment != where || out.reps(fill, count); }
};

}  // namespace oxk
