// The C++ layer: Integer, Rational and Random as value types over the C
// interface of oxken.h, with the operators, text, stream and formatting
// behaviour C++ programmers expect of numbers. Header-only; it calls nothing
// but the exported C functions.
//
// Errors that end the process in the C layer (division by zero, a square
// root of a negative, an even modulus for powm_sec) are checked here first
// and thrown as std::domain_error, so no valid C++ object reaches them.
#ifndef OXKEN_HPP
#define OXKEN_HPP

#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <version>

#include "oxken.h"

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace oxk {

class Integer;
class Rational;

namespace detail {

// ---- Built-in operands ----

#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;
#endif

template <class T>
inline constexpr bool is_int128 = false;
#ifdef __SIZEOF_INT128__
template <>
inline constexpr bool is_int128<int128> = true;
template <>
inline constexpr bool is_int128<uint128> = true;
#endif

// Every built-in integer type but bool, and the 128-bit ones where the
// compiler has them (strict ISO modes do not count those as integral).
template <class T>
concept builtin_integer = (std::integral<T> && !std::same_as<T, bool>) || is_int128<T>;

template <class T>
inline constexpr bool is_signed_int = T(-1) < T(0);

template <class T>
struct unsigned_of {
  using type = std::make_unsigned_t<T>;
};
#ifdef __SIZEOF_INT128__
template <>
struct unsigned_of<int128> {
  using type = uint128;
};
template <>
struct unsigned_of<uint128> {
  using type = uint128;
};
#endif

template <builtin_integer T>
constexpr bool is_negative(T v) noexcept {
  if constexpr (is_signed_int<T>) return v < 0;
  else return false;
}

// |v| in the unsigned type of v's width: exact for the most negative value.
template <builtin_integer T>
constexpr typename unsigned_of<T>::type magnitude(T v) noexcept {
  using U = typename unsigned_of<T>::type;
  return is_negative(v) ? static_cast<U>(U(0) - static_cast<U>(v)) : static_cast<U>(v);
}

// True when |v| is one 32-bit word, the operand of the _ui functions.
template <builtin_integer T>
constexpr bool fits_word(T v) noexcept {
  return magnitude(v) <= 0xFFFFFFFFu;
}

// A count or exponent as the C layer's 32-bit word: a negative one is outside
// the domain; a larger one than 32 bits is beyond any result a record holds.
template <builtin_integer T>
xk_ulong_t word_arg(T v, const char *what) {
  if (is_negative(v)) throw std::domain_error(std::string("oxk: negative ") + what);
  if (!fits_word(v)) throw std::length_error(std::string("oxk: ") + what + " beyond 32 bits");
  return static_cast<xk_ulong_t>(v);
}

// A read-only record over the limbs of a built-in integer, on the stack: how
// a built-in operand reaches a C function that takes two records, without an
// allocation. The C layer never writes a source record.
class WordRec {
 public:
  template <builtin_integer T>
  explicit WordRec(T v) noexcept {
    using U = typename unsigned_of<T>::type;
    std::conditional_t<(sizeof(U) > 8), U, std::uint64_t> m = magnitude(v);
    int n = 0;
    // Invariant: limbs_[0..n) hold the low 32n bits of |v|, m the rest.
    for (; m != 0; m >>= 32) limbs_[n++] = static_cast<xk_limb_t>(m);
    rec_ = {4, is_negative(v) ? -n : n, limbs_};
  }
  WordRec(const WordRec &) = delete;
  WordRec &operator=(const WordRec &) = delete;
  const xkz_rec *get() const noexcept { return &rec_; }

 private:
  xk_limb_t limbs_[4] = {};
  xkz_rec rec_;
};

// The limbs a record borrows while it has no block of its own (a default
// constructed or moved-from value). Never written: such a record is only
// ever a source, and is given a block before it becomes a destination.
inline constexpr xk_limb_t borrowed_zero = 0;
inline constexpr xk_limb_t borrowed_one = 1;
inline constexpr xkz_rec borrowed_record(const xk_limb_t &limb) noexcept {
  return {0, static_cast<int>(limb), const_cast<xk_limb_t *>(&limb)};
}

// The most bits an integer holds (2^27 - 1 limbs).
inline constexpr std::uint64_t max_bits = 0xFFFFFFE0u;

[[noreturn]] inline void division_by_zero() { throw std::domain_error("oxk: division by zero"); }

// ---- Text ----

// The value of the character c as a digit of base (2..62), or 255.
inline unsigned digit_value(char c, int base) noexcept {
  unsigned v = __oxk_digit_value_tab[(base > 36 ? 224 : 0) + static_cast<unsigned char>(c)];
  return v < static_cast<unsigned>(base) ? v : 255;
}

inline bool valid_base(int base) noexcept { return base >= 2 && base <= 62; }

// The extent of a number's text at first: an optional '-', then with base 0
// the prefix 0x, 0b or 0 that chooses the base (16, 2, 8; else 10), then the
// digits. No digit: digits == end.
struct DigitSpan {
  const char *digits;
  const char *end;
  int base;
  bool negative;
};

inline DigitSpan scan_digits(const char *first, const char *last, int base, bool signed_text) {
  const char *p = first;
  bool negative = signed_text && p != last && *p == '-';
  if (negative) ++p;
  if (base == 0) {
    base = 10;
    if (p != last && *p == '0') {
      base = 8;
      if (last - p > 2) {
        char c = static_cast<char>(p[1] | 0x20);
        int prefixed = c == 'x' ? 16 : c == 'b' ? 2 : 0;
        if (prefixed && digit_value(p[2], prefixed) != 255) {
          base = prefixed;
          p += 2;
        }
      }
    }
  }
  const char *digits = p;
  while (p != last && digit_value(*p, base) != 255) ++p;
  return {digits, p, base, negative};
}

// Sets z from a span that holds at least one digit.
inline void set_digits(xkz_rec *z, const DigitSpan &s) {
  std::string text;
  text.reserve(static_cast<std::size_t>(s.end - s.digits) + 1);
  if (s.negative) text.push_back('-');
  text.append(s.digits, s.end);
  __oxkz_set_str(z, text.c_str(), s.base);
}

// The digits of |z| in base (2..62), upper case for bases up to 36 on request.
inline std::string magnitude_digits(const xkz_rec *z, int base, bool upper) {
  std::string s(__oxkz_sizeinbase(z, base) + 2, '\0');
  __oxkz_get_str(s.data(), upper && base <= 36 ? -base : base, z);
  s.resize(std::strlen(s.c_str()));
  if (s[0] == '-') s.erase(0, 1);
  return s;
}

inline void check_output_base(int base) {
  if (!valid_base(base)) throw std::invalid_argument("oxk: base outside 2..62");
}

// ---- Format specifications ----

// A parsed format spec: [[fill]align][sign][#][0][width][.precision][type],
// the grammar of std::format for numbers. align is '<', '>', '^' or '='
// (fill between the sign and prefix and the digits: the 0 flag, and the
// stream's std::internal); 0 is the default, right alignment.
struct FormatSpec {
  char fill = ' ';
  char align = 0;
  char sign = '-';
  bool alt = false;
  std::size_t width = 0;
  int precision = -1;
  int base = 10;
  bool upper = false;
  char type = 0;  // a float's 'e', 'f' or 'g' (upper case sets upper); 0: the shortest exact form
};

template <class It>
struct ParsedSpec {
  FormatSpec spec;
  It end;
  const char *error;
};

constexpr bool is_align(char c) { return c == '<' || c == '>' || c == '^'; }

// Parses a spec up to its closing brace (or the end); a floating spec admits
// a precision and the types e E f F g G, an exact one the integer types b B
// o d x X. error is null on success.
template <class It>
constexpr ParsedSpec<It> parse_spec(It it, It end, bool floating) {
  FormatSpec s;
  auto at_end = [&] { return it == end || *it == '}'; };
  if (!at_end()) {
    It next = it;
    ++next;
    if (next != end && is_align(*next) && *it != '{') {
      s.fill = *it;
      s.align = *next;
      it = ++next;
    } else if (is_align(*it)) {
      s.align = *it;
      ++it;
    }
  }
  if (!at_end() && (*it == '+' || *it == '-' || *it == ' ')) s.sign = *it++;
  if (!at_end() && *it == '#') {
    s.alt = true;
    ++it;
  }
  if (!at_end() && *it == '0') {
    if (s.align == 0) {
      s.align = '=';
      s.fill = '0';
    }
    ++it;
  }
  while (!at_end() && *it >= '0' && *it <= '9') {
    s.width = s.width * 10 + static_cast<std::size_t>(*it - '0');
    if (s.width > 0xFFFFFF) return {s, it, "oxk: format width too large"};
    ++it;
  }
  if (!at_end() && *it == '.') {
    if (!floating) return {s, it, "oxk: precision given for an exact number"};
    ++it;
    if (at_end() || *it < '0' || *it > '9') return {s, it, "oxk: precision without digits"};
    s.precision = 0;
    while (!at_end() && *it >= '0' && *it <= '9') {
      s.precision = s.precision * 10 + (*it - '0');
      if (s.precision > 0xFFFFFF) return {s, it, "oxk: format precision too large"};
      ++it;
    }
  }
  if (!at_end() && floating) {
    char c = *it;
    if (c != 'e' && c != 'E' && c != 'f' && c != 'F' && c != 'g' && c != 'G')
      return {s, it, "oxk: unknown format type"};
    s.type = static_cast<char>(c | 0x20);
    s.upper = c < 'a';
    ++it;
  } else if (!at_end()) {
    switch (*it) {
      case 'b': s.base = 2; break;
      case 'B': s.base = 2; s.upper = true; break;
      case 'o': s.base = 8; break;
      case 'd': s.base = 10; break;
      case 'x': s.base = 16; break;
      case 'X': s.base = 16; s.upper = true; break;
      default: return {s, it, "oxk: unknown format type"};
    }
    ++it;
  }
  if (!at_end()) return {s, it, "oxk: malformed format spec"};
  return {s, it, nullptr};
}

// The base prefix of the spec's base: 0b, 0 (octal, for a non-zero value), 0x.
inline std::string_view base_prefix(const FormatSpec &s, bool zero) {
  switch (s.base) {
    case 2: return s.upper ? "0B" : "0b";
    case 8: return zero ? "" : "0";
    case 16: return s.upper ? "0X" : "0x";
    default: return "";
  }
}

// Lays out sign, prefix and body by the format spec's width, fill and alignment.
inline std::string pad(const FormatSpec &s, bool negative, std::string_view prefix, std::string_view body) {
  std::string head;
  if (negative) head.push_back('-');
  else if (s.sign != '-') head.push_back(s.sign);
  head.append(prefix);
  std::size_t len = head.size() + body.size();
  std::size_t fill = s.width > len ? s.width - len : 0;
  std::size_t before = s.align == '<' || s.align == '=' ? 0 : s.align == '^' ? fill / 2 : fill;
  std::string out(before, s.fill);
  out += head;
  if (s.align == '=') out.append(fill, s.fill);
  out += body;
  if (s.align == '<' || s.align == '^') out.append(fill - before, s.fill);
  return out;
}

// The spec a stream's flags, width and fill make.
inline FormatSpec stream_spec(const std::ios_base &os, char fill, bool zero) {
  FormatSpec s;
  auto flags = os.flags();
  auto basefield = flags & std::ios_base::basefield;
  s.base = basefield == std::ios_base::hex ? 16 : basefield == std::ios_base::oct ? 8 : 10;
  s.upper = (flags & std::ios_base::uppercase) != 0;
  // As for built-in integers, showbase gives no prefix to a zero.
  s.alt = (flags & std::ios_base::showbase) != 0 && !zero;
  if (flags & std::ios_base::showpos) s.sign = '+';
  auto adjust = flags & std::ios_base::adjustfield;
  s.align = adjust == std::ios_base::left ? '<' : adjust == std::ios_base::internal ? '=' : '>';
  s.width = os.width() > 0 ? static_cast<std::size_t>(os.width()) : 0;
  s.fill = fill;
  return s;
}

// The base a stream's basefield reads in: 0 (from the prefix) when unset.
inline int stream_base(const std::ios_base &is) {
  auto basefield = is.flags() & std::ios_base::basefield;
  return basefield == std::ios_base::hex ? 16 : basefield == std::ios_base::oct ? 8
         : basefield == std::ios_base::dec ? 10 : 0;
}

// Reads the text of one number from a stream buffer as far as it can belong
// to one: a sign (with_sign), the prefix (base 16 optionally, base 0 to choose
// the base) and digits. Returns the text with the base resolved, or nothing.
inline std::optional<std::pair<std::string, int>> read_number_text(std::istream &is, int base, bool with_sign) {
  std::streambuf *sb = is.rdbuf();
  using traits = std::istream::traits_type;
  std::string text;
  auto peek = [&] { return sb->sgetc(); };
  auto take = [&] { text.push_back(traits::to_char_type(sb->sbumpc())); };
  auto is_digit = [&](int c, int b) { return c != traits::eof() && digit_value(traits::to_char_type(c), b) != 255; };
  if (with_sign && (peek() == '-' || peek() == '+')) {
    if (peek() == '-') take();
    else sb->sbumpc();
  }
  if ((base == 0 || base == 16) && peek() == '0') {
    sb->sbumpc();
    int c = peek();
    if (c == 'x' || c == 'X') {
      sb->sbumpc();
      base = 16;
      if (!is_digit(peek(), 16)) return std::nullopt;
    } else {
      text.push_back('0');
      if (base == 0) base = 8;
    }
  }
  if (base == 0) base = 10;
  while (is_digit(peek(), base)) take();
  if (text.empty() || text == "-") return std::nullopt;
  return std::pair{std::move(text), base};
}

inline void finish_read(std::istream &is, bool ok) {
  auto state = ok ? std::ios_base::goodbit : std::ios_base::failbit;
  if (std::istream::traits_type::eq_int_type(is.rdbuf()->sgetc(), std::istream::traits_type::eof()))
    state |= std::ios_base::eofbit;
  is.setstate(state);
}

}  // namespace detail

// ---- Integer ----

// A signed integer of any size. Copies are deep; a move leaves the source a
// valid zero without allocating. Any built-in integer converts implicitly and
// exactly; a double converts explicitly, truncated toward zero.
class Integer {
 public:
  Integer() noexcept : r_(detail::borrowed_record(detail::borrowed_zero)) {}
  Integer(const Integer &o) { __oxkz_init_set(&r_, &o.r_); }
  Integer(Integer &&o) noexcept : r_(o.r_) { o.r_ = detail::borrowed_record(detail::borrowed_zero); }
  template <detail::builtin_integer T>
  Integer(T v) : Integer() {
    assign(v);
  }
  explicit Integer(double d) : Integer() {
    if (!std::isfinite(d)) throw std::domain_error("oxk: integer from a NaN or infinite double");
    __oxkz_set_d(c_rec(), d);
  }
  // Text in base 2..62, or 0 for a base from the prefix 0x, 0b or 0: an
  // optional '-' and digits, nothing else. Throws std::invalid_argument.
  explicit Integer(std::string_view text, int base = 10);
  Integer(std::nullptr_t, int) = delete;  // a literal 0 is no text
  ~Integer() { release(); }

  Integer &operator=(const Integer &o) {
    __oxkz_set(c_rec(), &o.r_);
    return *this;
  }
  Integer &operator=(Integer &&o) noexcept {
    if (this != &o) {
      release();
      r_ = o.r_;
      o.r_ = detail::borrowed_record(detail::borrowed_zero);
    }
    return *this;
  }
  template <detail::builtin_integer T>
  Integer &operator=(T v) {
    assign(v);
    return *this;
  }
  friend void swap(Integer &a, Integer &b) noexcept { std::swap(a.r_, b.r_); }

  // The record, for calls into the C interface. The mutable form gives the
  // record a block of its own first, so that it may be a destination.
  const xkz_rec *c_rec() const noexcept { return &r_; }
  xkz_rec *c_rec() {
    if (r_._xk_alloc == 0) [[unlikely]]
      __oxkz_init(&r_);
    return &r_;
  }

  int sign() const noexcept { return (r_._xk_size > 0) - (r_._xk_size < 0); }
  bool is_odd() const noexcept { return r_._xk_size != 0 && (r_._xk_d[0] & 1) != 0; }
  bool is_even() const noexcept { return !is_odd(); }
  explicit operator bool() const noexcept { return r_._xk_size != 0; }

  // The low bits in T's width, as the conversion of a wider built-in integer.
  template <detail::builtin_integer T>
  explicit operator T() const noexcept {
    using U = typename detail::unsigned_of<T>::type;
    U low;
    if constexpr (sizeof(T) <= 4) {
      low = static_cast<U>(__oxkz_get_ui(&r_));
    } else if constexpr (sizeof(T) <= 8) {
      low = static_cast<U>(__oxkz_get_u64(&r_));
    } else {
      low = 0;
      for (xk_size_t i = 3; i >= 0; --i) low = static_cast<U>((low << 32) | __oxkz_getlimbn(&r_, i));
    }
    if (r_._xk_size < 0) low = static_cast<U>(U(0) - low);
    return static_cast<T>(low);
  }
  // Truncated toward zero, as far as the type's range allows.
  template <std::floating_point T>
  explicit operator T() const noexcept {
    return static_cast<T>(__oxkz_get_d(&r_));
  }
  // True when the value is within T's range (for a floating type: its
  // largest finite value).
  template <class T>
  bool fits() const noexcept;
  // The value as T; throws std::overflow_error when it does not fit.
  template <class T>
  T to() const {
    if (!fits<T>()) throw std::overflow_error("oxk: integer beyond the range of the type");
    return static_cast<T>(*this);
  }

  // Bits of the infinite two's-complement form.
  template <detail::builtin_integer T>
  bool test_bit(T bit) const {
    if (!detail::fits_word(bit)) return sign() < 0;
    return __oxkz_tstbit(&r_, detail::word_arg(bit, "bit index")) != 0;
  }
  template <detail::builtin_integer T>
  void set_bit(T bit) {
    __oxkz_setbit(c_rec(), detail::word_arg(bit, "bit index"));
  }
  template <detail::builtin_integer T>
  void clear_bit(T bit) {
    __oxkz_clrbit(c_rec(), detail::word_arg(bit, "bit index"));
  }
  template <detail::builtin_integer T>
  void flip_bit(T bit) {
    __oxkz_combit(c_rec(), detail::word_arg(bit, "bit index"));
  }

  // Digits in base 2..62 (lower case up to 36), '-' before a negative value.
  std::string to_string(int base = 10) const {
    detail::check_output_base(base);
    std::string s(__oxkz_sizeinbase(&r_, base) + 2, '\0');
    __oxkz_get_str(s.data(), base, &r_);
    s.resize(std::strlen(s.c_str()));
    return s;
  }

 private:
  void release() noexcept {
    if (r_._xk_alloc != 0) __oxkz_clear(&r_);
  }
  template <detail::builtin_integer T>
  void assign(T v) {
    if constexpr (sizeof(T) <= 4 && detail::is_signed_int<T>) {
      __oxkz_set_si(c_rec(), v);
    } else if constexpr (sizeof(T) <= 4) {
      __oxkz_set_ui(c_rec(), v);
    } else if constexpr (sizeof(T) <= 8 && detail::is_signed_int<T>) {
      __oxkz_set_s64(c_rec(), v);
    } else if constexpr (sizeof(T) <= 8) {
      __oxkz_set_u64(c_rec(), v);
    } else {
      detail::WordRec w(v);
      __oxkz_set(c_rec(), w.get());
    }
  }

  xkz_rec r_;
};

template <class T>
bool Integer::fits() const noexcept {
  if constexpr (std::floating_point<T>) {
    return __oxkz_cmpabs_d(&r_, static_cast<double>(std::numeric_limits<T>::max())) <= 0;
  } else {
    static_assert(detail::builtin_integer<T>, "fits<T>: T is a built-in integer or floating type");
    if (r_._xk_size == 0) return true;
    constexpr std::size_t bits = sizeof(T) * 8;
    std::size_t len = __oxkz_sizeinbase(&r_, 2);
    if (r_._xk_size > 0) return len <= (detail::is_signed_int<T> ? bits - 1 : bits);
    // A negative value fits a signed type when |value| <= 2^(bits-1).
    return detail::is_signed_int<T> && (len < bits || (len == bits && __oxkz_scan1(&r_, 0) == bits - 1));
  }
}

namespace detail {

template <class T>
concept integer_operand = std::same_as<T, Integer> || builtin_integer<T>;

// Operand pairs of the integer operators: at least one Integer.
template <class A, class B>
concept integer_pair = integer_operand<std::remove_cvref_t<A>> && integer_operand<std::remove_cvref_t<B>> &&
                       (std::same_as<std::remove_cvref_t<A>, Integer> || std::same_as<std::remove_cvref_t<B>, Integer>);

// Either operand as a source record.
class ZOperand {
 public:
  explicit ZOperand(const Integer &z) noexcept : p_(z.c_rec()) {}
  const xkz_rec *get() const noexcept { return p_; }

 private:
  const xkz_rec *p_;
};
template <builtin_integer T>
class ZWord : public WordRec {
 public:
  explicit ZWord(T v) noexcept : WordRec(v) {}
};
inline ZOperand z_operand(const Integer &z) noexcept { return ZOperand(z); }
template <builtin_integer T>
ZWord<T> z_operand(T v) noexcept {
  return ZWord<T>(v);
}

inline bool is_zero(const Integer &z) noexcept { return !z; }
template <builtin_integer T>
bool is_zero(T v) noexcept {
  return v == 0;
}

// The result of a binary operator: written into an rvalue Integer operand's
// storage when there is one, else into a fresh value. The C functions allow
// the destination to be either source.
template <class Op, class V, class A, class B>
V binary(A &&a, B &&b) {
  if constexpr (std::same_as<A, V>) {
    Op::apply(a.c_rec(), a, b);
    return std::move(a);
  } else if constexpr (std::same_as<B, V>) {
    Op::apply(b.c_rec(), a, b);
    return std::move(b);
  } else {
    V r;
    Op::apply(r.c_rec(), a, b);
    return r;
  }
}

// The operations, one struct each: apply(w, a, b) sets w = a op b, taking the
// C layer's word form where a built-in operand is one word.
struct Add {
  static void apply(xkz_rec *w, const Integer &u, const Integer &v) { __oxkz_add(w, u.c_rec(), v.c_rec()); }
  template <builtin_integer T>
  static void apply(xkz_rec *w, const Integer &u, T v) {
    if (!fits_word(v)) {
      WordRec vr(v);
      __oxkz_add(w, u.c_rec(), vr.get());
    } else if (is_negative(v)) {
      __oxkz_sub_ui(w, u.c_rec(), static_cast<xk_ulong_t>(magnitude(v)));
    } else {
      __oxkz_add_ui(w, u.c_rec(), static_cast<xk_ulong_t>(v));
    }
  }
  template <builtin_integer T>
  static void apply(xkz_rec *w, T u, const Integer &v) {
    apply(w, v, u);
  }
};

struct Sub {
  static void apply(xkz_rec *w, const Integer &u, const Integer &v) { __oxkz_sub(w, u.c_rec(), v.c_rec()); }
  template <builtin_integer T>
  static void apply(xkz_rec *w, const Integer &u, T v) {
    if (!fits_word(v)) {
      WordRec vr(v);
      __oxkz_sub(w, u.c_rec(), vr.get());
    } else if (is_negative(v)) {
      __oxkz_add_ui(w, u.c_rec(), static_cast<xk_ulong_t>(magnitude(v)));
    } else {
      __oxkz_sub_ui(w, u.c_rec(), static_cast<xk_ulong_t>(v));
    }
  }
  template <builtin_integer T>
  static void apply(xkz_rec *w, T u, const Integer &v) {
    if (!fits_word(u)) {
      WordRec ur(u);
      __oxkz_sub(w, ur.get(), v.c_rec());
    } else if (is_negative(u)) {  // -(v + |u|)
      __oxkz_add_ui(w, v.c_rec(), static_cast<xk_ulong_t>(magnitude(u)));
      __oxkz_neg(w, w);
    } else {
      __oxkz_ui_sub(w, static_cast<xk_ulong_t>(u), v.c_rec());
    }
  }
};

struct Mul {
  static void apply(xkz_rec *w, const Integer &u, const Integer &v) { __oxkz_mul(w, u.c_rec(), v.c_rec()); }
  template <builtin_integer T>
  static void apply(xkz_rec *w, const Integer &u, T v) {
    if (!fits_word(v)) {
      WordRec vr(v);
      __oxkz_mul(w, u.c_rec(), vr.get());
      return;
    }
    __oxkz_mul_ui(w, u.c_rec(), static_cast<xk_ulong_t>(magnitude(v)));
    if (is_negative(v)) __oxkz_neg(w, w);
  }
  template <builtin_integer T>
  static void apply(xkz_rec *w, T u, const Integer &v) {
    apply(w, v, u);
  }
};

// Quotient and remainder truncated toward zero, as for built-in integers.
struct Div {
  template <class A, class B>
  static void apply(xkz_rec *w, const A &u, const B &v) {
    if (is_zero(v)) division_by_zero();
    if constexpr (std::same_as<A, Integer> && builtin_integer<B>) {
      if (fits_word(v)) {
        __oxkz_tdiv_q_ui(w, u.c_rec(), static_cast<xk_ulong_t>(magnitude(v)));
        if (is_negative(v)) __oxkz_neg(w, w);
        return;
      }
    }
    auto ur = z_operand(u);
    auto vr = z_operand(v);
    __oxkz_tdiv_q(w, ur.get(), vr.get());
  }
};

struct Rem {
  template <class A, class B>
  static void apply(xkz_rec *w, const A &u, const B &v) {
    if (is_zero(v)) division_by_zero();
    if constexpr (std::same_as<A, Integer> && builtin_integer<B>) {
      if (fits_word(v)) {
        __oxkz_tdiv_r_ui(w, u.c_rec(), static_cast<xk_ulong_t>(magnitude(v)));
        return;
      }
    }
    auto ur = z_operand(u);
    auto vr = z_operand(v);
    __oxkz_tdiv_r(w, ur.get(), vr.get());
  }
};

template <void (*F)(xkz_rec *, const xkz_rec *, const xkz_rec *)>
struct Bitwise {
  template <class A, class B>
  static void apply(xkz_rec *w, const A &u, const B &v) {
    auto ur = z_operand(u);
    auto vr = z_operand(v);
    F(w, ur.get(), vr.get());
  }
};
using And = Bitwise<__oxkz_and>;
using Or = Bitwise<__oxkz_ior>;
using Xor = Bitwise<__oxkz_xor>;

// Shifts by a built-in count: << multiplies by 2^n, >> divides by 2^n
// rounding toward minus infinity (the arithmetic shift of two's complement).
struct Shl {
  template <builtin_integer T>
  static void apply(xkz_rec *w, const Integer &u, T n) {
    if (is_negative(n)) throw std::domain_error("oxk: negative shift count");
    if (!u) {
      __oxkz_set_ui(w, 0);
      return;
    }
    xk_ulong_t k = word_arg(n, "shift count");
    if (__oxkz_sizeinbase(u.c_rec(), 2) + std::uint64_t{k} > max_bits)
      throw std::length_error("oxk: shifted value beyond the largest integer");
    __oxkz_mul_2exp(w, u.c_rec(), k);
  }
};
struct Shr {
  template <builtin_integer T>
  static void apply(xkz_rec *w, const Integer &u, T n) {
    if (is_negative(n)) throw std::domain_error("oxk: negative shift count");
    // Beyond 2^32 - 1 bits every value shifts to 0 or -1, as at 2^32 - 1.
    __oxkz_fdiv_q_2exp(w, u.c_rec(), fits_word(n) ? static_cast<xk_bitcount_t>(n) : 0xFFFFFFFFu);
  }
};

// Sign of u - v.
template <builtin_integer T>
int compare(const Integer &u, T v) noexcept {
  if (!is_negative(v) && fits_word(v)) return __oxkz_cmp_ui(u.c_rec(), static_cast<xk_ulong_t>(v));
  if (is_negative(v) && magnitude(v) <= 0x80000000u) return __oxkz_cmp_si(u.c_rec(), static_cast<xk_slong_t>(v));
  WordRec vr(v);
  return __oxkz_cmp(u.c_rec(), vr.get());
}

inline std::strong_ordering ordering(int c) noexcept { return c <=> 0; }

}  // namespace detail

// Arithmetic: + - * and / % truncating toward zero (so a == (a / b) * b + a % b
// and a % b has a's sign), as for built-in integers; & | ^ ~ on the infinite
// two's-complement form; << and >> by a non-negative built-in count, >>
// rounding toward minus infinity. Division by zero throws std::domain_error.
// The operator op on the pairs of operands the concept Pair admits, with at
// least one T, and its compound assignment on T; both through detail::Op,
// the first as detail::Binary chooses the destination.
#define OXK_OPERATOR(T, Pair, Operand, Binary, op, Op)                                           \
  template <class A, class B>                                                                     \
    requires detail::Pair<A, B>                                                                   \
  T operator op(A &&a, B &&b) {                                                                   \
    return detail::Binary<detail::Op, T>(std::forward<A>(a), std::forward<B>(b));                 \
  }                                                                                               \
  template <class B>                                                                              \
    requires detail::Operand<std::remove_cvref_t<B>>                                              \
  T &operator op##=(T & a, const B & b) {                                                         \
    detail::Op::apply(a.c_rec(), a, b);                                                           \
    return a;                                                                                     \
  }
