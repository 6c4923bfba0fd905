// The linear limb-vector primitives: every kernel body against the reference
// one-limb loops on random and adversarial operands, the exhaustive small
// domain, in-place and overlapping destinations, and guard limbs around every
// destination so that a stray write shows.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bodies.hpp"
#include "kernel/linear.hpp"
#include "kernel/popcount.hpp"
#include "support/operands.hpp"
#include "support/reference.hpp"

namespace {

using ref::Limbs;
using ref::Operands;

// Every body the build contains of one kernel.
template <class Fn>
struct Body {
  // Tells the bodies of one kernel apart in failure traces, where it follows the kernel's name;
  // tests that add the exported entry point label it "exported".
  const char *path;
  Fn fn;
};
// The element type comes from the portable body's signature, so the other bodies of a kernel must
// share that signature exactly. The result is a vector held by value, which lets a test append
// further entries, such as the exported function, before looping.
#define OXK_BODIES(name) std::vector<Body<decltype(&oxk::portable::name)>> OXK_BODIES_OF(name)

// Lengths 1..40 (every unrolling remainder and the one-limb cut-overs) and
// two large ones of either parity.
const std::vector<xk_size_t> lengths = [] {
  std::vector<xk_size_t> v;
  // Length 0 is left out on purpose: most kernels here are run on at least one limb, and the tests
  // that allow an empty vector list 0 themselves.
  for (xk_size_t n = 1; n <= 40; ++n) v.push_back(n);
  v.push_back(1000);
  v.push_back(1001);
  return v;
}();

xk_size_t size_of(const Limbs &a) { return static_cast<xk_size_t>(a.size()); }

// A destination of n limbs between guard limbs that hold a poison value;
// `fill` is what the destination itself starts with.
constexpr xk_limb_t POISON = 0xA5C3A5C3u;
// The buffer holds n + 6 limbs, so a write up to three limbs outside either end of the destination
// lands in memory the test owns and can inspect.
constexpr size_t GUARD = 3;
class Dest {
 public:
  // The destination starts as poison as well as the guards, so a limb that a kernel forgets to
  // write keeps that value and differs from the reference result.
  explicit Dest(size_t n) : buf_(n + 2 * GUARD, POISON) {}
  // Delegates first, so that the guards are in place before the fill is copied between them; the
  // guards themselves are not touched by the copy.
  explicit Dest(const Limbs &fill) : Dest(fill.size()) { std::copy(fill.begin(), fill.end(), data()); }
  xk_limb_t *data() { return buf_.data() + GUARD; }
  // Copies out the middle part alone, so results compare directly with a plain reference vector;
  // the guards are judged separately by guards_intact.
  Limbs limbs() const { return Limbs(buf_.begin() + GUARD, buf_.end() - GUARD); }
  bool guards_intact() const {
    auto poisoned = [](xk_limb_t x) { return x == POISON; };
    return std::all_of(buf_.begin(), buf_.begin() + GUARD, poisoned) &&
           std::all_of(buf_.end() - GUARD, buf_.end(), poisoned);
  }

 private:
  Limbs buf_;
};

// Which source the destination is: none, u, v, or both (u and v the same).
enum class Alias { None, U, V, Both };
const Alias all_aliases[] = {Alias::None, Alias::U, Alias::V, Alias::Both};
const char *alias_name(Alias a) {
  switch (a) {
    case Alias::None: return "distinct";
    case Alias::U: return "rp == up";
    case Alias::V: return "rp == vp";
    case Alias::Both: return "rp == up == vp";
  }
  // Reached by none of the four enumerators; it gives the function a return value on the remaining
  // path.
  return "?";
}

std::string describe(const std::string &name, xk_size_t n, const char *what) {
  return name + " n=" + std::to_string(n) + " " + what;
}

// ---- Addition and subtraction of equal lengths ---------------------------

using ChainFn = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t, xk_limb_t);
// Body and reference take the same arguments, with the carry or borrow in as the last one. The
// reference pointer has a second use: a test compares it with ref::sub_n to learn whether the
// chain subtracts.
struct Chain {
  std::string name;
  ChainFn body;
  ChainFn reference;
};

// Collects the internal bodies, not the exported functions. The exported carry-in forms have a
// test of their own, because they must also accept carry words other than 0 and 1.
std::vector<Chain> chains() {
  std::vector<Chain> out;
  for (auto b : OXK_BODIES(add_n)) out.push_back({std::string("add_n ") + b.path, b.fn, ref::add_n});
  for (auto b : OXK_BODIES(sub_n)) out.push_back({std::string("sub_n ") + b.path, b.fn, ref::sub_n});
  return out;
}

