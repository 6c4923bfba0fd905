// oxktune: measures, on the machine it runs on, the size from which the
// algorithm above each cut-off beats the one below it, and prints (or
// rewrites) the cut-off table lines of core/cutoffs_x86_64.hpp. Each size
// times both sides in alternating batches (the machine's drift falls on both
// alike), takes the median of the batches and repeats a size whose batches
// spread too far; the cut-off is the one that loses least over the scan.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cutoffs.hpp"
#include "kernel/div_1.hpp"
#include "kernel/radix.hpp"
#include "kernel/toom_impl.hpp"
#include "oxken.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<xk_limb_t> random_limbs(std::size_t n, uint64_t seed) {
  std::vector<xk_limb_t> v(n);
  uint64_t s = seed * 0x9E3779B97F4A7C15u + 1;
  for (auto &x : v) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    x = static_cast<xk_limb_t>(s >> 16);
  }
  if (n > 0) v.back() |= 1;
  return v;
}

// One side of a choice at one size: call() runs the algorithm once on
// operands prepared by the factory.
using Call = std::function<void()>;
using Side = std::function<Call(xk_size_t n)>;

struct Choice {
  const char *section;
  const char *name;
  xk_size_t current;  // the value in force in this build
  xk_size_t lo, hi;   // the sizes scanned
  const char *below_name;
  const char *above_name;
  Side below, above;
  const char *unit = "limbs";
};

// Nanoseconds of one call of each side: `rounds` alternating batches of
// `iters` calls each, the median of each side, and the larger of the two
// relative interquartile spreads.
struct Pair {
  double below_ns, above_ns, spread;
};

double batch_ns(const Call &f, long iters) {
  auto t0 = Clock::now();
  for (long i = 0; i < iters; ++i) f();
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / static_cast<double>(iters);
}

double median_and_spread(std::vector<double> v, double &spread) {
  std::sort(v.begin(), v.end());
  const double med = v[v.size() / 2];
  spread = (v[v.size() * 3 / 4] - v[v.size() / 4]) / med;
  return med;
}

Pair time_pair(const Call &a, const Call &b, int rounds, double batch_target_ns) {
  // Warm both, then size the batches from the slower side.
  const double est = std::max(batch_ns(a, 1), batch_ns(b, 1));
  const long iters = std::max(1L, static_cast<long>(batch_target_ns / std::max(est, 1.0)));
  batch_ns(a, iters);
  batch_ns(b, iters);
  std::vector<double> ta, tb;
  for (int r = 0; r < rounds; ++r) {
    ta.push_back(batch_ns(a, iters));
    tb.push_back(batch_ns(b, iters));
  }
  double sa, sb;
  Pair p{median_and_spread(ta, sa), median_and_spread(tb, sb), 0};
  p.spread = std::max(sa, sb);
  return p;
}

struct Options {
  int rounds = 9;
  int retries = 4;
  double noise = 0.02;  // a size whose batches spread more is measured again
  double batch_ns = 5e5;
  bool verbose = false;
};

// The measured ratios (upper side over lower side) of one choice, a size at
// a time.
struct Scan {
  std::vector<xk_size_t> sizes;
  std::vector<double> ratio, spread;
};

// Scans [lo, hi] in steps of about 2.5%, measuring a size again while its
// batches spread more than the noise bound. Prints one line a size with -v.
Scan scan(const Choice &c, const Options &o) {
  Scan s;
  for (xk_size_t n = c.lo; n <= c.hi; n += std::max<xk_size_t>(1, n / 40)) {
    Call a = c.below(n), b = c.above(n);
    Pair best{};
    best.spread = 1e9;
    for (int t = 0; t < o.retries && best.spread > o.noise; ++t) {
      Pair p = time_pair(a, b, o.rounds, o.batch_ns);
      if (p.spread < best.spread) best = p;
    }
    s.sizes.push_back(n);
    s.ratio.push_back(best.above_ns / best.below_ns);
    s.spread.push_back(best.spread);
    if (o.verbose)
      std::printf("  %-26s %6u %s: %s %10.1f ns, %s %10.1f ns, ratio %.3f, spread %.1f%%\n", c.name,
                  static_cast<unsigned>(n), c.unit, c.below_name, best.below_ns, c.above_name, best.above_ns,
                  s.ratio.back(), 100 * best.spread);
  }
  return s;
}

