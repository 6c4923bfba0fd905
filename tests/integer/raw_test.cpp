// Integers to and from raw streams: the exact bytes of the format, round
// trips of every sign and size, short streams that leave the record exactly
// as it was, headers no record can hold, and scratch that grows only as the
// magnitude's bytes arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::make_signed;
using itest::Signed;
using itest::sound;
using itest::Z;
using ref::CountedTest;
using ref::CountingAllocator;
using ref::Limbs;
using Bytes = std::vector<unsigned char>;

Bytes bytes_of(std::initializer_list<int> b) { return Bytes(b.begin(), b.end()); }

// A temporary file that closes itself.
class Stream {
 public:
  Stream() : f_(std::tmpfile()) { EXPECT_NE(f_, nullptr); }
  explicit Stream(const Bytes &content) : Stream() {
    if (!content.empty()) {
      EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), f_), content.size());
    }
    std::rewind(f_);
  }
  ~Stream() { std::fclose(f_); }
  Stream(const Stream &) = delete;
  Stream &operator=(const Stream &) = delete;
  FILE *get() { return f_; }
  // Everything written so far; leaves the position at the start.
  Bytes contents() {
    std::fflush(f_);
    std::rewind(f_);
    Bytes out;
    int c;
    while ((c = std::fgetc(f_)) != EOF) out.push_back(static_cast<unsigned char>(c));
    std::rewind(f_);
    return out;
  }

 private:
  FILE *f_;
};

// The raw bytes of a value, checking the returned count against them.
Bytes raw_of(const Signed &v) {
  Z z(v);
  Stream s;
  size_t n = __oxkz_out_raw(s.get(), z.get());
  Bytes out = s.contents();
  EXPECT_EQ(n, out.size());
  return out;
}

// Everything that makes up a record, for "exactly as it was".
struct Snapshot {
  int alloc;
  int size;
  const xk_limb_t *d;
  Limbs limbs;
  explicit Snapshot(const xkz_rec &z)
      : alloc(z._xk_alloc), size(z._xk_size), d(z._xk_d), limbs(z._xk_d, z._xk_d + z._xk_alloc) {}
  bool operator==(const Snapshot &) const = default;
};

Limbs power_of_two(size_t bit) {
  Limbs v(bit / 32 + 1, 0);
  v.back() = xk_limb_t{1} << (bit % 32);
  return v;
}

using RawStreams = CountedTest;

