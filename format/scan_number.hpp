// The scanf engine's pieces for the library's number directives: the source
// it reads, the reader of integer, rational and float text, and the stores
// of a %n count into the library's records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oxken.h"

namespace oxk {

// The input of one scanf call: its four operations and their data.
struct ScanSource {
  const oxk_doscan_funs_rec *funs;
  void *data;
  int get() const { return funs->get(data); }
  // The end of input (-1) is never pushed back.
  void unget(int c) const {
    if (c != -1) funs->unget(c, data);
  }
};

enum class NumberKind { integer, rational, floating };

// Results of read_number besides a count of characters.
constexpr long long NUMBER_AT_END = -2;    // the input ended before the number began
constexpr long long NUMBER_MISMATCH = -1;  // the text is not a number of its kind

// Reads a number of the kind from src (white space already skipped), taking
// at most width characters: base 0 reads a prefix ("0x", or "0" for octal
// integers), 8, 10 and 16 read plain digits; floats ignore the base. Unless
// target is null the value is stored there (an xkz_rec, xkq_rec or xkf_rec).
// Returns the characters consumed; the character that ended the number is
// pushed back.
long long read_number(const ScanSource &src, NumberKind kind, int base, std::size_t width, void *target);

// A %n count stored exactly into a record.
void set_count(xkz_rec *z, std::uint64_t n);
void set_count(xkq_rec *q, std::uint64_t n);
void set_count(xkf_rec *f, std::uint64_t n);

}  // namespace oxk