#define OXK_INTEGER_OPERATOR(op, Op) OXK_OPERATOR(Integer, integer_pair, integer_operand, binary, op, Op)
OXK_INTEGER_OPERATOR(+, Add)
OXK_INTEGER_OPERATOR(-, Sub)
OXK_INTEGER_OPERATOR(*, Mul)
OXK_INTEGER_OPERATOR(/, Div)
OXK_INTEGER_OPERATOR(%, Rem)
OXK_INTEGER_OPERATOR(&, And)
OXK_INTEGER_OPERATOR(|, Or)
OXK_INTEGER_OPERATOR(^, Xor)
#undef OXK_INTEGER_OPERATOR

template <class A, detail::builtin_integer T>
  requires std::same_as<std::remove_cvref_t<A>, Integer>
Integer operator<<(A &&a, T n) {
  return detail::binary<detail::Shl, Integer>(std::forward<A>(a), n);
}
template <class A, detail::builtin_integer T>
  requires std::same_as<std::remove_cvref_t<A>, Integer>
Integer operator>>(A &&a, T n) {
  return detail::binary<detail::Shr, Integer>(std::forward<A>(a), n);
}
template <detail::builtin_integer T>
Integer &operator<<=(Integer &a, T n) {
  detail::Shl::apply(a.c_rec(), a, n);
  return a;
}
template <detail::builtin_integer T>
Integer &operator>>=(Integer &a, T n) {
  detail::Shr::apply(a.c_rec(), a, n);
  return a;
}

