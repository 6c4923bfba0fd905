// The library frame: allocation hooks, record resizing, scratch chunks, the
// error word and signal, assertion messages and the exported constants.
#include <csignal>
#include <setjmp.h>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/scratch.hpp"
#include "oxken.h"
#include "support/counting_allocator.hpp"

namespace {

using ref::CountedTest;
using ref::CountingAllocator;

// Checks the services the rest of the library leans on: exported constants, allocation hooks,
// record resizing, chained scratch chunks, and the ways an error ends the process. Fixtures
// derived from CountedTest measure blocks through CountingAllocator, so sizes and leaks can be
// asserted exactly. Statements that end the process run in a child process under the death-test
// macros, which leaves the parent's records, signal handlers and error word unchanged.
TEST(ExportedConstants, HoldTheirValues) {
  EXPECT_STREQ(__oxk_version, "5.0.0");
  EXPECT_EQ(__oxk_bits_per_limb, 32);
  EXPECT_EQ(__oxk_0, 0);
  EXPECT_EQ(__oxk_junk, 0);
  EXPECT_EQ(__oxk_default_fp_limb_precision, 3);
}

// The counting hooks go in first, so that the later return to the defaults is a visible change.
TEST(MemoryHooks, SetAndGetWithDefaultsForNull) {
  CountingAllocator::install();
  void *(*a)(size_t) = nullptr;
  void *(*r)(void *, size_t, size_t) = nullptr;
  void (*f)(void *, size_t) = nullptr;
  __oxk_get_memory_functions(&a, nullptr, &f);
  EXPECT_NE(a, __oxk_default_allocate);
  EXPECT_NE(f, __oxk_default_free);
  EXPECT_EQ(r, nullptr);  // null out-pointers are skipped
  __oxk_set_memory_functions(nullptr, nullptr, nullptr);
  __oxk_get_memory_functions(&a, &r, &f);
  EXPECT_EQ(a, __oxk_default_allocate);
  EXPECT_EQ(r, __oxk_default_reallocate);
  EXPECT_EQ(f, __oxk_default_free);
}

TEST(MemoryHooksDeathTest, DefaultAllocationFailureAborts) {
  // A request no allocator can satisfy on any host; the size is printed as given.
  const size_t huge = ~size_t{0};
  const std::string size = std::to_string(static_cast<unsigned long>(huge));
  // The message contains literal parentheses, which must be escaped because the expected text is a
  // regular expression.
  EXPECT_DEATH(__oxk_default_allocate(huge), "Oxken: Cannot allocate memory \\(size=" + size + "\\)\n$");
  EXPECT_DEATH(__oxk_default_reallocate(nullptr, 12, huge),
               "Oxken: Cannot reallocate memory \\(old_size=12 new_size=" + size + "\\)\n$");
}

// Each test starts with a two-limb negative value in a block taken through the hook. TearDown
// frees it with the size computed from _xk_alloc, so a test must leave that field matching the
// real block.
class RecordResize : public CountedTest {
 protected:
  xkz_rec z{};
  // The base is set up before the block is taken and torn down after it is freed, so the block's
  // whole life falls inside the base's.
  void SetUp() override {
    CountedTest::SetUp();
    z._xk_alloc = 2;
    z._xk_d = static_cast<xk_limb_t *>((*__oxk_allocate_func)(8));
    z._xk_d[0] = 5;
    z._xk_d[1] = 6;
    z._xk_size = -2;
  }
  void TearDown() override {
    (*__oxk_free_func)(z._xk_d, static_cast<size_t>(z._xk_alloc) * 4);
    CountedTest::TearDown();
  }
};

TEST_F(RecordResize, GrowingKeepsTheValue) {
  __oxkz_realloc(&z, 10);
  EXPECT_EQ(z._xk_alloc, 10);
  EXPECT_EQ(CountingAllocator::size_of(z._xk_d), 40u);
  EXPECT_EQ(z._xk_size, -2);
  EXPECT_EQ(z._xk_d[1], 6u);
}

TEST_F(RecordResize, ZeroAndNegativeRequestsGiveOneLimb) {
  // The second request meets a record that is already one limb and zero, so it checks that a
  // negative count is clamped too.
  for (xk_size_t request : {0, -5}) {
    __oxkz_realloc(&z, request);
    EXPECT_EQ(z._xk_alloc, 1);
    EXPECT_EQ(z._xk_size, 0);  // the value no longer fitted
  }
}

TEST_F(RecordResize, ShrinkingBelowTheValueMakesItZero) {
  __oxkz_realloc(&z, 2);
  EXPECT_EQ(z._xk_size, -2);
  // Two limbs of value no longer fit in one, so the record becomes zero instead of keeping a
  // truncated number.
  __oxkz_realloc(&z, 1);
  EXPECT_EQ(z._xk_size, 0);
}

TEST_F(RecordResize, BitCapacityRoundsUpToLimbs) {
  // The cases run in order on one record, so it both shrinks and grows. The capacity is bits / 32
  // rounded up, at least one: 33 gives 2 and 65 gives 3.
  const std::pair<xk_bitcount_t, int> cases[] = {{0, 1}, {1, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 3}};
  for (auto [bits, limbs] : cases) {
    __oxkz_realloc2(&z, bits);
    EXPECT_EQ(z._xk_alloc, limbs) << bits << " bits";
    EXPECT_EQ(CountingAllocator::size_of(z._xk_d), static_cast<size_t>(limbs) * 4);
  }
}

TEST_F(RecordResize, LargestRecordIsPassedToTheHook) {
  // 2^27 - 1 limbs is within the limit; the hook is asked for it (and the
  // counting allocator's malloc may well serve half a gigabyte lazily).
  __oxkz_realloc(&z, 134217727);
  EXPECT_EQ(z._xk_alloc, 134217727);
  // Shrinks the block again before TearDown releases it.
  __oxkz_realloc(&z, 2);
}

TEST_F(RecordResize, OversizedRequestsEndTheProcess) {
  const char *msg = "^oxk: overflow in xkz type\n$";
  EXPECT_DEATH(__oxkz_realloc(&z, 134217728), msg);
  EXPECT_DEATH(__oxkz_realloc(&z, 0x7FFFFFFF), msg);
  // Rounding up must not wrap: 0xFFFFFFFF + 31 in 32 bits would be 30, which gives zero limbs
  // instead of 2^27.
  EXPECT_DEATH(__oxkz_realloc2(&z, 0xFFFFFFFF), msg);  // 2^27 limbs
  __oxkz_realloc2(&z, 0xFFFFFFFF - 64);                  // 2^27 - 2 limbs, within the limit
  EXPECT_EQ(z._xk_alloc, 134217726);
  __oxkz_realloc(&z, 2);
}

class Scratch : public CountedTest {};

TEST_F(Scratch, ChunksChainAndAreFreedWithTheirRecordedSize) {
  void *head = nullptr;
  void *a = __oxk_tmp_reentrant_alloc(&head, 100);
  // Saved now, because the next allocation moves head to the new chunk.
  void *first = head;
  void *b = __oxk_tmp_reentrant_alloc(&head, 65536);
  const size_t header = 2 * sizeof(void *);
  EXPECT_EQ(static_cast<char *>(a), static_cast<char *>(first) + header);
  EXPECT_EQ(CountingAllocator::size_of(first), 100 + header);
  EXPECT_EQ(CountingAllocator::size_of(head), 65536 + header);
  EXPECT_EQ(*static_cast<void **>(head), first);  // link to the earlier chunk
  // Filling both payloads completely shows that they do not overlap the headers, whose links the
  // release below still has to follow.
  std::memset(a, 1, 100);
  std::memset(b, 2, 65536);
  __oxk_tmp_reentrant_free(head);
  EXPECT_EQ(CountingAllocator::live_blocks(), 0u);
  // An empty chain is accepted.
  __oxk_tmp_reentrant_free(nullptr);
}

// 65535 bytes cause no heap call, while 65536 bytes take one chunk with its two-pointer header.
// Writing the last byte of each shows that the full length is usable.
TEST_F(Scratch, MarkerTakesTheHeapOnlyFromTheStackLimit) {
  size_t before = heap_calls();
  {
    oxk::TmpMarker marker;
    auto *small = static_cast<char *>(OXK_TMP_ALLOC(marker, 65535));
    small[65534] = 1;
    EXPECT_EQ(heap_calls(), before);
    auto *big = static_cast<char *>(OXK_TMP_ALLOC(marker, 65536));
    big[65535] = 1;
    EXPECT_EQ(CountingAllocator::counts().allocations, 1u);
    EXPECT_EQ(CountingAllocator::live_bytes(), 65536 + 2 * sizeof(void *));
  }
  // Checked after the inner scope, since the marker's destructor is what releases the chunk.
  EXPECT_EQ(CountingAllocator::live_blocks(), 0u);
}

TEST(ErrorsDeathTest, ErrorRoutinesRaiseTheFloatingPointSignal) {
  EXPECT_EXIT(__oxk_divide_by_zero(), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxk_sqrt_of_negative(), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxk_invalid_operation(), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(__oxk_exception(8), testing::KilledBySignal(SIGFPE), "");
}

sigjmp_buf escape;
// Jumping out keeps control from returning to the routine that raised the signal. Because
// sigsetjmp was told to save the mask, the jump also unblocks SIGFPE, so it can be caught again.
extern "C" void escape_handler(int) { siglongjmp(escape, 1); }

// The handler is installed anew before each error, since signal() may reset it to the default on
// delivery. The exit status carries the error word out of the child.
TEST(ErrorsDeathTest, ErrorWordAccumulatesAcrossCaughtSignals) {
  // In a child process, so that the handler and the error word stay there.
  EXPECT_EXIT(
      {
        std::signal(SIGFPE, escape_handler);
        if (sigsetjmp(escape, 1) == 0) __oxk_divide_by_zero();
        std::signal(SIGFPE, escape_handler);
        if (sigsetjmp(escape, 1) == 0) __oxk_sqrt_of_negative();
        std::signal(SIGFPE, escape_handler);
        if (sigsetjmp(escape, 1) == 0) __oxk_invalid_operation();
        std::exit(__oxk_errno);
      },
      testing::ExitedWithCode(6), "");
}

TEST(ErrorsDeathTest, InvalidOperationAbortsWhenTheHandlerReturns) {
  // The empty handler returns, so the routine runs on past the raised signal and must still end
  // the process, now with SIGABRT.
  EXPECT_EXIT(
      {
        std::signal(SIGFPE, [](int) {});
        __oxk_invalid_operation();
      },
      testing::KilledBySignal(SIGABRT), "");
}

TEST(AssertionsDeathTest, MessageNamesUnitLineAndCondition) {
  EXPECT_DEATH(__oxk_assert_fail("sbpi1_div_qr.cpp", 42, "qxn == 0"),
               "^sbpi1_div_qr.cpp:42: Oxken assertion failed: qxn == 0\n$");
  // A negative line number is left out together with its colon and space.
  EXPECT_DEATH(__oxk_assert_fail("unit.cpp", -1, "x"), "^unit.cpp:Oxken assertion failed: x\n$");
  EXPECT_DEATH(__oxk_assert_fail("", 7, "x"), "^Oxken assertion failed: x\n$");
  // Without a unit name the line number is dropped too, although 7 is valid.
  EXPECT_DEATH(__oxk_assert_fail(nullptr, 7, "x"), "^Oxken assertion failed: x\n$");
}

}  // namespace