// Runs one chain with the destination aliased as asked; compares the limbs,
// the carry and the guards with the reference.
void check_chain(const Chain &c, const Limbs &u, const Limbs &v0, xk_limb_t cy, Alias alias) {
  // When both sources are the destination there is only one operand, so v0 is ignored and the
  // reference too must see u twice; otherwise the two sides would compute different sums.
  const Limbs &v = alias == Alias::Both ? u : v0;
  xk_size_t n = size_of(u);
  Limbs expect(u.size());
  // The reference writes to its own vector and reads u and v, which the body never overwrites: for
  // an aliased source the body gets the copy inside d. That keeps the operands valid for the trace
  // printed after the call.
  xk_limb_t expect_cy = c.reference(expect.data(), u.data(), v.data(), n, cy);
  // Only an aliased source needs its value here. With distinct operands the copy of u is just old
  // content that the body has to overwrite.
  Dest d(alias == Alias::V ? v : u);
  const xk_limb_t *up = alias == Alias::U || alias == Alias::Both ? d.data() : u.data();
  const xk_limb_t *vp = alias == Alias::V || alias == Alias::Both ? d.data() : v.data();
  xk_limb_t got = c.body(d.data(), up, vp, n, cy);
  SCOPED_TRACE(describe(c.name, n, alias_name(alias)) + " cy=" + std::to_string(cy) + " u=" + ref::hex(u) +
               " v=" + ref::hex(v));
  EXPECT_EQ(got, expect_cy);
  EXPECT_EQ(d.limbs(), expect);
  EXPECT_TRUE(d.guards_intact());
}

TEST(CarryChains, MatchTheReferenceOnEveryPatternLengthAndAlias) {
  Operands gen(101);
  SCOPED_TRACE(gen.trace());
  for (const Chain &c : chains())
    for (xk_size_t n : lengths)
      for (ref::Pattern p : ref::all_patterns)
        for (Alias alias : all_aliases) {
          Limbs u = gen.pattern(p, n), v = gen.any(n);
          // Subtraction is not symmetric, so the swap lets the patterned operand serve as minuend
          // in some runs and as subtrahend in others.
          if (gen.below(2)) std::swap(u, v);
          check_chain(c, u, v, static_cast<xk_limb_t>(gen.below(2)), alias);
          // Stops at the first failing case, since the remaining combinations would mostly repeat
          // the same report with long operands.
          if (HasFailure()) return;
        }
}

TEST(CarryChains, MatchTheReferenceOverTheSmallDomainWithCarryIn) {
  auto domain = ref::small_domain(3);
  for (const Chain &c : chains())
    for (const Limbs &u : domain)
      for (const Limbs &v : domain) {
        // The domain mixes lengths and includes the empty vector, while a chain has a single n for
        // both sources and is called here with n of at least 1.
        if (u.empty() || u.size() != v.size()) continue;
        for (xk_limb_t cy : {0u, 1u}) check_chain(c, u, v, cy, Alias::None);
        if (HasFailure()) return;
      }
}

TEST(CarryChains, CarryAndBorrowRunThroughEveryLimb) {
  for (const Chain &c : chains())
    for (xk_size_t n : lengths) {
      SCOPED_TRACE(describe(c.name, n, ""));
      // The function pointer decides the direction, and with it the starting operand and the
      // expected limbs: zeros turning into all ones for a subtraction, the reverse for an
      // addition.
      bool sub = c.reference == ref::sub_n;
      // All ones + 1 is B^n: zeros and a carry. 0 - 1 is all ones and a borrow.
      Limbs u(n, sub ? 0u : ~0u), one(n, 0), zeros(n, 0);
      one[0] = 1;
      Dest d(n);
      EXPECT_EQ(c.body(d.data(), u.data(), one.data(), n, 0), 1u);
      EXPECT_EQ(d.limbs(), Limbs(n, sub ? ~0u : 0u));
      // The carry-in alone does the same.
      EXPECT_EQ(c.body(d.data(), u.data(), zeros.data(), n, 1), 1u);
      EXPECT_EQ(d.limbs(), Limbs(n, sub ? ~0u : 0u));
      EXPECT_TRUE(d.guards_intact());
    }
}

TEST(CarryChains, ExportedCarryInUsesOnlyTheLowestBit) {
  Limbs zeros(5, 0), r(5);
  // All three values are odd, so each counts as a carry of one. 0 + 0 + 1 gives {1, 0, 0, 0, 0}
  // with no carry out, while 0 - 0 - 1 borrows through all five limbs and returns 1.
  for (xk_limb_t cin : {1u, 3u, 0xFFFFFFFFu}) {
    EXPECT_EQ(__oxkn_add_nc(r.data(), zeros.data(), zeros.data(), 5, cin), 0u);
    EXPECT_EQ(r, (Limbs{1, 0, 0, 0, 0}));
    EXPECT_EQ(__oxkn_sub_nc(r.data(), zeros.data(), zeros.data(), 5, cin), 1u);
    EXPECT_EQ(r, Limbs(5, ~0u));
  }
  // 2 has its lowest bit clear and so counts as no carry. r still holds all ones from the last
  // subtraction in the loop, so the zeros expected next prove that this call wrote them.
  EXPECT_EQ(__oxkn_add_nc(r.data(), zeros.data(), zeros.data(), 5, 2), 0u);
  EXPECT_EQ(r, zeros);
  EXPECT_EQ(__oxkn_sub_nc(r.data(), zeros.data(), zeros.data(), 5, 2), 0u);
  EXPECT_EQ(r, zeros);
}

// ---- add_1, sub_1, add, sub ------------------------------------------------

// rp = up + vp (up - vp) over un limbs, vp widened with zeros: the reference.
xk_limb_t ref_add_sub(bool sub, xk_limb_t *rp, const Limbs &u, const Limbs &v) {
  // Widening a copy turns the unbalanced case into an equal-length one: for u = {1, 0, 0} and v =
  // {2, 0} the reference works on {2, 0, 0}. v must not be longer than u, or resize would cut off
  // its top limbs.
  Limbs w = v;
  w.resize(u.size(), 0);
  return (sub ? ref::sub_n : ref::add_n)(rp, u.data(), w.data(), size_of(u), 0);
}

