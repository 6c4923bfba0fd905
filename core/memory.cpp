// The three allocation hooks and their defaults over the C runtime heap.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oxken.h"

extern "C" {

// Routes allocation through three replaceable function pointers that start on the C heap. The
// default allocators abort when the heap returns null, so their callers need no null check. The
// pointers are plain globals without locking, and a block must be released by a hook that matches
// the one that allocated it.
void *__oxk_default_allocate(size_t bytes) {
  void *p = std::malloc(bytes);
  if (p == nullptr) {
    std::fprintf(stderr, "Oxken: Cannot allocate memory (size=%lu)\n", static_cast<unsigned long>(bytes));
    std::abort();
  }
  return p;
}

// The old size serves only the error message; replacement hooks receive it too.
void *__oxk_default_reallocate(void *block, size_t old_bytes, size_t new_bytes) {
  void *p = std::realloc(block, new_bytes);
  if (p == nullptr) {
    std::fprintf(stderr, "Oxken: Cannot reallocate memory (old_size=%lu new_size=%lu)\n",
                 static_cast<unsigned long>(old_bytes), static_cast<unsigned long>(new_bytes));
    std::abort();
  }
  return p;
}

void __oxk_default_free(void *block, size_t) { std::free(block); }

void *(*__oxk_allocate_func)(size_t) = __oxk_default_allocate;
void *(*__oxk_reallocate_func)(void *, size_t, size_t) = __oxk_default_reallocate;
void (*__oxk_free_func)(void *, size_t) = __oxk_default_free;

// A null argument selects the default for that hook, so three nulls restore the initial state.
void __oxk_set_memory_functions(void *(*alloc)(size_t), void *(*realloc)(void *, size_t, size_t),
                                void (*free)(void *, size_t)) {
  __oxk_allocate_func = alloc != nullptr ? alloc : __oxk_default_allocate;
  __oxk_reallocate_func = realloc != nullptr ? realloc : __oxk_default_reallocate;
  __oxk_free_func = free != nullptr ? free : __oxk_default_free;
}

void __oxk_get_memory_functions(void *(**alloc_out)(size_t), void *(**realloc_out)(void *, size_t, size_t),
                                void (**free_out)(void *, size_t)) {
  if (alloc_out != nullptr) *alloc_out = __oxk_allocate_func;
  if (realloc_out != nullptr) *realloc_out = __oxk_reallocate_func;
  if (free_out != nullptr) *free_out = __oxk_free_func;
}

void __oxk_free_str(char *s) {
  // The size is recomputed from the text, so "123" is released as 4 bytes; a sized hook needs the
  // block to be exactly that long.
  if (s != nullptr) __oxk_free_func(s, std::strlen(s) + 1);
}

}  // extern "C"
