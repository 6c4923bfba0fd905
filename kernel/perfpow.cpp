// Perfect-power test: is N = x^k for some k >= 2? The factor 2 and the small
// odd primes come out first, by trial division; their exponents must share a
// divisor k > 1, and their greatest common divisor g bounds the k left to
// try. The rest M, free of every prime up to the trial bound P, can only be
// x^k with x > P, so k < log2(M)/log2(P). For each prime k in range, the one
// candidate root x (two, ±x, for k = 2) is found as the 2-adic k-th root of M
// to the bits a root can have, and compared with M: by size and by the
// residue modulo a word-sized prime first, by its whole power only when it
// passes. Squares must pass the perfect-square test's residue filters, and
// the odd k below 100 power-residue filters, before any root is taken.
//
// The 2-adic roots. Let Y = 1/M mod 2^t (M is odd). For an odd k, x -> x^k
// permutes the odd residues modulo 2^t, so the root is unique; Newton's
// iteration for Y·R^k = 1 is R' = ((k + 1)·R - Y·R^(k+1))/k, and with
// Y·R^k = 1 + e it gives Y·R'^k = 1 - (k + 1)/(2k)·e^2 + O(e^3): the bits that
// hold double, from R = 1 (true modulo 2) upward. For k = 2 the iteration is
// R' = R·(3 - Y·R^2)/2 and Y·R'^2 = 1 - e^2·(3 - e)/4: a root modulo 2^t
// becomes one modulo 2^(2t - 2), from R = 1, which holds modulo 8 exactly when
// M = 1 mod 8 (a condition every odd square meets). Modulo 2^(t + 1) the
// square roots of M are ±s and ±s + 2^t, so a root R modulo 2^(b + 1) fixes
// the square root up to its sign modulo 2^b: a b-bit x with x^2 = M is
// R mod 2^b or 2^b - (R mod 2^b). Both iterations start in a 64-bit word
// and continue on limbs (low-half powers and products) past 64 bits.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>
#include <utility>

#include "core/limb.hpp"
#include "core/scratch.hpp"
#include "kernel/div_1.hpp"
#include "kernel/remove.hpp"
#include "kernel/roots.hpp"
#include "kernel/trialdiv_tab.hpp"

