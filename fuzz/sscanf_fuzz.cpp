// __oxk_sscanf on any text under a fixed set of formats, integers,
// rationals and floats mixed with standard directives, and formats of
// standard directives alone, which must read as the C runtime's sscanf does. The result is a
// field count the format can give, a trailing %n never counts beyond the
// text, a number read alone is what set_str makes of the characters it
// consumed, a failed one leaves its record as it was, and __oxk_fscanf on a
// stream of the same bytes gives the same result and leaves the stream at
// the same place.
#include <cctype>
#include <cstdarg>

#include "fuzz_support.hpp"

namespace {

// One scan's targets, reset before each read.
struct Targets {
  xkz_rec z1, z2;
  xkq_rec q;
  xkf_rec f;
  int i = 0;
  char word[16] = {};
  double d = 0;
  int n = -1;
  Targets() {
    __oxkz_init(&z1);
    __oxkz_init(&z2);
    __oxkq_init(&q);
    __oxkf_init2(&f, 128);
    fz::preload(&z1);
  }
  ~Targets() {
    __oxkz_clear(&z1);
    __oxkz_clear(&z2);
    __oxkq_clear(&q);
    __oxkf_clear(&f);
  }
};

struct Format {
  const char *fmt;
  int fields;  // the most fields it can assign
  int base;    // of a lone integer directive reading z1, else -1
  bool standard = false;  // standard directives alone
};

// Each format's pointer arguments, in its order, are one of these lists.
const Format formats[] = {
    {"%Zd%n", 1, 10},         {"%Zi%n", 1, 0},          {"%Zx%n", 1, 16},
    {"%Zo%n", 1, 8},          {"%7Zi%n", 1, 0},         {"%Qi%n", 1, -1},
    {"%Qd%n", 1, -1},         {"%3Qx%n", 1, -1},        {"%Zd %d %Zi%n", 3, -1},
    {"%*Zi %Qx %n", 1, -1},   {"%15s %Zd %Qi%n", 3, -1}, {"%Zd%%%15[a-f]%n", 2, -1},
    {"%Ff%n", 1, -1},         {"%6Fa%n", 1, -1},        {"%Fe %*Zi %Fg%n", 2, -1},
    {"%d%n", 1, -1, true},    {"%5s %x%n", 2, -1, true}, {"%*[^,],%i%n", 1, -1, true},
    {"%c%%%lf%n", 2, -1, true}, {" %3c%n", 1, -1, true},
};

int scan(const Format &f, size_t k, Targets &t, int (*reader)(void *, const char *, ...), void *src) {
  switch (k) {
    case 0: case 1: case 2: case 3: case 4: return reader(src, f.fmt, &t.z1, &t.n);
    case 5: case 6: case 7: return reader(src, f.fmt, &t.q, &t.n);
    case 8: return reader(src, f.fmt, &t.z1, &t.i, &t.z2, &t.n);
    case 9: return reader(src, f.fmt, &t.q, &t.n);
    case 10: return reader(src, f.fmt, t.word, &t.z1, &t.q, &t.n);
    case 11: return reader(src, f.fmt, &t.z1, t.word, &t.n);
    case 12: case 13: return reader(src, f.fmt, &t.f, &t.n);
    case 14: return reader(src, f.fmt, &t.f, &t.f, &t.n);
    case 15: case 17: return reader(src, f.fmt, &t.i, &t.n);
    case 16: return reader(src, f.fmt, t.word, &t.i, &t.n);
    case 18: return reader(src, f.fmt, t.word, &t.d, &t.n);
    default: return reader(src, f.fmt, t.word, &t.n);
  }
}

int string_reader(void *src, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vsscanf(static_cast<const char *>(src), fmt, ap);
  va_end(ap);
  return r;
}

int c_reader(void *src, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = std::vsscanf(static_cast<const char *>(src), fmt, ap);
  va_end(ap);
  return r;
}

int stream_reader(void *src, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = __oxk_vfscanf(static_cast<FILE *>(src), fmt, ap);
  va_end(ap);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fz::Input in(data, size);
  const size_t k = in.byte() % (sizeof formats / sizeof formats[0]);
  const Format &f = formats[k];
  std::string text = in.rest_string();
  text = text.substr(0, text.find('\0'));  // the string reader stops at a NUL

  Targets s;
  const fz::Snapshot before(s.z1);
  const int r = scan(f, k, s, string_reader, const_cast<char *>(text.c_str()));
  fz::check(r >= -1 && r <= f.fields, "result out of range", text);
  fz::check(s.n <= static_cast<int>(text.size()), "%n beyond the text", text);

  if (f.standard) {
    Targets c;
    const int rc = scan(f, k, c, c_reader, const_cast<char *>(text.c_str()));
    fz::check(rc == r && c.i == s.i && c.n == s.n && std::memcmp(c.word, s.word, sizeof c.word) == 0 &&
                  std::memcmp(&c.d, &s.d, sizeof c.d) == 0,
              "a standard format read otherwise than the C runtime's", text);
  }
  if (f.base >= 0) {
    if (r == 1) {
      // The consumed text less white space and a "+" reads to the same value.
      size_t from = 0;
      while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
      std::string number = text.substr(from, static_cast<size_t>(s.n) - from);
      if (!number.empty() && number[0] == '+') number.erase(0, 1);
      xkz_rec want;
      __oxkz_init(&want);
      fz::check(__oxkz_set_str(&want, number.c_str(), f.base) == 0 && __oxkz_cmp(&want, &s.z1) == 0,
                "value is not set_str of the consumed text", number);
      __oxkz_clear(&want);
    } else {
      fz::check(before.same(s.z1), "a failed scan changed its record", text);
    }
  }

  FILE *stream = fz::open_bytes(text.data(), text.size());
  Targets t;
  const int rs = scan(f, k, t, stream_reader, stream);
  fz::check(rs == r, "stream and string results differ", text);
  fz::check(t.n == s.n, "stream and string counts differ", text);
  if (s.n >= 0) fz::check(std::ftell(stream) == s.n, "stream left at another place", text);
  fz::check(__oxkz_cmp(&t.z1, &s.z1) == 0 && __oxkz_cmp(&t.z2, &s.z2) == 0 &&
                __oxkz_cmp(&t.q._xk_num, &s.q._xk_num) == 0 && __oxkz_cmp(&t.q._xk_den, &s.q._xk_den) == 0 &&
                __oxkf_cmp(&t.f, &s.f) == 0,
            "stream and string values differ", text);
  std::fclose(stream);
  return 0;
}