TEST_F(RawStreams, OutRawWritesTheDocumentedBytes) {
  const struct {
    Signed value;
    Bytes bytes;
  } cases[] = {
      {make_signed({}, false), bytes_of({0, 0, 0, 0})},
      {make_signed({1}, true), bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
      {make_signed({256}, false), bytes_of({0, 0, 0, 2, 0x01, 0x00})},
      {make_signed({256}, true), bytes_of({0xFF, 0xFF, 0xFF, 0xFE, 0x01, 0x00})},
      {make_signed(power_of_two(32), false), bytes_of({0, 0, 0, 5, 0x01, 0, 0, 0, 0})},
      {make_signed({0x12345678}, false), bytes_of({0, 0, 0, 4, 0x12, 0x34, 0x56, 0x78})},
      {make_signed({0x80000000}, true), bytes_of({0xFF, 0xFF, 0xFF, 0xFC, 0x80, 0, 0, 0})},
      {make_signed({0x9ABCDEF0, 0x12345678, 0xAB}, false),
       bytes_of({0, 0, 0, 9, 0xAB, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(itest::show(c.value));
    EXPECT_EQ(raw_of(c.value), c.bytes);
  }
}

TEST_F(RawStreams, InpRawReadsTheDocumentedBytes) {
  const struct {
    Bytes bytes;
    Signed value;
  } cases[] = {
      {bytes_of({0, 0, 0, 3, 0, 0, 7}), make_signed({7}, false)},  // a leading zero byte
      {bytes_of({0, 0, 0, 0}), make_signed({}, false)},
      {bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0x01}), make_signed({1}, true)},
      {bytes_of({0, 0, 0, 5, 0x01, 0, 0, 0, 0}), make_signed(power_of_two(32), false)},
      {bytes_of({0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1}), make_signed({1}, false)},  // a zero high limb
      {bytes_of({0xFF, 0xFF, 0xFF, 0xFE, 0, 0}), make_signed({}, false)},         // minus zero is zero
      {bytes_of({0xFF, 0xFF, 0xFF, 0xFB, 0x01, 0x02, 0x03, 0x04, 0x05}),
       make_signed({0x02030405, 0x01}, true)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(itest::show(c.value));
    Stream s(c.bytes);
    Z z(make_signed({0xDEAD, 0xBEEF, 0x1}, true));
    EXPECT_EQ(__oxkz_inp_raw(z.get(), s.get()), c.bytes.size());
    EXPECT_EQ(z.value(), c.value);
    EXPECT_TRUE(sound(z.rec()));
  }
}

TEST_F(RawStreams, RoundTripRestoresValuesOfEverySignAndSize) {
  ref::Operands gen(0x4A77);
  SCOPED_TRACE(gen.trace());
  std::vector<Limbs> values;
  for (size_t n = 0; n <= 40; ++n) values.push_back(gen.any(n));
  for (ref::Pattern p : ref::all_patterns) values.push_back(gen.pattern(p, 1 + gen.below(40)));
  // Top limbs with 3, 2, 1 and 0 leading zero bytes.
  for (xk_limb_t top : {0x1u, 0xFFu, 0x100u, 0xFFFFu, 0x10000u, 0xFFFFFFu, 0x1000000u, 0xFFFFFFFFu})
    for (size_t n : {1, 2, 5}) {
      Limbs v = gen.uniform(n);
      v.back() = top;
      values.push_back(v);
    }
  // Magnitudes that span several read pieces, one that ends on a piece, and
  // ones whose limbs straddle the pieces' edges.
  for (size_t n : {16384, 20000, 40001}) {
    values.push_back(gen.any(n));
    for (xk_limb_t top : {0x12u, 0x1234u, 0x123456u}) {
      Limbs v = gen.uniform(n);
      v.back() = top;
      values.push_back(v);
    }
  }

  for (const Limbs &mag : values)
    for (bool negative : {false, true}) {
      Signed v = make_signed(mag, negative);
      SCOPED_TRACE(std::to_string(v.mag.size()) + " limbs, negative " + std::to_string(negative));
      Bytes raw = raw_of(v);
      ASSERT_GE(raw.size(), 4u);
      if (raw.size() > 4) {
        EXPECT_NE(raw[4], 0) << "the first magnitude byte is never zero";
      }
      // Into a fresh record and into one that holds a larger value.
      for (bool stale : {false, true}) {
        Stream s(raw);
        Z z;
        if (stale) z.assign(make_signed(Limbs(v.mag.size() + 3, 0x55555555), true));
        EXPECT_EQ(__oxkz_inp_raw(z.get(), s.get()), raw.size());
        ASSERT_EQ(z.value(), v);
        EXPECT_TRUE(sound(z.rec()));
      }
    }
}

TEST_F(RawStreams, ValuesFollowOneAnotherInOneStream) {
  const Signed values[] = {make_signed({5}, true), make_signed({}, false),
                           make_signed({0xFFFFFFFF, 0xFFFFFFFF, 0x7}, false), make_signed({0x100}, true)};
  Stream s;
  size_t total = 0;
  for (const Signed &v : values) {
    Z z(v);
    total += __oxkz_out_raw(s.get(), z.get());
  }
  EXPECT_EQ(s.contents().size(), total);
  Z z;
  size_t read = 0;
  for (const Signed &v : values) {
    read += __oxkz_inp_raw(z.get(), s.get());
    EXPECT_EQ(z.value(), v);
  }
  EXPECT_EQ(read, total);
  EXPECT_EQ(__oxkz_inp_raw(z.get(), s.get()), 0u);  // at the end of the stream
  EXPECT_EQ(z.value(), values[3]);
}

TEST_F(RawStreams, ShortStreamLeavesTheRecordExactlyAsItWas) {
  ref::Operands gen(0x5407);
  SCOPED_TRACE(gen.trace());
  // Values whose magnitudes fit one read piece, and one that spans three.
  for (size_t n : {1, 3, 20, 40000}) {
    Signed v = make_signed(gen.uniform(n), n % 2 == 1);
    v.mag.back() |= 1;
    Bytes raw = raw_of(v);
    std::vector<size_t> cuts = {0, 1, 3, 4, 5, raw.size() - 1};
    if (raw.size() > 4 + 65536) cuts.insert(cuts.end(), {4 + 65535, 4 + 65536, 4 + 65537, 4 + 2 * 65536 + 7});
    for (size_t cut : cuts) {
      SCOPED_TRACE(std::to_string(n) + " limbs cut to " + std::to_string(cut) + " bytes");
      // A record too small for the value (so a read that grew it early would
      // show) and one large enough to hold it.
      for (xk_size_t room : {xk_size_t{2}, static_cast<xk_size_t>(n + 5)}) {
        Z z(make_signed({0x11111111, 0x22222222}, true));
        z.reserve(room);
        // The snapshot compares the whole block: give the spare limbs a value.
        std::fill(z.get()->_xk_d + 2, z.get()->_xk_d + z.get()->_xk_alloc, 0x5A5A5A5Au);
        const Snapshot before(z.rec());
        Stream s(Bytes(raw.begin(), raw.begin() + static_cast<ptrdiff_t>(cut)));
        EXPECT_EQ(__oxkz_inp_raw(z.get(), s.get()), 0u);
        EXPECT_TRUE(Snapshot(z.rec()) == before);
      }
    }
  }
  // A header for a negative count with its bytes missing.
  Z z(make_signed({42}, false));
  const Snapshot before(z.rec());
  Stream s(bytes_of({0xFF, 0xFF, 0xFF, 0xFD, 0x01}));
  EXPECT_EQ(__oxkz_inp_raw(z.get(), s.get()), 0u);
  EXPECT_TRUE(Snapshot(z.rec()) == before);
}

// Hooks that forward to the counting allocator and note the largest request
// and the largest number of bytes live at once.
struct Peaks {
  static inline void *(*next_alloc)(size_t) = nullptr;
  static inline void *(*next_realloc)(void *, size_t, size_t) = nullptr;
  static inline void (*next_free)(void *, size_t) = nullptr;
  static inline size_t largest_request = 0;
  static inline size_t most_live = 0;

  static void note(size_t request) {
    if (request > largest_request) largest_request = request;
    if (CountingAllocator::live_bytes() > most_live) most_live = CountingAllocator::live_bytes();
  }
  static void *on_alloc(size_t n) {
    void *p = next_alloc(n);
    note(n);
    return p;
  }
  static void *on_realloc(void *b, size_t o, size_t n) {
    void *p = next_realloc(b, o, n);
    note(n);
    return p;
  }
  static void on_free(void *b, size_t n) { next_free(b, n); }

  static void install() {
    __oxk_get_memory_functions(&next_alloc, &next_realloc, &next_free);
    largest_request = most_live = 0;
    __oxk_set_memory_functions(on_alloc, on_realloc, on_free);
  }
  static void uninstall() { __oxk_set_memory_functions(next_alloc, next_realloc, next_free); }
};

TEST_F(RawStreams, ScratchGrowsOnlyAsTheMagnitudeArrives) {
  // Headers claiming the largest byte count a record can hold (4 x 134217727),
  // positive and negative, followed by far fewer bytes: the read fails after
  // holding about what arrived, and the record never grows.
  const uint32_t limit = 4u * 134217727u;
  for (uint32_t field : {limit, 0u - limit})
    for (size_t arrived : {size_t{0}, size_t{100}, size_t{300000}}) {
      SCOPED_TRACE(std::to_string(field) + " with " + std::to_string(arrived) + " bytes");
      Bytes raw = {static_cast<unsigned char>(field >> 24), static_cast<unsigned char>(field >> 16),
                   static_cast<unsigned char>(field >> 8), static_cast<unsigned char>(field)};
      raw.resize(4 + arrived, 0x5A);
      Stream s(raw);
      Z z(make_signed({7}, false));
      const Snapshot before(z.rec());
      const size_t live_before = CountingAllocator::live_bytes();
      Peaks::install();
      size_t got = __oxkz_inp_raw(z.get(), s.get());
      Peaks::uninstall();
      EXPECT_EQ(got, 0u);
      EXPECT_TRUE(Snapshot(z.rec()) == before);
      EXPECT_LE(Peaks::largest_request, 65536u + 64);
      EXPECT_LE(Peaks::most_live, live_before + arrived + 65536 + 64 * (arrived / 65536 + 2));
    }
}

TEST_F(RawStreams, OutRawToAFailingStreamReturnsZero) {
  char buf[64] = {};
  FILE *read_only = fmemopen(buf, sizeof buf, "r");
  ASSERT_NE(read_only, nullptr);
  for (const Signed &v :
       {make_signed({}, false), make_signed({0xFFFF}, true), make_signed(Limbs(30, 9), false)}) {
    Z z(v);
    EXPECT_EQ(__oxkz_out_raw(read_only, z.get()), 0u);
  }
  std::fclose(read_only);
}

using RawStreamsDeathTest = CountedTest;

TEST_F(RawStreamsDeathTest, HeaderBeyondTheRecordLimitEndsTheProcess) {
  // 80 00 00 00 is 2^31 bytes, not a negative count; 1F FF FF FD is one byte
  // more than 134217727 limbs hold. Only the header is there: the process
  // ends before any magnitude byte is asked for.
  const Bytes headers[] = {bytes_of({0x80, 0, 0, 0}), bytes_of({0x7F, 0xFF, 0xFF, 0xFF}),
                           bytes_of({0x1F, 0xFF, 0xFF, 0xFD}), bytes_of({0xE0, 0, 0, 0x03}),
                           bytes_of({0x80, 0, 0, 0x01})};
  for (const Bytes &h : headers) {
    SCOPED_TRACE(std::to_string(h[0]) + " " + std::to_string(h[3]));
    Stream s(h);
    Z z;
    EXPECT_DEATH(__oxkz_inp_raw(z.get(), s.get()), "^oxk: overflow in xkz type\n$");
  }
}

}  // namespace