inline Integer operator+(const Integer &a) { return a; }
inline Integer operator+(Integer &&a) noexcept { return std::move(a); }
inline Integer operator-(const Integer &a) {
  Integer r;
  __oxkz_neg(r.c_rec(), a.c_rec());
  return r;
}
inline Integer operator-(Integer &&a) {
  __oxkz_neg(a.c_rec(), a.c_rec());
  return std::move(a);
}
inline Integer operator~(const Integer &a) {
  Integer r;
  __oxkz_com(r.c_rec(), a.c_rec());
  return r;
}
inline Integer operator~(Integer &&a) {
  __oxkz_com(a.c_rec(), a.c_rec());
  return std::move(a);
}
inline Integer &operator++(Integer &a) {
  xkz_rec *r = a.c_rec();
  __oxkz_add_ui(r, r, 1);
  return a;
}
inline Integer &operator--(Integer &a) {
  xkz_rec *r = a.c_rec();
  __oxkz_sub_ui(r, r, 1);
  return a;
}
inline Integer operator++(Integer &a, int) {
  Integer old = a;
  ++a;
  return old;
}
inline Integer operator--(Integer &a, int) {
  Integer old = a;
  --a;
  return old;
}

// Comparisons with integers are exact; with a double they compare the exact
// values, and a NaN is unordered (and unequal).
inline bool operator==(const Integer &a, const Integer &b) noexcept { return __oxkz_cmp(a.c_rec(), b.c_rec()) == 0; }
inline std::strong_ordering operator<=>(const Integer &a, const Integer &b) noexcept {
  return detail::ordering(__oxkz_cmp(a.c_rec(), b.c_rec()));
}
template <detail::builtin_integer T>
bool operator==(const Integer &a, T b) noexcept {
  return detail::compare(a, b) == 0;
}
template <detail::builtin_integer T>
std::strong_ordering operator<=>(const Integer &a, T b) noexcept {
  return detail::ordering(detail::compare(a, b));
}
inline bool operator==(const Integer &a, double b) noexcept { return !std::isnan(b) && __oxkz_cmp_d(a.c_rec(), b) == 0; }
inline std::partial_ordering operator<=>(const Integer &a, double b) noexcept {
  if (std::isnan(b)) return std::partial_ordering::unordered;
  return __oxkz_cmp_d(a.c_rec(), b) <=> 0;
}

