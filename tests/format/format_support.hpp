// Shared pieces of the formatted-output tests: the library's output and the
// C runtime's as strings, and records built from machine integers.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "integer/integer_support.hpp"
#include "oxken.h"

namespace ftest {

// The library's count and text, the text read back through a buffer sized
// by a first call that stores nothing.
struct Printed {
  int count;
  std::string text;
  bool operator==(const Printed &) const = default;
};
inline void PrintTo(const Printed &p, std::ostream *os) { *os << p.count << " \"" << p.text << '"'; }

inline Printed vprinted(const char *fmt, va_list ap) {
  va_list again;
  va_copy(again, ap);
  const int n = __oxk_vsnprintf(nullptr, 0, fmt, ap);
  Printed p{n, {}};
  if (n >= 0) {
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    const int m = __oxk_vsnprintf(buf.data(), buf.size(), fmt, again);
    EXPECT_EQ(m, n) << fmt;
    buf.resize(static_cast<size_t>(n));
    p.text = buf;
  }
  va_end(again);
  return p;
}

inline Printed printed(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  Printed p = vprinted(fmt, ap);
  va_end(ap);
  return p;
}

// The C runtime's text of a format.
inline std::string c_printed(const char *fmt, ...) {
  va_list ap, again;
  va_start(ap, fmt);
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(buf.data(), buf.size(), fmt, again);
  va_end(again);
  va_end(ap);
  buf.resize(static_cast<size_t>(n));
  return buf;
}

// A signed 64-bit value as a reference integer.
inline itest::Signed from_s64(int64_t v) {
  const uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return itest::make_signed(ref::from_u64(m), v < 0);
}

// A rational record that clears itself.
class Q {
 public:
  Q() { __oxkq_init(&q_); }
  ~Q() { __oxkq_clear(&q_); }
  Q(const Q &) = delete;
  Q &operator=(const Q &) = delete;
  xkq_rec *get() { return &q_; }

 private:
  xkq_rec q_;
};

}  // namespace ftest
