// __oxkz_import on any bytes in every word format: word order, word size of
// 1 to 16 bytes, byte order and unused high bits. The value must be the one
// the bits spell (checked against a bit-at-a-time assembly), and exporting
// it in the same format and importing again gives it back.
#include <vector>

#include "fuzz_support.hpp"

namespace {

struct Format {
  int order;           // 1: most significant word first, -1: least
  size_t size;         // bytes per word
  int endian;          // 1: most significant byte first, -1: least, 0: the host's (least on x86)
  size_t unused_bits;  // high bits of each word that carry nothing
};

// Bit i of word w (word 0 least significant, bit 0 its lowest value bit).
bool bit_of(const uint8_t *data, size_t count, const Format &f, size_t w, size_t i) {
  const size_t word = f.order > 0 ? count - 1 - w : w;
  const size_t byte_in_value = i / 8;  // 0: the least significant byte
  const size_t offset = f.endian > 0 ? f.size - 1 - byte_in_value : byte_in_value;
  return (data[word * f.size + offset] >> (i % 8)) & 1;
}

ref::Limbs reference(const uint8_t *data, size_t count, const Format &f) {
  const size_t bits = 8 * f.size - f.unused_bits;
  ref::Limbs v((count * bits + 31) / 32 + 1, 0);
  for (size_t w = 0; w < count; ++w)
    for (size_t i = 0; i < bits; ++i)
      if (bit_of(data, count, f, w, i)) v[(w * bits + i) / 32] |= xk_limb_t{1} << ((w * bits + i) % 32);
  return ref::normalised(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fz::Input in(data, size);
  const uint8_t shape = in.byte();
  Format f;
  f.order = shape & 1 ? 1 : -1;
  f.endian = static_cast<int>((shape >> 1) % 3) - 1;
  f.size = (shape >> 3) % 16 + 1;
  f.unused_bits = in.byte() % (8 * f.size);
  const size_t count = in.rest_size() / f.size;

  xkz_rec z, again;
  __oxkz_init(&z);
  __oxkz_init(&again);
  fz::preload(&z);
  __oxkz_import(&z, count, f.order, f.size, f.endian, f.unused_bits, in.rest());
  const ref::Limbs want = reference(in.rest(), count, f);
  fz::check(z._xk_size >= 0 && fz::magnitude(z) == want, "import read a wrong value",
            fz::text_of(z) + " for " + ref::hex(want));

  size_t out_count = 0;
  void *out = __oxkz_export(nullptr, &out_count, f.order, f.size, f.endian, f.unused_bits, &z);
  const size_t bits = 8 * f.size - f.unused_bits;
  const size_t value_bits = want.empty() ? 0 : 32 * want.size() - __builtin_clz(want.back());
  fz::check(out_count == (value_bits + bits - 1) / bits, "export wrote a wrong word count");
  __oxkz_import(&again, out_count, f.order, f.size, f.endian, f.unused_bits, out);
  fz::check(__oxkz_cmp(&z, &again) == 0, "import did not read back export");
  if (out != nullptr) fz::free_block(out, out_count * f.size);
  __oxkz_clear(&z);
  __oxkz_clear(&again);
  return 0;
}