// ---- Integer functions ----

struct QuotRem {
  Integer quot, rem;
};
struct SqrtRem {
  Integer root, rem;
};
struct GcdExt {
  Integer g, s, t;
};

namespace detail {

inline void check_divisor(const Integer &d) {
  if (!d) division_by_zero();
}

inline void check_not_negative(const Integer &u, const char *what) {
  if (u.sign() < 0) throw std::domain_error(std::string("oxk: ") + what + " of a negative integer");
}

template <void (*F)(xkz_rec *, xkz_rec *, const xkz_rec *, const xkz_rec *)>
QuotRem quot_rem(const Integer &n, const Integer &d) {
  check_divisor(d);
  QuotRem r;
  F(r.quot.c_rec(), r.rem.c_rec(), n.c_rec(), d.c_rec());
  return r;
}

template <void (*F)(xkz_rec *, const xkz_rec *, const xkz_rec *)>
Integer quotient(const Integer &n, const Integer &d) {
  check_divisor(d);
  Integer q;
  F(q.c_rec(), n.c_rec(), d.c_rec());
  return q;
}

}  // namespace detail

inline Integer abs(const Integer &a) {
  Integer r;
  __oxkz_abs(r.c_rec(), a.c_rec());
  return r;
}
inline Integer abs(Integer &&a) {
  __oxkz_abs(a.c_rec(), a.c_rec());
  return std::move(a);
}

// One bits of u >= 0 (a negative u has infinitely many: std::domain_error);
// bits of |u| (0 for 0).
inline std::size_t popcount(const Integer &u) {
  detail::check_not_negative(u, "popcount");
  return __oxkz_popcount(u.c_rec());
}
inline std::size_t bit_length(const Integer &u) noexcept { return u ? __oxkz_sizeinbase(u.c_rec(), 2) : 0; }

// Division with an explicit rounding: toward minus infinity (floor), plus
// infinity (ceil) or zero (divmod, the pair of / and %). mod is the
// non-negative remainder modulo |d|.
inline Integer div_floor(const Integer &n, const Integer &d) { return detail::quotient<__oxkz_fdiv_q>(n, d); }
inline Integer div_ceil(const Integer &n, const Integer &d) { return detail::quotient<__oxkz_cdiv_q>(n, d); }
inline Integer mod(const Integer &n, const Integer &d) { return detail::quotient<__oxkz_mod>(n, d); }
inline QuotRem divmod(const Integer &n, const Integer &d) { return detail::quot_rem<__oxkz_tdiv_qr>(n, d); }
inline QuotRem divmod_floor(const Integer &n, const Integer &d) { return detail::quot_rem<__oxkz_fdiv_qr>(n, d); }
inline QuotRem divmod_ceil(const Integer &n, const Integer &d) { return detail::quot_rem<__oxkz_cdiv_qr>(n, d); }
// n / d for a d that divides n (faster; the result is meaningless otherwise).
inline Integer divexact(const Integer &n, const Integer &d) { return detail::quotient<__oxkz_divexact>(n, d); }
// True when d divides n (0 divides only 0), and when a = c modulo d.
inline bool divisible(const Integer &n, const Integer &d) { return __oxkz_divisible_p(n.c_rec(), d.c_rec()) != 0; }
inline bool congruent(const Integer &a, const Integer &c, const Integer &d) {
  return __oxkz_congruent_p(a.c_rec(), c.c_rec(), d.c_rec()) != 0;
}

inline Integer gcd(const Integer &a, const Integer &b) {
  Integer r;
  __oxkz_gcd(r.c_rec(), a.c_rec(), b.c_rec());
  return r;
}
inline Integer lcm(const Integer &a, const Integer &b) {
  Integer r;
  __oxkz_lcm(r.c_rec(), a.c_rec(), b.c_rec());
  return r;
}
// g = gcd(a, b) = s a + t b, with the smallest cofactors.
inline GcdExt gcdext(const Integer &a, const Integer &b) {
  GcdExt r;
  __oxkz_gcdext(r.g.c_rec(), r.s.c_rec(), r.t.c_rec(), a.c_rec(), b.c_rec());
  return r;
}
// x^-1 modulo |m| in [0, |m|), or nothing when there is none; m = 0 throws.
inline std::optional<Integer> invert(const Integer &x, const Integer &m) {
  detail::check_divisor(m);
  Integer r;
  if (!__oxkz_invert(r.c_rec(), x.c_rec(), m.c_rec())) return std::nullopt;
  return r;
}

// b^e for e >= 0 (0^0 = 1). Exponents beyond 32 bits throw std::length_error
// unless |b| <= 1.
template <detail::builtin_integer T>
Integer pow(const Integer &b, T e) {
  if (detail::is_negative(e)) throw std::domain_error("oxk: negative exponent of an integer power");
  Integer r;
  if (!detail::fits_word(e) && __oxkz_cmpabs_ui(b.c_rec(), 1) <= 0) {
    __oxkz_pow_ui(r.c_rec(), b.c_rec(), (e & 1) ? 1 : 2);  // the same value, and the parity of e
  } else {
    xk_ulong_t k = detail::word_arg(e, "exponent");
    // |b| >= 2^(bits - 1), so the power has at least (bits - 1) k bits.
    std::size_t bits = bit_length(b);
    if (bits > 1 && (bits - 1) * std::uint64_t{k} > detail::max_bits)
      throw std::length_error("oxk: power beyond the largest integer");
    __oxkz_pow_ui(r.c_rec(), b.c_rec(), k);
  }
  return r;
}

// b^e mod |m| in [0, |m|). A negative e needs b invertible modulo m; m = 0,
// or a negative e without an inverse, throws std::domain_error.
inline Integer powm(const Integer &b, const Integer &e, const Integer &m) {
  detail::check_divisor(m);
  Integer r;
  if (__oxkz_cmpabs_ui(m.c_rec(), 1) == 0) return r;
  if (e.sign() < 0 && !__oxkz_invert(r.c_rec(), b.c_rec(), m.c_rec()))
    throw std::domain_error("oxk: negative exponent of a base with no inverse modulo m");
  __oxkz_powm(r.c_rec(), b.c_rec(), e.c_rec(), m.c_rec());
  return r;
}
// The same for e >= 0 and an odd m, in time and memory accesses that depend
// on the sizes only (for secret operands).
inline Integer powm_sec(const Integer &b, const Integer &e, const Integer &m) {
  if (m.is_even()) throw std::domain_error("oxk: powm_sec needs an odd modulus");
  if (e.sign() < 0) throw std::domain_error("oxk: powm_sec needs a non-negative exponent");
  Integer r;
  __oxkz_powm_sec(r.c_rec(), b.c_rec(), e.c_rec(), m.c_rec());
  return r;
}

inline Integer sqrt(const Integer &u) {
  detail::check_not_negative(u, "square root");
  Integer r;
  __oxkz_sqrt(r.c_rec(), u.c_rec());
  return r;
}
inline SqrtRem sqrtrem(const Integer &u) {
  detail::check_not_negative(u, "square root");
  SqrtRem r;
  __oxkz_sqrtrem(r.root.c_rec(), r.rem.c_rec(), u.c_rec());
  return r;
}
// trunc(u^(1/n)) with u's sign; rootrem's rem = |u| - |root|^n. n = 0, and
// an even n for a negative u, throw std::domain_error.
template <detail::builtin_integer T>
Integer root(const Integer &u, T n) {
  if (n == 0) throw std::domain_error("oxk: root of degree 0");
  xk_ulong_t k = detail::word_arg(n, "root degree");
  if (k % 2 == 0) detail::check_not_negative(u, "even root");
  Integer r;
  __oxkz_root(r.c_rec(), u.c_rec(), k);
  return r;
}
template <detail::builtin_integer T>
SqrtRem rootrem(const Integer &u, T n) {
  if (n == 0) throw std::domain_error("oxk: root of degree 0");
  xk_ulong_t k = detail::word_arg(n, "root degree");
  if (k % 2 == 0) detail::check_not_negative(u, "even root");
  SqrtRem r;
  __oxkz_rootrem(r.root.c_rec(), r.rem.c_rec(), u.c_rec(), k);
  return r;
}
inline bool is_perfect_square(const Integer &u) { return __oxkz_perfect_square_p(u.c_rec()) != 0; }
// True when u = r^k for some integers r and k >= 2 (0, 1 and -1 are).
inline bool is_perfect_power(const Integer &u) {
  if (__oxkz_cmpabs_ui(u.c_rec(), 1) <= 0) return true;
  // A power r^k with k composite is also a power with a prime exponent; the
  // exponent is at most the bit length. A negative u needs an odd exponent.
  xk_bitcount_t bits = static_cast<xk_bitcount_t>(__oxkz_sizeinbase(u.c_rec(), 2));
  oxk_primesieve_rec ps;
  __oxk_init_primesieve(&ps);
  for (xk_ulong_t p = __oxk_nextprime(&ps); p != 0 && p <= bits; p = __oxk_nextprime(&ps)) {
    if (p == 2 && u.sign() < 0) continue;
    if (__oxkz_root(nullptr, u.c_rec(), p)) return true;
  }
  return false;
}

template <detail::builtin_integer T>
Integer factorial(T n) {
  Integer r;
  __oxkz_fac_ui(r.c_rec(), detail::word_arg(n, "factorial argument"));
  return r;
}
// binomial(n, k), for any integer n (negative n by the upper-index negation).
template <detail::builtin_integer T>
Integer binomial(const Integer &n, T k) {
  Integer r;
  __oxkz_bin_ui(r.c_rec(), n.c_rec(), detail::word_arg(k, "binomial index"));
  return r;
}
template <detail::builtin_integer T>
Integer fibonacci(T n) {
  Integer r;
  __oxkz_fib_ui(r.c_rec(), detail::word_arg(n, "Fibonacci index"));
  return r;
}
template <detail::builtin_integer T>
Integer lucas(T n) {
  Integer r;
  __oxkz_lucnum_ui(r.c_rec(), detail::word_arg(n, "Lucas index"));
  return r;
}

// The three answers of a primality test of |n|.
enum class Primality { composite = 0, probable = 1, certain = 2 };
inline Primality primality(const Integer &n, int reps = 25) {
  return static_cast<Primality>(__oxkz_probab_prime_p(n.c_rec(), reps));
}
// True when |n| is prime or probably prime (a composite passes with a chance
// below 4^-reps).
inline bool is_probable_prime(const Integer &n, int reps = 25) { return primality(n, reps) != Primality::composite; }
// The smallest probable prime above n (2 for n < 2).
inline Integer next_prime(const Integer &n) {
  Integer r;
  __oxkz_nextprime(r.c_rec(), n.c_rec());
  return r;
}
// The Jacobi symbol (a/b) for an odd b > 0 (else std::domain_error); the
// Kronecker symbol for any a and b.
inline int jacobi(const Integer &a, const Integer &b) {
  if (b.sign() <= 0 || b.is_even()) throw std::domain_error("oxk: Jacobi symbol needs an odd positive b");
  return __oxkz_jacobi(a.c_rec(), b.c_rec());
}
inline int kronecker(const Integer &a, const Integer &b) { return __oxkz_jacobi(a.c_rec(), b.c_rec()); }

