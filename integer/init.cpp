// Integer record lifecycle: initialisation with a given capacity, release,
// and arrays of records that share one limb block.
#include <cstdarg>
#include <cstdint>

#include "core/record.hpp"

namespace {

xk_limb_t *allocate_limbs(uint64_t n) {
  return static_cast<xk_limb_t *>((*__oxk_allocate_func)(static_cast<size_t>(n) * sizeof(xk_limb_t)));
}

}  // namespace

extern "C" {

void __oxkz_init(xkz_rec *z) {
  z->_xk_alloc = 1;
  z->_xk_size = 0;
  z->_xk_d = allocate_limbs(1);
}

void __oxkz_init2(xkz_rec *z, xk_bitcount_t bits) {
  // The record limit keeps every bit count of the record within 32 bits:
  // 0xFFFFFFFF bits would ask for 2^27 limbs.
  uint64_t limbs = oxk::limbs_for_bits(bits);
  oxk::check_record_limbs(limbs);
  z->_xk_alloc = static_cast<int>(limbs);
  z->_xk_size = 0;
  z->_xk_d = allocate_limbs(limbs);
}

void __oxkz_inits(xkz_rec *z, ...) {
  va_list ap;
  va_start(ap, z);
  for (; z != nullptr; z = va_arg(ap, xkz_rec *)) __oxkz_init(z);
  va_end(ap);
}

void __oxkz_clear(xkz_rec *z) {
  (*__oxk_free_func)(z->_xk_d, static_cast<size_t>(z->_xk_alloc) * sizeof(xk_limb_t));
}

void __oxkz_clears(xkz_rec *z, ...) {
  va_list ap;
  va_start(ap, z);
  for (; z != nullptr; z = va_arg(ap, xkz_rec *)) __oxkz_clear(z);
  va_end(ap);
}

// Every element reports nlimbs + 1 limbs, one more than nbits needs, so that
// an operation reserving a limb above its longer operand never grows an
// element; that spare limb must be the element's own. The block therefore
// holds count * (nlimbs + 1) limbs and element i starts at limb
// i * (nlimbs + 1).
//
// The elements are never cleared, grown or resized one by one. The caller
// releases the whole block once, through the free hook, with its exact size:
//   (*__oxk_free_func)(arr[0]._xk_d, count * (nlimbs + 1) * 4)
// where nlimbs + 1 is arr[0]._xk_alloc. A negative nbits counts as 0; a
// count below 1 initialises nothing and allocates nothing.
void __oxkz_array_init(xkz_rec *arr, xk_size_t count, xk_size_t nbits) {
  if (count <= 0) return;
  int64_t nlimbs = (static_cast<int64_t>(nbits) + 31) / 32;
  if (nlimbs < 0) nlimbs = 0;
  uint64_t stride = static_cast<uint64_t>(nlimbs) + 1;
  oxk::check_record_limbs(stride);
  uint64_t total = stride * static_cast<uint64_t>(count);
  // Only a host with a 32-bit size_t can fail to express the block's size.
  if (total > SIZE_MAX / sizeof(xk_limb_t)) oxk::record_overflow();
  xk_limb_t *block = allocate_limbs(total);
  for (xk_size_t i = 0; i < count; ++i) {
    arr[i]._xk_alloc = static_cast<int>(stride);
    arr[i]._xk_size = 0;
    arr[i]._xk_d = block + static_cast<uint64_t>(i) * stride;
  }
}

}  // extern "C"
