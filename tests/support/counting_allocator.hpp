// A counting allocator installed through the library's allocation hooks. It
// records every block, fails the running test when a block is resized or
// freed with a size other than the one it was obtained with, and, through
// the CountedTest fixture, when a block is still live at the end of a test.
#pragma once

#include <cstddef>

#include <gtest/gtest.h>

namespace ref {

struct HeapCounts {
  size_t allocations = 0;    // calls of the allocation hook
  size_t reallocations = 0;  // calls of the reallocation hook
  size_t frees = 0;          // calls of the free hook
  size_t calls() const { return allocations + reallocations + frees; }
};

class CountingAllocator {
 public:
  static void install();    // installs the counting hooks and clears the books
  static void uninstall();  // reinstalls the defaults
  static HeapCounts counts();
  static size_t live_blocks();
  static size_t live_bytes();
  // The byte size a live block was obtained with, or 0 if it is not live.
  static size_t size_of(const void *block);
};

// Fixture for number-layer tests: every test runs under the counting
// allocator and fails if it leaks.
class CountedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Hook calls since the test began.
  static size_t heap_calls() { return CountingAllocator::counts().calls(); }
};

}  // namespace ref