// ---- Integer text ----

// As std::from_chars: an optional '-' and the longest run of digits of base
// (2..62, or 0 for the prefix 0x, 0b or 0). No digit: errc::invalid_argument,
// value unchanged; ptr is one past the last digit.
inline std::from_chars_result from_chars(const char *first, const char *last, Integer &value, int base = 10) {
  if (base != 0 && !detail::valid_base(base)) return {first, std::errc::invalid_argument};
  detail::DigitSpan s = detail::scan_digits(first, last, base, true);
  if (s.digits == s.end) return {first, std::errc::invalid_argument};
  detail::set_digits(value.c_rec(), s);
  return {s.end, std::errc()};
}

// The whole text as an Integer, or nothing when any of it is not the number.
inline std::optional<Integer> parse_integer(std::string_view text, int base = 10) {
  Integer r;
  auto [ptr, ec] = from_chars(text.data(), text.data() + text.size(), r, base);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return r;
}

inline Integer::Integer(std::string_view text, int base) : Integer() {
  auto [ptr, ec] = from_chars(text.data(), text.data() + text.size(), *this, base);
  if (ec != std::errc() || ptr != text.data() + text.size())
    throw std::invalid_argument("oxk: not an integer in base " + std::to_string(base) + ": \"" + std::string(text) + "\"");
}

inline std::string to_string(const Integer &z, int base = 10) { return z.to_string(base); }

namespace detail {
inline std::string format(const Integer &z, const FormatSpec &s) {
  std::string digits = magnitude_digits(z.c_rec(), s.base, s.upper);
  return pad(s, z.sign() < 0, s.alt ? base_prefix(s, !z) : "", digits);
}
}  // namespace detail

// Honours std::hex, std::oct, std::showbase, std::uppercase, std::showpos,
// the width (reset afterwards), the fill and std::left/right/internal.
inline std::ostream &operator<<(std::ostream &os, const Integer &z) {
  std::string s = detail::format(z, detail::stream_spec(os, os.fill(), !z));
  os.width(0);
  return os.write(s.data(), static_cast<std::streamsize>(s.size()));
}
// Reads an optional sign and digits in the basefield's base (a 0x prefix
// allowed in hex; unset: the base from the prefix 0x or 0). No number: the
// value becomes 0 and failbit is set.
inline std::istream &operator>>(std::istream &is, Integer &z) {
  std::istream::sentry sentry(is);
  if (!sentry) return is;
  auto text = detail::read_number_text(is, detail::stream_base(is), true);
  if (text) __oxkz_set_str(z.c_rec(), text->first.c_str(), text->second);
  else z = 0;
  detail::finish_read(is, text.has_value());
  return is;
}

// ---- Rational ----

// An exact fraction, always in lowest terms with a positive denominator.
// Integers and built-in integers convert implicitly; a double explicitly
// and exactly.
class Rational {
 public:
  Rational() noexcept : q_(borrowed()) {}
  Rational(const Rational &o) : Rational() { __oxkq_set(c_rec(), &o.q_); }
  Rational(Rational &&o) noexcept : q_(o.q_) { o.q_ = borrowed(); }
  Rational(const Integer &z) : Rational() { __oxkq_set_z(c_rec(), z.c_rec()); }
  template <detail::builtin_integer T>
  Rational(T v) : Rational() {
    detail::WordRec w(v);
    __oxkq_set_z(c_rec(), w.get());
  }
  // num / den reduced, from Integers or built-in integers; den = 0 throws
  // std::domain_error.
  template <class N, class D>
    requires detail::integer_operand<N> && detail::integer_operand<D>
  Rational(const N &num, const D &den) : Rational() {
    if (detail::is_zero(den)) detail::division_by_zero();
    auto n = detail::z_operand(num);
    auto d = detail::z_operand(den);
    __oxkq_set_num(c_rec(), n.get());
    __oxkq_set_den(c_rec(), d.get());
    __oxkq_canonicalize(c_rec());
  }
  explicit Rational(double d) : Rational() {
    if (!std::isfinite(d)) throw std::domain_error("oxk: rational from a NaN or infinite double");
    __oxkq_set_d(c_rec(), d);
  }
  // "n" or "n/d" (d > 0 digits, no sign) in base 2..62 or 0 (each part with
  // its own prefix); reduced. Throws std::invalid_argument.
  explicit Rational(std::string_view text, int base = 10);
  Rational(std::nullptr_t, int) = delete;  // not text: Rational(0, b) is the fraction
  ~Rational() { release(); }

  Rational &operator=(const Rational &o) {
    __oxkq_set(c_rec(), &o.q_);
    return *this;
  }
  Rational &operator=(Rational &&o) noexcept {
    if (this != &o) {
      release();
      q_ = o.q_;
      o.q_ = borrowed();
    }
    return *this;
  }
  friend void swap(Rational &a, Rational &b) noexcept { std::swap(a.q_, b.q_); }

  const xkq_rec *c_rec() const noexcept { return &q_; }
  xkq_rec *c_rec() {
    if (q_._xk_num._xk_alloc == 0) [[unlikely]]
      __oxkq_init(&q_);
    return &q_;
  }

  Integer num() const {
    Integer z;
    __oxkq_get_num(z.c_rec(), &q_);
    return z;
  }
  Integer den() const {
    Integer z;
    __oxkq_get_den(z.c_rec(), &q_);
    return z;
  }
  int sign() const noexcept { return (q_._xk_num._xk_size > 0) - (q_._xk_num._xk_size < 0); }
  explicit operator bool() const noexcept { return q_._xk_num._xk_size != 0; }
  // Truncated toward zero.
  explicit operator double() const noexcept { return __oxkq_get_d(&q_); }
  explicit operator Integer() const {
    Integer z;
    __oxkz_set_q(z.c_rec(), &q_);
    return z;
  }

  // The numerator, and "/" and the denominator unless that is 1.
  std::string to_string(int base = 10) const {
    detail::check_output_base(base);
    std::size_t n = __oxkz_sizeinbase(&q_._xk_num, base) + __oxkz_sizeinbase(&q_._xk_den, base) + 3;
    std::string s(n, '\0');
    __oxkq_get_str(s.data(), base, &q_);
    s.resize(std::strlen(s.c_str()));
    return s;
  }

 private:
  void release() noexcept {
    if (q_._xk_num._xk_alloc != 0) __oxkq_clear(&q_);
  }
  static constexpr xkq_rec borrowed() noexcept {
    return {detail::borrowed_record(detail::borrowed_zero), detail::borrowed_record(detail::borrowed_one)};
  }

  xkq_rec q_;
};

namespace detail {

template <class T>
concept rational_operand = std::same_as<T, Rational> || integer_operand<T>;

template <class A, class B>
concept rational_pair = rational_operand<std::remove_cvref_t<A>> && rational_operand<std::remove_cvref_t<B>> &&
                        (std::same_as<std::remove_cvref_t<A>, Rational> || std::same_as<std::remove_cvref_t<B>, Rational>);

// Any operand as a source rational record: an integer as itself over a
// borrowed denominator 1, in place, without an allocation.
class QOperand {
 public:
  explicit QOperand(const Rational &q) noexcept : p_(q.c_rec()) {}
  explicit QOperand(const Integer &z) noexcept : view_{*z.c_rec(), borrowed_record(borrowed_one)}, p_(&view_) {}
  QOperand(const QOperand &) = delete;
  QOperand &operator=(const QOperand &) = delete;
  const xkq_rec *get() const noexcept { return p_; }

 private:
  xkq_rec view_{};
  const xkq_rec *p_;
};
// The operand's record through a callback, which keeps any view alive.
template <class T, class F>
decltype(auto) with_q(const T &x, F &&f) {
  if constexpr (builtin_integer<T>) {
    WordRec w(x);
    xkq_rec view{*w.get(), borrowed_record(borrowed_one)};
    return f(static_cast<const xkq_rec *>(&view));
  } else {
    QOperand q(x);
    return f(q.get());
  }
}

inline bool is_zero(const Rational &q) noexcept { return !q; }

template <void (*F)(xkq_rec *, const xkq_rec *, const xkq_rec *), bool divides = false>
struct QArith {
  template <class A, class B>
  static void apply(xkq_rec *w, const A &a, const B &b) {
    if constexpr (divides) {
      if (is_zero(b)) division_by_zero();
    }
    with_q(a, [&](const xkq_rec *u) { with_q(b, [&](const xkq_rec *v) { F(w, u, v); }); });
  }
};
using QAdd = QArith<__oxkq_add>;
using QSub = QArith<__oxkq_sub>;
using QMul = QArith<__oxkq_mul>;
using QDiv = QArith<__oxkq_div, true>;

template <class B>
int compare_q(const Rational &a, const B &b) {
  return with_q(b, [&](const xkq_rec *v) { return __oxkq_cmp(a.c_rec(), v); });
}

}  // namespace detail

// Exact arithmetic; division by zero throws std::domain_error.
#define OXK_RATIONAL_OPERATOR(op, Op) OXK_OPERATOR(Rational, rational_pair, rational_operand, binary, op, Op)
OXK_RATIONAL_OPERATOR(+, QAdd)
OXK_RATIONAL_OPERATOR(-, QSub)
OXK_RATIONAL_OPERATOR(*, QMul)
OXK_RATIONAL_OPERATOR(/, QDiv)
#undef OXK_RATIONAL_OPERATOR

inline Rational operator+(const Rational &a) { return a; }
inline Rational operator-(const Rational &a) {
  Rational r;
  __oxkq_neg(r.c_rec(), a.c_rec());
  return r;
}
inline Rational operator-(Rational &&a) {
  __oxkq_neg(a.c_rec(), a.c_rec());
  return std::move(a);
}

inline bool operator==(const Rational &a, const Rational &b) noexcept {
  return __oxkq_equal(a.c_rec(), b.c_rec()) != 0;
}
inline std::strong_ordering operator<=>(const Rational &a, const Rational &b) noexcept {
  return detail::ordering(__oxkq_cmp(a.c_rec(), b.c_rec()));
}
template <class B>
  requires detail::integer_operand<B>
bool operator==(const Rational &a, const B &b) noexcept {
  return detail::compare_q(a, b) == 0;
}
template <class B>
  requires detail::integer_operand<B>
std::strong_ordering operator<=>(const Rational &a, const B &b) noexcept {
  return detail::ordering(detail::compare_q(a, b));
}
inline std::partial_ordering operator<=>(const Rational &a, double b) {
  if (std::isnan(b)) return std::partial_ordering::unordered;
  if (std::isinf(b)) return b > 0 ? std::partial_ordering::less : std::partial_ordering::greater;
  return a <=> Rational(b);
}
inline bool operator==(const Rational &a, double b) { return (a <=> b) == 0; }

