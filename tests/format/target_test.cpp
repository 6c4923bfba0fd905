// The output targets: a bounded buffer of every size around the output's
// length, the unbounded buffer, the allocated string with its exact block,
// streams with and without write errors, the standard output, an engine
// over a table of the caller's own, and outputs of a million digits.
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "format_support.hpp"
#include "support/counting_allocator.hpp"

namespace {

using ftest::from_s64;
using ftest::printed;
using ref::CountedTest;
using ref::CountingAllocator;
using itest::Z;

// A format whose pieces are C chunks, digit strings and padding, so that a
// buffer's end falls in each kind of piece for some size.
struct Mixed {
  Z big{from_s64(-1234567890123LL)};
  Z small{from_s64(255)};
  std::string expected = "ab7cd-1234567890123ef  xyzgh0xff   |";
  int print(char *buf, size_t size) {
    return __oxk_snprintf(buf, size, "ab%dcd%Zdef%5sgh%-#7Zx|", 7, big.get(), "xyz", small.get());
  }
};

using Targets = CountedTest;

TEST_F(Targets, BoundedBufferOfEverySizeHoldsThePrefixAndCountsItAll) {
  Mixed m;
  const size_t len = m.expected.size();
  EXPECT_EQ(m.print(nullptr, 0), static_cast<int>(len));
  for (size_t size = 0; size <= len + 2; ++size) {
    std::vector<char> buf(len + 8, '#');
    ASSERT_EQ(m.print(buf.data(), size), static_cast<int>(len)) << "size " << size;
    const size_t kept = size == 0 ? 0 : std::min(size - 1, len);
    EXPECT_EQ(std::string(buf.data(), kept), m.expected.substr(0, kept)) << "size " << size;
    if (size > 0) EXPECT_EQ(buf[kept], '\0') << "size " << size;
    for (size_t i = size == 0 ? 0 : kept + 1; i < buf.size(); ++i)
      ASSERT_EQ(buf[i], '#') << "byte " << i << " written at size " << size;
  }
}

TEST_F(Targets, UnboundedBufferEndsWithANul) {
  Mixed m;
  std::vector<char> buf(m.expected.size() + 8, '#');
  EXPECT_EQ(__oxk_sprintf(buf.data(), "ab%dcd%Zdef%5sgh%-#7Zx|", 7, m.big.get(), "xyz", m.small.get()),
            static_cast<int>(m.expected.size()));
  EXPECT_STREQ(buf.data(), m.expected.c_str());
  EXPECT_EQ(buf[m.expected.size() + 1], '#');
}

// The block handed back has exactly length + 1 bytes and is the caller's.
TEST_F(Targets, AllocatedStringHasExactlyItsLengthPlusOneBytes) {
  Mixed m;
  Z z(from_s64(42));
  struct Case {
    std::string expected;
    int (*print)(char **, Mixed &, Z &);
  };
  const Case cases[] = {
      {m.expected,
       [](char **r, Mixed &mm, Z &) {
         return __oxk_asprintf(r, "ab%dcd%Zdef%5sgh%-#7Zx|", 7, mm.big.get(), "xyz", mm.small.get());
       }},
      {"", [](char **r, Mixed &, Z &) { return __oxk_asprintf(r, "%s", ""); }},
      {"", [](char **r, Mixed &, Z &) { return __oxk_asprintf(r, ""); }},
      // Longer than the first block: the buffer grows, through padding, a
      // C chunk and a digit string in turn.
      {std::string(998, ' ') + "42", [](char **r, Mixed &, Z &zz) { return __oxk_asprintf(r, "%1000Zd", zz.get()); }},
      {std::string(999, ' ') + "7" + "42",
       [](char **r, Mixed &, Z &zz) { return __oxk_asprintf(r, "%1000d%Zd", 7, zz.get()); }},
      {std::string(300, 'x') + std::string(700, '-'),
       [](char **r, Mixed &, Z &) {
         return __oxk_asprintf(r, "%s%s", std::string(300, 'x').c_str(), std::string(700, '-').c_str());
       }},
  };
  for (const Case &c : cases) {
    char *s = nullptr;
    ASSERT_EQ(c.print(&s, m, z), static_cast<int>(c.expected.size()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s), c.expected);
    EXPECT_EQ(CountingAllocator::size_of(s), c.expected.size() + 1);
    __oxk_free_str(s);
  }
}

// A wide character the "C" locale cannot encode makes the C runtime's
// formatter fail: every target reports -1 at once, and the allocated
// string's block is released without being stored (the fixture finds any
// block left).
TEST_F(Targets, EncodingErrorOfTheCRuntimeFailsEveryTarget) {
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  const wchar_t wide[] = {0x20AC, 0};
  Z z(from_s64(-5));
  char buf[64];
  EXPECT_EQ(__oxk_snprintf(buf, sizeof buf, "%Zd%ls", z.get(), wide), -1);
  EXPECT_EQ(__oxk_snprintf(nullptr, 0, "%ls%Zd", wide, z.get()), -1);
  EXPECT_EQ(__oxk_sprintf(buf, "%Zd%ls", z.get(), wide), -1);
  char *untouched = buf;
  EXPECT_EQ(__oxk_asprintf(&untouched, "%ls", wide), -1);
  EXPECT_EQ(__oxk_asprintf(&untouched, "%1000Zd%ls", z.get(), wide), -1);
  EXPECT_EQ(untouched, buf);
}

TEST_F(Targets, MisplacedLibraryLetterReleasesTheAllocatedString) {
  Z z(from_s64(1));
  char *untouched = nullptr;
  EXPECT_EQ(__oxk_asprintf(&untouched, "%500Zd%Zs", z.get(), z.get()), -1);
  EXPECT_EQ(untouched, nullptr);
}

std::string contents(FILE *f) {
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
  return s;
}

TEST_F(Targets, StreamReceivesTheWholeOutput) {
  Mixed m;
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(__oxk_fprintf(f, "ab%dcd%Zdef%5sgh%-#7Zx|", 7, m.big.get(), "xyz", m.small.get()),
            static_cast<int>(m.expected.size()));
  EXPECT_EQ(__oxk_fprintf(f, "%600Zd", m.small.get()), 600);  // padding longer than the fill block
  EXPECT_EQ(contents(f), m.expected + std::string(597, ' ') + "255");
  std::fclose(f);
}

// A stream that takes no bytes fails the call whichever piece writes first.
TEST_F(Targets, StreamWriteErrorGivesMinusOne) {
  Z z(from_s64(9));
  FILE *ro = std::fopen("/dev/null", "r");
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(__oxk_fprintf(ro, "%Zd", z.get()), -1);
  EXPECT_EQ(__oxk_fprintf(ro, "%5Zd", z.get()), -1);
  EXPECT_EQ(__oxk_fprintf(ro, "text %d%Zd", 1, z.get()), -1);
  std::fclose(ro);
  // A full device, unbuffered, so that the error shows at the write.
  if (FILE *full = std::fopen("/dev/full", "w")) {
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(__oxk_fprintf(full, "%Zd", z.get()), -1);
    EXPECT_EQ(__oxk_fprintf(full, "%300Zd", z.get()), -1);
    std::fclose(full);
  }
}

// printf writes to the standard output: its descriptor is pointed at a
// temporary file for the call.
TEST_F(Targets, PrintfWritesToTheStandardOutput) {
  Z z(from_s64(-31));
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fflush(stdout);
  const int saved = dup(fileno(stdout));
  ASSERT_GE(saved, 0);
  dup2(fileno(f), fileno(stdout));
  const int r = __oxk_printf("[%Zd|%s]", z.get(), "ok");
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
  EXPECT_EQ(r, 8);
  EXPECT_EQ(contents(f), "[-31|ok]");
  std::fclose(f);
}

// A table of the caller's own: it sees the chunks of C directives with
// their arguments, the digit strings and padding, and no final call after
// an error.
struct Recorder {
  std::string log;
  bool fail_memory = false;
  static Recorder &of(void *d) { return *static_cast<Recorder *>(d); }
  static int format(void *d, const char *fmt, va_list ap) {
    char buf[128];
    const int r = std::vsnprintf(buf, sizeof buf, fmt, ap);
    of(d).log += "F(" + std::string(buf) + ")";
    return r;
  }
  static int memory(void *d, const char *s, size_t n) {
    if (of(d).fail_memory) return -1;
    of(d).log += "M(" + std::string(s, n) + ")";
    return static_cast<int>(n);
  }
  static int reps(void *d, int c, int n) {
    of(d).log += "R(" + std::string(1, static_cast<char>(c)) + std::to_string(n) + ")";
    return n;
  }
  static int final(void *d) {
    of(d).log += "E";
    return 0;
  }
};
const oxk_doprnt_funs recorder_funs = {Recorder::format, Recorder::memory, Recorder::reps, Recorder::final};

int record(Recorder &r, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = __oxk_doprnt(&recorder_funs, &r, fmt, ap);
  va_end(ap);
  return n;
}

TEST_F(Targets, EngineDrivesAnyTable) {
  Z z(from_s64(-12));
  Recorder r;
  EXPECT_EQ(record(r, "a%dz%+6Zd%s|%%", 1, z.get(), "b"), 12);
  EXPECT_EQ(r.log, "F(a1z)R( 3)M(-)M(12)F(b|%)E");
  Recorder failing;
  failing.fail_memory = true;
  EXPECT_EQ(record(failing, "a%Zd%d", z.get(), 5), -1);
  EXPECT_EQ(failing.log, "F(a)");
}

// The allocated-string target from an empty start, through the engine.
TEST_F(Targets, AllocatedStringTableStartsFromAnEmptyBlock) {
  Z z(from_s64(77));
  char *s = nullptr;
  oxk_asprintf_data d{&s, nullptr, 0, 0};
  auto run = [&](const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = __oxk_doprnt(&__oxk_asprintf_funs, &d, fmt, ap);
    va_end(ap);
    return n;
  };
  EXPECT_EQ(run("<%Zd>", z.get()), 4);
  EXPECT_STREQ(s, "<77>");
  EXPECT_EQ(CountingAllocator::size_of(s), 5u);
  __oxk_free_str(s);
}

// The integer layout called directly: no alignment ignores the width, a
// fill character pads right and internal alignment, left alignment pads
// with blanks, and a prefix shown always is shown on zero too.
TEST_F(Targets, IntegerLayoutFollowsItsParameters) {
  auto layout = [](oxk_doprnt_params p, const char *s) {
    char buf[64];
    oxk_snprintf_data d{buf, sizeof buf};
    const int n = __oxk_doprnt_integer(&__oxk_snprintf_funs, &d, &p, s);
    *d.cursor = '\0';
    return std::to_string(n) + ":" + buf;
  };
  oxk_doprnt_params p{};
  p.radix = 16;
  p.fill_char = '*';
  p.precision = -1;
  p.prefix_mode = OXK_PREFIX_NEVER;
  p.min_width = 6;
  p.alignment = OXK_ALIGN_NONE;
  EXPECT_EQ(layout(p, "-ab"), "3:-ab");
  p.alignment = OXK_ALIGN_RIGHT;
  EXPECT_EQ(layout(p, "-ab"), "6:***-ab");
  p.alignment = OXK_ALIGN_INTERNAL;
  p.prefix_mode = OXK_PREFIX_ALWAYS;
  EXPECT_EQ(layout(p, "-ab"), "6:-0x*ab");
  EXPECT_EQ(layout(p, "0"), "6:0x***0");
  p.alignment = OXK_ALIGN_LEFT;
  EXPECT_EQ(layout(p, "ab/c"), "8:0xab/0xc");
  p.min_width = 12;
  p.sign_char = '+';
  EXPECT_EQ(layout(p, "ab/c"), "12:+0xab/0xc   ");
}

// Outputs of a million digits: the same text through every target, with
// the length of the number, its last nine digits and its digit sum modulo 9
// checked against the integer itself.
TEST_F(Targets, SlowMillionDigitOutput) {
  Z z;
  __oxkz_ui_pow_ui(z.get(), 7, 1183295);  // 1000001 digits
  const int digits = 1000001;
  char *s = nullptr;
  ASSERT_EQ(__oxk_asprintf(&s, "%Zd", z.get()), digits);
  const std::string text = s;
  __oxk_free_str(s);
  ASSERT_NE(text[0], '0');
  char last9[16];
  std::snprintf(last9, sizeof last9, "%09u", static_cast<unsigned>(__oxkz_tdiv_ui(z.get(), 1000000000u)));
  EXPECT_EQ(text.substr(text.size() - 9), last9);
  unsigned sum = 0;
  for (char c : text) sum += static_cast<unsigned>(c - '0');
  EXPECT_EQ(sum % 9, __oxkz_fdiv_ui(z.get(), 9));

  std::vector<char> buf(text.size() + 16);
  EXPECT_EQ(__oxk_sprintf(buf.data(), "%Zd", z.get()), digits);
  EXPECT_EQ(std::string(buf.data()), text);
  EXPECT_EQ(__oxk_snprintf(buf.data(), 1001, "%Zd", z.get()), digits);
  EXPECT_EQ(std::string(buf.data()), text.substr(0, 1000));
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(__oxk_fprintf(f, "%-+1000010Zd|", z.get()), 1000011);
  EXPECT_EQ(contents(f), "+" + text + std::string(8, ' ') + "|");
  std::fclose(f);
}

}  // namespace
