// Resizing integer records through the reallocation hook.
#include <cstdio>
#include <cstdlib>

#include "core/record.hpp"

namespace oxk {

void record_overflow() {
  std::fputs("oxk: overflow in xkz type\n", stderr);
  std::abort();
}

// Moves z to a block of new_alloc limbs; a value that no longer fits becomes 0.
static void *resize_record(xkz_rec *z, xk_size_t new_alloc) {
  z->_xk_d = static_cast<xk_limb_t *>((*__oxk_reallocate_func)(
      z->_xk_d, static_cast<size_t>(z->_xk_alloc) * 4, static_cast<size_t>(new_alloc) * 4));
  z->_xk_alloc = new_alloc;
  if (abs_size(z->_xk_size) > new_alloc) z->_xk_size = 0;
  return z->_xk_d;
}

}  // namespace oxk

extern "C" {

void *__oxkz_realloc(xkz_rec *z, xk_size_t new_alloc) {
  if (new_alloc < 1)
    new_alloc = 1;
  else
    oxk::check_record_limbs(static_cast<uint32_t>(new_alloc));
  return oxk::resize_record(z, new_alloc);
}

void __oxkz_realloc2(xkz_rec *z, xk_bitcount_t bits) {
  uint64_t limbs = oxk::limbs_for_bits(bits);
  oxk::check_record_limbs(limbs);
  oxk::resize_record(z, static_cast<xk_size_t>(limbs));
}

}  // extern "C"