inline Rational abs(const Rational &a) {
  Rational r;
  __oxkq_abs(r.c_rec(), a.c_rec());
  return r;
}
// 1 / a; a = 0 throws std::domain_error.
inline Rational inverse(const Rational &a) {
  if (!a) detail::division_by_zero();
  Rational r;
  __oxkq_inv(r.c_rec(), a.c_rec());
  return r;
}
// The integer below (floor), above (ceil) or toward zero (trunc).
inline Integer floor(const Rational &a) {
  Integer r;
  __oxkz_fdiv_q(r.c_rec(), &a.c_rec()->_xk_num, &a.c_rec()->_xk_den);
  return r;
}
inline Integer ceil(const Rational &a) {
  Integer r;
  __oxkz_cdiv_q(r.c_rec(), &a.c_rec()->_xk_num, &a.c_rec()->_xk_den);
  return r;
}
inline Integer trunc(const Rational &a) { return static_cast<Integer>(a); }

inline std::string to_string(const Rational &q, int base = 10) { return q.to_string(base); }

// As from_chars for integers: the numerator, then when a '/' and a digit
// follow, the denominator. A zero denominator is errc::invalid_argument.
inline std::from_chars_result from_chars(const char *first, const char *last, Rational &value, int base = 10) {
  if (base != 0 && !detail::valid_base(base)) return {first, std::errc::invalid_argument};
  detail::DigitSpan n = detail::scan_digits(first, last, base, true);
  if (n.digits == n.end) return {first, std::errc::invalid_argument};
  Integer num, den = 1;
  detail::set_digits(num.c_rec(), n);
  const char *end = n.end;
  if (end != last && *end == '/') {
    detail::DigitSpan d = detail::scan_digits(end + 1, last, base, false);
    if (d.digits != d.end) {
      detail::set_digits(den.c_rec(), d);
      if (!den) return {first, std::errc::invalid_argument};
      end = d.end;
    }
  }
  value = Rational(num, den);
  return {end, std::errc()};
}

inline std::optional<Rational> parse_rational(std::string_view text, int base = 10) {
  Rational r;
  auto [ptr, ec] = from_chars(text.data(), text.data() + text.size(), r, base);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return r;
}

inline Rational::Rational(std::string_view text, int base) : Rational() {
  auto [ptr, ec] = from_chars(text.data(), text.data() + text.size(), *this, base);
  if (ec != std::errc() || ptr != text.data() + text.size())
    throw std::invalid_argument("oxk: not a rational in base " + std::to_string(base) + ": \"" + std::string(text) + "\"");
}

namespace detail {
// Sign, prefix once, numerator digits, and "/" and the denominator's digits
// unless the denominator is 1.
inline std::string format(const Rational &q, const FormatSpec &s) {
  const xkq_rec *r = q.c_rec();
  std::string body = magnitude_digits(&r->_xk_num, s.base, s.upper);
  if (__oxkz_cmp_ui(&r->_xk_den, 1) != 0) body += "/" + magnitude_digits(&r->_xk_den, s.base, s.upper);
  return pad(s, q.sign() < 0, s.alt ? base_prefix(s, !q) : "", body);
}
}  // namespace detail

inline std::ostream &operator<<(std::ostream &os, const Rational &q) {
  std::string s = detail::format(q, detail::stream_spec(os, os.fill(), !q));
  os.width(0);
  return os.write(s.data(), static_cast<std::streamsize>(s.size()));
}
// An integer, optionally followed by '/' and a denominator (no sign, not 0).
inline std::istream &operator>>(std::istream &is, Rational &q) {
  std::istream::sentry sentry(is);
  if (!sentry) return is;
  int base = detail::stream_base(is);
  auto num = detail::read_number_text(is, base, true);
  std::optional<std::pair<std::string, int>> den;
  bool ok = num.has_value();
  if (ok && is.rdbuf()->sgetc() == '/') {
    is.rdbuf()->sbumpc();
    den = detail::read_number_text(is, base, false);
    ok = den && den->first.find_first_not_of('0') != std::string::npos;
  }
  if (ok) {
    Integer n, d = 1;
    __oxkz_set_str(n.c_rec(), num->first.c_str(), num->second);
    if (den) __oxkz_set_str(d.c_rec(), den->first.c_str(), den->second);
    q = Rational(n, d);
  } else {
    q = Rational();
  }
  detail::finish_read(is, ok);
  return is;
}

// ---- Float ----

class Float;

namespace detail {

// The digits and exponent of |f| in base 10, |f| = 0.DIGITS x 10^exp, rounded
// half up once at n digits (0: every digit the precision gives).
struct FloatDigits {
  std::string digits;
  std::int64_t exp;
};
FloatDigits float_digits(const xkf_rec *f, std::size_t n);

}  // namespace detail

// A binary floating-point number of a chosen precision in bits (at least 53;
// rounded up to whole 32-bit limbs, and one guard limb more). Results are
// truncated toward zero. An operation's result has the largest precision of
// its Float operands; a compound assignment keeps its target's. Copies keep
// the precision; a move leaves a zero of the default precision without
// allocating.
class Float {
 public:
  Float() noexcept : f_(borrowed()) {}
  Float(const Float &o) : Float() {
    __oxkf_init2(&f_, o.precision());
    __oxkf_set(&f_, &o.f_);
  }
  Float(Float &&o) noexcept : f_(o.f_) { o.f_ = borrowed(); }
  // The value of o at another precision (truncated toward zero).
  Float(const Float &o, xk_bitcount_t bits) : Float() {
    __oxkf_init2(&f_, bits);
    __oxkf_set(&f_, &o.f_);
  }
  // Built-in integers convert exactly at the default precision when they fit
  // it (64 bits at start), and at the given one otherwise truncated.
  template <detail::builtin_integer T>
  Float(T v) : Float(v, std::max<xk_bitcount_t>(default_precision(), sizeof(T) * 8)) {}
  template <detail::builtin_integer T>
  Float(T v, xk_bitcount_t bits) : Float() {
    __oxkf_init2(&f_, bits);
    if constexpr (sizeof(T) <= 4 && detail::is_signed_int<T>) __oxkf_set_si(&f_, v);
    else if constexpr (sizeof(T) <= 4) __oxkf_set_ui(&f_, v);
    else {
      detail::WordRec w(v);
      set_integer(w.get());
    }
  }
  // Exact at any precision (every precision holds 53 bits), hence implicit;
  // a NaN or an infinity throws std::domain_error.
  Float(double d, xk_bitcount_t bits = default_precision());
  explicit Float(const Integer &z, xk_bitcount_t bits = default_precision()) : Float() {
    __oxkf_init2(&f_, bits);
    set_integer(z.c_rec());
  }
  // num / den, within the last place of the precision.
  explicit Float(const Rational &q, xk_bitcount_t bits = default_precision());
  // [-]digits[.digits][e[+|-]digits] in base 2..62 ('@' in place of 'e' for
  // any base, and required above 10), the exponent a decimal power of the
  // base; the point is always '.', whatever the locale. Throws
  // std::invalid_argument.
  explicit Float(std::string_view text, int base = 10, xk_bitcount_t bits = default_precision());
  Float(std::nullptr_t, int) = delete;
  ~Float() { release(); }

  // Assignment keeps the target's precision, as compound assignment does,
  // and truncates the value to it; a default-constructed or moved-from
  // target takes the source's.
  Float &operator=(const Float &o) {
    if (borrowing()) __oxkf_init2(&f_, o.precision());
    __oxkf_set(&f_, &o.f_);
    return *this;
  }
  Float &operator=(Float &&o) noexcept {
    if (this != &o) {
      release();
      f_ = o.f_;
      o.f_ = borrowed();
    }
    return *this;
  }
  friend void swap(Float &a, Float &b) noexcept { std::swap(a.f_, b.f_); }

  const xkf_rec *c_rec() const noexcept { return &f_; }
  xkf_rec *c_rec() {
    if (borrowing()) [[unlikely]]
      __oxkf_init(&f_);
    return &f_;
  }

  // Precision in bits, 32 (p - 1) for a block of p + 1 limbs.
  xk_bitcount_t precision() const noexcept { return borrowing() ? default_precision() : __oxkf_get_prec(&f_); }
  // Changes the precision; a value with more limbs than it keeps is truncated.
  void set_precision(xk_bitcount_t bits) { __oxkf_set_prec(c_rec(), bits); }
  // The precision of default-constructed Floats and built-in conversions;
  // process-wide and not synchronised: set it before starting threads.
  static xk_bitcount_t default_precision() noexcept { return __oxkf_get_default_prec(); }
  static void set_default_precision(xk_bitcount_t bits) { __oxkf_set_default_prec(bits); }

  int sign() const noexcept { return (f_._xk_size > 0) - (f_._xk_size < 0); }
  explicit operator bool() const noexcept { return f_._xk_size != 0; }
  bool is_integer() const noexcept { return __oxkf_integer_p(&f_) != 0; }
  // Exact.
  explicit operator Rational() const {
    Rational q;
    __oxkq_set_f(q.c_rec(), &f_);
    return q;
  }
  // Truncated toward zero.
  explicit operator Integer() const {
    Integer z;
    __oxkz_set_f(z.c_rec(), &f_);
    return z;
  }
  explicit operator double() const { return static_cast<double>(static_cast<Rational>(*this)); }

  // The shortest text that reads back as the same value at this precision's
  // digit count: "d.ddde+x" or fixed, as %g chooses, in base 10.
  std::string to_string() const;

 private:
  // A zero over the borrowed limb, with the smallest precision (3 limbs) so
  // that the C functions reading a source's precision see a valid one.
  static constexpr xkf_rec borrowed() noexcept { return {3, 0, 0, const_cast<xk_limb_t *>(&detail::borrowed_zero)}; }
  bool borrowing() const noexcept { return f_._xk_d == &detail::borrowed_zero; }
  void release() noexcept {
    if (!borrowing()) __oxkf_clear(&f_);
  }
  // f = z truncated to the precision: Horner's rule on the top limbs the
  // precision can hold, then a shift by the limbs below them.
  void set_integer(const xkz_rec *z) {
    xk_size_t n = z->_xk_size < 0 ? -z->_xk_size : z->_xk_size;
    xk_size_t keep = std::min<xk_size_t>(n, f_._xk_prec + 2);
    __oxkf_set_ui(&f_, 0);
    for (xk_size_t i = n - 1; i >= n - keep; --i) {
      __oxkf_mul_2exp(&f_, &f_, 32);
      __oxkf_add_ui(&f_, &f_, z->_xk_d[i]);
    }
    __oxkf_mul_2exp(&f_, &f_, 32 * static_cast<xk_bitcount_t>(n - keep));
    if (z->_xk_size < 0) __oxkf_neg(&f_, &f_);
  }

  xkf_rec f_;
};

