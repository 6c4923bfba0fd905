// A C stream over given bytes, for the tests of the stream readers: what a
// reader consumed, and what it left or pushed back.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace ref {

// A read-only stream over the content, through fmemopen (a temporary file
// for empty content, which fmemopen does not take).
class InputStream {
 public:
  explicit InputStream(const std::string &content) : content_(content) {
    f_ = content_.empty() ? std::tmpfile() : fmemopen(content_.data(), content_.size(), "r");
    EXPECT_NE(f_, nullptr);
  }
  ~InputStream() { std::fclose(f_); }
  InputStream(const InputStream &) = delete;
  InputStream &operator=(const InputStream &) = delete;
  FILE *get() { return f_; }
  // The characters not read yet.
  std::string rest() { return rest_of(f_); }
  // The characters of any stream from its position to the end.
  static std::string rest_of(FILE *f) {
    std::string out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<char>(c));
    return out;
  }

 private:
  std::string content_;
  FILE *f_;
};

}  // namespace ref
