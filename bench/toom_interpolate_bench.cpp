// Toom interpolation from 5 points (the Toom-3 product of two 3n-limb
// operands), from 7 points (the Toom-4 product of two 4n-limb operands) and
// from 16 points (the Toom-8 product of two 8n-limb operands), in time per
// limb of the finished product. The inputs are genuine: built
// once with the library's evaluation, schoolbook and pair-folding routines
// and checked against the schoolbook product. The routines overwrite their
// inputs, so every iteration first restores them; the restore alone runs
// beside each one as its baseline.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_support.hpp"
#include "oxken.h"

namespace {

using Limbs = std::vector<xk_limb_t>;

void copy_into(xk_limb_t *to, const Limbs &from) { std::memcpy(to, from.data(), from.size() * sizeof(xk_limb_t)); }

// One value at +x and at -x of both operands, multiplied: P and |M| in len
// limbs each (the (n+1)x(n+1)-limb products have zero limbs above len), and
// the sign of M.
struct PointPair {
  Limbs plus, minus;
  int minus_neg;
};

template <class Eval>
PointPair products_at(xk_size_t n, xk_size_t len, Eval eval) {
  const size_t v = static_cast<size_t>(n) + 1;
  Limbs ap(v), am(v), bp(v), bm(v), tp(v), prod(2 * v);
  const int fa = eval(ap.data(), am.data(), 0, tp.data());
  const int fb = eval(bp.data(), bm.data(), 1, tp.data());
  PointPair r;
  __oxkn_mul_basecase(prod.data(), ap.data(), v, bp.data(), v);
  r.plus.assign(prod.begin(), prod.begin() + len);
  __oxkn_mul_basecase(prod.data(), am.data(), v, bm.data(), v);
  r.minus.assign(prod.begin(), prod.begin() + len);
  r.minus_neg = (fa ^ fb) != 0;
  return r;
}

void require_product(const Limbs &got, const Limbs &a, const Limbs &b, const char *what) {
  Limbs want(a.size() + b.size());
  __oxkn_mul_basecase(want.data(), a.data(), static_cast<xk_size_t>(a.size()), b.data(),
                      static_cast<xk_size_t>(b.size()));
  if (got != want) {
    std::fprintf(stderr, "%s: the benchmark inputs do not rebuild the product\n", what);
    std::abort();
  }
}

// ---- 5 points: Toom-3 of two 3n-limb operands ---------------------------------

struct Inputs5 {
  static constexpr double product_limbs = 6;
  xk_size_t n;
  int m1_neg;
  xk_limb_t inf_low;
  Limbs rp, v2, vm1;

