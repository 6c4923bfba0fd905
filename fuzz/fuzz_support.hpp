// Shared pieces of the fuzz targets: reading fields off the front of the
// input, records with a known starting value, and the failure that stops the
// fuzzer with the operands in its message.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "oxken.h"
#include "support/reference.hpp"

namespace fz {

// The fuzz input taken a field at a time; a field past the end reads as zero.
class Input {
 public:
  Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint64_t u64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | byte();
    return v;
  }
  // The bytes not read yet.
  const uint8_t *rest() const { return data_ + pos_; }
  size_t rest_size() const { return size_ - pos_; }
  std::string rest_string() const { return std::string(reinterpret_cast<const char *>(rest()), rest_size()); }

 private:
  const uint8_t *data_;
  size_t size_;
  size_t pos_ = 0;
};

// Ends the run: libFuzzer saves the input that got here.
[[noreturn]] inline void fail(const char *what, const std::string &detail = "") {
  std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
  std::abort();
}
inline void check(bool ok, const char *what, const std::string &detail = "") {
  if (!ok) fail(what, detail);
}

// The magnitude limbs of a record and its sign.
inline ref::Limbs magnitude(const xkz_rec &z) {
  const int n = z._xk_size < 0 ? -z._xk_size : z._xk_size;
  return ref::Limbs(z._xk_d, z._xk_d + n);
}

// A copy of a record's fields and limbs, to see that a rejected input left
// the record exactly as it was.
struct Snapshot {
  int alloc;
  int size;
  const xk_limb_t *d;
  ref::Limbs limbs;
  explicit Snapshot(const xkz_rec &z) : alloc(z._xk_alloc), size(z._xk_size), d(z._xk_d), limbs(magnitude(z)) {}
  bool same(const xkz_rec &z) const {
    return z._xk_alloc == alloc && z._xk_size == size && z._xk_d == d && magnitude(z) == limbs;
  }
};

// Gives z a value of several limbs that no short input parses to.
inline void preload(xkz_rec *z) {
  __oxkz_set_str(z, "-123456789abcdef0123456789abcdef", 16);
}

// A read-only stream over the bytes (a temporary file when there are none,
// which fmemopen does not take).
inline FILE *open_bytes(const void *data, size_t size) {
  if (size == 0) return std::tmpfile();
  return fmemopen(const_cast<void *>(data), size, "r");
}

// The base a value read in `base` is printed in to come back: the reading
// base where the printer takes it, else ten.
inline int print_base(int base) { return base >= 2 && base <= 62 ? base : 10; }

// Returns a block the library allocated through the free hook, with its size.
inline void free_block(void *p, size_t bytes) {
  void (*free_fn)(void *, size_t);
  __oxk_get_memory_functions(nullptr, nullptr, &free_fn);
  free_fn(p, bytes);
}
inline void free_text(char *s) { free_block(s, std::strlen(s) + 1); }

// The text of z in base b, as a string.
inline std::string text_of(const xkz_rec &z, int b = 16) {
  char *s = __oxkz_get_str(nullptr, b, &z);
  std::string out = s;
  free_text(s);
  return out;
}

}  // namespace fz
