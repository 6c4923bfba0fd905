// Character to digit value, as two overlapping 256-byte views: from byte 0
// for bases up to 36 (letters in either case are 10..35), from byte 224 for
// bases 37..62 (upper case 10..35, lower case 36..61). 255 is not a digit.
// The last 32 bytes of the first view are the first 32 of the second.
#include "oxken.h"

namespace {

struct Tab {
  unsigned char v[480];
};

constexpr Tab make_tab() {
  Tab t{};
  for (unsigned char &b : t.v) b = 255;
  for (int c = 0; c < 10; ++c) {
    t.v['0' + c] = static_cast<unsigned char>(c);
    t.v[224 + '0' + c] = static_cast<unsigned char>(c);
  }
  for (int c = 0; c < 26; ++c) {
    t.v['A' + c] = static_cast<unsigned char>(10 + c);
    t.v['a' + c] = static_cast<unsigned char>(10 + c);
    t.v[224 + 'A' + c] = static_cast<unsigned char>(10 + c);
    t.v[224 + 'a' + c] = static_cast<unsigned char>(36 + c);
  }
  return t;
}

constexpr Tab tab = make_tab();

}  // namespace

#define OXK_DV_4(i) tab.v[i], tab.v[i + 1], tab.v[i + 2], tab.v[i + 3]
#define OXK_DV_16(i) OXK_DV_4(i), OXK_DV_4(i + 4), OXK_DV_4(i + 8), OXK_DV_4(i + 12)
#define OXK_DV_96(i) \
  OXK_DV_16(i), OXK_DV_16(i + 16), OXK_DV_16(i + 32), OXK_DV_16(i + 48), OXK_DV_16(i + 64), OXK_DV_16(i + 80)

extern "C" constinit const unsigned char __oxk_digit_value_tab[480] = {
    OXK_DV_96(0), OXK_DV_96(96), OXK_DV_96(192), OXK_DV_96(288), OXK_DV_96(384),
};