  void restore(const Inputs5 &in) {
    copy_into(rp.data(), in.rp);
    copy_into(v2.data(), in.v2);
    copy_into(vm1.data(), in.vm1);
  }
  void run() { __oxkn_toom_interpolate_5pts(rp.data(), v2.data(), vm1.data(), n, 2 * n, m1_neg, inf_low); }
};

// A(1) and |A(-1)| of the three pieces a0, a1, a2 at ap, n + 1 limbs each;
// returns -1 when A(-1) < 0, else 0.
int eval_pm1_3(xk_limb_t *xp, xk_limb_t *xm, const xk_limb_t *ap, xk_size_t n, xk_limb_t *tp) {
  tp[n] = __oxkn_add_n(tp, ap, ap + 2 * n, n);
  Limbs a1(ap + n, ap + 2 * n);
  a1.push_back(0);
  __oxkn_add_n(xp, tp, a1.data(), n + 1);
  const bool neg = __oxkn_cmp(tp, a1.data(), n + 1) < 0;
  if (neg)
    __oxkn_sub_n(xm, a1.data(), tp, n + 1);
  else
    __oxkn_sub_n(xm, tp, a1.data(), n + 1);
  return neg ? -1 : 0;
}

// A(2) = a0 + 2a1 + 4a2 in xp, n + 1 limbs; xm is left zero.
int eval_2_3(xk_limb_t *xp, xk_limb_t *xm, const xk_limb_t *ap, xk_size_t n) {
  std::memcpy(xp, ap, n * sizeof(xk_limb_t));
  xp[n] = __oxkn_addmul_1(xp, ap + n, n, 2);
  xp[n] += __oxkn_addmul_1(xp, ap + 2 * n, n, 4);
  std::memset(xm, 0, (n + 1) * sizeof(xk_limb_t));
  return 0;
}

Inputs5 make_inputs5(xk_size_t n) {
  const xk_size_t m = 2 * n + 1;
  Limbs a = bench::random_limbs(3 * n, 51), b = bench::random_limbs(3 * n, 52);
  const xk_limb_t *ops[2] = {a.data(), b.data()};
  Inputs5 in{n, 0, 0, Limbs(6 * n), {}, {}};

  PointPair p1 = products_at(n, m, [&](xk_limb_t *xp, xk_limb_t *xm, int op, xk_limb_t *tp) {
    return eval_pm1_3(xp, xm, ops[op], n, tp);
  });
  PointPair p2 = products_at(n, m, [&](xk_limb_t *xp, xk_limb_t *xm, int op, xk_limb_t *) {
    return eval_2_3(xp, xm, ops[op], n);
  });
  __oxkn_mul_basecase(in.rp.data(), a.data(), n, b.data(), n);
  __oxkn_mul_basecase(in.rp.data() + 4 * n, a.data() + 2 * n, n, b.data() + 2 * n, n);
  in.inf_low = in.rp[4 * n];
  copy_into(in.rp.data() + 2 * n, p1.plus);
  in.vm1 = p1.minus;
  in.m1_neg = p1.minus_neg;
  in.v2 = p2.plus;

  Inputs5 w = in;
  w.run();
  require_product(w.rp, a, b, "5 points");
  return in;
}

// ---- 7 points: Toom-4 of two 4n-limb operands ---------------------------------

struct Inputs7 {
  static constexpr double product_limbs = 8;
  xk_size_t n;
  int signs;
  Limbs rp, vm2, vm1, v2, vh, tp;

  void restore(const Inputs7 &in) {
    copy_into(rp.data(), in.rp);
    copy_into(vm2.data(), in.vm2);
    copy_into(vm1.data(), in.vm1);
    copy_into(v2.data(), in.v2);
    copy_into(vh.data(), in.vh);
  }
  void run() {
    __oxkn_toom_interpolate_7pts(rp.data(), n, signs, vm2.data(), vm1.data(), v2.data(), vh.data(), 2 * n,
                                 tp.data());
  }
};

Inputs7 make_inputs7(xk_size_t n) {
  const xk_size_t m = 2 * n + 1;
  Limbs a = bench::random_limbs(4 * n, 71), b = bench::random_limbs(4 * n, 72);
  const xk_limb_t *ops[2] = {a.data(), b.data()};
  Inputs7 in{n, 0, Limbs(8 * n), {}, {}, {}, {}, Limbs(m)};

  PointPair p1 = products_at(n, m, [&](xk_limb_t *xp, xk_limb_t *xm, int op, xk_limb_t *tp) {
    return __oxkn_toom_eval_dgr3_pm1(xp, xm, ops[op], n, n, tp);
  });
  PointPair p2 = products_at(n, m, [&](xk_limb_t *xp, xk_limb_t *xm, int op, xk_limb_t *tp) {
    return __oxkn_toom_eval_dgr3_pm2(xp, xm, ops[op], n, n, tp);
  });
  PointPair ph = products_at(n, m, [&](xk_limb_t *xp, xk_limb_t *xm, int op, xk_limb_t *tp) {
    return __oxkn_toom_eval_pm2rexp(xp, xm, 3, ops[op], n, n, 1, tp);
  });
  __oxkn_mul_basecase(in.rp.data(), a.data(), n, b.data(), n);
  __oxkn_mul_basecase(in.rp.data() + 6 * n, a.data() + 3 * n, n, b.data() + 3 * n, n);
  copy_into(in.rp.data() + 2 * n, p1.plus);
  in.vm1 = p1.minus;
  in.v2 = p2.plus;
  in.vm2 = p2.minus;
  in.vh = ph.plus;
  in.signs = (p2.minus_neg ? 1 : 0) | (p1.minus_neg ? 2 : 0);

  Inputs7 w = in;
  w.run();
  require_product(w.rp, a, b, "7 points");
  return in;
}

// ---- 16 points: Toom-8 of two 8n-limb operands (degree 14) ----------------------

struct Inputs16 {
  static constexpr double product_limbs = 16;
  xk_size_t n;
  Limbs rp, pair8, pair2, pairq, paire, tp;

