// The text readers __oxkz_set_str and __oxkq_set_str on any bytes in any
// base. A rejected text leaves the record exactly as it was; an accepted one
// prints and parses back to the same value, and parses the same way twice.
#include "fuzz_support.hpp"

namespace {

void integer_reader(int base, const std::string &text) {
  xkz_rec z, again;
  __oxkz_init(&z);
  __oxkz_init(&again);
  fz::preload(&z);
  const fz::Snapshot before(z);
  if (__oxkz_set_str(&z, text.c_str(), base) != 0) {
    fz::check(before.same(z), "set_str changed a record on rejected text");
  } else {
    fz::check(__oxkz_set_str(&again, text.c_str(), base) == 0 && __oxkz_cmp(&z, &again) == 0,
              "set_str parsed the same text two ways");
    const int out = fz::print_base(base);
    char *printed = __oxkz_get_str(nullptr, out, &z);
    fz::check(__oxkz_set_str(&again, printed, out) == 0 && __oxkz_cmp(&z, &again) == 0,
              "set_str did not read back get_str", printed);
    fz::free_text(printed);
  }
  __oxkz_clear(&z);
  __oxkz_clear(&again);
}

void rational_reader(int base, const std::string &text) {
  xkq_rec q, again;
  __oxkq_init(&q);
  __oxkq_init(&again);
  fz::preload(&q._xk_num);
  __oxkz_set_ui(&q._xk_den, 7);
  const fz::Snapshot num(q._xk_num), den(q._xk_den);
  if (__oxkq_set_str(&q, text.c_str(), base) != 0) {
    fz::check(num.same(q._xk_num) && den.same(q._xk_den), "q set_str changed a rational on rejected text");
  } else {
    const int out = fz::print_base(base);
    char *printed = __oxkq_get_str(nullptr, out, &q);
    fz::check(__oxkq_set_str(&again, printed, out) == 0 && __oxkz_cmp(&q._xk_num, &again._xk_num) == 0 &&
                  __oxkz_cmp(&q._xk_den, &again._xk_den) == 0,
              "q set_str did not read back q get_str", printed);
    fz::free_text(printed);
  }
  __oxkq_clear(&q);
  __oxkq_clear(&again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fz::Input in(data, size);
  const int base = in.byte() % 66 - 2;  // -2 to 63: every base, and some that are not
  const bool rational = in.byte() & 1;
  const std::string text = in.rest_string();  // an embedded NUL ends the text early
  if (rational)
    rational_reader(base, text);
  else
    integer_reader(base, text);
  return 0;
}
