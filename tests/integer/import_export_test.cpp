// Integers to and from word arrays: every word order, byte order, word size
// and count of unused bits against a bit-by-bit model, the whole-limb fast
// paths against the general path, exact blocks for a null destination, and
// the sizes that no record or block can hold.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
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

struct Layout {
  int order;
  size_t size;
  int endian;
  size_t unused;
};

std::string show(const Layout &l) {
  return "order " + std::to_string(l.order) + " size " + std::to_string(l.size) + " endian " +
         std::to_string(l.endian) + " unused " + std::to_string(l.unused);
}

// ---- The model: bit i (i < numb) of the w-th least significant word is bit
// w * numb + i of the value, one bit at a time. ----

size_t numb(const Layout &l) { return 8 * l.size - l.unused; }

bool host_msb_first() { return std::endian::native == std::endian::big; }

size_t byte_offset(const Layout &l, size_t j) {
  bool msb = l.endian == 0 ? host_msb_first() : l.endian == 1;
  return msb ? l.size - 1 - j : j;
}

size_t word_offset(const Layout &l, size_t count, size_t w) {
  return (l.order == 1 ? count - 1 - w : w) * l.size;
}

size_t bit_length(const Limbs &v) {
  Limbs m = ref::normalised(v);
  return m.empty() ? 0 : 32 * m.size() - std::countl_zero(m.back());
}

bool bit_of(const Limbs &v, size_t k) { return k / 32 < v.size() && ((v[k / 32] >> (k % 32)) & 1); }

size_t model_count(const Limbs &v, const Layout &l) { return (bit_length(v) + numb(l) - 1) / numb(l); }

Bytes model_export(const Limbs &v, const Layout &l) {
  size_t count = model_count(v, l);
  Bytes out(count * l.size, 0);
  for (size_t w = 0; w < count; ++w)
    for (size_t i = 0; i < numb(l); ++i)
      if (bit_of(v, w * numb(l) + i)) out[word_offset(l, count, w) + byte_offset(l, i / 8)] |= 1u << (i % 8);
  return out;
}

Limbs model_import(const Bytes &data, size_t count, const Layout &l) {
  Limbs v((count * numb(l) + 31) / 32, 0);
  for (size_t w = 0; w < count; ++w)
    for (size_t i = 0; i < numb(l); ++i)
      if ((data[word_offset(l, count, w) + byte_offset(l, i / 8)] >> (i % 8)) & 1) {
        size_t k = w * numb(l) + i;
        v[k / 32] |= xk_limb_t{1} << (k % 32);
      }
  return ref::normalised(v);
}

// ---- Calls into the library ----

constexpr unsigned char GUARD = 0xA5;
constexpr size_t GUARD_BYTES = 16;

// Exports z into a buffer at the given offset from a limb-aligned address,
// sized for the model's word count, with guard bytes on both sides that must
// come back untouched. Returns the bytes of the model's words and stores the
// library's count.
Bytes export_at(const xkz_rec *z, const Layout &l, size_t offset, size_t *count_out) {
  const size_t bytes = model_count(itest::value_of(*z).mag, l) * l.size;
  std::vector<xk_limb_t> store((2 * GUARD_BYTES + offset + bytes) / 4 + 1);
  auto *base = reinterpret_cast<unsigned char *>(store.data());
  unsigned char *end = base + store.size() * 4;
  std::memset(base, GUARD, store.size() * 4);
  unsigned char *data = base + GUARD_BYTES + offset;
  size_t count = 12345;
  EXPECT_EQ(__oxkz_export(data, &count, l.order, l.size, l.endian, l.unused, z), data);
  *count_out = count;
  for (unsigned char *p = base; p < end; ++p)
    if ((p < data || p >= data + bytes) && *p != GUARD) {
      ADD_FAILURE() << "byte written outside the words, at offset " << (p - data);
      break;
    }
  return Bytes(data, data + bytes);
}

// Imports count words from a copy of data placed at the given offset from an
// aligned address, in a block that ends with the last word so that the
// sanitizer sees any read past it.
Signed import_at(const Bytes &data, size_t count, const Layout &l, size_t offset) {
  std::unique_ptr<unsigned char[]> block(new unsigned char[offset + data.size()]);
  if (!data.empty()) std::memcpy(block.get() + offset, data.data(), data.size());
  Z z(make_signed({0xDEADBEEF}, true));
  __oxkz_import(z.get(), count, l.order, l.size, l.endian, l.unused, block.get() + offset);
  EXPECT_TRUE(sound(z.rec()));
  return z.value();
}

