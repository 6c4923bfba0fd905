// Seed table of the binary inverse of an odd limb: entry i is the inverse of
// 2i + 1 modulo 2^8, generated here from that definition.
#include "oxken.h"

namespace {

// The byte x with x·(2i + 1) ≡ 1 (mod 2^8): the Newton iteration x = x·(2 - x·b)
// from x = b (correct to 3 bits, since b² ≡ 1 mod 8) doubles the correct bits.
constexpr unsigned char binv8(unsigned i) {
  unsigned b = 2 * i + 1, x = b;
  for (int k = 0; k < 3; ++k) x = x * (2 - x * b);
  return static_cast<unsigned char>(x & 0xFF);
}

static_assert(binv8(0) == 1 && binv8(1) == 171 && binv8(2) == 205 && binv8(3) == 183 && binv8(4) == 57 &&
              binv8(5) == 163 && binv8(6) == 197 && binv8(7) == 239);

}  // namespace

#define OXK_B8(i) binv8(i), binv8(i + 1), binv8(i + 2), binv8(i + 3), binv8(i + 4), binv8(i + 5), binv8(i + 6), binv8(i + 7)
#define OXK_B32(i) OXK_B8(i), OXK_B8(i + 8), OXK_B8(i + 16), OXK_B8(i + 24)

extern "C" {

const unsigned char __oxk_binvert_limb_table[128] = {OXK_B32(0), OXK_B32(32), OXK_B32(64), OXK_B32(96)};

}  // extern "C"
