// The stream readers __oxkz_inp_str and __oxkq_inp_str on any bytes in any
// base. A rejected text leaves the record exactly as it was; an accepted one
// reports as consumed exactly the characters the stream moved past, and
// written back with out_str reads back to the same value.
#include "fuzz_support.hpp"

namespace {

// The stream position after the reader, which must match its count.
long position(FILE *f) { return std::ftell(f); }

// Writes through `write` into memory, then reads it back through `read`.
template <class Write, class Read>
void write_and_read(Write write, Read read) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *out = open_memstream(&buf, &len);
  write(out);
  std::fclose(out);
  FILE *in = fz::open_bytes(buf, len);
  read(in);
  std::fclose(in);
  std::free(buf);
}

void integer_reader(int base, const fz::Input &in) {
  xkz_rec z, again;
  __oxkz_init(&z);
  __oxkz_init(&again);
  fz::preload(&z);
  const fz::Snapshot before(z);
  FILE *f = fz::open_bytes(in.rest(), in.rest_size());
  const size_t count = __oxkz_inp_str(&z, f, base);
  if (count == 0) {
    fz::check(before.same(z), "inp_str changed a record on rejected text");
  } else {
    fz::check(position(f) == static_cast<long>(count), "inp_str miscounted what it consumed");
    const int out = fz::print_base(base);
    write_and_read([&](FILE *s) { __oxkz_out_str(s, out, &z); },
                   [&](FILE *s) {
                     fz::check(__oxkz_inp_str(&again, s, out) != 0 && __oxkz_cmp(&z, &again) == 0,
                               "inp_str did not read back out_str", fz::text_of(z));
                   });
  }
  std::fclose(f);
  __oxkz_clear(&z);
  __oxkz_clear(&again);
}

void rational_reader(int base, const fz::Input &in) {
  xkq_rec q, again;
  __oxkq_init(&q);
  __oxkq_init(&again);
  fz::preload(&q._xk_num);
  __oxkz_set_ui(&q._xk_den, 7);
  const fz::Snapshot num(q._xk_num), den(q._xk_den);
  FILE *f = fz::open_bytes(in.rest(), in.rest_size());
  const size_t count = __oxkq_inp_str(&q, f, base);
  if (count == 0) {
    fz::check(num.same(q._xk_num) && den.same(q._xk_den), "q inp_str changed a rational on rejected text");
  } else {
    fz::check(position(f) == static_cast<long>(count), "q inp_str miscounted what it consumed");
    const int out = fz::print_base(base);
    write_and_read([&](FILE *s) { __oxkq_out_str(s, out, &q); },
                   [&](FILE *s) {
                     fz::check(__oxkq_inp_str(&again, s, out) != 0 &&
                                   __oxkz_cmp(&q._xk_num, &again._xk_num) == 0 &&
                                   __oxkz_cmp(&q._xk_den, &again._xk_den) == 0,
                               "q inp_str did not read back q out_str");
                   });
  }
  std::fclose(f);
  __oxkq_clear(&q);
  __oxkq_clear(&again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fz::Input in(data, size);
  const int base = in.byte() % 66 - 2;  // -2 to 63: every base, and some that are not
  if (in.byte() & 1)
    rational_reader(base, in);
  else
    integer_reader(base, in);
  return 0;
}
