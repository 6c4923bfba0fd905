// Hensel (2-adic) division: by one limb, schoolbook and divide-and-conquer.
// Each result is checked by its identity with the library's own product:
// Q·D ≡ N (mod B^nn) for the quotient-only forms and
// N = Q·D + B^qn·(R - r·B^dn), r in {0, 1}, for the forms with remainder, on
// every size from 1 to 40 and either side of each cut-off, with random,
// all-ones and sparse operands, and the quotient-0 case built on purpose.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "guarded_limbs.hpp"
#include "kernel/div_1.hpp"
#include "support/counting_allocator.hpp"
#include "oxken.h"
#include "support/operands.hpp"

namespace {

using kernel_test::Guarded;
using ref::Limbs;

constexpr xk_limb_t MAX = 0xFFFFFFFF;

// Full product a·b (sizes kept) through the schoolbook product.
Limbs product(const Limbs &a, const Limbs &b) {
  if (a.empty() || b.empty()) return {};
  const Limbs &x = a.size() >= b.size() ? a : b;
  const Limbs &y = a.size() >= b.size() ? b : a;
  Limbs r(x.size() + y.size());
  __oxkn_mul_basecase(r.data(), x.data(), static_cast<xk_size_t>(x.size()), y.data(),
                      static_cast<xk_size_t>(y.size()));
  return r;
}

Limbs low(Limbs v, size_t n) {
  v.resize(n, 0);
  return v;
}

// -1/d0 mod B, the Hensel inverse the pi1 forms take.
xk_limb_t hensel_inverse(const Limbs &d) { return -oxk::binvert_limb(d[0]); }

std::string sizes(size_t nn, size_t dn) { return "nn=" + std::to_string(nn) + " dn=" + std::to_string(dn); }

Limbs odd_divisor(ref::Operands &gen, size_t dn) {
  Limbs d = gen.any(dn);
  d[0] |= 1;
  return d;
}

// ---- Quotient and remainder ----

using QrFn = std::function<xk_limb_t(xk_limb_t *, xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t, xk_limb_t)>;

xk_limb_t dc_qr_n(xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn, xk_limb_t dinv) {
  EXPECT_EQ(nn, 2 * dn);
  Limbs tp(static_cast<size_t>(__oxkn_dcpi1_bdiv_qr_n_itch(dn)));
  return __oxkn_dcpi1_bdiv_qr_n(qp, np, dp, dn, dinv, tp.data());
}

struct QrForm {
  const char *name;
  QrFn fn;
};
const QrForm sb_qr{"sbpi1_bdiv_qr", __oxkn_sbpi1_bdiv_qr};
const QrForm dc_qr{"dcpi1_bdiv_qr", __oxkn_dcpi1_bdiv_qr};
const QrForm dc_qr_kernel{"dcpi1_bdiv_qr_n", dc_qr_n};

// N = Q·D + B^qn·(R - r·B^dn) with R the top dn limbs left in np.
void check_qr(const QrForm &f, const Limbs &n, const Limbs &d) {
  SCOPED_TRACE(std::string(f.name) + " " + sizes(n.size(), d.size()));
  const size_t nn = n.size(), dn = d.size(), qn = nn - dn;
  Guarded np(n), qp(qn);
  xk_limb_t r = f.fn(qp.data(), np.data(), static_cast<xk_size_t>(nn), d.data(), static_cast<xk_size_t>(dn),
                     hensel_inverse(d));
  ASSERT_TRUE(qp.guards_intact() && np.guards_intact()) << "written outside the operands";
  ASSERT_LE(r, 1u);
  Limbs rem = np.value();
  // N + r·B^nn = Q·D + B^qn·R, compared over nn + 1 limbs.
  Limbs lhs = n;
  lhs.push_back(r);
  Limbs check(nn + 1, 0);
  Limbs qd = product(qp.value(), d);
  std::copy(qd.begin(), qd.end(), check.begin());
  check[nn] = ref::add_n(check.data() + qn, check.data() + qn, rem.data() + qn, static_cast<xk_size_t>(dn));
  EXPECT_EQ(check, lhs) << "N != Q·D + B^qn·(R - r·B^dn)";
}

// ---- Quotient only ----

using QFn = std::function<void(xk_limb_t *, xk_limb_t *, xk_size_t, const xk_limb_t *, xk_size_t, xk_limb_t)>;

struct QForm {
  const char *name;
  QFn fn;
};
const QForm sb_q{"sbpi1_bdiv_q", [](xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                                    xk_limb_t di) { __oxkn_sbpi1_bdiv_q(qp, np, nn, dp, dn, di); }};
const QForm dc_q{"dcpi1_bdiv_q", [](xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp, xk_size_t dn,
                                    xk_limb_t di) { __oxkn_dcpi1_bdiv_q(qp, np, nn, dp, dn, di); }};
const QForm dc_q_kernel{"dcpi1_bdiv_q_n", [](xk_limb_t *qp, xk_limb_t *np, xk_size_t nn, const xk_limb_t *dp,
                                             xk_size_t, xk_limb_t di) {
                          Limbs tp(static_cast<size_t>(__oxkn_dcpi1_bdiv_q_n_itch(nn)));
                          __oxkn_dcpi1_bdiv_q_n(qp, np, dp, nn, di, tp.data());
                        }};

// Q·D ≡ N (mod B^nn), with D cut to nn limbs when it is longer.
void check_q(const QForm &f, const Limbs &n, const Limbs &d) {
  SCOPED_TRACE(std::string(f.name) + " " + sizes(n.size(), d.size()));
  const size_t nn = n.size();
  Guarded np(n), qp(nn);
  f.fn(qp.data(), np.data(), static_cast<xk_size_t>(nn), d.data(), static_cast<xk_size_t>(d.size()),
       hensel_inverse(d));
  ASSERT_TRUE(qp.guards_intact() && np.guards_intact()) << "written outside the operands";
  EXPECT_EQ(low(product(qp.value(), low(d, std::min(nn, d.size()))), nn), n) << "Q·D != N mod B^nn";
}

std::vector<Limbs> dividends(ref::Operands &gen, size_t nn, int rounds) {
  std::vector<Limbs> ns = {Limbs(nn, MAX), gen.pattern(ref::Pattern::SparseLimbs, nn),
                           gen.pattern(ref::Pattern::TopLimbOne, nn)};
  for (int k = 0; k < rounds; ++k) ns.push_back(gen.any(nn));
  return ns;
}

std::vector<Limbs> divisors(ref::Operands &gen, size_t dn) {
  Limbs one(dn, 0);
  one[0] = 1;
  return {Limbs(dn, MAX), one, odd_divisor(gen, dn)};
}

TEST(HenselDivision, EverySizeFrom1To40HoldsItsIdentity) {
  ref::Operands gen(300);
  SCOPED_TRACE(gen.trace());
  for (size_t dn = 1; dn <= 40; ++dn) {
    for (size_t qn : {size_t{0}, size_t{1}, size_t{2}, dn - 1, dn, dn + 1, 2 * dn + 3, 3 * dn}) {
      for (const Limbs &d : divisors(gen, dn)) {
        for (const Limbs &n : dividends(gen, dn + qn, 1)) {
          check_qr(sb_qr, n, d);
          if (qn >= 1) check_qr(dc_qr, n, d);
          check_q(sb_q, n, d);
          check_q(dc_q, n, d);
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
}

// The divide-and-conquer kernels with halves either side of
// DC_BDIV_QR_CUTOFF, and the quotient-only kernel either side of
// DC_BDIV_Q_CUTOFF (where it starts to split).
TEST(HenselDivision, KernelsAroundTheCutoffs) {
  ref::Operands gen(301);
  SCOPED_TRACE(gen.trace());
  const size_t r = oxk::DC_BDIV_QR_CUTOFF, q = oxk::DC_BDIV_Q_CUTOFF;
  for (size_t n : {size_t{2}, size_t{3}, 2 * r - 2, 2 * r - 1, 2 * r, 2 * r + 1, 2 * r + 2, 4 * r + 1}) {
    for (const Limbs &d : divisors(gen, n))
      for (const Limbs &nv : dividends(gen, 2 * n, 1)) check_qr(dc_qr_kernel, nv, d);
  }
  for (size_t n : {q - 1, q, q + 1, 2 * q + 1, size_t{500}}) {
    for (const Limbs &d : divisors(gen, n))
      for (const Limbs &nv : dividends(gen, n, 1)) {
        check_q(dc_q_kernel, nv, d);
        check_q(dc_q, nv, d);
      }
  }
}

// The drivers' first block q0 (the quotient size reduced into 1..dn) either
// side of DC_BDIV_QR_CUTOFF, single blocks (qn <= dn), and many blocks.
TEST(HenselDivision, DriversAroundTheCutoffs) {
  ref::Operands gen(302);
  SCOPED_TRACE(gen.trace());
  const size_t r = oxk::DC_BDIV_QR_CUTOFF;
  for (size_t dn : {r - 1, r, r + 1, size_t{150}}) {
    for (size_t qn : {size_t{1}, r - 1, r, r + 1, dn, dn + r - 1, dn + r, dn + r + 1, 3 * dn}) {
      Limbs d = odd_divisor(gen, dn);
      for (const Limbs &n : dividends(gen, dn + qn, 1)) {
        check_qr(dc_qr, n, d);
        check_q(dc_q, n, d);
      }
    }
  }
}

// A dividend ≡ 0 mod B^nn has quotient 0: sbpi1_bdiv_q says so by its
// return value 1 (and 0 for any other dividend); the remainder form returns
// r = 0 with the dividend left as the remainder.
TEST(HenselDivision, ZeroDividendGivesQuotientZero) {
  ref::Operands gen(303);
  for (auto [nn, dn] : std::vector<std::pair<size_t, size_t>>{{1, 1}, {5, 3}, {12, 4}, {40, 40}, {80, 7}}) {
    SCOPED_TRACE(sizes(nn, dn));
    Limbs d = odd_divisor(gen, dn);
    Limbs np(nn, 0), qp(nn, 7);
    EXPECT_EQ(__oxkn_sbpi1_bdiv_q(qp.data(), np.data(), static_cast<xk_size_t>(nn), d.data(),
                                  static_cast<xk_size_t>(dn), hensel_inverse(d)),
              1u);
    EXPECT_EQ(qp, Limbs(nn, 0));
    np.assign(nn, 0);
    EXPECT_EQ(__oxkn_dcpi1_bdiv_q(qp.data(), np.data(), static_cast<xk_size_t>(nn), d.data(),
                                  static_cast<xk_size_t>(dn), hensel_inverse(d)),
              1u);
    // Zero below, anything above: the remainder form's quotient is 0, its
    // remainder the top limbs unchanged.
    if (nn > dn) {
      Limbs n(nn, 0);
      for (size_t i = nn - dn; i < nn; ++i) n[i] = gen.limb();
      Limbs rp = n, q2(nn - dn, 5);
      EXPECT_EQ(__oxkn_sbpi1_bdiv_qr(q2.data(), rp.data(), static_cast<xk_size_t>(nn), d.data(),
                                     static_cast<xk_size_t>(dn), hensel_inverse(d)),
                0u);
      EXPECT_EQ(q2, Limbs(nn - dn, 0));
      EXPECT_EQ(Limbs(rp.begin() + static_cast<long>(nn - dn), rp.end()),
                Limbs(n.begin() + static_cast<long>(nn - dn), n.end()));
    }
    Limbs n = gen.uniform(nn);
    n[0] |= 1;
    EXPECT_EQ(__oxkn_sbpi1_bdiv_q(qp.data(), n.data(), static_cast<xk_size_t>(nn), d.data(),
                                  static_cast<xk_size_t>(dn), hensel_inverse(d)),
              0u);
  }
}

// ---- By one limb ----

// Q·d ≡ floor(N / 2^shift) (mod B^n); for an exact multiple the quotient is
// the multiplier; the returned carry is the one that entered the last limb:
// {Q, n-1}·d = {N', n-1} + c·B^(n-1) when shift > 0, and with shift 0 the
// borrow that makes Q·d = N + (c + hi(q[n-1]·d))·B^n.
TEST(HenselDivisionBy1, QuotientCarryAndExactMultiples) {
  ref::Operands gen(304);
  SCOPED_TRACE(gen.trace());
  std::vector<xk_limb_t> ds = {1, 3, MAX, 0x80000001, 2, 0x80000000, 12, 0xFFFFFFFE, 40};
  for (int k = 0; k < 12; ++k) ds.push_back(gen.edgy_limb() | 1), ds.push_back(gen.limb() << (k % 31 + 1) | (1u << (k % 31 + 1)));
  for (xk_limb_t d : ds) {
    if (d == 0) continue;
    const int shift = oxk::count_trailing_zeros(d);
    const xk_limb_t odd = d >> shift;
    for (size_t n = 1; n <= 12; ++n) {
      for (const Limbs &u : {gen.any(n), Limbs(n, MAX), gen.pattern(ref::Pattern::TopOnly, n)}) {
        SCOPED_TRACE("d=" + std::to_string(d) + " n=" + std::to_string(n));
        Guarded qp(n);
        const xk_limb_t c = __oxkn_bdiv_q_1(qp.data(), u.data(), static_cast<xk_size_t>(n), d);
        ASSERT_TRUE(qp.guards_intact());
        Limbs q = qp.value();
        Limbs shifted = u;
        if (shift > 0) ref::rshift(shifted.data(), u.data(), static_cast<xk_size_t>(n), static_cast<unsigned>(shift));
        Limbs qd = product(q, {odd});
        EXPECT_EQ(low(qd, n), shifted) << "Q·d != N' mod B^n";
        if (shift > 0) {
          Limbs lowq(q.begin(), q.end() - 1);
          Limbs want = low(shifted, n - 1);
          want.push_back(c);
          EXPECT_EQ(low(product(lowq, {odd}), n), n == 1 ? Limbs{c} : want);
        } else {
          const uint64_t top = static_cast<uint64_t>(q[n - 1]) * odd >> 32;
          EXPECT_EQ(qd[n], static_cast<xk_limb_t>(c + top));
        }
        // The same through the inverse-taking form.
        Limbs q2(n);
        EXPECT_EQ(__oxkn_pi1_bdiv_q_1(q2.data(), u.data(), static_cast<xk_size_t>(n), odd,
                                      oxk::binvert_limb(odd), shift),
                  c);
        EXPECT_EQ(q2, q);
      }
      // An exact multiple m·d comes back as m; with shift > 0 only its low
      // 32n - shift bits survive the shift, and with shift 0 a product m·d
      // below B^n (top limb of m zero) carries nothing out.
      Limbs m = gen.any(n);
      if (n >= 2) m[n - 1] = 0;
      Limbs md = low(product(m, {d}), n);
      Guarded qp(n);
      const xk_limb_t c = __oxkn_bdiv_q_1(qp.data(), md.data(), static_cast<xk_size_t>(n), d);
      Limbs q = qp.value();
      if (shift == 0 && n >= 2) EXPECT_EQ(c, 0u);
      const xk_limb_t mask = MAX >> shift;
      q[n - 1] &= mask;
      m[n - 1] &= mask;
      EXPECT_EQ(q, m);
    }
  }
}

// In place: the quotient may overwrite the dividend.
TEST(HenselDivisionBy1, InPlaceMatchesSeparateDestination) {
  ref::Operands gen(305);
  for (xk_limb_t d : {3u, 10u, 0xF0000000u, 0x12345679u}) {
    for (size_t n : {1, 2, 7}) {
      Limbs u = gen.uniform(n), q(n), w = u;
      xk_limb_t c = __oxkn_bdiv_q_1(q.data(), u.data(), static_cast<xk_size_t>(n), d);
      EXPECT_EQ(__oxkn_bdiv_q_1(w.data(), w.data(), static_cast<xk_size_t>(n), d), c);
      EXPECT_EQ(w, q);
    }
  }
}

// A divisor of 17000 limbs: the drivers' scratch of dn limbs passes the
// 65536-byte stack limit and comes from a heap chunk, released on return.
class HenselDivisionScratch : public ref::CountedTest {};

TEST_F(HenselDivisionScratch, LargeDivisorTakesHeapScratchAndReleasesIt) {
  ref::Operands gen(306);
  SCOPED_TRACE(gen.trace());
  Limbs d = odd_divisor(gen, 17000);
  check_qr(dc_qr, gen.uniform(17005), d);
  EXPECT_GT(heap_calls(), 0u);
}

}  // namespace
