// The library's directives where no C directive is the oracle: the rules
// in which they differ from C, rationals and limb vectors, values of many
// limbs, the counts stored by "n", the C runtime's directives mixed in, and
// the formats that make a call fail.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "format_support.hpp"
#include "support/counting_allocator.hpp"

namespace {

using ftest::c_printed;
using ftest::from_s64;
using ftest::Printed;
using ftest::printed;
using ref::CountedTest;
using itest::Z;

Printed expect(const char *text) { return Printed{static_cast<int>(std::strlen(text)), text}; }

using LibraryDirectives = CountedTest;

TEST_F(LibraryDirectives, DepartFromCWhereTheLibraryRulesSaySo) {
  struct Case {
    const char *fmt;
    int64_t v;
    const char *text;
  };
  const Case cases[] = {
      {"%+ Zd", 5, " 5"},          // the later of "+" and " " counts
      {"% +Zd", 5, "+5"},
      {"%05.3Zd", 7, "00007"},     // "0" pads with zeros despite the precision
      {"%08.3Zd", -7, "-0000007"},
      {"%#.0Zx", 0, "0x"},         // the prefix stays on an empty zero
      {"%#.5Zo", 8, "000010"},     // the octal prefix stands apart from the zeros
      {"%#Zo", 0, "0"},
      {"%+Zx", 255, "+ff"},        // signs apply to every base
      {"% ZX", 255, " FF"},
      {"%Zx", -255, "-ff"},        // a negative value keeps its sign in every base
      {"%#Zu", 9, "9"},
      {"%.Zd", 0, "0"},            // "." alone is no precision
      {"%5.Zd", 42, "   42"},
  };
  for (const Case &c : cases) {
    Z z(from_s64(c.v));
    EXPECT_EQ(printed(c.fmt, z.get()), expect(c.text)) << c.fmt << " of " << c.v;
  }
}

// "-" with "0" pads with blanks after the digits in either order: zeros
// there would change the number. A negative "*" width is a "-" too.
TEST_F(LibraryDirectives, LeftAlignmentPadsWithBlanks) {
  Z seven(from_s64(7)), minus(from_s64(-42));
  EXPECT_EQ(printed("%-05Zd|", seven.get()), expect("7    |"));
  EXPECT_EQ(printed("%0-5Zd|", seven.get()), expect("7    |"));
  EXPECT_EQ(printed("%0*Zd|", -5, seven.get()), expect("7    |"));
  EXPECT_EQ(printed("%-0#8Zx|", minus.get()), expect("-0x2a   |"));
  EXPECT_EQ(printed("%-08.4Zd|", minus.get()), expect("-0042   |"));
}

// A negative "*" precision is no precision, so zero still prints.
TEST_F(LibraryDirectives, NegativeStarPrecisionMeansNone) {
  Z zero, big(from_s64(123456));
  EXPECT_EQ(printed("[%.*Zd]", -1, zero.get()), expect("[0]"));
  EXPECT_EQ(printed("[%.*Zd]", 0, zero.get()), expect("[]"));
  EXPECT_EQ(printed("[%8.*Zd]", -3, big.get()), expect("[  123456]"));
}

TEST_F(LibraryDirectives, RationalsPrintBothPartsWithPrefixesAndPrecision) {
  struct Case {
    const char *fmt;
    int64_t num;
    uint64_t den;
    const char *text;
  };
  const Case cases[] = {
      {"%Qd", 3, 4, "3/4"},         {"%Qd", -3, 4, "-3/4"},     {"%#Qx", 3, 4, "0x3/0x4"},
      {"%#QX", -255, 256, "-0XFF/0X100"}, {"%#Qo", 9, 8, "011/010"}, {"%#Qx", 0, 1, "0"},
      {"%#Qx", 5, 1, "0x5"},        {"%8Qd", -1, 3, "    -1/3"}, {"%-8Qd|", 1, 3, "1/3     |"},
      {"%08Qd", -1, 3, "-00001/3"}, {"%.5Qd", 1, 2, "001/2"},   {"%.3Qd", 1, 2, "1/2"},
      {"%+Qd", 22, 7, "+22/7"},     {"%#010Qx", 1, 16, "0x001/0x10"},
  };
  for (const Case &c : cases) {
    ftest::Q q;
    __oxkq_set_si(q.get(), static_cast<xk_slong_t>(c.num), static_cast<xk_ulong_t>(c.den));
    __oxkq_canonicalize(q.get());
    EXPECT_EQ(printed(c.fmt, q.get()), expect(c.text)) << c.fmt << " of " << c.num << "/" << c.den;
  }
}

// A limb vector's count carries the sign; high zero limbs and a zero count
// print as the value they stand for.
TEST_F(LibraryDirectives, LimbVectorsTakeTheirSignFromTheCount) {
  const xk_limb_t five[] = {5, 0};
  const xk_limb_t wide[] = {0, 1, 0, 0};
  const xk_limb_t zeros[] = {0, 0};
  EXPECT_EQ(printed("%Nd", five, -2), expect("-5"));
  EXPECT_EQ(printed("%Nd", five, 1), expect("5"));
  EXPECT_EQ(printed("%#Nx", wide, 4), expect("0x100000000"));
  EXPECT_EQ(printed("%Nd %Nd", zeros, -2, five, 0), expect("0 0"));
  EXPECT_EQ(printed("%+.3Nd|%d", zeros, 2, 8), expect("+000|8"));
}

// Values of many limbs: 2^200 in every base, and widths and precisions one
// either side of its length.
TEST_F(LibraryDirectives, ManyLimbValuesPrintEveryDigit) {
  Z p;
  __oxkz_set_ui(p.get(), 1);
  __oxkz_mul_2exp(p.get(), p.get(), 200);
  const std::string dec = "1606938044258990275541962092341162602522202993782792835301376";  // 61 digits
  const std::string hex = "1" + std::string(50, '0');
  const std::string oct = "4" + std::string(66, '0');
  EXPECT_EQ(printed("%Zd", p.get()), expect(dec.c_str()));
  EXPECT_EQ(printed("%Zi", p.get()), expect(dec.c_str()));
  EXPECT_EQ(printed("%#Zx", p.get()), expect(("0x" + hex).c_str()));
  EXPECT_EQ(printed("%#ZX", p.get()), expect(("0X" + hex).c_str()));
  EXPECT_EQ(printed("%#Zo", p.get()), expect(("0" + oct).c_str()));
  EXPECT_EQ(printed("%60Zd", p.get()), expect(dec.c_str()));
  EXPECT_EQ(printed("%61Zd", p.get()), expect(dec.c_str()));
  EXPECT_EQ(printed("%62Zd", p.get()), expect((" " + dec).c_str()));
  EXPECT_EQ(printed("%+063Zd", p.get()), expect(("+0" + dec).c_str()));
  EXPECT_EQ(printed("%.60Zd", p.get()), expect(dec.c_str()));
  EXPECT_EQ(printed("%.61Zd", p.get()), expect(dec.c_str()));
  EXPECT_EQ(printed("%.62Zd", p.get()), expect(("0" + dec).c_str()));
  EXPECT_EQ(printed("%-64.62Zd|", p.get()), expect(("0" + dec + "  |").c_str()));
  __oxkz_neg(p.get(), p.get());
  EXPECT_EQ(printed("%#56Zx", p.get()), expect(("  -0x" + hex).c_str()));
  EXPECT_EQ(printed("%#056Zx", p.get()), expect(("-0x00" + hex).c_str()));
}

// "n" stores the count of everything written before it, the library's
// directives included, into every kind of destination.
TEST_F(LibraryDirectives, CountsAreStoredByEverySizeLetter) {
  Z z(from_s64(-12345)), counted;
  ftest::Q q;
  int i = 0;
  signed char hh = 0;
  short h = 0;
  long l = 0;
  long long ll = 0, qq = 0;
  intmax_t j = 0;
  size_t zz = 0;
  ptrdiff_t t = 0;
  xk_limb_t limb = 0;
  xk_limb_t limbs[3] = {7, 7, 7};
  xk_limb_t untouched = 7;
  const Printed p = printed("%Zd%n ab%hhn%hn%ln%lln%qn%jn%zn%tn%Mn|%Zn%Qn%Nn%Nn", z.get(), &i, &hh, &h, &l, &ll,
                            &qq, &j, &zz, &t, &limb, counted.get(), q.get(), limbs, -3, &untouched, 0);
  EXPECT_EQ(p, expect("-12345 ab|"));
  EXPECT_EQ(i, 6);
  for (long long v : {static_cast<long long>(hh), static_cast<long long>(h), static_cast<long long>(l), ll, qq,
                      static_cast<long long>(j), static_cast<long long>(zz), static_cast<long long>(t),
                      static_cast<long long>(limb)})
    EXPECT_EQ(v, 9);
  EXPECT_EQ(__oxkz_get_si(counted.get()), 10);
  EXPECT_EQ(__oxkq_cmp_si(q.get(), 10, 1), 0);
  EXPECT_EQ(limbs[0], 10u);
  EXPECT_EQ(limbs[1], 0u);
  EXPECT_EQ(limbs[2], 0u);
  EXPECT_EQ(untouched, 7u);
}

// The C runtime's directives around the library's: each size letter steps
// over its own argument type, so that the arguments after it are the right
// ones, and the text between goes through unchanged.
TEST_F(LibraryDirectives, CRuntimeDirectivesKeepTheArgumentsInStep) {
  Z z(from_s64(-77));
  const char *str = "str";
  const void *ptr = &z;
  const std::string expected =
      c_printed("%d|%s|%5.2f|%%|%c|%hhd|%hd|%ld|%lld|%qd|%jd|%zu|%td|%Lf|%p|%*.*d|%lc|%u|%.3s", 1, str, 3.14159,
                'x', 200, 70000, 123456789L, -5LL, 6LL, static_cast<intmax_t>(7), static_cast<size_t>(8),
                static_cast<ptrdiff_t>(9), 2.5L, ptr, 6, 4, 42, static_cast<wint_t>('w'), 0xFFFFFFFFu, "abcdef");
  const std::string with_library = expected + "|-77|";
  EXPECT_EQ(printed("%d|%s|%5.2f|%%|%c|%hhd|%hd|%ld|%lld|%qd|%jd|%zu|%td|%Lf|%p|%*.*d|%lc|%Mu|%.3s|%Zd|", 1, str,
                    3.14159, 'x', 200, 70000, 123456789L, -5LL, 6LL, static_cast<intmax_t>(7), static_cast<size_t>(8),
                    static_cast<ptrdiff_t>(9), 2.5L, ptr, 6, 4, 42, static_cast<wint_t>('w'),
                    static_cast<xk_limb_t>(0xFFFFFFFFu), "abcdef", z.get()),
            expect(with_library.c_str()));
  // Every C directive between two library ones, so that each is a chunk of
  // its own with its own argument position.
  EXPECT_EQ(printed("%Zd%d%Zd%s%Zd%.1f%Zd%lld%Zd%Mx%Zd", z.get(), 1, z.get(), "s", z.get(), 0.25, z.get(), 1LL << 40,
                    z.get(), static_cast<xk_limb_t>(0xABCDEF01u), z.get()),
            expect("-771-77s-770.2-771099511627776-77abcdef01-77"));
  EXPECT_EQ(printed("%%Zd %Zd %%", z.get()), expect("%Zd -77 %"));
  EXPECT_EQ(printed("%b|%Zd", 5, z.get()), expect((c_printed("%b", 5) + "|-77").c_str()));
  EXPECT_EQ(printed("plain text"), expect("plain text"));
  EXPECT_EQ(printed(""), expect(""));
  EXPECT_EQ(printed("%'Zd %'d", z.get(), 5), expect("-77 5"));
  // An unknown conversion is left to the C runtime as it is.
  EXPECT_EQ(printed("%Zd %y|%d", z.get(), 5), expect(("-77" + c_printed(" %y|%d", 5)).c_str()));
}

// Formats that cannot be carried out end the call with -1 and leave no
// block behind.
TEST_F(LibraryDirectives, MalformedOrUnrepresentableFormatsFail) {
  Z z(from_s64(5));
  EXPECT_EQ(printed("%Zs", z.get()).count, -1);
  EXPECT_EQ(printed("%Qc", z.get()).count, -1);
  EXPECT_EQ(printed("%Zf", z.get()).count, -1);
  EXPECT_EQ(printed("ab%Z", z.get()).count, -1);
  EXPECT_EQ(printed("%Z%", z.get()).count, -1);
  EXPECT_EQ(printed("%Fd", z.get()).count, -1);  // floats have no integer conversions
  EXPECT_EQ(printed("%Fs", z.get()).count, -1);
  EXPECT_EQ(printed("%2147483648Zd", z.get()).count, -1);
  EXPECT_EQ(printed("%.2147483648Zd", z.get()).count, -1);
  EXPECT_EQ(printed("%*Zd", INT_MIN, z.get()).count, -1);
  // A total beyond INT_MAX: an int count cannot hold it.
  EXPECT_EQ(__oxk_snprintf(nullptr, 0, "%*Zd%*Zd", INT_MAX, z.get(), 2, z.get()), -1);
  EXPECT_EQ(__oxk_snprintf(nullptr, 0, "%*Zd", INT_MAX, z.get()), INT_MAX);
}

// Found by the fuzzer: a format that ends inside a directive used to reach
// the C runtime, whose behaviour on it is undefined (the sanitizers' checker
// stopped the process). It fails before anything is handed on.
TEST_F(LibraryDirectives, FormatEndingInsideADirectiveFails) {
  Z z(from_s64(5));
  xkf_rec f;
  __oxkf_init(&f);
  __oxkf_set_si(&f, 3);
  EXPECT_EQ(printed("%Ff %.3Fe %#Fg %Fa %-12.4FG| %+08.", &f, &f, &f, &f, &f).count, -1);
  EXPECT_EQ(printed("%Zd %5", z.get()).count, -1);
  EXPECT_EQ(printed("%").count, -1);
  __oxkf_clear(&f);
}

}  // namespace
