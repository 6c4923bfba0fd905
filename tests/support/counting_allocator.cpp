/*
 * Keeps a map from live block addresses to requested sizes, plus hook-call counters, as unlocked
 * process-wide state, so the hooks must run on one thread at a time. The allocate, reallocate and
 * free hooks update both; ADD_FAILURE marks a mismatch without stopping the test. CountedTest
 * brackets a test with install and uninstall and checks between them that the map is empty.
 */
#include "support/counting_allocator.hpp"

#include <cstdlib>
#include <unordered_map>

#include "oxken.h"

namespace ref {
namespace {

std::unordered_map<const void *, size_t> &blocks() {
  static std::unordered_map<const void *, size_t> live;
  return live;
}
HeapCounts counters;

void *counting_allocate(size_t bytes) {
  ++counters.allocations;
  // A zero-byte request still gets a real block, since malloc(0) may return null, but it is
  // recorded as 0, the size its free must pass.
  void *p = std::malloc(bytes == 0 ? 1 : bytes);
  blocks()[p] = bytes;
  return p;
}

void *counting_reallocate(void *block, size_t old_bytes, size_t new_bytes) {
  ++counters.reallocations;
  auto it = blocks().find(block);
  if (it == blocks().end()) {
    ADD_FAILURE() << "reallocation of a block the allocator never gave out";
    return std::realloc(block, new_bytes);
  }
  if (it->second != old_bytes)
    ADD_FAILURE() << "block of " << it->second << " bytes reallocated with old size " << old_bytes;
  // Erased before realloc, which may move the block; a stale entry would count as a leak.
  blocks().erase(it);
  void *p = std::realloc(block, new_bytes == 0 ? 1 : new_bytes);
  blocks()[p] = new_bytes;
  return p;
}

void counting_free(void *block, size_t bytes) {
  ++counters.frees;
  auto it = blocks().find(block);
  if (it == blocks().end()) {
    ADD_FAILURE() << "free of a block the allocator never gave out";
    // A second free of the same address ends here, before std::free could damage the heap.
    return;
  }
  if (it->second != bytes) ADD_FAILURE() << "block of " << it->second << " bytes freed with size " << bytes;
  blocks().erase(it);
  std::free(block);
}

}  // namespace

void CountingAllocator::install() {
  blocks().clear();
  counters = {};
  __oxk_set_memory_functions(counting_allocate, counting_reallocate, counting_free);
}

void CountingAllocator::uninstall() { __oxk_set_memory_functions(nullptr, nullptr, nullptr); }

HeapCounts CountingAllocator::counts() { return counters; }

size_t CountingAllocator::live_blocks() { return blocks().size(); }

size_t CountingAllocator::live_bytes() {
  size_t total = 0;
  for (const auto &[p, n] : blocks()) total += n;
  return total;
}

size_t CountingAllocator::size_of(const void *block) {
  auto it = blocks().find(block);
  return it == blocks().end() ? 0 : it->second;
}

void CountedTest::SetUp() { CountingAllocator::install(); }

void CountedTest::TearDown() {
  // EXPECT rather than ASSERT, so that uninstall still runs after a leak.
  EXPECT_EQ(CountingAllocator::live_blocks(), 0u)
      << CountingAllocator::live_bytes() << " bytes still live at the end of the test";
  CountingAllocator::uninstall();
}

}  // namespace ref