  void restore(const Inputs16 &in) {
    copy_into(rp.data(), in.rp);
    copy_into(pair8.data(), in.pair8);
    copy_into(pair2.data(), in.pair2);
    copy_into(pairq.data(), in.pairq);
    copy_into(paire.data(), in.paire);
  }
  void run() {
    __oxkn_toom_interpolate_16pts(rp.data(), pair8.data(), pair2.data(), pairq.data(), paire.data(), n, 2 * n, 0,
                                  tp.data());
  }
};

// The pair value of the products at ±2^s (reciprocal: ±2^-s), len + n limbs.
Limbs folded_pair(xk_size_t n, xk_size_t len, const Limbs &a, const Limbs &b, unsigned s, bool reciprocal,
                  int odd_shift, int even_shift) {
  const xk_limb_t *ops[2] = {a.data(), b.data()};
  PointPair p = products_at(n, len, [&](xk_limb_t *xp, xk_limb_t *xm, int op, xk_limb_t *tp) {
    if (reciprocal) return __oxkn_toom_eval_pm2rexp(xp, xm, 7, ops[op], n, n, static_cast<int>(s), tp);
    if (s == 0) return __oxkn_toom_eval_pm1(xp, xm, 7, ops[op], n, n, tp);
    return __oxkn_toom_eval_pm2exp(xp, xm, 7, ops[op], n, n, static_cast<int>(s), tp);
  });
  Limbs pair = p.plus;
  pair.resize(len + n);
  __oxkn_toom_couple_handling(pair.data(), len, p.minus.data(), p.minus_neg, n, odd_shift, even_shift);
  return pair;
}

Inputs16 make_inputs16(xk_size_t n) {
  const xk_size_t N = 3 * n + 1, len = 2 * n + 1;
  Limbs a = bench::random_limbs(8 * n, 161), b = bench::random_limbs(8 * n, 162);
  Inputs16 in{n, Limbs(16 * n), {}, {}, {}, {}, Limbs(N)};
  __oxkn_mul_basecase(in.rp.data(), a.data(), n, b.data(), n);
  copy_into(in.rp.data() + 3 * n, folded_pair(n, len, a, b, 1, true, 1, 0));
  copy_into(in.rp.data() + 7 * n, folded_pair(n, len, a, b, 0, false, 0, 0));
  copy_into(in.rp.data() + 11 * n, folded_pair(n, len, a, b, 2, false, 2, 4));
  in.pair8 = folded_pair(n, len + 1, a, b, 3, false, 3, 6);
  in.pair2 = folded_pair(n, len, a, b, 1, false, 1, 2);
  in.pairq = folded_pair(n, len, a, b, 2, true, 2, 0);
  in.paire = folded_pair(n, len + 1, a, b, 3, true, 3, 0);

  Inputs16 w = in;
  w.run();
  require_product(w.rp, a, b, "16 points");
  return in;
}

// The interpolation on inputs restored each iteration (Run), or the restore
// alone, its baseline.
template <class Inputs, Inputs (*Make)(xk_size_t), bool Run>
void interpolation(benchmark::State &state) {
  const auto n = static_cast<xk_size_t>(state.range(0));
  const Inputs in = Make(n);
  Inputs w = in;
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    w.restore(in);
    if constexpr (Run) w.run();
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, Inputs::product_limbs * static_cast<double>(n), start);
}

BENCHMARK(interpolation<Inputs5, make_inputs5, true>)->Name("toom_interpolate_5pts")->Arg(43)->Arg(100)->Arg(1000);
BENCHMARK(interpolation<Inputs5, make_inputs5, false>)->Name("restore_5pts_inputs")->Arg(43)->Arg(100)->Arg(1000);
BENCHMARK(interpolation<Inputs7, make_inputs7, true>)->Name("toom_interpolate_7pts")->Arg(100)->Arg(1000);
BENCHMARK(interpolation<Inputs7, make_inputs7, false>)->Name("restore_7pts_inputs")->Arg(100)->Arg(1000);
BENCHMARK(interpolation<Inputs16, make_inputs16, true>)->Name("toom_interpolate_16pts")->Arg(100)->Arg(1000);
BENCHMARK(interpolation<Inputs16, make_inputs16, false>)->Name("restore_16pts_inputs")->Arg(100)->Arg(1000);

}  // namespace