namespace {

// Trial levels by the size of N: the number of odd primes tried at each, and
// log(2)/log(p) for p = 547, 3581, 7927, the largest prime tried there.
constexpr xk_size_t NRTRIAL[3] = {100, 500, 1000};
constexpr double LOG2_OVER_LOG_P[3] = {0.1099457228193620, 0.0847016403115322, 0.0772048195144415};

int trial_level(xk_size_t nn) { return nn <= 20 ? 0 : nn <= 100 ? 1 : 2; }

uint64_t bit_length(const xk_limb_t *up, xk_size_t un) {
  return 32 * static_cast<uint64_t>(un - 1) + static_cast<uint64_t>(std::bit_width(up[un - 1]));
}

xk_size_t limbs_for_bits(uint64_t bits) { return static_cast<xk_size_t>((bits + 31) / 32); }

// Clears the bits of {rp, n} at and above bit t (t <= 32n).
void mask_to_bits(xk_limb_t *rp, xk_size_t n, uint64_t t) {
  const auto whole = static_cast<xk_size_t>(t / 32);
  if (whole >= n) return;
  rp[whole] &= (xk_limb_t{1} << (t % 32)) - 1;
  __oxkn_zero(rp + whole + 1, n - whole - 1);
}

// The prime modulus of the residue check: the largest prime below 2^32.
constexpr xk_limb_t CHECK_PRIME = 4294967291u;

xk_limb_t powmod_limb(xk_limb_t x, xk_limb_t e, xk_limb_t m) {
  uint64_t r = 1, b = x;
  for (; e != 0; e >>= 1, b = b * b % m)
    if ((e & 1) != 0) r = r * b % m;
  return static_cast<xk_limb_t>(r);
}

// x^e modulo 2^64.
uint64_t pow_word(uint64_t x, uint64_t e) {
  uint64_t r = 1;
  for (; e != 0; e >>= 1, x *= x)
    if ((e & 1) != 0) r *= x;
  return r;
}

// N = X^k, for N odd of nn limbs and f bits with n_mod = N mod CHECK_PRIME,
// and X normalised of xn limbs. With y = bit_length(X) - 1, X^k lies in
// [2^(ky), 2^(k(y+1))), so only k·y < f <= k·(y + 1) can match. Then the
// residues modulo CHECK_PRIME must agree, at the cost of one pass over X, and
// only a candidate that passes both has its whole power formed.
bool pow_equals(const xk_limb_t *np, xk_size_t nn, uint64_t f, xk_limb_t n_mod, const xk_limb_t *xp, xk_size_t xn,
                xk_limb_t k) {
  const uint64_t y = bit_length(xp, xn) - 1;
  if (y == 0 || k * y >= f || k * (y + 1) < f) return false;
  if (powmod_limb(__oxkn_mod_1(xp, xn, CHECK_PRIME), k, CHECK_PRIME) != n_mod) return false;
  // Each of pow_1's buffers holds the power, below 2^(k(y+1)), and the one
  // limb more that a product writes before it is normalised.
  const xk_size_t room = limbs_for_bits(k * (y + 1)) + 1;
  oxk::TmpMarker marker;
  xk_limb_t *pp = OXK_TMP_LIMBS(marker, 2 * room);
  const xk_size_t pn = __oxkn_pow_1(pp, xp, xn, k, pp + room);
  return pn == nn && __oxkn_cmp(pp, np, nn) == 0;
}

// The power-residue filters of the small odd exponents: for a prime q = 1
// mod k not dividing M, a k-th power M has M^((q-1)/k) = 1 mod q, which a
// random M meets with probability 1/k. Each filter takes the primes q = 1
// mod k from 7 upward whose product d stays below 2^32, so that one pass
// over M (its residue modulo d) serves them all: for k = 3 six primes (a
// random M passes one time in 729), for k = 97 three (389, 971, 1553).
constexpr xk_limb_t FILTERED_EXPONENT_BOUND = 100;

struct PowerResidueFilter {
  xk_limb_t k;
  xk_limb_t d;  // the product of the primes q
  int count;
  xk_limb_t q[12];
};

constexpr auto make_power_residue_filters() {
  std::array<PowerResidueFilter, 24> filters{};  // the odd primes below 100
  std::size_t n = 0;
  for (xk_limb_t k : oxk::trialdiv_primes) {
    if (k >= FILTERED_EXPONENT_BOUND) break;
    PowerResidueFilter f{k, 1, 0, {}};
    for (xk_limb_t q : oxk::trialdiv_primes)
      if (q % k == 1 && uint64_t{f.d} * q <= 0xFFFFFFFFu && f.count < 12) {
        f.d *= q;
        f.q[f.count++] = q;
      }
    filters[n++] = f;
  }
  return n == filters.size() ? filters : throw "not every odd prime below the bound";
}

constexpr auto power_residue_filters = make_power_residue_filters();
static_assert(power_residue_filters[0].count == 6 && power_residue_filters[23].count == 3 &&
              power_residue_filters[23].q[2] == 1553);

// What the candidate tests share: M (odd, of nn limbs and f bits), Y = 1/M
// to (f + 5)/2 bits, and M's residue modulo CHECK_PRIME.
struct Candidate {
  const xk_limb_t *np;
  xk_size_t nn;
  uint64_t f;
  const xk_limb_t *yp;
  xk_limb_t n_mod;
};

// The precisions of a Newton iteration from its target t0 down: t0, next(t0),
// ... while above what the word-sized start already holds; returns their count.
template <typename Next>
int precision_chain(uint64_t t0, uint64_t start, uint64_t *chain, Next next) {
  int n = 0;
  for (uint64_t t = t0; t > start; t = next(t)) chain[n++] = t;
  return n;
}

// Stores a 64-bit word in the two low limbs of {rp, rn}, zeroing the rest.
void set_word(xk_limb_t *rp, xk_size_t rn, uint64_t v) {
  __oxkn_zero(rp, rn);
  rp[0] = static_cast<xk_limb_t>(v);
  rp[1] = static_cast<xk_limb_t>(v >> 32);
}

// 1/M modulo 2^64, from M's low word: one Newton step lifts the limb inverse.
uint64_t inverse_word(const Candidate &m) {
  const uint64_t low = m.np[0] | (m.nn > 1 ? uint64_t{m.np[1]} << 32 : 0);
  uint64_t inv = oxk::binvert_limb(m.np[0]);
  return inv * (2 - low * inv);
}

// False when M is certainly no k-th power, for an odd prime k below
// FILTERED_EXPONENT_BOUND.
bool power_residues_pass(const Candidate &m, xk_limb_t k) {
  for (const PowerResidueFilter &f : power_residue_filters) {
    if (f.k != k) continue;
    const xk_limb_t r = __oxkn_mod_1(m.np, m.nn, f.d);
    for (int i = 0; i < f.count; ++i) {
      const xk_limb_t rq = r % f.q[i];
      if (rq != 0 && powmod_limb(rq, (f.q[i] - 1) / k, f.q[i]) != 1) return false;
    }
  }
  return true;
}

// M = x^2? A square passes the residue filters and is 1 modulo 8. The root
// of Y·R^2 = 1 runs in a word up to 63 bits (its halving costs the 64th),
// from 3 bits to 4, 6, 10, 18, 34 and 63, then on limbs up to b + 1 bits.
bool is_square(const Candidate &m) {
  if ((m.np[0] & 7) != 1 || !oxk::square_residues_pass(m.np, m.nn)) return false;
  const uint64_t b = (m.f + 1) / 2;  // bits of a square root
  uint64_t chain[40];
  const int steps = precision_chain(b + 1, 63, chain, [](uint64_t t) { return (t + 3) / 2; });
  const xk_size_t rn = static_cast<xk_size_t>((b + 1) / 32 + 2);
  oxk::TmpMarker marker;
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, 6 * rn);
  xk_limb_t *pw = rp + rn, *yr = pw + rn, *tp = yr + rn;
  const uint64_t y = inverse_word(m);
  uint64_t r = 1;
  for (int i = 0; i < 6; ++i) r = ((3 * r - y * r * r * r) >> 1) & ~(uint64_t{1} << 63);
  set_word(rp, rn, r);
  // Invariant: Y·R^2 = 1 modulo 2^t for the last t, R below 2^t. Each step
  // works on t/32 + 1 limbs, one bit above t, for the halving.
  const xk_limb_t three = 3;
  for (int i = steps - 1; i >= 0; --i) {
    const uint64_t t = chain[i];
    const auto n = static_cast<xk_size_t>(t / 32 + 1);
    __oxkn_powlo(pw, rp, &three, 1, n, tp);
    __oxkn_mullo_n(yr, m.yp, pw, n);
    __oxkn_mul_1(pw, rp, n, 3);
    __oxkn_sub_n(pw, pw, yr, n);
    __oxkn_rshift(rp, pw, n, 1);
    mask_to_bits(rp, n, t);
  }
  const xk_size_t xn = limbs_for_bits(b);
  mask_to_bits(rp, rn, b);
  if (pow_equals(m.np, m.nn, m.f, m.n_mod, rp, oxk::normalised_size(rp, xn), 2)) return true;
  __oxkn_neg(rp, rp, xn);
  mask_to_bits(rp, xn, b);
  return pow_equals(m.np, m.nn, m.f, m.n_mod, rp, oxk::normalised_size(rp, xn), 2);
}

