// Shared pieces of the text functions: the output alphabets, the input
// digit views, the digit and limb bounds that size their buffers, and the
// growing buffer of the stream readers.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "oxken.h"

namespace oxk {

// The alphabet of an output base: bases 2..36 lower case, -2..-36 upper case,
// 37..62 digits, upper case, then lower case. Null for every other base.
// `base` becomes the magnitude that the digits are produced in (0 gives 10).
inline const char *output_alphabet(int &base) {
  static constexpr char lower[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static constexpr char upper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (base == 0) base = 10;
  if (base >= 2 && base <= 36) return lower;
  if (base >= 37 && base <= 62) return upper;
  if (base <= -2 && base >= -36) {
    base = -base;
    return upper;
  }
  return nullptr;
}

// The view of the digit value table for an input base: case-insensitive up
// to 36, the 62-character alphabet above. Index it by the character taken as
// unsigned char; 255 marks a character that is not a digit of any base.
inline const unsigned char *input_digit_view(int base) {
  return base <= 36 ? __oxk_digit_value_tab : __oxk_digit_value_tab + 224;
}

// True when c, a character of a string or a stream's EOF, is white space by
// the C runtime's classification of the character taken as unsigned.
inline bool is_text_space(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)) != 0; }

// Translates the n characters at s (none of them NUL) into digit values of
// the base at out, dropping white space; returns their number, or
// NOT_DIGITS if a character is neither a digit of the base nor white space.
constexpr size_t NOT_DIGITS = SIZE_MAX;
size_t text_digits(unsigned char *__restrict out, const unsigned char *__restrict s, size_t n,
                   const unsigned char *__restrict digit_value, int base);

// Bit length of a non-empty normalised magnitude of n limbs.
inline uint64_t bit_length(const xk_limb_t *up, xk_size_t n) {
  return 32 * static_cast<uint64_t>(n) - static_cast<uint64_t>(count_leading_zeros(up[n - 1]));
}

// Number of base-b digits (2 <= b <= 256) of a number of `bits` bits, bits
// >= 1: exact or one too large, never too small, for every size.
size_t digits_upper_bound(uint64_t bits, int base);

// Limbs that hold any value of `digits` base-b digits (2 <= b <= 62), with
// the slack the limb-vector conversion wants: truncate(digits /
// (digits_per_bit * 32)) + 2. A count beyond the record limit ends the
// process with the record overflow message.
xk_size_t limbs_for_digits(size_t digits, int base);

// The buffer of a stream reader (the digit values or the characters of a
// token): bytes from the allocation hook, grown by half its size when full,
// released with its exact size.
class DigitBuffer {
 public:
  DigitBuffer() : bytes_(static_cast<unsigned char *>((*__oxk_allocate_func)(INITIAL_BYTES))) {}
  ~DigitBuffer() { (*__oxk_free_func)(bytes_, size_); }
  DigitBuffer(const DigitBuffer &) = delete;
  DigitBuffer &operator=(const DigitBuffer &) = delete;

  void push(unsigned char d) {
    if (len_ == size_) grow();
    bytes_[len_++] = d;
  }
  const unsigned char *data() const { return bytes_; }
  size_t size() const { return len_; }

 private:
  static constexpr size_t INITIAL_BYTES = 100;
  void grow() {
    // Long before the size could wrap, the digits are more than any record
    // can hold.
    const size_t half = size_ / 2;
    if (size_ > SIZE_MAX - half) record_overflow();
    bytes_ = static_cast<unsigned char *>((*__oxk_reallocate_func)(bytes_, size_, size_ + half));
    size_ += half;
  }

  unsigned char *bytes_;
  size_t size_ = INITIAL_BYTES;
  size_t len_ = 0;
};

}  // namespace oxk