// add/sub with vn <= un and add_1/sub_1 (vn = 1, v passed as a limb), the
// destination distinct, on up, or on vp.
void check_unbalanced(bool sub, const Limbs &u, const Limbs &v, Alias alias) {
  xk_size_t un = size_of(u), vn = size_of(v);
  Limbs expect(u.size());
  xk_limb_t expect_cy = ref_add_sub(sub, expect.data(), u, v);
  Dest d(u.size());
  if (alias == Alias::U) std::copy(u.begin(), u.end(), d.data());
  // Only the low vn limbs of the destination hold v; those above stay poison. The function must
  // take the upper part of the result from u and cannot rely on what the destination held there.
  if (alias == Alias::V) std::copy(v.begin(), v.end(), d.data());
  const xk_limb_t *up = alias == Alias::U ? d.data() : u.data();
  const xk_limb_t *vp = alias == Alias::V ? d.data() : v.data();
  SCOPED_TRACE(std::string(sub ? "sub" : "add") + " un=" + std::to_string(un) + " vn=" + std::to_string(vn) + " " +
               alias_name(alias) + " u=" + ref::hex(u) + " v=" + ref::hex(v));
  EXPECT_EQ((sub ? __oxkn_sub : __oxkn_add)(d.data(), up, un, vp, vn), expect_cy);
  EXPECT_EQ(d.limbs(), expect);
  EXPECT_TRUE(d.guards_intact());
  // The _1 forms take v as a value, so there is no vp that could alias the destination, and that
  // case is skipped. The result must equal the one already expected for the general form with vn =
  // 1.
  if (vn == 1 && alias != Alias::V) {
    // A fresh destination is needed because d now holds the result of the first call; for the
    // in-place case up has to be pointed at this new copy of u.
    Dest e(u.size());
    if (alias == Alias::U) std::copy(u.begin(), u.end(), e.data());
    up = alias == Alias::U ? e.data() : u.data();
    EXPECT_EQ((sub ? __oxkn_sub_1 : __oxkn_add_1)(e.data(), up, un, v[0]), expect_cy) << "_1 form";
    EXPECT_EQ(e.limbs(), expect) << "_1 form";
    EXPECT_TRUE(e.guards_intact()) << "_1 form";
  }
}

TEST(UnbalancedAddSub, MatchTheReferenceForEverySplitAndAlias) {
  Operands gen(202);
  SCOPED_TRACE(gen.trace());
  for (bool sub : {false, true})
    for (xk_size_t un : lengths)
      for (xk_size_t vn : {0, 1, 2, 3, 4, 7, 8, 9, un / 2, un - 1, un}) {
        // The fixed values up to 9 exceed a short un, and the functions are tested only for vn <=
        // un. For small un some values repeat, as un / 2 and un - 1 do for un = 1, which merely
        // draws new operands.
        if (vn < 0 || vn > un) continue;
        for (Alias alias : {Alias::None, Alias::U, Alias::V}) {
          Limbs u = gen.any(un), v = gen.any(vn);
          // The low limb of v is where a carry starts, and for vn = 1 it is also the whole
          // argument of the _1 form. An empty v has no limb 0, hence the test on vn.
          if (vn > 0 && gen.below(2)) v[0] = gen.edgy_limb();
          check_unbalanced(sub, u, v, alias);
        }
        if (HasFailure()) return;
      }
}

TEST(UnbalancedAddSub, MatchTheReferenceOverTheSmallDomain) {
  auto domain = ref::small_domain(3);
  for (bool sub : {false, true})
    for (const Limbs &u : domain)
      for (const Limbs &v : domain) {
        // An empty v stays in the test, as vn = 0 is a valid call; an empty u does not, and a v
        // longer than u would break the precondition of check_unbalanced.
        if (u.empty() || v.size() > u.size()) continue;
        for (Alias alias : {Alias::None, Alias::U}) check_unbalanced(sub, u, v, alias);
        if (HasFailure()) return;
      }
}

TEST(UnbalancedAddSub, EmptySubtrahendCopiesAndSmallerMinuendWrapsAround) {
  Limbs u = {5, 6, 7}, v = {9, 9, 9, 9};
  Dest d(3);
  EXPECT_EQ(__oxkn_add(d.data(), u.data(), 3, v.data(), 0), 0u);
  EXPECT_EQ(d.limbs(), u);
  EXPECT_EQ(__oxkn_sub(d.data(), u.data(), 3, v.data(), 0), 0u);
  EXPECT_EQ(d.limbs(), u);
  // up < vp in value: the borrow is 1 and the limbs hold up - vp + B^un.
  Limbs small = {1, 0, 0}, big = {2, 0};
  // In numbers, 1 - 2 is -1, which modulo B^3 is B^3 - 1: three limbs of all ones. The borrow out
  // of limb 0 has to run through limb 1, where v is 0, and limb 2, which v does not have.
  EXPECT_EQ(__oxkn_sub(d.data(), small.data(), 3, big.data(), 2), 1u);
  EXPECT_EQ(d.limbs(), Limbs(3, ~0u));
  EXPECT_TRUE(d.guards_intact());
  // A carry out of a lone limb, and an empty operand pair.
  Limbs top = {~0u};
  // These calls have length 1 although the vectors are longer, so only limb 0 of d means anything
  // afterwards.
  EXPECT_EQ(__oxkn_add_1(d.data(), top.data(), 1, 1), 1u);
  EXPECT_EQ(__oxkn_sub_1(d.data(), small.data(), 1, 2), 1u);
  EXPECT_EQ(d.data()[0], ~0u);
  EXPECT_EQ(__oxkn_add(d.data(), u.data(), 0, v.data(), 0), 0u);
}