// M = x^k for an odd prime k? Below FILTERED_EXPONENT_BOUND, M must pass the
// power-residue filter of k first. The root of Y·R^k = 1 runs in a word up
// to 64 bits (six doublings from 1), then on limbs up to the b bits of a
// k-th root.
bool is_odd_power(const Candidate &m, xk_limb_t k) {
  if (k < FILTERED_EXPONENT_BOUND && !power_residues_pass(m, k)) return false;
  const uint64_t b = (m.f - 1) / k + 1;
  uint64_t chain[40];
  const int steps = precision_chain(b, 64, chain, [](uint64_t t) { return (t + 1) / 2; });
  const xk_size_t rn = std::max<xk_size_t>(limbs_for_bits(b), 2);
  oxk::TmpMarker marker;
  xk_limb_t *rp = OXK_TMP_LIMBS(marker, 6 * rn);
  xk_limb_t *pw = rp + rn, *yr = pw + rn, *tp = yr + rn;
  const xk_limb_t kinv = oxk::binvert_limb(k), k1 = k + 1;
  const uint64_t y = inverse_word(m);
  const uint64_t kinv_word = kinv * (2 - k * uint64_t{kinv});  // k^-1 modulo 2^64
  uint64_t r = 1;
  for (int i = 0; i < 6; ++i) r = (k1 * r - y * pow_word(r, k1)) * kinv_word;
  set_word(rp, rn, r);
  // Invariant: Y·R^k = 1 modulo 2^t for the last t, R below 2^t.
  for (int i = steps - 1; i >= 0; --i) {
    const uint64_t t = chain[i];
    const xk_size_t n = limbs_for_bits(t);
    __oxkn_powlo(pw, rp, &k1, 1, n, tp);
    __oxkn_mullo_n(yr, m.yp, pw, n);
    __oxkn_mul_1(pw, rp, n, k1);
    __oxkn_sub_n(pw, pw, yr, n);
    __oxkn_pi1_bdiv_q_1(rp, pw, n, k, kinv, 0);
    mask_to_bits(rp, n, t);
  }
  mask_to_bits(rp, rn, b);
  return pow_equals(m.np, m.nn, m.f, m.n_mod, rp, oxk::normalised_size(rp, limbs_for_bits(b)), k);
}

