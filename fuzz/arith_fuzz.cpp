// Differential arithmetic: the input picks an operation and its operands
// (sizes at every cut-off and one either side, limb shapes from all ones and
// sparse limbs to long bit runs and powers of B), the library computes, and
// the result is checked against the test support's references where they
// are fast enough (schoolbook products, shift-and-subtract division,
// Euclid's GCD, positional hexadecimal) and against identities at any size:
// residues modulo a one-limb prime, a·b = b·a, (a·b)/b = a, q·d + r = n with
// |r| < |d|, the GCD divides both and leaves coprime cofactors, g = s·a + t·b,
// and text round trips in every base.
#include <algorithm>
#include <vector>

#include "core/cutoffs.hpp"
#include "fuzz_support.hpp"
#include "support/long_division.hpp"
#include "support/number_theory.hpp"
#include "support/operands.hpp"

namespace {

using ref::Limbs;

// Operand sizes: every cut-off that picks an algorithm by operand size, one
// below and one above. Digit cut-offs of the text conversion are turned into
// the limb counts of that many decimal digits.
std::vector<xk_size_t> cutoff_sizes() {
  using namespace oxk;
  const int digit_limbs_983 = SET_STR_PRECOMPUTE_CUTOFF * 10 / 96 + 1;  // 32 bits hold 9.6 decimal digits
  const int digit_limbs_587 = SET_STR_DC_CUTOFF * 10 / 96 + 1;
  const int cutoffs[] = {MUL_TOOM22_CUTOFF,        MUL_TOOM33_CUTOFF,         MUL_TOOM44_CUTOFF,
                         MUL_TOOM6H_CUTOFF,        MUL_TOOM8H_CUTOFF,         MUL_FFT_CUTOFF,
                         SQR_TOOM2_CUTOFF,         SQR_TOOM3_CUTOFF,          SQR_TOOM4_CUTOFF,
                         SQR_TOOM6_CUTOFF,         SQR_TOOM8_CUTOFF,          SQR_FFT_CUTOFF,
                         MUL_BASECASE_CHUNK,       MUL_TOOM63_CUTOFF,         MUL_TOOM53_FROM_32_CUTOFF,
                         MUL_TOOM53_FROM_42_CUTOFF, MUL_FFT_MODF_CUTOFF,      SQR_FFT_MODF_CUTOFF,
                         MULMOD_BNM1_CUTOFF,       SQRMOD_BNM1_CUTOFF,        MULLO_BASECASE_CUTOFF,
                         DC_DIV_QR_CUTOFF,         DC_DIVAPPR_Q_CUTOFF,       DC_BDIV_QR_CUTOFF,
                         DC_BDIV_Q_CUTOFF,         DIVREM_1_INVERSE_CUTOFF,   MOD_1_NORM_1P_CUTOFF,
                         MOD_1_UNNORM_1P_CUTOFF,   MOD_1_UNNORM_1S_CUTOFF,    DIVREM_1_SPLIT_CUTOFF,
                         MOD_1_1P_FOLD_CUTOFF,     MOD_1S_2P_FOLD_CUTOFF,     INV_NEWTON_CUTOFF,
                         INV_MULMOD_CUTOFF,        INVERT_NEWTON_CUTOFF,      BINV_NEWTON_CUTOFF,
                         MU_BDIV_MULMOD_CUTOFF,    MU_DIV_QR_SKEW_CUTOFF,     MU_DIV_MULMOD_CUTOFF,
                         MU_DIV_MIN_DIVISOR_CUTOFF, MU_DIV_QR_CUTOFF,         2 * MU_DIV_QR_CUTOFF,
                         DC_DIV_Q_CUTOFF,          MU_DIV_Q_CUTOFF,           2 * MU_DIV_Q_CUTOFF,
                         MU_BDIV_Q_CUTOFF,         MU_BDIV_QR_CUTOFF,         DIVISIBLE_MOD_1_CUTOFF,
                         GET_STR_PRECOMPUTE_CUTOFF, GET_STR_DC_CUTOFF,        digit_limbs_983,
                         digit_limbs_587,          HGCD_RECURSIVE_CUTOFF,     MATRIX22_MUL_STRASSEN_CUTOFF,
                         MOD_1_ODD_CUTOFF,         GCD_HGCD_CUTOFF,           GCDEXT_HGCD_CUTOFF};
  std::vector<xk_size_t> sizes = {0, 1, 2, 3};
  for (int c : cutoffs)
    for (int s = c - 1; s <= c + 1; ++s) sizes.push_back(s);
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}
const std::vector<xk_size_t> sizes = cutoff_sizes();

// The references are used while their cost stays near a millisecond.
constexpr uint64_t REF_MUL_WORK = 1u << 21;  // limb products of a schoolbook product
constexpr size_t REF_DIV_LIMBS = 300;        // dividend limbs of shift-and-subtract division
constexpr size_t REF_GCD_LIMBS = 100;        // operand limbs of Euclid's GCD

struct Value {
  bool negative = false;
  Limbs mag;
};

// A record that clears itself.
class Z {
 public:
  Z() { __oxkz_init(&z_); }
  explicit Z(const Value &v) : Z() {
    const auto n = static_cast<xk_size_t>(v.mag.size());
    if (z_._xk_alloc < n) __oxkz_realloc(&z_, n);
    std::copy(v.mag.begin(), v.mag.end(), z_._xk_d);
    z_._xk_size = v.negative ? -n : n;
  }
  ~Z() { __oxkz_clear(&z_); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
  xkz_rec *get() { return &z_; }
  const xkz_rec &rec() const { return z_; }
  Limbs mag() const { return fz::magnitude(z_); }
  int sign() const { return (z_._xk_size > 0) - (z_._xk_size < 0); }

 private:
  xkz_rec z_;
};

std::string show(const Z &z) { return fz::text_of(z.rec()); }

// The operand the next three input bytes describe: size, limb shape, sign.
Value operand(fz::Input &in, ref::Operands &gen) {
  const uint8_t size_byte = in.byte();
  const uint8_t shape = in.byte();
  const size_t n = size_byte & 0x80 ? size_byte % 48 : sizes[size_byte % sizes.size()];
  Value v;
  v.mag = ref::normalised(gen.pattern(ref::all_patterns[shape % ref::all_patterns.size()], n));
  v.negative = (shape & 0x80) && !v.mag.empty();
  return v;
}

// Residues modulo a one-limb odd modulus p, from the reference division.
struct Residue {
  xk_limb_t p;
  uint64_t of(const Z &z) const {
    const uint64_t m = ref::mod_1(z.mag(), p);
    return z.sign() < 0 && m != 0 ? p - m : m;
  }
  uint64_t mul(uint64_t a, uint64_t b) const { return a * b % p; }
  uint64_t add(uint64_t a, uint64_t b) const { return (a + b) % p; }
};

void check_product(const Z &a, const Z &b, const Residue &res) {
  Z ab, ba;
  __oxkz_mul(ab.get(), &a.rec(), &b.rec());
  __oxkz_mul(ba.get(), &b.rec(), &a.rec());
  fz::check(__oxkz_cmp(&ab.rec(), &ba.rec()) == 0, "a*b != b*a");
  fz::check(res.of(ab) == res.mul(res.of(a), res.of(b)), "a*b has a wrong residue", show(a) + " * " + show(b));
  const Limbs am = a.mag(), bm = b.mag();
  if (uint64_t{am.size()} * bm.size() <= REF_MUL_WORK)
    fz::check(ab.mag() == ref::normalised(ref::mul(am, bm)), "a*b differs from the schoolbook product",
              show(a) + " * " + show(b));
  fz::check(ab.sign() == a.sign() * b.sign(), "a*b has a wrong sign");
  if (b.sign() != 0) {
    Z q;
    __oxkz_divexact(q.get(), &ab.rec(), &b.rec());
    fz::check(__oxkz_cmp(&q.rec(), &a.rec()) == 0, "(a*b)/b != a by divexact", show(a) + " * " + show(b));
    Z r;
    __oxkz_tdiv_qr(q.get(), r.get(), &ab.rec(), &b.rec());
    fz::check(__oxkz_cmp(&q.rec(), &a.rec()) == 0 && r.sign() == 0, "(a*b)/b != a by tdiv_qr",
              show(a) + " * " + show(b));
  }
}

void check_division(const Z &n, const Z &d, const Residue &res) {
  if (d.sign() == 0) return;
  Z q, r;
  __oxkz_tdiv_qr(q.get(), r.get(), &n.rec(), &d.rec());
  const std::string ops = show(n) + " / " + show(d);
  fz::check(__oxkz_cmpabs(&r.rec(), &d.rec()) < 0, "|r| >= |d|", ops);
  fz::check(r.sign() == 0 || r.sign() == n.sign(), "r has the wrong sign", ops);
  fz::check(res.of(n) == res.add(res.mul(res.of(q), res.of(d)), res.of(r)), "q*d + r != n", ops);
  if (n.mag().size() <= REF_DIV_LIMBS) {
    Limbs rq, rr;
    ref::divmod(rq, rr, n.mag(), d.mag());
    fz::check(q.mag() == rq && r.mag() == rr, "tdiv_qr differs from shift-and-subtract division", ops);
  }
  Z fq, fr;
  __oxkz_fdiv_qr(fq.get(), fr.get(), &n.rec(), &d.rec());
  fz::check(fr.sign() == 0 || fr.sign() == d.sign(), "fdiv remainder has the wrong sign", ops);
  fz::check(res.of(n) == res.add(res.mul(res.of(fq), res.of(d)), res.of(fr)), "fq*d + fr != n", ops);
}

void check_gcd(const Z &a, const Z &b) {
  Z g, s, t;
  __oxkz_gcd(g.get(), &a.rec(), &b.rec());
  const std::string ops = "gcd(" + show(a) + ", " + show(b) + ")";
  fz::check(g.sign() >= 0, "gcd is negative", ops);
  if (a.mag().size() <= REF_GCD_LIMBS && b.mag().size() <= REF_GCD_LIMBS)
    fz::check(g.mag() == ref::gcd(a.mag(), b.mag()), "gcd differs from Euclid", ops);
  if (g.sign() != 0) {
    Z ra, rb, ca, cb, one;
    __oxkz_tdiv_r(ra.get(), &a.rec(), &g.rec());
    __oxkz_tdiv_r(rb.get(), &b.rec(), &g.rec());
    fz::check(ra.sign() == 0 && rb.sign() == 0, "gcd does not divide both", ops);
    __oxkz_divexact(ca.get(), &a.rec(), &g.rec());
    __oxkz_divexact(cb.get(), &b.rec(), &g.rec());
    __oxkz_gcd(one.get(), &ca.rec(), &cb.rec());
    fz::check(__oxkz_cmp_ui(&one.rec(), 1) == 0, "the cofactors of the gcd are not coprime", ops);
  }
  Z ge;
  __oxkz_gcdext(ge.get(), s.get(), t.get(), &a.rec(), &b.rec());
  fz::check(__oxkz_cmp(&ge.rec(), &g.rec()) == 0, "gcdext and gcd disagree", ops);
  Z sa, tb;
  __oxkz_mul(sa.get(), &s.rec(), &a.rec());
  __oxkz_mul(tb.get(), &t.rec(), &b.rec());
  __oxkz_add(sa.get(), &sa.rec(), &tb.rec());
  fz::check(__oxkz_cmp(&sa.rec(), &g.rec()) == 0, "s*a + t*b != g", ops);
}

// Base 16 in the reference's spelling: lower case, no separators or prefix.
std::string reference_hex(const Z &a) {
  std::string h = ref::hex(a.mag());
  std::string out = a.sign() < 0 ? "-" : "";
  for (size_t i = h.size() > 1 ? 2 : 0; i < h.size(); ++i)
    if (h[i] != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(h[i])));
  return out;
}

void check_text(const Z &a, uint8_t base_byte) {
  const int base = base_byte & 0x80 ? -(2 + base_byte % 35) : 2 + base_byte % 61;  // -36..-2, 2..62
  char *text = __oxkz_get_str(nullptr, base, &a.rec());
  Z back;
  const int read_base = base < 0 ? -base : base;
  fz::check(__oxkz_set_str(back.get(), text, read_base) == 0 && __oxkz_cmp(&back.rec(), &a.rec()) == 0,
            "text does not read back", std::to_string(base) + ": " + text);
  if (base == 16) fz::check(text == reference_hex(a), "base 16 text differs from the reference", text);
  fz::free_text(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fz::Input in(data, size);
  const uint8_t op = in.byte();
  ref::Operands gen(in.u64());
  const Z a(operand(in, gen));
  const Z b(operand(in, gen));
  const Residue res{static_cast<xk_limb_t>(gen.limb() | 0x80000001u)};
  switch (op % 5) {
    case 0: check_product(a, b, res); break;
    case 1: check_product(a, a, res); break;
    case 2: check_division(a, b, res); break;
    case 3: check_gcd(a, b); break;
    case 4: check_text(a, in.byte()); break;
  }
  return 0;
}