// The cut-off that loses least over the scan: with the cut-off at sizes[i],
// the sizes from i on take the upper side, and the cost is the sum of the
// logarithms of their ratios (the lower side's time is the yardstick, so
// each size weighs alike whatever its time). A single noisy size cannot move
// the minimum far; on ties the larger cut-off wins. Never reached: hi.
xk_size_t best_cutoff(const Choice &c, const Scan &s) {
  double cost = 0, best = 0;
  xk_size_t at = c.hi;
  for (std::size_t i = s.sizes.size(); i-- > 0;) {
    cost += std::log(s.ratio[i]);
    if (cost < best) {
      best = cost;
      at = s.sizes[i];
    }
  }
  return at;
}

// ---- The choices ----

struct Operands {
  std::vector<xk_limb_t> u, v, r, w;
  Operands(xk_size_t un, xk_size_t vn, xk_size_t scratch)
      : u(random_limbs(un, un * 7 + 1)), v(random_limbs(vn, vn * 11 + 2)), r(un + vn + 1), w(scratch) {}
};

// Generous scratch for a Toom member called at any size of the scan (the
// dispatch's bounds hold only over the range it calls the member at).
xk_size_t toom_scratch(xk_size_t an, xk_size_t bn) { return 6 * (an + bn) + 4096; }

using Toom = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t, xk_limb_t *);
using ToomSqr = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t *);

// un = ratio_num/ratio_den · n by n limbs.
Side toom(Toom f, xk_size_t num = 1, xk_size_t den = 1) {
  return [=](xk_size_t n) -> Call {
    const xk_size_t un = n * num / den;
    auto op = std::make_shared<Operands>(un, n, toom_scratch(un, n));
    return [=] { f(op->r.data(), op->u.data(), un, op->v.data(), n, op->w.data()); };
  };
}
Side toom_sqr(ToomSqr f) {
  return [=](xk_size_t n) -> Call {
    auto op = std::make_shared<Operands>(n, n, toom_scratch(n, n));
    return [=] { f(op->r.data(), op->u.data(), n, op->w.data()); };
  };
}
Side basecase_mul(xk_size_t num = 1, xk_size_t den = 1) {
  return [=](xk_size_t n) -> Call {
    const xk_size_t un = n * num / den;
    auto op = std::make_shared<Operands>(un, n, 0);
    return [=] { __oxkn_mul_basecase(op->r.data(), op->u.data(), un, op->v.data(), n); };
  };
}
Side basecase_sqr() {
  return [=](xk_size_t n) -> Call {
    auto op = std::make_shared<Operands>(n, n, 0);
    return [=] { __oxkn_sqr_basecase(op->r.data(), op->u.data(), n); };
  };
}
Side fft_mul(bool sqr) {
  return [=](xk_size_t n) -> Call {
    auto op = std::make_shared<Operands>(n, n, 0);
    if (sqr) return [=] { __oxkn_nussbaumer_mul(op->r.data(), op->u.data(), n, op->u.data(), n); };
    return [=] { __oxkn_nussbaumer_mul(op->r.data(), op->u.data(), n, op->v.data(), n); };
  };
}

