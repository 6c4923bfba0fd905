// Toom evaluation routines and pair folding, per limb of the operand. Each
// evaluation runs beside the plain evaluation it must beat: every piece
// multiplied by its weight 2^(i·s) with addmul_1 into its parity sum.
#include <vector>

#include "bench_support.hpp"

namespace {

using EvalFn = int (*)(xk_limb_t *, xk_limb_t *, unsigned, const xk_limb_t *, xk_size_t, xk_size_t, int,
                       xk_limb_t *);

// Values at ±2^s (s = 0: ±1), or at the scaled reciprocal points when
// reciprocal, through one addmul_1 per piece.
template <bool Reciprocal>
int eval_by_addmul(xk_limb_t *xp, xk_limb_t *xm, unsigned k, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int s,
                   xk_limb_t *tp) {
  __oxkn_zero(xp, n + 1);
  __oxkn_zero(tp, n + 1);
  for (unsigned i = 0; i <= k; ++i) {
    xk_limb_t *acc = (i & 1) ? tp : xp;
    xk_size_t len = i < k ? n : hn;
    unsigned e = static_cast<unsigned>(s) * (Reciprocal ? k - i : i);
    xk_limb_t cy = __oxkn_addmul_1(acc, ap + i * n, len, xk_limb_t{1} << e);
    __oxkn_add_1(acc + len, acc + len, n + 1 - len, cy);
  }
  int neg = __oxkn_cmp(xp, tp, n + 1) < 0 ? -1 : 0;
  if (neg)
    __oxkn_sub_n(xm, tp, xp, n + 1);
  else
    __oxkn_sub_n(xm, xp, tp, n + 1);
  __oxkn_add_n(xp, xp, tp, n + 1);
  return neg;
}

int dgr3_pm1(xk_limb_t *xp, xk_limb_t *xm, unsigned, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
             xk_limb_t *tp) {
  return __oxkn_toom_eval_dgr3_pm1(xp, xm, ap, n, hn, tp);
}
int dgr3_pm2(xk_limb_t *xp, xk_limb_t *xm, unsigned, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
             xk_limb_t *tp) {
  return __oxkn_toom_eval_dgr3_pm2(xp, xm, ap, n, hn, tp);
}
int pm1(xk_limb_t *xp, xk_limb_t *xm, unsigned k, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
        xk_limb_t *tp) {
  return __oxkn_toom_eval_pm1(xp, xm, k, ap, n, hn, tp);
}
int pm2(xk_limb_t *xp, xk_limb_t *xm, unsigned k, const xk_limb_t *ap, xk_size_t n, xk_size_t hn, int,
        xk_limb_t *tp) {
  return __oxkn_toom_eval_pm2(xp, xm, k, ap, n, hn, tp);
}

// Args: piece size n, degree k, shift s.
template <EvalFn Fn>
void eval(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  auto k = static_cast<unsigned>(state.range(1));
  int s = static_cast<int>(state.range(2));
  auto a = bench::random_limbs(static_cast<size_t>(k + 1) * n, 1);
  std::vector<xk_limb_t> xp(n + 1), xm(n + 1), tp(n + 1);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Fn(xp.data(), xm.data(), k, a.data(), n, n, s, tp.data()));
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, static_cast<double>(k + 1) * n, start);
}

// Pair folding of len = 3n+1 limbs at offset n; the inputs are restored
// from a copy each time, which the per-limb figure includes.
void couple(benchmark::State &state) {
  auto n = static_cast<xk_size_t>(state.range(0));
  xk_size_t len = 3 * n + 1;
  auto p0 = bench::random_limbs(len, 1), m0 = bench::random_limbs(len, 2);
  p0[len - 1] >>= 2;
  m0[len - 1] >>= 2;
  std::vector<xk_limb_t> pp(len + n), mp(len);
  uint64_t start = bench::cycles();
  for (auto _ : state) {
    __oxkn_copyi(pp.data(), p0.data(), len);
    __oxkn_copyi(mp.data(), m0.data(), len);
    __oxkn_toom_couple_handling(pp.data(), len, mp.data(), 1, n, 2, 4);
    benchmark::ClobberMemory();
  }
  bench::per_limb(state, len, start);
}

#define OXK_EVAL(name, fast, slow, k, s)                                                          \
  BENCHMARK(eval<fast>)->Name(name)->Args({100, k, s})->Args({1000, k, s});                       \
  BENCHMARK(eval<slow>)->Name("addmul_" name)->Args({100, k, s})->Args({1000, k, s});

OXK_EVAL("toom_eval_dgr3_pm1", dgr3_pm1, eval_by_addmul<false>, 3, 0)
OXK_EVAL("toom_eval_dgr3_pm2", dgr3_pm2, eval_by_addmul<false>, 3, 1)
OXK_EVAL("toom_eval_pm1", pm1, eval_by_addmul<false>, 7, 0)
OXK_EVAL("toom_eval_pm2", pm2, eval_by_addmul<false>, 7, 1)
OXK_EVAL("toom_eval_pm2exp", __oxkn_toom_eval_pm2exp, eval_by_addmul<false>, 7, 4)
OXK_EVAL("toom_eval_pm2rexp", __oxkn_toom_eval_pm2rexp, eval_by_addmul<true>, 7, 4)
BENCHMARK(couple)->Name("toom_couple_handling")->Arg(100)->Arg(1000);

}  // namespace
