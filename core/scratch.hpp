// The scratch marker: blocks below SCRATCH_STACK_LIMIT bytes live on the
// caller's stack, larger ones come from a per-call chain of heap chunks that
// the marker releases when it goes out of scope.
#pragma once

#include <cstddef>

#include "oxken.h"

namespace oxk {

constexpr std::size_t SCRATCH_STACK_LIMIT = 65536;

class TmpMarker {
 public:
  TmpMarker() = default;
  TmpMarker(const TmpMarker &) = delete;
  TmpMarker &operator=(const TmpMarker &) = delete;
  ~TmpMarker() {
    if (head_ != nullptr) __oxk_tmp_reentrant_free(head_);
  }
  void *heap(std::size_t bytes) { return __oxk_tmp_reentrant_alloc(&head_, bytes); }

 private:
  void *head_ = nullptr;
};

}  // namespace oxk

// A stack block must live in the frame of the function that asks for it, so
// the choice between stack and heap is a macro rather than a member. The
// arguments are evaluated more than once: pass plain expressions.
#if defined(__GNUC__) || defined(__clang__)
#define OXK_STACK_ALLOC(bytes) __builtin_alloca(bytes)
#define OXK_TMP_ALLOC(marker, bytes) \
  (static_cast<std::size_t>(bytes) < ::oxk::SCRATCH_STACK_LIMIT ? OXK_STACK_ALLOC(bytes) : (marker).heap(bytes))
#else
#define OXK_TMP_ALLOC(marker, bytes) ((marker).heap(bytes))
#endif

#define OXK_TMP_LIMBS(marker, n) \
  static_cast<xk_limb_t *>(OXK_TMP_ALLOC(marker, static_cast<std::size_t>(n) * sizeof(xk_limb_t)))