Bytes bytes_of(std::initializer_list<int> b) { return Bytes(b.begin(), b.end()); }

std::vector<Layout> layouts(ref::Operands &gen) {
  std::vector<Layout> out;
  for (int order : {1, -1})
    for (int endian : {1, -1, 0})
      for (size_t size = 1; size <= 9; ++size) {
        std::vector<size_t> unused = {0, 1, 7, 8 * size - 1};
        if (size > 1) unused.push_back(8 * size - 8);
        unused.push_back(gen.below(8 * size));
        for (size_t u : unused)
          if (u < 8 * size) out.push_back({order, size, endian, u});
      }
  return out;
}

// Values of 0 to 40 limbs, random and adversarial.
std::vector<Limbs> sample_values(ref::Operands &gen) {
  std::vector<Limbs> out = {{}, {1}, {0xFF}, {0x80000000}, {0xFFFFFFFF, 0xFFFFFFFF}, {0, 0, 1}};
  for (size_t n : {1, 2, 3, 5, 8, 13, 21, 40}) out.push_back(ref::normalised(gen.any(n)));
  out.push_back(ref::normalised(gen.uniform(gen.below(41))));
  return out;
}

using WordArrays = CountedTest;

TEST_F(WordArrays, DocumentedExamples) {
  struct ExportCase {
    Limbs value;
    Layout layout;
    Bytes bytes;
    size_t count;
  } exports[] = {
      {{0x02030405, 0x01}, {1, 1, 0, 0}, bytes_of({1, 2, 3, 4, 5}), 5},
      {{0x02030405, 0x01}, {-1, 1, 0, 0}, bytes_of({5, 4, 3, 2, 1}), 5},
      {{0xFFF}, {1, 2, 1, 4}, bytes_of({0x0F, 0xFF}), 1},
      {{0xFFF}, {1, 2, -1, 4}, bytes_of({0xFF, 0x0F}), 1},
      {{0x1000}, {-1, 2, 1, 4}, bytes_of({0x00, 0x00, 0x00, 0x01}), 2},
      {{0x1000}, {1, 2, -1, 4}, bytes_of({0x01, 0x00, 0x00, 0x00}), 2},
      {{0x04030201, 0x08070605}, {1, 4, 1, 0}, bytes_of({8, 7, 6, 5, 4, 3, 2, 1}), 2},
      {{0x04030201, 0x08070605}, {-1, 4, -1, 0}, bytes_of({1, 2, 3, 4, 5, 6, 7, 8}), 2},
      {{0x04030201, 0x08070605}, {1, 8, -1, 0}, bytes_of({1, 2, 3, 4, 5, 6, 7, 8}), 1},
      {{0x7}, {1, 3, 1, 21}, bytes_of({0, 0, 7}), 1},
  };
  for (const auto &c : exports) {
    SCOPED_TRACE(ref::hex(c.value) + " " + show(c.layout));
    Z z(make_signed(c.value, false));
    size_t count = 0;
    EXPECT_EQ(export_at(z.get(), c.layout, 0, &count), c.bytes);
    EXPECT_EQ(count, c.count);
  }

  struct ImportCase {
    Bytes bytes;
    size_t count;
    Layout layout;
    Limbs value;
  } imports[] = {
      {bytes_of({1, 2, 3}), 3, {1, 1, 1, 0}, {0x010203}},
      {bytes_of({1, 2, 3}), 3, {-1, 1, 1, 0}, {0x030201}},
      {bytes_of({0x1F, 0x2F}), 2, {-1, 1, 0, 4}, {0xFF}},
      {bytes_of({0x1F, 0x2F}), 2, {1, 1, 0, 4}, {0xFF}},
      {bytes_of({0x80, 0x01}), 2, {1, 1, 1, 1}, {0x01}},
      {bytes_of({0, 0, 0, 0, 0, 0, 0, 1}), 2, {1, 4, 1, 0}, {1}},
      {bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 1, {1, 5, 1, 0}, {0xFFFFFFFF, 0xFF}},
      {bytes_of({}), 0, {1, 4, 1, 0}, {}},
  };
  for (const auto &c : imports) {
    SCOPED_TRACE(ref::hex(c.value) + " " + show(c.layout));
    EXPECT_EQ(import_at(c.bytes, c.count, c.layout, 0), make_signed(c.value, false));
  }
}

