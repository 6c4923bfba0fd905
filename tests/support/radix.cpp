/*
 * Expands a fraction by long division: fraction_digits scales it into [1/base, 1), counting in x,
 * then peels off digits that rounded_digits can shorten and digit_text spell.
 */
#include "support/radix.hpp"

namespace ref {
namespace {

Limbs times(const Limbs &a, xk_limb_t v) {
  Limbs r(a.size() + 1, 0);
  r[a.size()] = mul_1(r.data(), a.data(), size_of(a), v);
  return normalised(std::move(r));
}

}  // namespace

std::vector<unsigned char> fraction_digits(Limbs num, Limbs den, int base, size_t count, int64_t &x) {
  const auto b = static_cast<xk_limb_t>(base);
  x = 0;
  if (cmp(num, den) >= 0) {
    while (cmp(num, den) >= 0) {
      den = times(den, b);
      ++x;
    }
  } else {
    // 1/200 in base 10: num grows to 100 and x ends at -2.
    while (cmp(times(num, b), den) < 0) {
      num = times(num, b);
      --x;
    }
  }
  // Invariant: den/b <= num < den, num/den the fraction still to expand.
  std::vector<unsigned char> digits;
  for (size_t i = 0; i < count; ++i) {
    num = times(num, b);
    unsigned char d = 0;
    // num < den held before the multiplication, so d stays below base.
    while (cmp(num, den) >= 0) {
      num = normalised(sub(num, den));
      ++d;
    }
    digits.push_back(d);
  }
  return digits;
}

std::vector<unsigned char> rounded_digits(std::vector<unsigned char> digits, size_t n, int base, int64_t &x) {
  // Reads digit n, so digits must hold at least n + 1 entries.
  const bool up = 2 * digits[n] >= base;
  digits.resize(n);
  if (up) {
    size_t i = n;
    while (i > 0 && digits[i - 1] == base - 1) digits[--i] = 0;
    if (i == 0) {
      // Every kept digit was base - 1, or n is 0: 999 becomes 1 with x one higher.
      digits.assign(1, 1);
      ++x;
    } else {
      ++digits[i - 1];
    }
  }
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  return digits;
}

std::string digit_text(const std::vector<unsigned char> &digits, int base) {
  const char *alphabet = base >= 37 || base < 0 ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                : "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (unsigned char d : digits) s += alphabet[d];
  return s;
}

}  // namespace ref
