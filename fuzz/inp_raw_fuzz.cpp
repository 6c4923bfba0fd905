// The raw stream reader __oxkz_inp_raw on any bytes. A short input leaves
// the record exactly as it was; an accepted one consumed its header and
// magnitude, holds the value the bytes spell (checked against a byte-wise
// assembly), and comes back through __oxkz_out_raw.
#include "fuzz_support.hpp"

namespace {

// The value of b big-endian magnitude bytes, assembled one byte at a time.
ref::Limbs from_bytes(const uint8_t *p, size_t b) {
  ref::Limbs v((b + 3) / 4, 0);
  for (size_t k = 0; k < b; ++k) {
    const size_t weight = b - 1 - k;  // of byte k: 256^weight
    v[weight / 4] |= static_cast<xk_limb_t>(p[k]) << (8 * (weight % 4));
  }
  return ref::normalised(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  uint32_t b = 0;
  bool negative = false;
  if (size >= 4) {
    const uint32_t field = uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3];
    negative = (field & 0x80000000u) != 0;
    b = negative ? 0u - field : field;
    // A count past the record limit ends the process by design, before any read.
    if ((uint64_t{b} + 3) / 4 > 134217727) return 0;
  }
  xkz_rec z, again;
  __oxkz_init(&z);
  __oxkz_init(&again);
  fz::preload(&z);
  const fz::Snapshot before(z);
  FILE *f = fz::open_bytes(data, size);
  const size_t count = __oxkz_inp_raw(&z, f);
  std::fclose(f);
  if (size < 4 + uint64_t{b}) {
    fz::check(count == 0 && before.same(z), "inp_raw took a short input or changed the record");
  } else {
    fz::check(count == 4 + uint64_t{b}, "inp_raw miscounted");
    const ref::Limbs want = from_bytes(data + 4, b);
    fz::check(fz::magnitude(z) == want && (z._xk_size < 0) == (negative && !want.empty()),
              "inp_raw read a wrong value", fz::text_of(z) + " for " + ref::hex(want));
    char *buf = nullptr;
    size_t len = 0;
    FILE *out = open_memstream(&buf, &len);
    __oxkz_out_raw(out, &z);
    std::fclose(out);
    FILE *in = fz::open_bytes(buf, len);
    fz::check(__oxkz_inp_raw(&again, in) == len && __oxkz_cmp(&z, &again) == 0, "inp_raw did not read back out_raw");
    std::fclose(in);
    std::free(buf);
  }
  __oxkz_clear(&z);
  __oxkz_clear(&again);
  return 0;
}