TEST_F(WordArrays, ExportMatchesTheBitModelAndImportRestoresTheValue) {
  ref::Operands gen(0x5EED0551);
  SCOPED_TRACE(gen.trace());
  std::vector<Limbs> values = sample_values(gen);
  for (const Layout &l : layouts(gen)) {
    SCOPED_TRACE(show(l));
    for (const Limbs &v : values) {
      SCOPED_TRACE(ref::hex(v));
      Z z(make_signed(v, gen.below(2) == 1));  // the sign is ignored
      size_t count = 0;
      Bytes got = export_at(z.get(), l, 0, &count);
      ASSERT_EQ(count, model_count(v, l));
      ASSERT_EQ(got, model_export(v, l));
      ASSERT_EQ(import_at(got, count, l, 0), make_signed(v, false));
    }
  }
}

TEST_F(WordArrays, ImportMatchesTheBitModelAndIgnoresUnusedBits) {
  // Random bytes: the unused high bits of every word hold garbage.
  ref::Operands gen(0x1A2B3C4D);
  SCOPED_TRACE(gen.trace());
  for (const Layout &l : layouts(gen)) {
    SCOPED_TRACE(show(l));
    for (size_t count : {size_t{1}, size_t{2}, size_t{7}, static_cast<size_t>(gen.below(60))}) {
      Bytes data(count * l.size);
      for (auto &b : data) b = static_cast<unsigned char>(gen.limb());
      if (gen.below(4) == 0 && count > 0)  // high zero words
        for (size_t i = 0; i < l.size; ++i) data[word_offset(l, count, count - 1) + i] = 0;
      ASSERT_EQ(import_at(data, count, l, 0), make_signed(model_import(data, count, l), false));
    }
  }
}

TEST_F(WordArrays, WholeLimbFastPathsAgreeWithTheGeneralPath) {
  // Size 4 without unused bits takes the limb copies at an aligned address
  // and the byte-wise path at every other one; both must match the model.
  ref::Operands gen(0xFA57);
  SCOPED_TRACE(gen.trace());
  std::vector<Limbs> values = sample_values(gen);
  for (size_t n : {100, 257}) values.push_back(ref::normalised(gen.any(n)));
  for (int order : {1, -1})
    for (int endian : {1, -1, 0}) {
      Layout l{order, 4, endian, 0};
      SCOPED_TRACE(show(l));
      for (const Limbs &v : values) {
        SCOPED_TRACE(ref::hex(v));
        Z z(make_signed(v, false));
        Bytes model = model_export(v, l);
        for (size_t offset : {0, 1, 2, 3, 4}) {
          SCOPED_TRACE("offset " + std::to_string(offset));
          size_t count = 0;
          ASSERT_EQ(export_at(z.get(), l, offset, &count), model);
          ASSERT_EQ(import_at(model, count, l, offset), make_signed(v, false));
        }
      }
    }
}