// Division of 2n by a normalised n-limb divisor; each call restores the
// dividend first (the same copy on both sides).
struct DivOperands {
  std::vector<xk_limb_t> n0, np, dp, qp;
  xk_pi1_rec inv{};
  explicit DivOperands(xk_size_t dn, bool odd)
      : n0(random_limbs(2 * dn, dn * 3 + 5)), np(2 * dn), dp(random_limbs(dn, dn * 5 + 7)), qp(2 * dn + 1) {
    dp.back() |= 0x80000000u;
    if (odd) dp[0] |= 1;
    inv._xk_inv = oxk::invert_pi1(dp.back(), dp[dn - 2]);
  }
  void restore() { std::memcpy(np.data(), n0.data(), n0.size() * sizeof(xk_limb_t)); }
};

template <typename F>
Side division(bool odd, F f) {
  return [=](xk_size_t n) -> Call {
    auto op = std::make_shared<DivOperands>(n, odd);
    return [=] {
      op->restore();
      f(*op, n);
    };
  };
}
xk_limb_t neg_binvert(xk_limb_t d) {
  xk_limb_t inv = d;  // Newton on the inverse modulo 2^32: five steps from 3 bits.
  for (int i = 0; i < 5; ++i) inv *= 2 - d * inv;
  return -inv;
}

// Decimal text of n limbs' worth of digits (the unit of the radix cut-offs
// is digits).
Side set_str(bool dc) {
  return [=](xk_size_t digits) -> Call {
    auto text = std::make_shared<std::vector<unsigned char>>(digits);
    auto bits = random_limbs(digits, digits);
    for (xk_size_t i = 0; i < digits; ++i) (*text)[i] = static_cast<unsigned char>(bits[i] % 10);
    (*text)[0] = 9;
    const xk_size_t un = digits / 9 + 1;
    auto rp = std::make_shared<std::vector<xk_limb_t>>(un + 1);
    if (!dc) return [=] { __oxkn_bc_set_str(rp->data(), text->data(), digits, 10); };
    auto powtab = std::make_shared<std::vector<xk_powers_rec>>(oxk::POWTAB_ENTRIES);
    auto mem = std::make_shared<std::vector<xk_limb_t>>(un + 32), tp = std::make_shared<std::vector<xk_limb_t>>(un + 32);
    return [=] {
      __oxkn_set_str_compute_powtab(powtab->data(), mem->data(), un, 10);
      __oxkn_dc_set_str(rp->data(), text->data(), digits, powtab->data(), tp->data());
    };
  };
}

// Greatest common divisor of two n-limb odd operands (copies restored each
// call), by the Lehmer loop or by gcd, which takes the half-GCD loop from
// its cut-off.
Side gcd(bool lehmer) {
  return [=](xk_size_t n) -> Call {
    auto a0 = random_limbs(n, n + 1), b0 = random_limbs(n, n + 2);
    a0[0] |= 1;
    b0[0] |= 1;
    auto s = std::make_shared<std::vector<std::vector<xk_limb_t>>>(
        std::vector<std::vector<xk_limb_t>>{a0, b0, a0, b0, std::vector<xk_limb_t>(n + 1),
                                            std::vector<xk_limb_t>(8 * n + 64)});
    return [=] {
      auto &v = *s;
      std::memcpy(v[2].data(), v[0].data(), n * sizeof(xk_limb_t));
      std::memcpy(v[3].data(), v[1].data(), n * sizeof(xk_limb_t));
      if (lehmer)
        __oxkn_gcd_lehmer_n(v[4].data(), v[2].data(), v[3].data(), n, v[5].data());
      else
        __oxkn_gcd(v[4].data(), v[2].data(), n, v[3].data(), n);
    };
  };
}