namespace detail {

template <class T>
concept float_operand = std::same_as<T, Float> || rational_operand<T>;

template <class A, class B>
concept float_pair = float_operand<std::remove_cvref_t<A>> && float_operand<std::remove_cvref_t<B>> &&
                     (std::same_as<std::remove_cvref_t<A>, Float> || std::same_as<std::remove_cvref_t<B>, Float>);

inline xk_bitcount_t precision_of(const Float &f) noexcept { return f.precision(); }
template <class T>
xk_bitcount_t precision_of(const T &) noexcept {
  return 0;
}

// Any operand as a Float record: a Float itself, else the operand converted
// at the given precision.
template <class T, class F>
decltype(auto) with_f(const T &x, xk_bitcount_t bits, F &&f) {
  if constexpr (std::same_as<T, Float>) {
    (void)bits;
    return f(x.c_rec());
  } else {
    Float t(x, std::max<xk_bitcount_t>(bits, sizeof(T) * 8));
    return f(static_cast<const Float &>(t).c_rec());
  }
}

inline bool is_zero(const Float &f) noexcept { return !f; }

// w = a op b, at w's precision: an operand other than a Float is converted
// at that precision (a built-in integer exactly) first.
template <void (*F)(xkf_rec *, const xkf_rec *, const xkf_rec *), bool divides = false>
struct FArith {
  template <class A, class B>
  static void apply(xkf_rec *w, const A &a, const B &b) {
    if constexpr (divides) {
      if (is_zero(b)) division_by_zero();
    }
    xk_bitcount_t bits = __oxkf_get_prec(w);
    with_f(a, bits, [&](const xkf_rec *u) { with_f(b, bits, [&](const xkf_rec *v) { F(w, u, v); }); });
  }
};
using FAdd = FArith<__oxkf_add>;
using FSub = FArith<__oxkf_sub>;
using FMul = FArith<__oxkf_mul>;
using FDiv = FArith<__oxkf_div, true>;

// As binary, with the result at the largest precision of the Float operands:
// an rvalue destination of less precision is widened first.
template <class Op, class V, class A, class B>
V float_binary(A &&a, B &&b) {
  xk_bitcount_t bits = std::max(precision_of(a), precision_of(b));
  if constexpr (std::same_as<A, Float>) {
    if (a.precision() < bits) a.set_precision(bits);
    Op::apply(a.c_rec(), a, b);
    return std::move(a);
  } else if constexpr (std::same_as<B, Float>) {
    if (b.precision() < bits) b.set_precision(bits);
    Op::apply(b.c_rec(), a, b);
    return std::move(b);
  } else {
    Float r(0, bits);
    Op::apply(r.c_rec(), a, b);
    return r;
  }
}

// Sign of f - x, exactly.
template <class T>
int compare_f(const Float &f, const T &x) {
  if constexpr (builtin_integer<T>) {
    if (!is_negative(x) && fits_word(x)) return __oxkf_cmp_ui(f.c_rec(), static_cast<xk_ulong_t>(x));
    if (is_negative(x) && magnitude(x) <= 0x80000000u) return __oxkf_cmp_si(f.c_rec(), static_cast<xk_slong_t>(x));
  }
  if constexpr (std::same_as<T, Float>) {
    return __oxkf_cmp(f.c_rec(), x.c_rec());
  } else {
    Rational exact(f);
    return compare_q(exact, x);
  }
}

}  // namespace detail

#define OXK_FLOAT_OPERATOR(op, Op) OXK_OPERATOR(Float, float_pair, float_operand, float_binary, op, Op)
OXK_FLOAT_OPERATOR(+, FAdd)
OXK_FLOAT_OPERATOR(-, FSub)
OXK_FLOAT_OPERATOR(*, FMul)
OXK_FLOAT_OPERATOR(/, FDiv)
#undef OXK_FLOAT_OPERATOR
#undef OXK_OPERATOR

inline Float operator+(const Float &a) { return a; }
inline Float operator-(const Float &a) {
  Float r(0, a.precision());
  __oxkf_neg(r.c_rec(), a.c_rec());
  return r;
}
inline Float operator-(Float &&a) {
  __oxkf_neg(a.c_rec(), a.c_rec());
  return std::move(a);
}

// Exact comparisons with every number kind; a NaN is unordered.
inline bool operator==(const Float &a, const Float &b) noexcept { return __oxkf_cmp(a.c_rec(), b.c_rec()) == 0; }
inline std::strong_ordering operator<=>(const Float &a, const Float &b) noexcept {
  return detail::ordering(__oxkf_cmp(a.c_rec(), b.c_rec()));
}
template <class B>
  requires detail::rational_operand<B>
bool operator==(const Float &a, const B &b) {
  return detail::compare_f(a, b) == 0;
}
template <class B>
  requires detail::rational_operand<B>
std::strong_ordering operator<=>(const Float &a, const B &b) {
  return detail::ordering(detail::compare_f(a, b));
}
inline std::partial_ordering operator<=>(const Float &a, double b) {
  if (std::isnan(b)) return std::partial_ordering::unordered;
  if (std::isinf(b)) return b > 0 ? std::partial_ordering::less : std::partial_ordering::greater;
  return a <=> Float(b);
}
inline bool operator==(const Float &a, double b) { return (a <=> b) == 0; }

namespace detail {
template <void (*F)(xkf_rec *, const xkf_rec *)>
Float float_unary(const Float &a) {
  Float r(0, a.precision());
  F(r.c_rec(), a.c_rec());
  return r;
}
}  // namespace detail

inline Float abs(const Float &a) { return detail::float_unary<__oxkf_abs>(a); }
inline Float floor(const Float &a) { return detail::float_unary<__oxkf_floor>(a); }
inline Float ceil(const Float &a) { return detail::float_unary<__oxkf_ceil>(a); }
inline Float trunc(const Float &a) { return detail::float_unary<__oxkf_trunc>(a); }
// The square root truncated; a negative a throws std::domain_error.
inline Float sqrt(const Float &a) {
  if (a.sign() < 0) throw std::domain_error("oxk: square root of a negative float");
  return detail::float_unary<__oxkf_sqrt>(a);
}
template <detail::builtin_integer T>
Float pow(const Float &b, T e) {
  Float r(0, b.precision());
  __oxkf_pow_ui(r.c_rec(), b.c_rec(), detail::word_arg(e, "exponent"));
  return r;
}
// a 2^e, exactly.
template <detail::builtin_integer T>
Float ldexp(const Float &a, T e) {
  Float r(0, a.precision());
  auto m = detail::magnitude(e);
  if (m > 0xFFFFFFFFu) throw std::length_error("oxk: float exponent beyond 32 bits");
  if (detail::is_negative(e)) __oxkf_div_2exp(r.c_rec(), a.c_rec(), static_cast<xk_bitcount_t>(m));
  else __oxkf_mul_2exp(r.c_rec(), a.c_rec(), static_cast<xk_bitcount_t>(m));
  return r;
}

inline Float::Float(double d, xk_bitcount_t bits) : Float() {
  if (!std::isfinite(d)) throw std::domain_error("oxk: float from a NaN or infinite double");
  __oxkf_init2(&f_, bits);
  // d = m 2^(e - 53) with m an integer of at most 53 bits.
  int e = 0;
  double m = std::frexp(d, &e);
  detail::WordRec w(static_cast<std::int64_t>(std::ldexp(m, 53)));
  set_integer(w.get());
  e -= 53;
  if (e < 0) __oxkf_div_2exp(&f_, &f_, static_cast<xk_bitcount_t>(-e));
  else __oxkf_mul_2exp(&f_, &f_, static_cast<xk_bitcount_t>(e));
}

inline Float::Float(const Rational &q, xk_bitcount_t bits) : Float(q.num(), bits) {
  Float d(q.den(), bits);
  __oxkf_div(&f_, &f_, &d.f_);
}