TEST_F(WordArrays, ExportOfZeroWritesNothing) {
  Z zero;
  unsigned char buf[8];
  std::memset(buf, GUARD, sizeof buf);
  size_t count = 99;
  EXPECT_EQ(__oxkz_export(buf, &count, 1, 4, 1, 0, zero.get()), buf);
  EXPECT_EQ(count, 0u);
  for (unsigned char b : buf) EXPECT_EQ(b, GUARD);
  size_t calls = heap_calls();
  count = 99;
  EXPECT_EQ(__oxkz_export(nullptr, &count, -1, 3, 0, 5, zero.get()), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(__oxkz_export(nullptr, nullptr, -1, 3, 0, 5, zero.get()), nullptr);
  EXPECT_EQ(heap_calls(), calls);
}

TEST_F(WordArrays, ExportWithNullDataReturnsABlockOfExactlyCountTimesSize) {
  ref::Operands gen(0xB10C);
  SCOPED_TRACE(gen.trace());
  for (const Layout &l : {Layout{1, 1, 0, 0}, Layout{-1, 4, 1, 0}, Layout{1, 4, -1, 0}, Layout{1, 3, 1, 5},
                          Layout{-1, 9, -1, 71}, Layout{1, 2, 0, 15}}) {
    SCOPED_TRACE(show(l));
    for (size_t n : {1, 2, 7, 40}) {
      Limbs v = ref::normalised(gen.any(n));
      if (v.empty()) v = {1};
      Z z(make_signed(v, true));
      size_t count = 0;
      void *block = __oxkz_export(nullptr, &count, l.order, l.size, l.endian, l.unused, z.get());
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(count, model_count(v, l));
      EXPECT_EQ(CountingAllocator::size_of(block), count * l.size);
      auto *p = static_cast<unsigned char *>(block);
      EXPECT_EQ(Bytes(p, p + count * l.size), model_export(v, l));
      // Without a count pointer the block is the same.
      void *again = __oxkz_export(nullptr, nullptr, l.order, l.size, l.endian, l.unused, z.get());
      EXPECT_EQ(CountingAllocator::size_of(again), count * l.size);
      EXPECT_EQ(std::memcmp(again, block, count * l.size), 0);
      (*__oxk_free_func)(block, count * l.size);
      (*__oxk_free_func)(again, count * l.size);
    }
  }
}

TEST_F(WordArrays, ImportGivesANonNegativeValueAndNeverShrinksTheRecord) {
  // A negative value in a large record: the result is positive, the block
  // stays where it was.
  Z big(make_signed(Limbs(50, 0x12345678), true));
  xk_limb_t *before = big.rec()._xk_d;
  Bytes one = bytes_of({0, 0, 0, 9});
  __oxkz_import(big.get(), 1, 1, 4, 1, 0, one.data());
  EXPECT_EQ(big.value(), make_signed({9}, false));
  EXPECT_EQ(big.rec()._xk_alloc, 50);
  EXPECT_EQ(big.rec()._xk_d, before);
  __oxkz_import(big.get(), 0, 1, 4, 1, 0, nullptr);
  EXPECT_EQ(big.value(), make_signed({}, false));
  EXPECT_TRUE(sound(big.rec()));

  // A small record grows to ceil(count * numb / 32) limbs, even when the
  // high words are zero: 10 words of 13 bits need 5 limbs.
  Z small;
  Bytes words(20, 0);
  words[19] = 3;  // order 1, endian 1: the low byte of the least significant word
  __oxkz_import(small.get(), 10, 1, 2, 1, 3, words.data());
  EXPECT_EQ(small.rec()._xk_alloc, 5);
  EXPECT_EQ(small.value(), make_signed({3}, false));
  EXPECT_TRUE(sound(small.rec()));
}

using WordArraysDeathTest = CountedTest;

TEST_F(WordArraysDeathTest, ImportBeyondTheRecordLimitEndsTheProcess) {
  // The limb count is checked before any word is read: the data pointer
  // covers only one byte.
  unsigned char one = 1;
  const struct {
    size_t count;
    size_t size;
    size_t unused;
  } cases[] = {
      {size_t{134217728}, 4, 0},        // one limb more than a record holds
      {size_t{67108864}, 8, 0},         // the same in 64-bit words
      {~size_t{0}, 1, 0},               // a count whose bit total overflows
      {~size_t{0}, 1, 7},               // one bit a word, still too many
      {size_t{2}, ~size_t{0} / 8, 0},   // words of SIZE_MAX / 8 bytes
      {size_t{1}, size_t{1} << 30, 0},  // one word of 2^33 bits
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " words of " + std::to_string(c.size));
    EXPECT_DEATH(
        {
          Z z;
          __oxkz_import(z.get(), c.count, 1, c.size, 1, c.unused, &one);
        },
        "^oxk: overflow in xkz type\n$");
  }
}

TEST_F(WordArraysDeathTest, NullDataBlockBeyondSizeTEndsThroughTheAllocationFailure) {
  // Words of SIZE_MAX / 8 + 1 bytes (2^61 on a 64-bit host) with all but one
  // bit unused: count x size is a multiple of SIZE_MAX + 1, which size_t
  // cannot hold.
  const size_t size = ~size_t{0} / 8 + 1;
  const size_t unused = ~size_t{0};
  const bool wide = sizeof(size_t) == 8;
  const struct {
    Limbs value;
    const char *bytes;
  } cases[] = {
      {{0xFF}, wide ? "18446744073709551616" : "4294967296"},      // 8 words
      {{0, 0xFF}, wide ? "92233720368547758080" : "21474836480"},  // 40 words
  };
  for (const auto &c : cases) {
    Z z(make_signed(c.value, false));
    size_t count = 0;
    EXPECT_DEATH(__oxkz_export(nullptr, &count, 1, size, 1, unused, z.get()),
                 std::string("^Oxken: Cannot allocate memory \\(size=") + c.bytes + "\\)\n$");
  }
}

TEST_F(WordArraysDeathTest, LayoutWithoutUsedBitsIsRejected) {
  Z z(make_signed({5}, false));
  unsigned char buf[16] = {};
  const char *message = "Oxken assertion failed: unused_bits / 8 < size\n$";
  EXPECT_DEATH(__oxkz_export(buf, nullptr, 1, 2, 1, 16, z.get()), message);
  EXPECT_DEATH(__oxkz_export(buf, nullptr, 1, 0, 1, 0, z.get()), message);
  EXPECT_DEATH(__oxkz_import(z.get(), 1, 1, 1, 1, 8, buf), message);
}

}  // namespace