std::vector<Choice> choices() {
  using namespace oxk;
  std::vector<Choice> c;
  const char *M = "Multiplication";
  c.push_back({M, "MUL_TOOM22_CUTOFF", MUL_TOOM22_CUTOFF, 8, 120, "schoolbook", "Toom-2", basecase_mul(), toom(__oxkn_toom22_mul)});
  c.push_back({M, "MUL_TOOM33_CUTOFF", MUL_TOOM33_CUTOFF, 40, 400, "Toom-2", "Toom-3", toom(__oxkn_toom22_mul), toom(__oxkn_toom33_mul)});
  c.push_back({M, "MUL_TOOM44_CUTOFF", MUL_TOOM44_CUTOFF, 100, 1500, "Toom-3", "Toom-4", toom(__oxkn_toom33_mul), toom(__oxkn_toom44_mul)});
  c.push_back({M, "MUL_TOOM6H_CUTOFF", MUL_TOOM6H_CUTOFF, 150, 3000, "Toom-4", "Toom-6", toom(__oxkn_toom44_mul), toom(__oxkn_toom6h_mul)});
  c.push_back({M, "MUL_TOOM8H_CUTOFF", MUL_TOOM8H_CUTOFF, 250, 6000, "Toom-6", "Toom-8", toom(__oxkn_toom6h_mul), toom(__oxkn_toom8h_mul)});
  c.push_back({M, "MUL_FFT_CUTOFF", MUL_FFT_CUTOFF, 2000, 40000, "Toom-8", "FFT", toom(__oxkn_toom8h_mul), fft_mul(false)});
  c.push_back({M, "SQR_TOOM2_CUTOFF", SQR_TOOM2_CUTOFF, 8, 150, "schoolbook", "Toom-2", basecase_sqr(), toom_sqr(__oxkn_toom2_sqr)});
  c.push_back({M, "SQR_TOOM3_CUTOFF", SQR_TOOM3_CUTOFF, 50, 500, "Toom-2", "Toom-3", toom_sqr(__oxkn_toom2_sqr), toom_sqr(__oxkn_toom3_sqr)});
  c.push_back({M, "SQR_TOOM4_CUTOFF", SQR_TOOM4_CUTOFF, 100, 800, "Toom-3", "Toom-4", toom_sqr(__oxkn_toom3_sqr), toom_sqr(__oxkn_toom4_sqr)});
  c.push_back({M, "SQR_TOOM6_CUTOFF", SQR_TOOM6_CUTOFF, 150, 3000, "Toom-4", "Toom-6", toom_sqr(__oxkn_toom4_sqr), toom_sqr(__oxkn_toom6_sqr)});
  c.push_back({M, "SQR_TOOM8_CUTOFF", SQR_TOOM8_CUTOFF, 300, 6000, "Toom-6", "Toom-8", toom_sqr(__oxkn_toom6_sqr), toom_sqr(__oxkn_toom8_sqr)});
  c.push_back({M, "SQR_FFT_CUTOFF", SQR_FFT_CUTOFF, 2000, 40000, "Toom-8", "FFT", toom_sqr(__oxkn_toom8_sqr), fft_mul(true)});
  // The unbalanced choices at the shapes the product dispatch makes them in
  // (longer operand 2, 13/8 and 9/5 times the shorter one, which is n).
  c.push_back({M, "MUL_TOOM63_CUTOFF", MUL_TOOM63_CUTOFF, 30, 400, "Toom-4x2", "Toom-6x3", toom(__oxkn_toom42_mul, 2), toom(__oxkn_toom63_mul, 2)});
  c.push_back({M, "MUL_TOOM53_FROM_32_CUTOFF", MUL_TOOM53_FROM_32_CUTOFF, 40, 500, "Toom-3x2", "Toom-5x3", toom(__oxkn_toom32_mul, 13, 8), toom(__oxkn_toom53_mul, 13, 8)});
  c.push_back({M, "MUL_TOOM53_FROM_42_CUTOFF", MUL_TOOM53_FROM_42_CUTOFF, 40, 500, "Toom-4x2", "Toom-5x3", toom(__oxkn_toom42_mul, 9, 5), toom(__oxkn_toom53_mul, 9, 5)});

  // 2n by n limbs (the Hensel quotient: n by n, the shape its cut-off
  // governs). Divide and conquer below its own cut-off is the schoolbook
  // division itself: these scans can raise a cut-off but not lower it (see
  // the README).
  const char *D = "Division";
  c.push_back({D, "DC_DIV_QR_CUTOFF", DC_DIV_QR_CUTOFF, 8, MU_DIV_MIN_DIVISOR_CUTOFF - 1, "schoolbook", "divide and conquer",
               division(false, [](DivOperands &o, xk_size_t n) { __oxkn_sbpi1_div_qr(o.qp.data(), o.np.data(), 2 * n, o.dp.data(), n, o.inv._xk_inv); }),
               division(false, [](DivOperands &o, xk_size_t n) { __oxkn_dcpi1_div_qr(o.qp.data(), o.np.data(), 2 * n, o.dp.data(), n, &o.inv); })});
  c.push_back({D, "DC_BDIV_QR_CUTOFF", DC_BDIV_QR_CUTOFF, 8, 300, "schoolbook", "divide and conquer",
               division(true, [](DivOperands &o, xk_size_t n) { __oxkn_sbpi1_bdiv_qr(o.qp.data(), o.np.data(), 2 * n, o.dp.data(), n, neg_binvert(o.dp[0])); }),
               division(true, [](DivOperands &o, xk_size_t n) { __oxkn_dcpi1_bdiv_qr(o.qp.data(), o.np.data(), 2 * n, o.dp.data(), n, neg_binvert(o.dp[0])); })});
  c.push_back({D, "DC_BDIV_Q_CUTOFF", DC_BDIV_Q_CUTOFF, 20, 600, "schoolbook", "divide and conquer",
               division(true, [](DivOperands &o, xk_size_t n) { __oxkn_sbpi1_bdiv_q(o.qp.data(), o.np.data(), n, o.dp.data(), n, neg_binvert(o.dp[0])); }),
               division(true, [](DivOperands &o, xk_size_t n) { __oxkn_dcpi1_bdiv_q(o.qp.data(), o.np.data(), n, o.dp.data(), n, neg_binvert(o.dp[0])); })});

  c.push_back({"Radix conversion", "SET_STR_PRECOMPUTE_CUTOFF", SET_STR_PRECOMPUTE_CUTOFF, 200, 4000, "bc_set_str", "dc_set_str", set_str(false), set_str(true), "digits"});
  c.push_back({"GCD", "GCD_HGCD_CUTOFF", GCD_HGCD_CUTOFF, 150, 1500, "Lehmer", "half-GCD", gcd(true), gcd(false)});
  return c;
}

