// Toom evaluation at ±1, ±2, ±2^s and the reciprocal points ±2^-s, and the
// folding of a ± pair of products into one pair value, each against a
// direct term-by-term computation. Every vector lives in a guarded block of
// exactly its stated length: a write past either end breaks a canary, and in
// the sanitizer build the guards are poisoned, so a read past the end fails
// too.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxken.h"
#include "support/operands.hpp"
#include "support/polynomial.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define OXK_TEST_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OXK_TEST_POISON 1
#endif
#endif
#ifdef OXK_TEST_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace {

using ref::Int;
using ref::Limbs;

// len limbs between two guard zones of canary limbs. Each block has its own
// canary, so a limb copied from one block's guard into another's shows.
class Guarded {
 public:
  static constexpr size_t kGuard = 4;

  explicit Guarded(size_t len, xk_limb_t fill = 0x5EEDF00D)
      : len_(len), canary_(0xA5C3E1F7 + 0x9E3779B9 * ++blocks_), block_(new xk_limb_t[len + 2 * kGuard]) {
    for (size_t i = 0; i < len + 2 * kGuard; ++i) block_[i] = canary_;
    for (size_t i = 0; i < len; ++i) data()[i] = fill;
    poison(true);
  }
  // The first limbs hold v (at most len of them), the rest the fill.
  Guarded(const Limbs &v, size_t len) : Guarded(len) {
    std::memcpy(data(), v.data(), std::min(v.size(), len) * sizeof(xk_limb_t));
  }
  Guarded(const Guarded &) = delete;
  Guarded &operator=(const Guarded &) = delete;
  ~Guarded() { poison(false); }

  xk_limb_t *data() { return block_.get() + kGuard; }
  Limbs value() const { return Limbs(block_.get() + kGuard, block_.get() + kGuard + len_); }

  bool guards_intact() {
    poison(false);
    bool ok = true;
    for (size_t i = 0; i < kGuard; ++i)
      ok = ok && block_[i] == canary_ && block_[kGuard + len_ + i] == canary_;
    poison(true);
    return ok;
  }

 private:
  void poison([[maybe_unused]] bool on) {
#ifdef OXK_TEST_POISON
    if (on) {
      ASAN_POISON_MEMORY_REGION(block_.get(), kGuard * sizeof(xk_limb_t));
      ASAN_POISON_MEMORY_REGION(data() + len_, kGuard * sizeof(xk_limb_t));
    } else {
      ASAN_UNPOISON_MEMORY_REGION(block_.get(), (len_ + 2 * kGuard) * sizeof(xk_limb_t));
    }
#endif
  }

  static inline xk_limb_t blocks_ = 0;
  size_t len_;
  xk_limb_t canary_;
  std::unique_ptr<xk_limb_t[]> block_;
};

// ---- Evaluation -----------------------------------------------------------

// One evaluation routine behind a common signature, with the degrees and
// shifts it admits. degree is k (q for the reciprocal points); s = 0 stands
// for the points ±1.
struct EvalRoutine {
  const char *name;
  bool reciprocal;
  // Flag of a zero value at the negative point, when the routine fixes it:
  // index 0 for even degree, 1 for odd; nullptr when either flag is allowed.
  const int *zero_flag;
  int (*run)(xk_limb_t *xp, xk_limb_t *xm, unsigned k, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int s,
             xk_limb_t *tp);
  std::vector<std::pair<unsigned, int>> degree_shifts;
};

// Test names and messages show the routine by its name.
void PrintTo(const EvalRoutine &r, std::ostream *os) { *os << r.name; }

constexpr int kPm2ZeroFlag[2] = {0, -1};

std::vector<std::pair<unsigned, int>> degrees(unsigned lo, unsigned hi, int s, std::vector<unsigned> extra = {}) {
  std::vector<std::pair<unsigned, int>> out;
  for (unsigned k = lo; k <= hi; ++k) out.push_back({k, s});
  for (unsigned k : extra) out.push_back({k, s});
  return out;
}