namespace detail {

// The float text grammar, as a span: the mantissa's digits with the point
// removed, the count of digits after the point, and the exponent.
struct FloatText {
  std::string mantissa;  // "-" first for a negative value
  std::int64_t exp = 0;  // power of the base the mantissa digits are scaled by
  const char *end = nullptr;
};

inline std::optional<FloatText> scan_float(const char *p, const char *last, int base) {
  FloatText t;
  if (p != last && *p == '-') t.mantissa.push_back(*p++);
  std::size_t digits = 0;
  bool point = false;
  for (; p != last; ++p) {
    if (*p == '.' && !point) {
      point = true;
    } else if (digit_value(*p, base) != 255) {
      t.mantissa.push_back(*p);
      ++digits;
      if (point) --t.exp;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (p != last && (*p == '@' || (base <= 10 && (*p == 'e' || *p == 'E')))) {
    const char *q = p + 1;
    bool negative = q != last && *q == '-';
    if (q != last && (*q == '-' || *q == '+')) ++q;
    std::int64_t x = 0;
    const char *first = q;
    for (; q != last && *q >= '0' && *q <= '9'; ++q) {
      x = x * 10 + (*q - '0');
      if (x > 0xFFFFFFFF) return std::nullopt;
    }
    if (q != first) {
      t.exp += negative ? -x : x;
      p = q;
    }
  }
  if (t.exp < INT32_MIN || t.exp > INT32_MAX) return std::nullopt;
  t.end = p;
  return t;
}

inline void set_float_text(xkf_rec *f, const FloatText &t, int base) {
  std::string text = t.mantissa + "@" + std::to_string(t.exp);
  // A negative base reads the exponent in decimal; the text has no point,
  // so the locale's does not matter.
  __oxkf_set_str(f, text.c_str(), -base);
}

inline FloatDigits float_digits(const xkf_rec *f, std::size_t n) {
  xk_exponent_t exp = 0;
  char *s = __oxkf_get_str(nullptr, &exp, 10, n, f);
  FloatDigits d{s[0] == '-' ? s + 1 : s, exp};
  __oxk_free_str(s);
  return d;
}

// |f| as text: 'e' with prec digits after the point, 'f' with prec places,
// 'g' with prec significant digits choosing as %g does (trailing zeros cut
// unless alt); prec < 0: every digit the precision gives, shortest form.
inline std::string float_body(const Float &f, char type, int prec, bool upper, bool alt) {
  const char e = upper ? 'E' : 'e';
  auto exponent = [&](std::int64_t x) {
    std::string s(1, e);
    s += x < 0 ? '-' : '+';
    std::string digits = std::to_string(x < 0 ? -x : x);
    if (digits.size() < 2) s += '0';
    return s + digits;
  };
  auto strip = [&](std::string s) {
    if (alt || s.find('.') == std::string::npos) return s;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  if (type == 'f') {
    // round half up of |f| 10^prec, as an exact integer
    int places = prec < 0 ? 6 : prec;
    Rational scaled = abs(static_cast<Rational>(f)) * pow(Integer(10), places);
    std::string n = floor(scaled + Rational(1, 2)).to_string();
    if (n.size() <= static_cast<std::size_t>(places)) n.insert(0, static_cast<std::size_t>(places) + 1 - n.size(), '0');
    std::string s = n.substr(0, n.size() - places);
    if (places > 0 || alt) s += '.';
    return s + n.substr(n.size() - places);
  }
  std::size_t want = type == 'e' ? static_cast<std::size_t>(prec < 0 ? 6 : prec) + 1
                     : prec < 0   ? 0
                                  : static_cast<std::size_t>(prec == 0 ? 1 : prec);
  FloatDigits d = float_digits(f.c_rec(), want);
  if (d.digits.empty()) d = {"0", 1};
  std::size_t sig = want != 0 ? want : d.digits.size();
  d.digits.resize(std::max(sig, d.digits.size()), '0');
  std::int64_t x = d.exp - 1;  // the decimal exponent of the first digit
  bool fixed = type != 'e' && x >= -4 && x < static_cast<std::int64_t>(sig);
  if (!fixed) {
    std::string s = d.digits.substr(0, 1);
    if (sig > 1 || alt) s += '.' + d.digits.substr(1, sig - 1);
    return (type == 'e' ? s : strip(s)) + exponent(x);
  }
  std::string s;
  if (x < 0) s = "0." + std::string(static_cast<std::size_t>(-x - 1), '0') + d.digits.substr(0, sig);
  else s = d.digits.substr(0, static_cast<std::size_t>(x) + 1) + "." + d.digits.substr(static_cast<std::size_t>(x) + 1, sig - static_cast<std::size_t>(x) - 1);
  return strip(s);
}

// No type: every digit the precision gives, in the shorter of the fixed and
// scientific forms; e, f and g without a precision take 6, as for doubles.
inline std::string format(const Float &f, const FormatSpec &s) {
  int prec = s.type != 0 && s.precision < 0 ? 6 : s.precision;
  return pad(s, f.sign() < 0, "", float_body(f, s.type == 0 ? 'g' : s.type, prec, s.upper, s.alt));
}

}  // namespace detail

inline std::string Float::to_string() const { return detail::format(*this, detail::FormatSpec{}); }
inline std::string to_string(const Float &f) { return f.to_string(); }

inline std::from_chars_result from_chars(const char *first, const char *last, Float &value, int base = 10) {
  if (!detail::valid_base(base)) return {first, std::errc::invalid_argument};
  auto t = detail::scan_float(first, last, base);
  if (!t) return {first, std::errc::invalid_argument};
  detail::set_float_text(value.c_rec(), *t, base);
  return {t->end, std::errc()};
}

inline std::optional<Float> parse_float(std::string_view text, int base = 10,
                                        xk_bitcount_t bits = Float::default_precision()) {
  Float r(0, bits);
  auto [ptr, ec] = from_chars(text.data(), text.data() + text.size(), r, base);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return r;
}

inline Float::Float(std::string_view text, int base, xk_bitcount_t bits) : Float(0, bits) {
  auto [ptr, ec] = from_chars(text.data(), text.data() + text.size(), *this, base);
  if (ec != std::errc() || ptr != text.data() + text.size())
    throw std::invalid_argument("oxk: not a float in base " + std::to_string(base) + ": \"" + std::string(text) + "\"");
}

// Honours std::fixed, std::scientific (both or neither: the %g form), the
// stream's precision, std::showpoint, std::uppercase, std::showpos, the
// width, the fill and the adjustment.
inline std::ostream &operator<<(std::ostream &os, const Float &f) {
  detail::FormatSpec s = detail::stream_spec(os, os.fill(), !f);
  auto field = os.flags() & std::ios_base::floatfield;
  s.type = field == std::ios_base::fixed ? 'f' : field == std::ios_base::scientific ? 'e' : 'g';
  s.precision = static_cast<int>(os.precision());
  s.alt = (os.flags() & std::ios_base::showpoint) != 0;
  std::string out = detail::format(f, s);
  os.width(0);
  return os.write(out.data(), static_cast<std::streamsize>(out.size()));
}
// Reads [sign]digits[.digits][e[sign]digits] in decimal; failbit and 0 on
// anything else.
inline std::istream &operator>>(std::istream &is, Float &f) {
  std::istream::sentry sentry(is);
  if (!sentry) return is;
  std::streambuf *sb = is.rdbuf();
  using traits = std::istream::traits_type;
  std::string text;
  auto peek = [&] { return sb->sgetc(); };
  auto take = [&] { text.push_back(traits::to_char_type(sb->sbumpc())); };
  auto digits = [&] {
    while (peek() >= '0' && peek() <= '9') take();
  };
  if (peek() == '-' || peek() == '+') take();
  digits();
  if (peek() == '.') {
    take();
    digits();
  }
  if (peek() == 'e' || peek() == 'E') {
    take();
    if (peek() == '-' || peek() == '+') take();
    digits();
  }
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  auto t = detail::scan_float(text.data(), text.data() + text.size(), 10);
  bool ok = t && t->end == text.data() + text.size();
  if (ok) detail::set_float_text(f.c_rec(), *t, 10);
  else __oxkf_set_ui(f.c_rec(), 0);
  detail::finish_read(is, ok);
  return is;
}

// ---- Random ----

// A seedable pseudo-random generator: the Mersenne Twister by default, a
// linear congruential one on request. Not for cryptography. A copy is an
// independent generator continuing the same sequence; a moved-from one is a
// fresh default generator. Seeding restarts the generator's kind from the seed.
class Random {
 public:
  Random() { init(); }
  explicit Random(std::uint32_t s) : Random() { __oxk_randseed_ui(&s_, s); }
  explicit Random(const Integer &s) : Random() { __oxk_randseed(&s_, s.c_rec()); }
  // A linear congruential generator giving at least bits (1..128) a step.
  static Random linear_congruential(std::uint32_t bits) {
    if (bits == 0 || bits > 128) throw std::invalid_argument("oxk: linear congruential size outside 1..128");
    return Random(bits, nullptr);
  }
  Random(const Random &o) : lc_bits_(o.lc_bits_) {
    if (o.s_._xk_funcs != nullptr) __oxk_randinit_set(&s_, &o.s_);
    else init();
  }
  Random(Random &&o) noexcept : s_(o.s_), lc_bits_(o.lc_bits_) { o.s_._xk_funcs = nullptr; }
  Random &operator=(const Random &o) {
    if (this != &o) *this = Random(o);
    return *this;
  }
  Random &operator=(Random &&o) noexcept {
    if (this != &o) {
      release();
      s_ = o.s_;
      lc_bits_ = o.lc_bits_;
      o.s_._xk_funcs = nullptr;
    }
    return *this;
  }
  ~Random() { release(); }

  // A copied state ignores seeding in the C layer: start the kind afresh.
  void seed(std::uint32_t s) {
    restart();
    __oxk_randseed_ui(&s_, s);
  }
  void seed(const Integer &s) {
    restart();
    __oxk_randseed(&s_, s.c_rec());
  }

  // Uniform in [0, 2^nbits).
  Integer bits(std::uint32_t nbits) {
    Integer r;
    __oxkz_urandomb(r.c_rec(), state(), nbits);
    return r;
  }
  // Uniform in [0, n) for n > 0 (else std::domain_error).
  Integer below(const Integer &n) {
    if (n.sign() <= 0) throw std::domain_error("oxk: random bound not positive");
    Integer r;
    __oxkz_urandomm(r.c_rec(), state(), n.c_rec());
    return r;
  }
  // An nbits-bit number with long runs of ones and zeros, for tests.
  Integer runs(std::uint32_t nbits) {
    Integer r;
    __oxkz_rrandomb(r.c_rec(), state(), nbits);
    return r;
  }

  // Uniform in [0, 1) with nbits random bits, at the given precision.
  Float uniform(xk_bitcount_t nbits, xk_bitcount_t bits = Float::default_precision()) {
    Float r(0, bits);
    __oxkf_urandomb(r.c_rec(), state(), nbits);
    return r;
  }

  oxk_rand_rec *c_rec() { return state(); }

 private:
  Random(std::uint32_t lc_bits, std::nullptr_t) : lc_bits_(lc_bits) { init(); }
  // lc_bits_ = 0: the Mersenne Twister.
  void init() {
    if (lc_bits_ == 0) __oxk_randinit_default(&s_);
    else __oxk_randinit_lc_2exp_size(&s_, lc_bits_);
  }
  void release() noexcept {
    if (s_._xk_funcs != nullptr) __oxk_randclear(&s_);
  }
  void restart() {
    release();
    init();
  }
  oxk_rand_rec *state() {
    if (s_._xk_funcs == nullptr) [[unlikely]]
      init();
    return &s_;
  }

  oxk_rand_rec s_{};
  std::uint32_t lc_bits_ = 0;
};

// ---- Literals ----

inline namespace literals {
// 123_z, 0x7FFF'FFFF'FFFF'FFFF'FFFF_z, 0b1010_z, 0777_z.
inline Integer operator""_z(const char *text) {
  std::string digits;
  for (const char *p = text; *p; ++p)
    if (*p != '\'') digits.push_back(*p);
  return Integer(digits, 0);
}
}  // namespace literals

}  // namespace oxk

// ---- Hashing and std::format ----

namespace oxk::detail {
// The limbs' bytes, complemented for a negative value.
inline std::size_t hash_record(const xkz_rec *r) noexcept {
  std::size_t n = static_cast<std::size_t>(r->_xk_size < 0 ? -r->_xk_size : r->_xk_size);
  std::size_t h = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char *>(r->_xk_d), n * sizeof(xk_limb_t)));
  return r->_xk_size < 0 ? ~h : h;
}
}  // namespace oxk::detail

template <>
struct std::hash<oxk::Integer> {
  std::size_t operator()(const oxk::Integer &z) const noexcept { return oxk::detail::hash_record(z.c_rec()); }
};
template <>
struct std::hash<oxk::Rational> {
  // An integral value hashes as the Integer of the same value.
  std::size_t operator()(const oxk::Rational &q) const noexcept {
    const xkq_rec *r = q.c_rec();
    std::size_t h = oxk::detail::hash_record(&r->_xk_num);
    if (__oxkz_cmp_ui(&r->_xk_den, 1) == 0) return h;
    return h ^ (oxk::detail::hash_record(&r->_xk_den) * static_cast<std::size_t>(0x9E3779B97F4A7C15ull));
  }
};

template <>
struct std::hash<oxk::Float> {
  // The exact value's hash: equal values of any precision agree.
  std::size_t operator()(const oxk::Float &f) const { return std::hash<oxk::Rational>{}(static_cast<oxk::Rational>(f)); }
};

namespace oxk::detail {
// The formatter of a number type for std::format and fmt alike; Error is the
// exception the library reports a bad format spec with.
template <class T, class Error>
struct Formatter {
  FormatSpec spec;
  template <class ParseContext>
  constexpr auto parse(ParseContext &ctx) {
    auto r = parse_spec(ctx.begin(), ctx.end(), std::is_same_v<T, Float>);
    if (r.error) throw Error(r.error);
    spec = r.spec;
    return r.end;
  }
  template <class Context>
  auto format(const T &x, Context &ctx) const {
    std::string s = detail::format(x, spec);
    return std::copy(s.begin(), s.end(), ctx.out());
  }
};
}  // namespace oxk::detail

#if defined(__cpp_lib_format)
template <>
struct std::formatter<oxk::Integer> : oxk::detail::Formatter<oxk::Integer, std::format_error> {};
template <>
struct std::formatter<oxk::Rational> : oxk::detail::Formatter<oxk::Rational, std::format_error> {};
template <>
struct std::formatter<oxk::Float> : oxk::detail::Formatter<oxk::Float, std::format_error> {};
#endif

#endif  // OXKEN_HPP