// The cut-offs of a chain of algorithms (each one from its cut-off up to the
// next one's) must rise strictly; a measured value that would not is lifted
// to one above the cut-off before it.
const std::vector<std::vector<std::string>> chains = {
    {"MUL_TOOM22_CUTOFF", "MUL_TOOM33_CUTOFF", "MUL_TOOM44_CUTOFF", "MUL_TOOM6H_CUTOFF", "MUL_TOOM8H_CUTOFF",
     "MUL_FFT_CUTOFF"},
    {"SQR_TOOM2_CUTOFF", "SQR_TOOM3_CUTOFF", "SQR_TOOM4_CUTOFF", "SQR_TOOM6_CUTOFF", "SQR_TOOM8_CUTOFF",
     "SQR_FFT_CUTOFF"}};

struct Result {
  const Choice *choice;
  xk_size_t value;
  double ratio;   // measured at the chosen size (1 where never reached)
  double spread;  // the largest over the scan
  double secs;
};

void order_chains(std::vector<Result> &results) {
  for (const auto &chain : chains) {
    xk_size_t prev = 0;
    for (const std::string &name : chain)
      for (Result &r : results)
        if (name == r.choice->name) {
          r.value = std::max(r.value, prev + 1);
          prev = r.value;
        }
  }
}

