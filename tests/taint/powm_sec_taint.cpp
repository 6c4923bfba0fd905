// Secret-taint check of the silent exponentiation, run under valgrind's
// memcheck: the limbs of b, e and m are marked undefined, so that memcheck
// reports every conditional jump, conditional move and memory address that
// is computed from them. The silent functions must draw no report, through
// every kernel body the build contains (memcheck executes MULX, ADCX and
// ADOX, though the processor it presents claims no ADX: the adx body is
// called directly) at moduli of 1, 2, 19, 20, 63 and 64 limbs (2048 bits).
// With --expect-leak the same harness runs __oxkn_powm on marked inputs and
// fails unless memcheck reports it, which shows that the check can fail.
// The results are marked defined again and compared with __oxkn_powm's.
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <valgrind/memcheck.h>

#include "kernel/powm_kernels.hpp"
#include "oxken.h"

namespace {

using Limbs = std::vector<xk_limb_t>;
using PowmSec = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t,
                         const xk_limb_t *, xk_size_t, xk_limb_t *);

struct Body {
  const char *name;
  PowmSec powm_sec;
};

const Body bodies[] = {
    {"portable", oxk::portable::powm_sec},
#if OXK_WIDE
    {"wide", oxk::wide::powm_sec},
#endif
#if OXK_ADX
    {"adx", oxk::adx::powm_sec},
#endif
    {"exported", __oxkn_powm_sec},
};

struct Operands {
  Limbs b, e, m;
};

Operands operands(std::mt19937_64 &rng, xk_size_t n) {
  const xk_size_t en = n < 19 ? n : 4;
  Operands o{Limbs(static_cast<size_t>(n)), Limbs(static_cast<size_t>(en)), Limbs(static_cast<size_t>(n))};
  for (auto *v : {&o.b, &o.e, &o.m})
    for (xk_limb_t &x : *v) x = static_cast<xk_limb_t>(rng());
  o.m[0] |= 1;
  o.m.back() |= 1u << 31;
  o.e.back() |= 1;
  return o;
}

void mark_secret(Operands &o) {
  for (auto *v : {&o.b, &o.e, &o.m}) VALGRIND_MAKE_MEM_UNDEFINED(v->data(), v->size() * sizeof(xk_limb_t));
}

// __oxkn_powm: the value to compare with, and the function that must be
// flagged.
Limbs expected(const Operands &o) {
  const auto n = static_cast<xk_size_t>(o.m.size());
  Limbs r(o.m.size()), tp(static_cast<size_t>(__oxkn_binvert_itch(n) + 2 * n));
  __oxkn_powm(r.data(), o.b.data(), n, o.e.data(), static_cast<xk_size_t>(o.e.size()), o.m.data(), n, tp.data());
  return r;
}

// Runs one call on marked operands; returns the number of new reports.
template <class Call>
unsigned reports(const char *what, xk_size_t n, Operands o, const Limbs &want, Call call) {
  mark_secret(o);
  const unsigned before = VALGRIND_COUNT_ERRORS;
  Limbs r = call(o);
  const unsigned found = VALGRIND_COUNT_ERRORS - before;
  VALGRIND_MAKE_MEM_DEFINED(r.data(), r.size() * sizeof(xk_limb_t));
  const bool right = r == want;
  std::printf("%-26s n = %2d: %u reports, %s\n", what, static_cast<int>(n), found, right ? "right" : "WRONG RESULT");
  return found + (right ? 0 : 1);
}

Limbs run_kernel(PowmSec f, const Operands &o) {
  const auto n = static_cast<xk_size_t>(o.m.size()), en = static_cast<xk_size_t>(o.e.size());
  Limbs r(o.m.size()), tp(static_cast<size_t>(__oxkn_powm_sec_itch(n, en, n)));
  f(r.data(), o.b.data(), n, o.e.data(), en, o.m.data(), n, tp.data());
  return r;
}

// __oxkz_powm_sec on records holding the marked limbs; m's parity, which the
// entry checks, is public: or-ing in the one bit makes that bit defined.
Limbs run_integer(Operands &o, bool negative) {
  o.m[0] |= 1;
  auto record = [](Limbs &v, bool neg) {
    return xkz_rec{static_cast<xk_size_t>(v.size()), neg ? -static_cast<xk_size_t>(v.size()) : static_cast<xk_size_t>(v.size()), v.data()};
  };
  xkz_rec b = record(o.b, negative), e = record(o.e, false), m = record(o.m, false), r;
  __oxkz_init(&r);
  __oxkz_powm_sec(&r, &b, &e, &m);
  VALGRIND_MAKE_MEM_DEFINED(&r, sizeof r);
  Limbs out(o.m.size(), 0);
  VALGRIND_MAKE_MEM_DEFINED(r._xk_d, o.m.size() * sizeof(xk_limb_t));
  std::memcpy(out.data(), r._xk_d, static_cast<size_t>(r._xk_size) * sizeof(xk_limb_t));
  __oxkz_clear(&r);
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (!RUNNING_ON_VALGRIND) {
    std::fprintf(stderr, "run this program under valgrind's memcheck\n");
    return 2;
  }
  const bool expect_leak = argc > 1 && std::strcmp(argv[1], "--expect-leak") == 0;
  std::mt19937_64 rng(20);
  unsigned total = 0;
  for (xk_size_t n : {1, 2, 19, 20, 63, 64}) {
    Operands o = operands(rng, n);
    const Limbs want = expected(o);
    if (expect_leak) {
      total += reports("powm (not silent)", n, o, want, expected);
      continue;
    }
    for (const Body &body : bodies)
      total += reports(body.name, n, o, want, [&](const Operands &x) { return run_kernel(body.powm_sec, x); });
    total += reports("integer", n, o, want, [](Operands x) { return run_integer(x, false); });
    // A negative base: |m| minus the power when e is odd, chosen under a mask.
    Limbs neg = want;
    if ((o.e[0] & 1) != 0 && want != Limbs(want.size(), 0)) {
      xk_limb_t bw = 0;
      for (size_t i = 0; i < neg.size(); ++i) {
        const uint64_t d = static_cast<uint64_t>(o.m[i]) - want[i] - bw;
        neg[i] = static_cast<xk_limb_t>(d);
        bw = static_cast<xk_limb_t>(d >> 63);
      }
    }
    total += reports("integer, negative base", n, o, neg, [](Operands x) { return run_integer(x, true); });
  }
  if (expect_leak) {
    std::printf(total > 0 ? "memcheck flags powm, as it must\n" : "memcheck did not flag powm\n");
    return total > 0 ? 0 : 1;
  }
  std::printf(total == 0 ? "silent\n" : "NOT SILENT\n");
  return total == 0 ? 0 : 1;
}