// Every (degree, s) with degree >= lo, s >= 1 and degree·s <= 31.
std::vector<std::pair<unsigned, int>> shifted_degrees(unsigned lo) {
  std::vector<std::pair<unsigned, int>> out;
  for (unsigned k = lo; k <= 31; ++k)
    for (int s = 1; static_cast<unsigned>(s) * k <= 31; ++s) out.push_back({k, s});
  return out;
}

const std::vector<EvalRoutine> &eval_routines() {
  static const std::vector<EvalRoutine> routines = {
      {"dgr3_pm1", false, nullptr,
       [](xk_limb_t *xp, xk_limb_t *xm, unsigned, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
          xk_limb_t *tp) { return __oxkn_toom_eval_dgr3_pm1(xp, xm, ap, n, hn, tp); },
       degrees(3, 3, 0)},
      {"dgr3_pm2", false, nullptr,
       [](xk_limb_t *xp, xk_limb_t *xm, unsigned, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
          xk_limb_t *tp) { return __oxkn_toom_eval_dgr3_pm2(xp, xm, ap, n, hn, tp); },
       degrees(3, 3, 1)},
      {"pm1", false, nullptr,
       [](xk_limb_t *xp, xk_limb_t *xm, unsigned k, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
          xk_limb_t *tp) { return __oxkn_toom_eval_pm1(xp, xm, k, ap, n, hn, tp); },
       degrees(4, 16, 0, {31})},
      {"pm2", false, kPm2ZeroFlag,
       [](xk_limb_t *xp, xk_limb_t *xm, unsigned k, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
          xk_limb_t *tp) { return __oxkn_toom_eval_pm2(xp, xm, k, ap, n, hn, tp); },
       // A(2) < 2^(k+1)·B^n fits n+1 limbs up to degree 31.
       degrees(3, 16, 1, {30, 31})},
      {"pm2exp", false, nullptr,
       [](xk_limb_t *xp, xk_limb_t *xm, unsigned k, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int s,
          xk_limb_t *tp) { return __oxkn_toom_eval_pm2exp(xp, xm, k, ap, n, hn, s, tp); },
       shifted_degrees(3)},
      {"pm2rexp", true, nullptr,
       [](xk_limb_t *xp, xk_limb_t *xm, unsigned q, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int s,
          xk_limb_t *tp) { return __oxkn_toom_eval_pm2rexp(xp, xm, q, ap, n, hn, s, tp); },
       shifted_degrees(2)},
  };
  return routines;
}

class ToomEval : public ::testing::TestWithParam<EvalRoutine> {
 protected:
  // Runs the routine on the operand {ap, k·n + hn} in exact-size storage and
  // compares both values and the flag with the direct evaluation.
  void check(const Limbs &a, unsigned k, int s, xk_size_t n, xk_size_t hn) {
    const EvalRoutine &r = GetParam();
    SCOPED_TRACE(std::string(r.name) + " degree " + std::to_string(k) + " s " + std::to_string(s) + " n " +
                 std::to_string(n) + " top " + std::to_string(hn));
    const size_t vlen = static_cast<size_t>(n) + 1;
    Guarded ap(a, a.size()), xp(vlen), xm(vlen), tp(vlen);
    int flag = r.run(xp.data(), xm.data(), k, ap.data(), n, hn, s, tp.data());

    std::vector<Int> pieces = ref::split(a.data(), k, n, hn);
    auto eval = r.reciprocal ? ref::eval_rpow2 : ref::eval_pow2;
    Int plus = eval(pieces, static_cast<unsigned>(s), false);
    Int minus = eval(pieces, static_cast<unsigned>(s), true);

    EXPECT_EQ(xp.value(), plus.padded(vlen)) << "plus, expected " << ref::text(plus);
    EXPECT_EQ(xm.value(), minus.padded(vlen)) << "minus, expected " << ref::text(minus);
    if (!minus.is_zero())
      EXPECT_EQ(flag, minus.neg ? -1 : 0);
    else if (r.zero_flag)
      EXPECT_EQ(flag, r.zero_flag[k & 1]) << "flag of a zero value";
    else
      EXPECT_TRUE(flag == 0 || flag == -1) << flag;
    EXPECT_TRUE(ap.guards_intact() && xp.guards_intact() && xm.guards_intact() && tp.guards_intact());
    EXPECT_EQ(ap.value(), a) << "pieces are read-only";
  }