// A vector whose limbs from `writable` upward lie on a read-only page, so
// that any write to them, even of the value already there, faults.
class ReadOnlyAbove {
 public:
  // value must fit around the page boundary: its first `writable` limbs in the lower page and the
  // rest in the upper one.
  ReadOnlyAbove(const Limbs &value, size_t writable) {
    // Protection applies to whole pages from an aligned address, so the boundary has to fall on
    // the page size of the running system.
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    base_ =
        static_cast<char *>(mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    // Places limb number `writable` exactly at the start of the second page. With writable = 3,
    // limbs 0 to 2 are the last three of the first page and limb 3 is the first protected one;
    // with 0 the whole vector is protected.
    limbs_ = reinterpret_cast<xk_limb_t *>(base_ + page_) - writable;
    // The value has to be stored before the page is protected; the other way round this copy would
    // itself fault.
    std::copy(value.begin(), value.end(), limbs_);
    mprotect(base_ + page_, page_, PROT_READ);
  }
  // The object owns the mapping, and one call releases both pages whatever their protection.
  ~ReadOnlyAbove() { munmap(base_, 2 * page_); }
  xk_limb_t *data() { return limbs_; }
  Limbs limbs(size_t n) const { return Limbs(limbs_, limbs_ + n); }

 private:
  size_t page_;
  char *base_;
  xk_limb_t *limbs_;
};

// Each case runs in a child process, where a stray write faults on the
// read-only page and the child dies of the signal instead of exiting with 0.
TEST(InPlaceCarryDeathTest, WritesOnlyTheLimbsThatChange) {
  const xk_limb_t M = ~0u;
  // Example for the carry case: {1, 2, M, M, 9, M, 0} + {M, M} gives 1 + M = 0 carry 1, 2 + M + 1
  // = 2 carry 1, then two limbs M turn to 0, and 9 becomes 10 with no carry. Limbs 0 to 4 change,
  // so writable is 5.
  struct Case {
    const char *what;
    Limbs u;
    Limbs v;  // one limb for the _1 forms
    bool sub, one_limb;
    // The _1 rows have at least 1 here even when the operand is 0: limb 0 may be stored again with
    // its old value. In the rows that add or subtract no limbs it is 0, so any store at all
    // faults.
    size_t writable;  // limbs that change
    Limbs expect;
    xk_limb_t cy;
  } cases[] = {
      {"add_1 of 0", {5, M, 7, M}, {0}, false, true, 1, {5, M, 7, M}, 0},
      {"sub_1 of 0", {0, 0, 7, 0}, {0}, true, true, 1, {0, 0, 7, 0}, 0},
      {"add_1 carry dies at limb 2", {M, M, 7, M}, {1}, false, true, 3, {0, 0, 8, M}, 0},
      {"sub_1 borrow dies at limb 2", {0, 0, 7, 0}, {1}, true, true, 3, {M, M, 6, 0}, 0},
      {"sub_1 without borrow", {5, 0, 0}, {3}, true, true, 1, {2, 0, 0}, 0},
      {"add of no limbs", {1, 2, 3}, {}, false, false, 0, {1, 2, 3}, 0},
      {"sub of no limbs", {1, 2, 3}, {}, true, false, 0, {1, 2, 3}, 0},
      {"add carry dies at limb 4", {1, 2, M, M, 9, M, 0}, {M, M}, false, false, 5, {0, 2, 0, 0, 10, M, 0}, 0},
      {"sub borrow dies at limb 3", {1, 2, 0, 4, 0}, {2, 2}, true, false, 4, {M, M, M, 3, 0}, 0},
  };
  for (const Case &c : cases) {
    auto run = [&c] {
      ReadOnlyAbove r(c.u, c.writable);
      // The function is given the full length, including the protected limbs, so it has to stop by
      // itself once the carry has died out. Reading those limbs remains allowed.
      xk_size_t n = size_of(c.u);
      xk_limb_t cy = c.one_limb
                         ? (c.sub ? __oxkn_sub_1 : __oxkn_add_1)(r.data(), r.data(), n, c.v[0])
                         : (c.sub ? __oxkn_sub : __oxkn_add)(r.data(), r.data(), n, c.v.data(), size_of(c.v));
      bool right = cy == c.cy && r.limbs(c.u.size()) == c.expect;
      // The child's standard error is what the death test shows when it fails, so the actual limbs
      // and carry are printed there.
      if (!right) std::fprintf(stderr, "wrong result %s carry %u\n", ref::hex(r.limbs(c.u.size())).c_str(), cy);
      // EXPECT_EXIT needs the statement to end the process, so both outcomes exit, with different
      // codes. The destructor of r does not run; the mapping goes away with the child.
      std::exit(right ? 0 : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "") << c.what;
  }
}

// ---- Negation, complement and logic ------------------------------------------

TEST(Negation, MatchesTheReferenceInPlaceAndNot) {
  Operands gen(303);
  SCOPED_TRACE(gen.trace());
  std::vector<Limbs> cases = ref::small_domain(3);
  for (xk_size_t n : lengths)
    for (ref::Pattern p : ref::all_patterns) cases.push_back(gen.pattern(p, n));
  for (const Limbs &u : cases) {
    // The small domain contains the empty vector, which this test does not pass to the function.
    if (u.empty()) continue;
    xk_size_t n = size_of(u);
    Limbs expect(u.size());
    xk_limb_t expect_nz = ref::neg(expect.data(), u.data(), n);
    // One destination is separate and starts as poison, the other starts as u and serves as its
    // own source; both must give the same limbs and the same return value.
    Dest d(u.size()), in_place(u);
    SCOPED_TRACE("u=" + ref::hex(u));
    EXPECT_EQ(__oxkn_neg(d.data(), u.data(), n), expect_nz);
    EXPECT_EQ(d.limbs(), expect);
    EXPECT_EQ(__oxkn_neg(in_place.data(), in_place.data(), n), expect_nz);
    EXPECT_EQ(in_place.limbs(), expect);
    EXPECT_TRUE(d.guards_intact() && in_place.guards_intact());
    if (HasFailure()) return;
  }
}

TEST(Negation, ZeroStaysZeroAndLowZeroLimbsSurvive) {
  struct Case {
    // Negation keeps the low zero limbs, negates the first nonzero limb and complements those
    // above it. For {0, 0x80000000, 5} that gives 0, then 0x80000000, which is its own negative
    // modulo B, then ~5 = 0xFFFFFFFA.
    Limbs u, expect;
    xk_limb_t nonzero;
  } cases[] = {
      {{0}, {0}, 0},
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{1}, {0xFFFFFFFF}, 1},
      {{0, 1}, {0, 0xFFFFFFFF}, 1},
      {{0, 0x80000000, 5}, {0, 0x80000000, 0xFFFFFFFA}, 1},
  };
  for (const Case &c : cases) {
    Limbs r(c.u.size());
    EXPECT_EQ(__oxkn_neg(r.data(), c.u.data(), size_of(c.u)), c.nonzero) << ref::hex(c.u);
    EXPECT_EQ(r, c.expect) << ref::hex(c.u);
  }
}

using LogicFn = void (*)(xk_limb_t *, const xk_limb_t *, const xk_limb_t *, xk_size_t);
struct Logic {
  std::string name;
  LogicFn body;
  LogicFn reference;
};

std::vector<Logic> logic_functions() {
  std::vector<Logic> out;
// Adds each internal body and then the exported function, all built from one name, so a function
// listed below must exist under that name in the bodies, with the __oxkn_ prefix and in the
// reference. The semicolons are part of the macro, so its uses need none.
#define OXK_ADD_LOGIC(name)                                                                          \
  for (auto b : OXK_BODIES(name)) out.push_back({std::string(#name " ") + b.path, b.fn, ref::name}); \
  out.push_back({#name " exported", __oxkn_##name, ref::name});
  OXK_ADD_LOGIC(and_n)
  OXK_ADD_LOGIC(andn_n)
  OXK_ADD_LOGIC(nand_n)
  OXK_ADD_LOGIC(ior_n)
  OXK_ADD_LOGIC(iorn_n)
  OXK_ADD_LOGIC(nior_n)
  OXK_ADD_LOGIC(xor_n)
  OXK_ADD_LOGIC(xnor_n)
#undef OXK_ADD_LOGIC
  return out;
}

TEST(BitwiseLogic, EveryFunctionMatchesTheReferenceOnEveryLengthAndAlias) {
  Operands gen(404);
  SCOPED_TRACE(gen.trace());
  for (const Logic &f : logic_functions())
    for (xk_size_t n : lengths)
      for (Alias alias : all_aliases) {
        Limbs u = gen.any(n), v0 = gen.any(n);
        // As in check_chain, a destination that is both sources leaves only one operand, so the
        // reference has to be given u twice as well.
        const Limbs &v = alias == Alias::Both ? u : v0;
        Limbs expect(u.size());
        f.reference(expect.data(), u.data(), v.data(), n);
        Dest d(alias == Alias::V ? v : u);
        const xk_limb_t *up = alias == Alias::U || alias == Alias::Both ? d.data() : u.data();
        const xk_limb_t *vp = alias == Alias::V || alias == Alias::Both ? d.data() : v.data();
        f.body(d.data(), up, vp, n);
        SCOPED_TRACE(describe(f.name, n, alias_name(alias)));
        EXPECT_EQ(d.limbs(), expect);
        EXPECT_TRUE(d.guards_intact());
        if (HasFailure()) return;
      }
}

TEST(BitwiseLogic, ComplementMatchesTheReferenceInPlaceAndNot) {
  Operands gen(505);
  SCOPED_TRACE(gen.trace());
  auto bodies = OXK_BODIES(com);
  bodies.push_back({"exported", __oxkn_com});
  for (auto b : bodies)
    for (xk_size_t n : lengths) {
      Limbs u = gen.any(n), expect(u.size());
      ref::com(expect.data(), u.data(), n);
      Dest d(u.size()), in_place(u);
      b.fn(d.data(), u.data(), n);
      b.fn(in_place.data(), in_place.data(), n);
      SCOPED_TRACE(describe(std::string("com ") + b.path, n, ""));
      EXPECT_EQ(d.limbs(), expect);
      EXPECT_EQ(in_place.limbs(), expect);
      EXPECT_TRUE(d.guards_intact() && in_place.guards_intact());
      if (HasFailure()) return;
    }
}

// ---- Copying and clearing ------------------------------------------------------

TEST(CopyAndZero, CopiesHonourTheirOverlapDirection) {
  Operands gen(606);
  SCOPED_TRACE(gen.trace());
  auto ascending = OXK_BODIES(copyi), descending = OXK_BODIES(copyd);
  ascending.push_back({"exported", __oxkn_copyi});
  descending.push_back({"exported", __oxkn_copyd});
  // One index walks both lists, so they must have the same length and order; the trace takes its
  // label from the ascending list for both.
  for (size_t b = 0; b < ascending.size(); ++b)
    for (xk_size_t n : {0, 1, 2, 3, 5, 8, 17, 40, 1001})
      for (xk_size_t k : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(std::string(ascending[b].path) + " n=" + std::to_string(n) + " k=" + std::to_string(k));
        Limbs src = gen.uniform(static_cast<size_t>(n));
        // copyi with the destination k limbs below the source: afterwards
        // the buffer holds the source, then its top k limbs once more.
        Dest lower(static_cast<size_t>(n + k));
        std::copy(src.begin(), src.end(), lower.data() + k);
        // A snapshot taken before the call, so limbs outside the n copied ones must keep what they
        // held. For n = 5 and k = 2 the buffer goes from P P s0 s1 s2 s3 s4 to s0 s1 s2 s3 s4 s3
        // s4, where P is poison.
        Limbs expect = lower.limbs();
        std::copy(src.begin(), src.end(), expect.begin());
        ascending[b].fn(lower.data(), lower.data() + k, n);
        EXPECT_EQ(lower.limbs(), expect) << "copyi";
        // copyd with the destination k limbs above the source.
        Dest upper(static_cast<size_t>(n + k));
        std::copy(src.begin(), src.end(), upper.data());
        expect = upper.limbs();
        // The mirror case: for n = 5 and k = 2, s0 s1 s2 s3 s4 P P becomes s0 s1 s0 s1 s2 s3 s4.
        // Copying from the bottom up would overwrite s2 before it was read.
        std::copy(src.begin(), src.end(), expect.begin() + k);
        descending[b].fn(upper.data() + k, upper.data(), n);
        EXPECT_EQ(upper.limbs(), expect) << "copyd";
        EXPECT_TRUE(lower.guards_intact() && upper.guards_intact());
        if (HasFailure()) return;
      }
}

TEST(CopyAndZero, ZeroClearsExactlyItsLimbs) {
  for (xk_size_t n : {0, 1, 2, 7, 40}) {
    // Starts from a nonzero value that also differs from the poison, so a limb left uncleared
    // shows up in the comparison.
    Dest d(Limbs(static_cast<size_t>(n), 0x12345678u));
    __oxkn_zero(d.data(), n);
    EXPECT_EQ(d.limbs(), Limbs(static_cast<size_t>(n), 0)) << n;
    EXPECT_TRUE(d.guards_intact()) << n;
  }
  Dest none(0);
  // With a length of 0 the source must not be read at all, so a null pointer is acceptable there.
  __oxkn_copyi(none.data(), nullptr, 0);
  __oxkn_copyd(none.data(), nullptr, 0);
  EXPECT_TRUE(none.guards_intact());
}

// ---- Shifts ------------------------------------------------------------------

using ShiftFn = xk_limb_t (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, unsigned);
struct Shift {
  std::string name;
  ShiftFn body;
  ShiftFn reference;
  // Chooses the layout in the overlap test: the destination lies k limbs above the source when
  // set, k limbs below it when not.
  bool upward;  // top limb first, so the destination may lie above the source
};

std::vector<Shift> shifts() {
  std::vector<Shift> out;
  for (auto b : OXK_BODIES(lshift)) out.push_back({std::string("lshift ") + b.path, b.fn, ref::lshift, true});
  for (auto b : OXK_BODIES(lshiftc)) out.push_back({std::string("lshiftc ") + b.path, b.fn, ref::lshiftc, true});
  for (auto b : OXK_BODIES(rshift)) out.push_back({std::string("rshift ") + b.path, b.fn, ref::rshift, false});
  out.push_back({"lshift exported", __oxkn_lshift, ref::lshift, true});
  out.push_back({"lshiftc exported", __oxkn_lshiftc, ref::lshiftc, true});
  out.push_back({"rshift exported", __oxkn_rshift, ref::rshift, false});
  return out;
}

TEST(Shifts, MatchTheReferenceForEveryCountLengthAndPattern) {
  Operands gen(707);
  SCOPED_TRACE(gen.trace());
  for (const Shift &s : shifts())
    for (xk_size_t n : lengths)
      for (ref::Pattern p : ref::all_patterns)
        for (unsigned cnt = 1; cnt < 32; ++cnt) {
          Limbs u = gen.pattern(p, n), expect(u.size());
          // The count stays within 1 to 31, where both cnt and 32 - cnt are valid shifts of a
          // 32-bit limb.
          xk_limb_t expect_out = s.reference(expect.data(), u.data(), n, cnt);
          Dest d(u.size());
          xk_limb_t out = s.body(d.data(), u.data(), n, cnt);
          SCOPED_TRACE(describe(s.name, n, ref::pattern_name(p)) + " cnt=" + std::to_string(cnt));
          EXPECT_EQ(out, expect_out);
          EXPECT_EQ(d.limbs(), expect);
          EXPECT_TRUE(d.guards_intact());
          if (HasFailure()) return;
        }
}

TEST(Shifts, OverlapInTheirPassDirection) {
  Operands gen(808);
  SCOPED_TRACE(gen.trace());
  for (const Shift &s : shifts())
    for (xk_size_t n : lengths)
      for (xk_size_t k : {0, 1, 2, 3, 5})
        for (unsigned cnt : {1u, 7u, 31u}) {
          // The source at the low end of the buffer for an upward shift,
          // k limbs up for a downward one; the destination k limbs away.
          Limbs u = gen.any(n), result(u.size());
          // The reference works into a vector of its own, so overlap cannot affect the expected
          // limbs.
          xk_limb_t expect_out = s.reference(result.data(), u.data(), n, cnt);
          Dest buf(static_cast<size_t>(n + k));
          xk_limb_t *up = buf.data() + (s.upward ? 0 : k), *rp = buf.data() + (s.upward ? k : 0);
          std::copy(u.begin(), u.end(), up);
          // Must follow the copy of u: the part of the source that the destination does not cover
          // has to survive the shift, and the next line replaces just the n destination limbs, at
          // offset k for an upward shift and 0 for a downward one.
          Limbs expect = buf.limbs();
          std::copy(result.begin(), result.end(), expect.begin() + (rp - buf.data()));
          xk_limb_t out = s.body(rp, up, n, cnt);
          SCOPED_TRACE(describe(s.name, n, "") + " k=" + std::to_string(k) + " cnt=" + std::to_string(cnt));
          EXPECT_EQ(out, expect_out);
          EXPECT_EQ(buf.limbs(), expect);
          EXPECT_TRUE(buf.guards_intact());
          if (HasFailure()) return;
        }
}

TEST(Shifts, BitsShiftedOutReturnAtTheirEdge) {
  Limbs high = {0x80000000}, one = {1}, r(1);
  EXPECT_EQ(__oxkn_lshift(r.data(), high.data(), 1, 1), 1u);
  EXPECT_EQ(r, Limbs{0});
  // The stored limb is complemented, 0 becoming 0xFFFFFFFF, but the bit shifted out is returned as
  // it is. For rshift below, the lost low bit comes back at the top of the returned limb,
  // 0x80000000.
  EXPECT_EQ(__oxkn_lshiftc(r.data(), high.data(), 1, 1), 1u);
  EXPECT_EQ(r, Limbs{0xFFFFFFFF});
  EXPECT_EQ(__oxkn_rshift(r.data(), one.data(), 1, 1), 0x80000000u);
  EXPECT_EQ(r, Limbs{0});
}

// ---- Scans and counts ----------------------------------------------------------

TEST(Scans, MatchTheReferenceFromEveryStartBit) {
  Operands gen(909);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : {1, 2, 3, 5, 8, 17, 40})
    for (ref::Pattern p : ref::all_patterns) {
      // A sentinel limb above the vector holds the sought bit in any case.
      Limbs u = gen.pattern(p, n), for1 = u, for0 = u;
      // The scans take no length and would run past a vector without the sought bit. Both
      // sentinels put it at bit 31 of the extra limb, so no answer lies beyond 32n + 31; for n = 1
      // that is bit 63.
      for1.push_back(0x80000000u);
      for0.push_back(0x7FFFFFFFu);
      for (xk_bitcount_t bit = 0; bit < 32u * static_cast<xk_bitcount_t>(n); ++bit) {
        EXPECT_EQ(__oxkn_scan1(for1.data(), bit), ref::scan1(for1.data(), bit)) << ref::hex(u) << " bit " << bit;
        EXPECT_EQ(__oxkn_scan0(for0.data(), bit), ref::scan0(for0.data(), bit)) << ref::hex(u) << " bit " << bit;
        if (HasFailure()) return;
      }
    }
}

TEST(Scans, StartAtTheSoughtBitOrSkipWholeLimbs) {
  // Bit positions count through the limbs from the low end. The first clear bit of `ones` is 2·32
  // = 64; in `sparse` 0x10 is bit 32 + 4 = 36 and the top bit of limb 3 is 96 + 31 = 127.
  Limbs ones = {0xFFFFFFFF, 0xFFFFFFFF, 0}, sparse = {0, 0x10, 0, 0x80000000};
  EXPECT_EQ(__oxkn_scan0(ones.data(), 32), 64u);
  EXPECT_EQ(__oxkn_scan0(ones.data(), 0), 64u);
  EXPECT_EQ(__oxkn_scan1(ones.data(), 37), 37u);  // a set start bit is its own answer
  EXPECT_EQ(__oxkn_scan1(sparse.data(), 0), 36u);
  EXPECT_EQ(__oxkn_scan1(sparse.data(), 36), 36u);
  EXPECT_EQ(__oxkn_scan1(sparse.data(), 37), 127u);
  EXPECT_EQ(__oxkn_scan0(sparse.data(), 36), 37u);
}

TEST(BitCounts, PopcountAndHamdistMatchTheReference) {
  using CountFn = xk_bitcount_t (*)(const xk_limb_t *, xk_size_t);
  using DistFn = xk_bitcount_t (*)(const xk_limb_t *, const xk_limb_t *, xk_size_t);
  std::vector<std::pair<std::string, CountFn>> counts;
  std::vector<std::pair<std::string, DistFn>> dists;
  for (auto b : OXK_BODIES(popcount)) counts.emplace_back(b.path, b.fn);
  for (auto b : OXK_BODIES(hamdist)) dists.emplace_back(b.path, b.fn);
  counts.emplace_back("exported", __oxkn_popcount);
  dists.emplace_back("exported", __oxkn_hamdist);
#if OXK_WIDE
  // The mask-and-add word count, which the wide body takes on processors
  // without POPCNT.
  constexpr auto self = [](auto a, auto) { return a; };
  // The Hamming distance is the number of set bits in the exclusive or, so one counting loop
  // serves both functions. The plain count passes the same vector twice and combines the two words
  // by taking the first.
  constexpr auto differ = [](auto a, auto b) { return a ^ b; };
  counts.emplace_back("swar", [](const xk_limb_t *up, xk_size_t n) {
    return oxk::count_words(up, up, n, self, oxk::popcount_word_swar);
  });
  dists.emplace_back("swar", [](const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
    return oxk::count_words(up, vp, n, differ, oxk::popcount_word_swar);
  });
#endif
  Operands gen(1010);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : lengths)
    for (ref::Pattern p : ref::all_patterns) {
      Limbs u = gen.pattern(p, n), v = gen.any(n);
      for (auto &[path, f] : counts) EXPECT_EQ(f(u.data(), n), ref::popcount(u.data(), n)) << path << " n=" << n;
      for (auto &[path, f] : dists)
        EXPECT_EQ(f(u.data(), v.data(), n), ref::hamdist(u.data(), v.data(), n)) << path << " n=" << n;
      if (HasFailure()) return;
    }
  // 1001 limbs of 32 bits make 32032, the largest count for this length, so a partial sum kept in
  // too narrow a field would show here.
  Limbs ones(1001, ~0u), zeros(1001, 0);
  for (auto &[path, f] : counts) EXPECT_EQ(f(ones.data(), 1001), 32032u) << path;
  for (auto &[path, f] : dists) EXPECT_EQ(f(ones.data(), zeros.data(), 1001), 32032u) << path;
}

// ---- Comparison and dump ---------------------------------------------------------

TEST(Comparison, ReturnsTheSignOfTheFirstDifferingLimbFromTheTop) {
  struct Case {
    Limbs u, v;
    int sign;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}, 0},       {{0xFFFFFFFF, 0}, {0, 1}, -1},  // the top limb decides, not the low ones
      {{0, 1}, {0xFFFFFFFF, 0}, 1},    {{5, 7}, {6, 7}, -1},
      {{0xFFFFFFFF}, {0x7FFFFFFF}, 1},  // unsigned, not signed
  };
  // The result is compared with -1, 0 or 1 itself, so a function returning some other value of the
  // right sign would fail.
  for (const Case &c : cases) EXPECT_EQ(__oxkn_cmp(c.u.data(), c.v.data(), size_of(c.u)), c.sign) << ref::hex(c.u);
  Limbs a = {1}, b = {2};
  EXPECT_EQ(__oxkn_cmp(a.data(), b.data(), 0), 0);
  Operands gen(1111);
  SCOPED_TRACE(gen.trace());
  for (xk_size_t n : lengths) {
    Limbs u = gen.any(n), v = u;
    // Flipping one bit makes the vectors differ in exactly one limb at a random height; the equal
    // limbs above it have to be passed over, and those below must not matter.
    v[gen.below(n)] ^= 1u << gen.below(32);
    EXPECT_EQ(__oxkn_cmp(u.data(), v.data(), n), ref::cmp(u.data(), v.data(), n)) << n;
    EXPECT_EQ(__oxkn_cmp(u.data(), u.data(), n), 0) << n;
  }
}

TEST(Dump, PrintsUpperCaseHexWithoutHighZeroLimbs) {
  struct Case {
    Limbs u;
    // The highest nonzero limb is printed without leading zeros and each limb below it with eight
    // digits: {0x1F, 0xA} gives A followed by 0000001F. A vector of zeros still prints one digit.
    const char *text;
  } cases[] = {
      {{0, 0}, "0\n"},
      {{0x1F, 0xA}, "A0000001F\n"},
      {{0x1F, 0xA, 0, 0}, "A0000001F\n"},
      {{0xABCDEF}, "ABCDEF\n"},
      {{0, 0xFFFFFFFF}, "FFFFFFFF00000000\n"},
      {{1, 0, 2}, "20000000000000001\n"},
  };
  for (const Case &c : cases) {
    // The capture has to start before the call and is ended by fetching the text, so each case
    // compares its own output alone.
    testing::internal::CaptureStdout();
    __oxkn_dump(c.u.data(), size_of(c.u));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
}

}  // namespace
