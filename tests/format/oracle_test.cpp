// The library's integer directives against the C runtime's: every flag set
// with widths and precisions around the value's length, written in the
// format and passed through "*", for %Zd, %Qd and %Nd of values a long long
// holds, compared with the C runtime's %lld of the same value. Where the
// library deliberately prints otherwise, the case is left to the departure
// tests.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "format_support.hpp"

namespace {

using ftest::c_printed;
using ftest::printed;
using itest::Z;

// Flags in this order, so that of " " and "+" the later one is "+", which
// is also the one C lets win.
std::vector<std::string> flag_sets() {
  const char flags[] = "-0 +#";
  std::vector<std::string> sets;
  for (unsigned mask = 0; mask < 32; ++mask) {
    std::string s;
    for (unsigned i = 0; i < 5; ++i)
      if (mask & (1u << i)) s += flags[i];
    sets.push_back(s);
  }
  return sets;
}

bool has(const std::string &flags, char c) { return flags.find(c) != std::string::npos; }

// The library's own rules: "0" pads with zeros despite a precision, "#"
// prefixes octal apart from the precision's zeros and keeps "0x" on an
// empty zero, and " " and "+" apply to every base.
bool departs_from_c(const std::string &flags, int precision, char conv, int64_t v) {
  if (has(flags, '0') && !has(flags, '-') && precision >= 0) return true;
  if (has(flags, '#') && conv == 'o' && precision >= 0) return true;
  if (has(flags, '#') && (conv == 'x' || conv == 'X') && v == 0 && precision == 0) return true;
  return false;
}

// One value in the three library forms beside the machine integer.
class Operand {
 public:
  explicit Operand(int64_t v) : v_(v), s_(ftest::from_s64(v)), z_(s_) {
    __oxkq_set_z(q_.get(), z_.get());
    limbs_ = s_.mag;
    limbs_.push_back(0);  // a high zero limb, which %Nd must ignore
    count_ = static_cast<xk_size_t>(limbs_.size());
    if (v < 0) count_ = -count_;
  }
  int64_t v_;
  itest::Signed s_;
  Z z_;
  ftest::Q q_;
  ref::Limbs limbs_;
  xk_size_t count_;
};

class Mismatches {
 public:
  void check(const std::string &fmt, const std::string &expected, const ftest::Printed &got, const char *form) {
    ++cases_;
    if (got.text == expected && got.count == static_cast<int>(expected.size())) return;
    if (++failures_ <= 20)
      ADD_FAILURE() << form << " \"" << fmt << "\": expected \"" << expected << "\", got " << got.count << " \""
                    << got.text << '"';
  }
  int cases_ = 0;
  int failures_ = 0;
};

const int64_t values[] = {0, 1, -1, 7, -7, 123, -123, 4294967295, 4294967296, -4294967296,
                          1000000000000037, INT64_MAX, INT64_MIN};
const char conversions[] = "diuoxX";

TEST(IntegerDirectiveOracle, MatchesTheCRuntimeInTheFormat) {
  Mismatches m;
  for (int64_t v : values) {
    Operand op(v);
    for (const char conv : std::string(conversions)) {
      const bool is_signed = conv == 'd' || conv == 'i';
      if (!is_signed && v < 0) continue;  // C prints the two's complement there
      const std::string plain = c_printed((std::string("%ll") + conv).c_str(), v);
      const int len = static_cast<int>(plain.size());
      const int digits = len - (v < 0 ? 1 : 0);
      for (const std::string &flags : flag_sets()) {
        if (!is_signed && (has(flags, ' ') || has(flags, '+'))) continue;
        for (int width : {-1, 1, len - 1, len, len + 1, len + 3, 30}) {
          for (int precision : {-1, 0, 1, digits - 1, digits, digits + 1, 25}) {
            if (departs_from_c(flags, precision, conv, v)) continue;
            std::string body = flags;
            if (width >= 0) body += std::to_string(width);
            if (precision >= 0) body += "." + std::to_string(precision);
            const std::string expected = c_printed(("%" + body + "ll" + conv).c_str(), v);
            const std::string zf = "%" + body + "Z" + conv, qf = "%" + body + "Q" + conv, nf = "%" + body + "N" + conv;
            m.check(zf, expected, printed(zf.c_str(), op.z_.get()), "integer");
            m.check(qf, expected, printed(qf.c_str(), op.q_.get()), "rational");
            m.check(nf, expected, printed(nf.c_str(), op.limbs_.data(), op.count_), "limbs");
          }
        }
      }
    }
  }
  EXPECT_EQ(m.failures_, 0) << "of " << m.cases_ << " cases";
}

// The same through "*": negative widths align left, negative precisions
// mean none, and the argument list stays in step with the C runtime's.
TEST(IntegerDirectiveOracle, MatchesTheCRuntimeThroughStarArguments) {
  Mismatches m;
  for (int64_t v : values) {
    Operand op(v);
    for (const char conv : std::string("dxo")) {
      if (conv != 'd' && v < 0) continue;
      const int len = static_cast<int>(c_printed((std::string("%ll") + conv).c_str(), v).size());
      for (const std::string &flags : flag_sets()) {
        if (conv != 'd' && (has(flags, ' ') || has(flags, '+'))) continue;
        for (int width : {0, len, len + 2, -(len + 2), -1, 17}) {
          for (int precision : {-1, -7, 0, len, len + 4}) {
            if (departs_from_c(flags, precision, conv, v)) continue;
            const std::string body = flags + "*.*";
            // A trailing %d shows that the arguments after the directive
            // are read from the right place.
            const std::string expected = c_printed(("%" + body + "ll" + conv + "|%d").c_str(), width, precision, v, 99);
            const std::string zf = "%" + body + "Z" + conv + "|%d";
            m.check(zf, expected, printed(zf.c_str(), width, precision, op.z_.get(), 99), "integer");
            const std::string nf = "%" + body + "N" + conv + "|%d";
            m.check(nf, expected, printed(nf.c_str(), width, precision, op.limbs_.data(), op.count_, 99), "limbs");
          }
        }
      }
    }
  }
  EXPECT_EQ(m.failures_, 0) << "of " << m.cases_ << " cases";
}

}  // namespace