  static std::vector<xk_size_t> top_lengths(xk_size_t n) {
    std::vector<xk_size_t> out = {1};
    if (n > 2) out.push_back(n / 2 + 1);
    if (n > 1) out.push_back(n);
    return out;
  }
};

TEST_P(ToomEval, ValuesAndSignMatchDirectEvaluation) {
  ref::Operands gen(0x7001 + std::hash<std::string>{}(GetParam().name));
  SCOPED_TRACE(gen.trace());
  for (auto [k, s] : GetParam().degree_shifts)
    for (xk_size_t n : {1, 2, 3, 5}) {
      if (k > 12 && n > 2) continue;  // long polynomials: short pieces suffice
      for (xk_size_t hn : top_lengths(n)) {
        const size_t len = static_cast<size_t>(k) * n + hn;
        // Whole-operand patterns (all ones gives the largest values and
        // longest carries), then pieces of mixed patterns.
        for (ref::Pattern p : ref::all_patterns) check(gen.pattern(p, len), k, s, n, hn);
        for (int rep = 0; rep < 3; ++rep) {
          Limbs a;
          for (unsigned i = 0; i <= k; ++i) {
            Limbs piece = gen.any(i < k ? n : hn);
            a.insert(a.end(), piece.begin(), piece.end());
          }
          check(a, k, s, n, hn);
        }
      }
    }
}

// Pieces whose value at the negative point is exactly zero. The balancing
// piece is the one of weight 1 (a0 at a direct point, the top piece at a
// reciprocal one); the others are drawn small enough that their two parity
// sums stay below half of what the balancing piece holds, the neighbour of
// weight 2^s is raised if the opposite-parity sum falls short, and the
// balancing piece takes up the difference. At large degree·s and short
// pieces this gives the all-zero operand.
TEST_P(ToomEval, ZeroAtTheNegativePointGivesZeroMagnitude) {
  const EvalRoutine &r = GetParam();
  ref::Operands gen(0x7002 + std::hash<std::string>{}(r.name));
  SCOPED_TRACE(gen.trace());
  for (auto [k, s] : r.degree_shifts)
    for (xk_size_t n : {1, 2, 3})
      for (xk_size_t hn : top_lengths(n))
        for (int rep = 0; rep < 4; ++rep) {
          const unsigned us = static_cast<unsigned>(s);
          const unsigned bal = r.reciprocal ? k : 0, adj = r.reciprocal ? k - 1 : 1;
          auto weight = [&](unsigned i) { return us * (r.reciprocal ? k - i : i); };
          auto length = [&](unsigned i) { return i < k ? n : hn; };
          const int bits = 32 * length(bal) - static_cast<int>(k * us) - 6;

          std::vector<Int> pieces(k + 1);
          for (unsigned i = 0; i <= k; ++i) {
            if (i == bal) continue;
            Limbs v = rep == 0 ? Limbs(length(i), 0xFFFFFFFF) : gen.any(length(i));
            for (int j = 0; j < length(i); ++j) {  // keep the low `bits` bits
              int keep = bits - 32 * j;
              v[j] = keep <= 0 ? 0 : keep >= 32 ? v[j] : v[j] & ((xk_limb_t{1} << keep) - 1);
            }
            pieces[i] = Int(v);
          }
          Int other, same;  // parity classes without and with the balancing piece
          for (unsigned i = 0; i <= k; ++i) {
            if (i == bal) continue;
            Int &sum = ((i ^ bal) & 1) ? other : same;
            sum = sum + ref::shl(pieces[i], weight(i));
          }
          if (ref::cmp(other.mag, same.mag) < 0) {
            Int raise = ref::shr(same - other, us) + Int(ref::from_u64(1));
            pieces[adj] = pieces[adj] + raise;
            other = other + ref::shl(raise, us);
          }
          pieces[bal] = other - same;

          Limbs a;
          for (unsigned i = 0; i <= k; ++i) {
            Limbs piece = pieces[i].padded(length(i));
            ASSERT_EQ(piece.size(), static_cast<size_t>(length(i)));
            a.insert(a.end(), piece.begin(), piece.end());
          }
          auto eval = r.reciprocal ? ref::eval_rpow2 : ref::eval_pow2;
          ASSERT_TRUE(eval(ref::split(a.data(), k, n, hn), us, true).is_zero());
          check(a, k, s, n, hn);
        }
}

