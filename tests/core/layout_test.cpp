// The layouts the interface promises on each host: the widths of the scalar
// types, the sizes and field offsets of the records, the scratch chunk header,
// and which kernel bodies the build contains. Two hosts are supported: 32-bit
// x86 (int, long and pointers 32 bits) and x86-64 (long and pointers 64 bits).
#include "core/config.hpp"  // first, so that the header is seen to stand on its own

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "kernel/mul_kernels.hpp"
#include "kernel/paths.hpp"
#include "oxken.h"
#include "support/counting_allocator.hpp"

namespace {

using ref::CountedTest;
using ref::CountingAllocator;

static_assert(sizeof(void *) == 4 || sizeof(void *) == 8, "a 32-bit or a 64-bit host");
constexpr bool kThirtyTwoBit = sizeof(void *) == 4;

// What each host promises. Every record field but the limb pointer is 32 bits;
// on x86-64 the float record pads its pointer to offset 16.
struct HostLayout {
  std::size_t pointer_and_long;
  std::size_t z_rec, q_rec, f_rec;
  std::size_t f_d_offset;
  std::size_t chunk_header;
};
constexpr HostLayout kPromised =
    kThirtyTwoBit ? HostLayout{4, 12, 24, 16, 12, 8} : HostLayout{8, 16, 32, 24, 16, 16};

TEST(InterfaceLayout, HostHasThePromisedPointerAndLongWidths) {
  EXPECT_EQ(sizeof(void *), kPromised.pointer_and_long);
  EXPECT_EQ(sizeof(long), kPromised.pointer_and_long);
  EXPECT_EQ(sizeof(unsigned long), kPromised.pointer_and_long);
  EXPECT_EQ(sizeof(std::size_t), kPromised.pointer_and_long);
#if defined(__i386__)
  EXPECT_TRUE(kThirtyTwoBit);
#elif defined(__x86_64__)
  EXPECT_FALSE(kThirtyTwoBit);
#endif
}

template <typename T>
void expect_32_bits(bool is_signed, const char *name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(sizeof(T), 4u);
  EXPECT_EQ(std::numeric_limits<T>::is_signed, is_signed);
  EXPECT_EQ(std::numeric_limits<T>::digits, is_signed ? 31 : 32);
  EXPECT_EQ(T(-1) < T(0), is_signed);
}

TEST(InterfaceLayout, ScalarTypesAreThirtyTwoBitsOnEveryHost) {
  // The _ui/_si operands keep 32 bits even where long has 64.
  expect_32_bits<xk_ulong_t>(false, "xk_ulong_t");
  expect_32_bits<xk_slong_t>(true, "xk_slong_t");
  expect_32_bits<xk_limb_t>(false, "xk_limb_t");
  expect_32_bits<xk_size_t>(true, "xk_size_t");
  expect_32_bits<xk_bitcount_t>(false, "xk_bitcount_t");
  expect_32_bits<xk_exponent_t>(true, "xk_exponent_t");
  EXPECT_EQ(__oxk_bits_per_limb, 32);
}

struct FieldCase {
  const char *field;
  std::size_t offset, size, promised_offset, promised_size;
};

TEST(InterfaceLayout, RecordsHaveTheirPromisedSizesAndOffsets) {
  const std::size_t ptr = sizeof(void *);
  const FieldCase fields[] = {
      {"xkz_rec._xk_alloc", offsetof(xkz_rec, _xk_alloc), sizeof(xkz_rec::_xk_alloc), 0, 4},
      {"xkz_rec._xk_size", offsetof(xkz_rec, _xk_size), sizeof(xkz_rec::_xk_size), 4, 4},
      {"xkz_rec._xk_d", offsetof(xkz_rec, _xk_d), sizeof(xkz_rec::_xk_d), 8, ptr},
      {"xkq_rec._xk_num", offsetof(xkq_rec, _xk_num), sizeof(xkq_rec::_xk_num), 0, kPromised.z_rec},
      {"xkq_rec._xk_den", offsetof(xkq_rec, _xk_den), sizeof(xkq_rec::_xk_den), kPromised.z_rec, kPromised.z_rec},
      {"xkf_rec._xk_prec", offsetof(xkf_rec, _xk_prec), sizeof(xkf_rec::_xk_prec), 0, 4},
      {"xkf_rec._xk_size", offsetof(xkf_rec, _xk_size), sizeof(xkf_rec::_xk_size), 4, 4},
      {"xkf_rec._xk_exp", offsetof(xkf_rec, _xk_exp), sizeof(xkf_rec::_xk_exp), 8, 4},
      {"xkf_rec._xk_d", offsetof(xkf_rec, _xk_d), sizeof(xkf_rec::_xk_d), kPromised.f_d_offset, ptr},
  };
  for (const FieldCase &c : fields) {
    EXPECT_EQ(c.offset, c.promised_offset) << c.field;
    EXPECT_EQ(c.size, c.promised_size) << c.field;
  }
  EXPECT_EQ(sizeof(xkz_rec), kPromised.z_rec);
  EXPECT_EQ(sizeof(xkq_rec), kPromised.q_rec);
  EXPECT_EQ(sizeof(xkf_rec), kPromised.f_rec);
}

class ScratchChunkLayout : public CountedTest {};

TEST_F(ScratchChunkLayout, HeaderIsLinkThenTotalSizeAndTheBlockFollowsIt) {
  // Requests on both sides of the stack limit and odd sizes, which must not
  // be rounded up: each chunk is exactly the request plus the header.
  const std::size_t header = kPromised.chunk_header;
  const std::size_t requests[] = {0, 1, 3, 100, 65535, 65536, 65537, 200003};
  void *head = nullptr;
  for (std::size_t bytes : requests) {
    SCOPED_TRACE(bytes);
    void *previous = head;
    auto *block = static_cast<unsigned char *>(__oxk_tmp_reentrant_alloc(&head, bytes));
    auto *chunk = static_cast<unsigned char *>(head);
    EXPECT_EQ(CountingAllocator::size_of(chunk), bytes + header);
    EXPECT_EQ(block, chunk + header);
    void *link;
    std::size_t total;
    std::memcpy(&link, chunk, sizeof link);
    std::memcpy(&total, chunk + sizeof(void *), sizeof total);
    EXPECT_EQ(link, previous);
    EXPECT_EQ(total, bytes + header);
    if (bytes != 0) std::memset(block, 0xA5, bytes);
  }
  EXPECT_EQ(CountingAllocator::live_blocks(), std::size(requests));
  // Every chunk goes back with the size it was obtained with (the counting
  // allocator fails the test otherwise).
  __oxk_tmp_reentrant_free(head);
  EXPECT_EQ(CountingAllocator::counts().frees, std::size(requests));
  EXPECT_EQ(CountingAllocator::live_blocks(), 0u);
}

TEST(KernelBodies, WideBodiesExactlyOnSixtyFourBitHostsThatAllowThem) {
  // The 32-bit build runs the portable bodies; a 64-bit build has the wide
  // ones unless OXK_PORTABLE_ONLY keeps them out, and on x86-64 their inline
  // assembly unless OXK_NO_ASM does.
#if defined(OXK_PORTABLE_ONLY)
  const bool wide_expected = false;
#else
  const bool wide_expected = !kThirtyTwoBit;
#endif
  EXPECT_EQ(OXK_WIDE != 0, wide_expected);
#if defined(__x86_64__) && defined(__GNUC__) && !defined(OXK_NO_ASM)
  EXPECT_EQ(OXK_X86_64_ASM != 0, wide_expected);
#else
  EXPECT_EQ(OXK_X86_64_ASM, 0);
#endif
}

// The path the library reports is the one its build switches and the
// processor choose; the test prints it, so that every run says which bodies
// it checked.
TEST(KernelBodies, PathNamesTheBodiesThisProcessRuns) {
  const std::string path = oxk::kernel_path();
  std::printf("kernel path: %s\n", path.c_str());
  RecordProperty("kernel_path", path);
#if OXK_ADX
  EXPECT_EQ(path, oxk::adx::has_mulx_adx() ? "wide x86-64, MULX/ADX basecase" : "wide x86-64");
#elif OXK_X86_64_ASM
  EXPECT_EQ(path, "wide x86-64");
#elif OXK_WIDE
  EXPECT_EQ(path, "wide");
#else
  EXPECT_EQ(path, "portable");
#endif
}

}  // namespace