// M (odd, above 1, of nn limbs and f bits, free of the primes up to the trial
// bound) is x^k for a prime k < ub, odd when neg, that divides g when g > 0.
bool perfpow(const xk_limb_t *np, xk_size_t nn, uint64_t ub, xk_limb_t g, uint64_t f, bool neg) {
  const uint64_t end = g > 0 ? std::min<uint64_t>(ub, uint64_t{g} + 1) : ub;
  if (end <= (neg ? 3 : 2)) return false;
  // 1/M to the (f + 5)/2 bits of the square root's iteration, which also
  // cover the (f - 1)/k + 1 bits of any odd k-th root; at most nn limbs.
  const xk_size_t yn = limbs_for_bits((f + 5) / 2);
  oxk::TmpMarker marker;
  xk_limb_t *yp = OXK_TMP_LIMBS(marker, yn + __oxkn_binvert_itch(yn));
  __oxkn_binvert(yp, np, yn, yp + yn);
  const Candidate m{np, nn, f, yp, __oxkn_mod_1(np, nn, CHECK_PRIME)};
  oxk_primesieve_rec ps;
  __oxk_init_primesieve(&ps);
  for (uint64_t k = __oxk_nextprime(&ps); k != 0 && k < end; k = __oxk_nextprime(&ps)) {
    if (g > 0 && g % k != 0) continue;
    if (k == 2 ? !neg && is_square(m) : is_odd_power(m, static_cast<xk_limb_t>(k))) return true;
  }
  return false;
}

// A value whose prime exponents all share g > 1 is x^g; a negative one is
// (-x)^k for an odd k > 1 dividing g, which exists unless g is a power of two.
int power_of_exponent_gcd(xk_limb_t g, bool neg) { return neg && std::has_single_bit(g) ? 0 : 1; }

}  // namespace

extern "C" int __oxkn_perfect_power_p(const xk_limb_t *np, xk_size_t nn) {
  const bool neg = nn < 0;
  if (neg) nn = -nn;
  if (nn == 0 || (nn == 1 && np[0] == 1)) return 1;

  // The twos: a single one means no common exponent; 2^twos alone is
  // (±2^(twos/k))^k for every k dividing twos.
  const xk_bitcount_t twos = __oxkn_scan1(np, 0);
  if (twos == 1) return 0;
  const auto skip = static_cast<xk_size_t>(twos / 32);
  if (twos > 1 && skip == nn - 1 && np[skip] == xk_limb_t{1} << (twos % 32))
    return power_of_exponent_gcd(twos, neg);
  xk_limb_t g = twos;

  oxk::TmpMarker marker;
  xk_limb_t *mp = OXK_TMP_LIMBS(marker, 2 * nn + oxk::remove_itch(nn));
  xk_limb_t *qp = mp + nn, *tp = qp + nn;
  nn -= skip;
  if (twos % 32 != 0)
    __oxkn_rshift(mp, np + skip, nn, twos % 32);
  else
    __oxkn_copyi(mp, np + skip, nn);
  nn = oxk::normalised_size(mp, nn);

  // The small odd primes, each taken out with its whole exponent e.
  const int level = trial_level(nn);
  int where = 0;
  for (xk_limb_t inv; (inv = __oxkn_trialdiv(mp, nn, NRTRIAL[level], &where)) != 0;) {
    const xk_limb_t p = oxk::binvert_limb(inv);
    xk_size_t qn = 0;
    const xk_bitcount_t e = oxk::remove(qp, &qn, mp, nn, &p, 1, ~xk_bitcount_t{0}, tp);
    g = std::gcd(g, e);
    if (g == 1) return 0;
    std::swap(mp, qp);
    nn = qn;
    if (nn == 1 && mp[0] == 1) return power_of_exponent_gcd(g, neg);
  }

  const uint64_t f = bit_length(mp, nn);
  const auto ub = static_cast<uint64_t>(static_cast<double>(f) * LOG2_OVER_LOG_P[level] + 1e-9) + 1;
  return perfpow(mp, nn, ub, g, f, neg) ? 1 : 0;
}