INSTANTIATE_TEST_SUITE_P(EveryRoutine, ToomEval, ::testing::ValuesIn(eval_routines()),
                         [](const auto &info) { return std::string(info.param.name); });

// The flag of a zero A(-2) follows the parity of the degree: -1 for odd,
// 0 for even. The operand a0 = 2, a1 = 1, every other piece 0, has
// A(-2) = 2 - 2·1 = 0 and A(2) = 4 at every degree.
TEST(ToomEvalPm2, ZeroValueFlagFollowsDegreeParity) {
  for (unsigned k : {3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("degree " + std::to_string(k));
    const xk_size_t n = 2;
    Limbs a(k * n + 1, 0);
    a[0] = 2;
    a[n] = 1;
    Guarded ap(a, a.size()), xp(n + 1), xm(n + 1), tp(n + 1);
    int flag = __oxkn_toom_eval_pm2(xp.data(), xm.data(), k, ap.data(), n, 1, tp.data());
    EXPECT_EQ(xm.value(), Limbs(n + 1, 0));
    EXPECT_EQ(xp.value(), (Limbs{4, 0, 0}));
    EXPECT_EQ(flag, (k & 1) ? -1 : 0);
  }
}

// ---- Pair folding -----------------------------------------------------------

struct PairShifts {
  int odd_shift, even_shift;
};

// The shift pairs the interpolations fold with: ±1, ±2, ±4, ±8, and the
// reciprocal pairs ±1/2, ±1/4, ±1/8 with and without a top coefficient.
const PairShifts kPairShifts[] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {1, 0}, {2, 1},
                                  {2, 0}, {4, 2}, {3, 0}, {6, 3}};

// E and O of len limbs below B^len / 4, so that P = E + O and 2E fit len
// limbs as they do for genuine products.
Limbs quarter(Limbs v) {
  v.back() >>= 2;
  return v;
}

TEST(ToomCoupleHandling, FoldsEvenAndOddPartsWithTheirShifts) {
  ref::Operands gen(0x7003);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : {1, 2, 3, 5})
    for (xk_size_t len : {3 * n + 1, 3 * n + 2})
      for (PairShifts sh : kPairShifts)
        for (int rep = 0; rep < 12; ++rep) {
          // rep 0..2: E = O (M = 0, folded with either sign), E = 0, O = 0.
          Int even(quarter(gen.any(len))), odd(quarter(gen.any(len)));
          if (rep == 0) odd = even;
          if (rep == 1) even = Int();
          if (rep == 2) odd = Int();
          if (rep == 3) even = odd = Int(quarter(Limbs(len, 0xFFFFFFFF)));
          Int p = even + odd, m = even - odd;
          for (int minus_neg : {0, 1}) {
            if (!m.is_zero() && m.neg != (minus_neg != 0)) continue;
            SCOPED_TRACE("n " + std::to_string(n) + " len " + std::to_string(len) + " shifts " +
                         std::to_string(sh.odd_shift) + "," + std::to_string(sh.even_shift) + " rep " +
                         std::to_string(rep) + " minus_neg " + std::to_string(minus_neg));
            Guarded pp(p.padded(len), len + n), mp(m.padded(len), len);
            __oxkn_toom_couple_handling(pp.data(), len, mp.data(), minus_neg, n, sh.odd_shift, sh.even_shift);
            Int pair = ref::shr(odd, sh.odd_shift) + ref::shl(ref::shr(even, sh.even_shift), 32 * n);
            EXPECT_EQ(pp.value(), pair.padded(len + n));
            EXPECT_TRUE(pp.guards_intact() && mp.guards_intact());
          }
        }
}

}  // namespace