std::string table_line(const Result &r) {
  const Choice &c = *r.choice;
  char line[320];
  std::snprintf(line, sizeof line, "inline constexpr xk_size_t %s = %u;  // %s ahead of %s from %u %s (%.2f)", c.name,
                static_cast<unsigned>(r.value), c.above_name, c.below_name, static_cast<unsigned>(r.value), c.unit,
                r.ratio);
  return line;
}

std::string machine() {
  std::string model = "unknown processor";
  if (std::FILE *f = std::fopen("/proc/cpuinfo", "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f) != nullptr)
      if (std::strncmp(buf, "model name", 10) == 0) {
        const char *v = std::strchr(buf, ':');
        if (v != nullptr) model = v + 2;
        model.erase(model.find_last_not_of("\n ") + 1);
        break;
      }
    std::fclose(f);
  }
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
  return model + ", " + date;
}

// Rewrites, in the table file, the line of each measured cut-off (its
// `using default_cutoffs::NAME;` or its definition) and the line of the
// machine and date (`//   on ...`). Returns false when the file cannot be
// read or written.
bool update(const char *path, const std::vector<Result> &results) {
  std::FILE *f = std::fopen(path, "r");
  if (f == nullptr) return false;
  std::vector<std::string> lines;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, f) != nullptr) lines.emplace_back(buf);
  std::fclose(f);
  for (std::string &l : lines) {
    if (l.rfind("//   on ", 0) == 0) l = "//   on " + machine() + "\n";
    for (const Result &r : results) {
      const std::string name = r.choice->name;
      if (l == "using default_cutoffs::" + name + ";\n" ||
          l.rfind("inline constexpr xk_size_t " + name + " = ", 0) == 0)
        l = table_line(r) + "\n";
    }
  }
  f = std::fopen(path, "w");
  if (f == nullptr) return false;
  for (const std::string &l : lines) std::fputs(l.c_str(), f);
  return std::fclose(f) == 0;
}

void usage() {
  std::fprintf(stderr,
               "usage: oxktune [-v] [--rounds N] [--update FILE] [NAME ...]\n"
               "  measures every cut-off (or the NAMEs given) and prints its table line;\n"
               "  --update rewrites those lines in the table FILE; -v prints every size measured\n");
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  std::vector<std::string> only;
  const char *table = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-v") {
      o.verbose = true;
    } else if (a == "--rounds" && i + 1 < argc) {
      o.rounds = std::max(3, std::atoi(argv[++i]));
    } else if (a == "--update" && i + 1 < argc) {
      table = argv[++i];
    } else if (a == "-h" || a == "--help") {
      usage();
      return 0;
    } else if (a[0] == '-') {
      usage();
      return 2;
    } else {
      only.push_back(a);
    }
  }
  const std::vector<Choice> all = choices();
  std::vector<Result> results;
  for (const Choice &c : all) {
    if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
    auto t0 = Clock::now();
    const Scan s = scan(c, o);
    Result r{&c, best_cutoff(c, s), 1, *std::max_element(s.spread.begin(), s.spread.end()), 0};
    for (std::size_t i = 0; i < s.sizes.size(); ++i)
      if (s.sizes[i] == r.value) r.ratio = s.ratio[i];
    r.secs = std::chrono::duration<double>(Clock::now() - t0).count();
    results.push_back(r);
  }
  order_chains(results);
  const char *section = "";
  for (const Result &r : results) {
    if (std::strcmp(section, r.choice->section) != 0) {
      section = r.choice->section;
      std::printf("// ---- %s ----\n", section);
    }
    std::printf("%s\n//   in force %u, largest spread %.1f%%, %.0f s\n", table_line(r).c_str(),
                static_cast<unsigned>(r.choice->current), 100 * r.spread, r.secs);
  }
  if (table != nullptr && !update(table, results)) {
    std::perror(table);
    return 1;
  }
  return 0;
}
