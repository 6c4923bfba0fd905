// Heap chunks of temporary allocation: a header (link to the previous chunk,
// total size) followed by the caller's block, chained from a per-call head.
#include <cstddef>

#include "oxken.h"

namespace {

struct ChunkHeader {
  ChunkHeader *link;  // the chunk allocated before this one, null for the first
  std::size_t size;   // requested bytes plus the header
};

}  // namespace

extern "C" {

void *__oxk_tmp_reentrant_alloc(void **marker, size_t bytes) {
  std::size_t total = bytes + sizeof(ChunkHeader);
  auto *chunk = static_cast<ChunkHeader *>((*__oxk_allocate_func)(total));
  chunk->link = static_cast<ChunkHeader *>(*marker);
  chunk->size = total;
  *marker = chunk;
  return chunk + 1;
}

void __oxk_tmp_reentrant_free(void *marker) {
  auto *chunk = static_cast<ChunkHeader *>(marker);
  while (chunk != nullptr) {
    ChunkHeader *next = chunk->link;
    (*__oxk_free_func)(chunk, chunk->size);
    chunk = next;
  }
}

}  // extern "C"
