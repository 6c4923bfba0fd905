// Integer products, products by words and powers of two, and the fused
// multiply-add family, against the reference arithmetic (the plain sequence
// multiply-then-add), in every aliasing form and under the counting
// allocator's watch over the growth rules.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cutoffs.hpp"
#include "integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::from_slong;
using itest::from_word;
using itest::make_signed;
using itest::show;
using itest::Signed;
using itest::sound;
using itest::sum;
using itest::Z;
using ref::CountedTest;
using ref::Limbs;

// Multiplies the magnitudes and makes the result negative when the signs differ. make_signed
// strips leading zero limbs and the sign of zero, so -3 * 0 compares equal to plain zero.
Signed product(const Signed &a, const Signed &b) {
  return make_signed(ref::mul(a.mag, b.mag), a.negative != b.negative);
}

// Draws a limb count from 0 to max_limbs inclusive. Zero therefore turns up as an operand, and
// normalising can shorten the value further.
Signed random_signed(ref::Operands &gen, size_t max_limbs) {
  return make_signed(gen.any(gen.below(max_limbs + 1)), gen.below(2) != 0);
}

::testing::AssertionResult holds(const std::string &form, const Z &w, const Signed &want) {
  // Soundness comes first because value() reads as many limbs as the size field claims. A size
  // above alloc would send that read past the block.
  if (auto s = sound(w.rec()); !s) return s << " (" << form << ")";
  if (w.value() != want)
    return ::testing::AssertionFailure() << form << ": got " << show(w.value()) << ", want " << show(want);
  return ::testing::AssertionSuccess();
}

// Gives w a block of exactly `limbs` limbs holding value (limbs >= its size).
void assign_with_room(Z &w, const Signed &value, xk_size_t limbs) {
  // The size drops to 0 before the block is resized, so the old value does not matter to the
  // resize. Because limbs is at least the size of value, the last assign finds enough room and
  // does not resize again.
  w.assign(Signed{});
  __oxkz_realloc(w.get(), limbs);
  w.assign(value);
}

using RecordOp = void (*)(xkz_rec *, const xkz_rec *, const xkz_rec *);

// op(w, u, v) for the values (a, b) with w distinct, w = u, w = v, u = v
// and w = u = v, w starting at w0 for the fused forms; want(w0, a, b) gives
// the expected value. Each form runs with w's block both too small (the
// growth path) and already large enough (the in-place path).
template <class Want>
::testing::AssertionResult all_forms(const char *name, RecordOp op, const Signed &w0, const Signed &a,
                                     const Signed &b, Want want) {
  auto fail = [&](::testing::AssertionResult r) {
    return r << "\n  " << name << " w0 = " << show(w0) << ", u = " << show(a) << ", v = " << show(b);
  };
  // The product of a and b takes at most a + b limbs, and adding w0 makes the result at most one
  // limb longer than the longer of the two. The three sizes plus 2 cover that.
  const auto big = static_cast<xk_size_t>(w0.mag.size() + a.mag.size() + b.mag.size() + 2);
  for (xk_size_t room : {xk_size_t{0}, big}) {
    const std::string tag = room == 0 ? " (grows)" : " (has room)";
    // Raising room to the value's own size keeps the precondition of assign_with_room. With room 0
    // the block is just long enough for the starting value, so a longer result has to grow it.
    auto fresh = [&](Z &z, const Signed &value) { assign_with_room(z, value, std::max<xk_size_t>(
                                                       room, static_cast<xk_size_t>(value.mag.size()))); };
    {
      Z w, u(a), v(b);
      fresh(w, w0);
      op(w.get(), u.get(), v.get());
      if (auto r = holds("distinct" + tag, w, want(w0, a, b)); !r) return fail(r);
      // Only this form can check that both sources keep their values, since neither shares a
      // record with w.
      if (u.value() != a || v.value() != b) return fail(::testing::AssertionFailure() << "a source changed");
    }
    {
      // w is also u, so it starts at a rather than w0, and a is passed to want as the starting
      // value too. The other forms that alias w follow the same rule.
      Z w, v(b);
      fresh(w, a);
      op(w.get(), w.get(), v.get());
      if (auto r = holds("w = u" + tag, w, want(a, a, b)); !r) return fail(r);
    }
    {
      Z w, u(a);
      fresh(w, b);
      op(w.get(), u.get(), w.get());
      if (auto r = holds("w = v" + tag, w, want(b, a, b)); !r) return fail(r);
    }
    {
      Z w, u(a);
      fresh(w, w0);
      op(w.get(), u.get(), u.get());
      if (auto r = holds("u = v" + tag, w, want(w0, a, a)); !r) return fail(r);
    }
    {
      Z w;
      fresh(w, a);
      op(w.get(), w.get(), w.get());
      if (auto r = holds("w = u = v" + tag, w, want(a, a, a)); !r) return fail(r);
    }
  }
  return ::testing::AssertionSuccess();
}

// The starting value is ignored because a plain product overwrites w. The parameter is there so
// that all_forms can call the three want functions alike.
Signed want_mul(const Signed &, const Signed &a, const Signed &b) { return product(a, b); }
Signed want_addmul(const Signed &w, const Signed &a, const Signed &b) { return sum(w, product(a, b)); }
Signed want_submul(const Signed &w, const Signed &a, const Signed &b) {
  return itest::difference(w, product(a, b));
}

// ---- Products of records ----

using IntegerProduct = CountedTest;

TEST_F(IntegerProduct, RandomOperandsInEveryAliasingForm) {
  ref::Operands gen(101);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 600; ++iter) {
    // Mostly short operands, some across the schoolbook and Toom cut-offs.
    size_t limit = iter % 10 == 0 ? oxk::MUL_TOOM44_CUTOFF + 80 : oxk::MUL_TOOM22_CUTOFF + 4;
    // Half the time b has at most 3 limbs whatever the limit is, which mixes very unbalanced
    // products with those of similar lengths.
    Signed a = random_signed(gen, limit), b = random_signed(gen, gen.below(2) ? limit : 3);
    ASSERT_TRUE(all_forms("mul", __oxkz_mul, Signed{}, a, b, want_mul));
  }
}

// A product of m and n limbs has m + n limbs or one fewer, and the cases hit both. (2^32 - 1)^2 =
// 2^64 - 2^33 + 1 fills 1 + 1 limbs as {1, 0xFFFFFFFE}, while 2^64 * 2^32 = 2^96 needs 4 of the 3
// + 2 limbs. A size set without looking at the top limb would fail the soundness check.
TEST_F(IntegerProduct, SizesOfTheProduct) {
  const struct {
    const char *what;
    Signed a, b, want;
  } cases[] = {
      {"(2^32 - 1)^2 has 2 limbs", from_word(0xFFFFFFFF), from_word(0xFFFFFFFF),
       make_signed({1, 0xFFFFFFFE}, false)},
      {"2^32 * 2^32 has 3 limbs, top 1", make_signed({0, 1}, false), make_signed({0, 1}, true),
       make_signed({0, 0, 1}, true)},
      {"(2^64 - 1) * (2^32 - 1)", make_signed({0xFFFFFFFF, 0xFFFFFFFF}, true), from_word(0xFFFFFFFF, true),
       make_signed({1, 0xFFFFFFFF, 0xFFFFFFFE}, false)},
      {"(2^64 - 1)^2 fills 4 limbs", make_signed({0xFFFFFFFF, 0xFFFFFFFF}, false),
       make_signed({0xFFFFFFFF, 0xFFFFFFFF}, false), make_signed({1, 0, 0xFFFFFFFE, 0xFFFFFFFF}, false)},
      {"2^64 * 2^32 drops the top limb", make_signed({0, 0, 1}, false), make_signed({0, 1}, false),
       make_signed({0, 0, 0, 1}, false)},
      {"zero times anything", Signed{}, make_signed({1, 2, 3}, true), Signed{}},
  };
  for (const auto &c : cases) ASSERT_TRUE(all_forms(c.what, __oxkz_mul, Signed{}, c.a, c.b, want_mul));
}

TEST_F(IntegerProduct, TooSmallDestinationGetsAFreshBlockWithoutCopying) {
  ref::Operands gen(7);
  Signed a = make_signed(gen.uniform(30), true), b = make_signed(gen.uniform(20), false);
  Z w, u(a), v(b);
  // Ten limbs are too few for the 30 + 20 of the product, and w is neither source, so its old
  // value is dead. The counters must show one new block and one free. A reallocation would carry
  // the ten old limbs along for nothing.
  assign_with_room(w, from_word(9), 10);
  auto before = ref::CountingAllocator::counts();
  __oxkz_mul(w.get(), u.get(), v.get());
  auto after = ref::CountingAllocator::counts();
  EXPECT_EQ(after.reallocations, before.reallocations) << "the old limbs were copied";
  EXPECT_EQ(after.allocations, before.allocations + 1);
  EXPECT_EQ(after.frees, before.frees + 1);
  // The new block is sized by the sum of the operand sizes, 30 + 20, and not by the final size of
  // the product.
  EXPECT_EQ(w.rec()._xk_alloc, 50);
  EXPECT_TRUE(holds("fresh block", w, product(a, b)));
}

// Hooks that log the order of allocations and frees and scribble over every
// block they free, forwarding to the counting allocator underneath.
struct Event {
  char kind;  // 'a' allocate, 'f' free
  size_t bytes;
  bool operator==(const Event &) const = default;
};
// The memory hooks take no context argument, so the log and the forwarding pointers are globals
// shared by the three logging functions. The vector gets its own storage from the standard
// allocator, so logging an event does not call the hooks again.
std::vector<Event> events;
void *(*next_alloc)(size_t);
void *(*next_realloc)(void *, size_t, size_t);
void (*next_free)(void *, size_t);
void *logging_alloc(size_t bytes) {
  events.push_back({'a', bytes});
  return next_alloc(bytes);
}
// A resize is logged as 'r' with its new size. The exact event lists below contain no such entry,
// so a library that resized instead of allocating and freeing would fail them.
void *logging_realloc(void *p, size_t old_bytes, size_t new_bytes) {
  events.push_back({'r', new_bytes});
  return next_realloc(p, old_bytes, new_bytes);
}
// The fill has to come before next_free, while the block still belongs to the caller. If a product
// read a source after its block was freed, it would work on 0xA5 bytes and give a wrong value.
void logging_free(void *p, size_t bytes) {
  events.push_back({'f', bytes});
  std::memset(p, 0xA5, bytes);
  next_free(p, bytes);
}
// Installs the logging hooks for one scope and puts the previous ones back at its end. The next
// pointers are filled before the switch because the hooks call through them. Only one object may
// live at a time: a second would fetch the logging hooks as their own successors, and they would
// recurse without end. Blocks may outlive the scope, since logged calls are forwarded to the same
// functions that are restored.
struct LoggingHooks {
  LoggingHooks() {
    __oxk_get_memory_functions(&next_alloc, &next_realloc, &next_free);
    __oxk_set_memory_functions(logging_alloc, logging_realloc, logging_free);
    events.clear();
  }
  ~LoggingHooks() { __oxk_set_memory_functions(next_alloc, next_realloc, next_free); }
};

// When w is a source and too small, its old block must stay alive until the product is complete.
// The expected order is therefore allocate, then free. With sizes 25 and 12 the new block has 37
// limbs, or 50 for the square.
TEST_F(IntegerProduct, OldBlockThatIsASourceIsFreedAfterTheProduct) {
  ref::Operands gen(8);
  const Signed a = make_signed(gen.uniform(25), true), b = make_signed(gen.uniform(12), true);
  const struct {
    const char *form;
    Signed w0;
    size_t t;  // product limbs
    Signed want;
  } forms[] = {{"w = u", a, 37, product(a, b)}, {"w = v", b, 37, product(a, b)}, {"w = u = v", a, 50, product(a, a)}};
  for (const auto &f : forms) {
    Z w(f.w0), other(f.w0 == a ? b : a);
    // A record built from a value longer than its initial block is resized to exactly that many
    // limbs, so the old block has 100 bytes for a and 48 for b.
    const size_t old_bytes = 4 * f.w0.mag.size();
    {
      LoggingHooks log;
      // The square is recognised by its 50 limbs and has to be tested first, because its w0 also
      // equals a and would match the next branch.
      if (f.t == 50)
        __oxkz_mul(w.get(), w.get(), w.get());
      else if (f.w0 == a)
        __oxkz_mul(w.get(), w.get(), other.get());
      else
        __oxkz_mul(w.get(), other.get(), w.get());
      // The new block first, the old one (scribbled over by the hook) after.
      EXPECT_EQ(events, (std::vector<Event>{{'a', 4 * f.t}, {'f', old_bytes}})) << f.form;
    }
    EXPECT_TRUE(holds(f.form, w, f.want));
  }
  // A destination that is no source gives its old block back first.
  Z w, u(make_signed(gen.uniform(9), false)), v(make_signed(gen.uniform(9), false));
  assign_with_room(w, from_word(3), 4);
  // Declared after the three records, so it is destroyed before them and they are cleared through
  // the restored hooks. The events are the old 4 limbs (16 bytes) freed, then 9 + 9 = 18 limbs (72
  // bytes) allocated.
  LoggingHooks log;
  __oxkz_mul(w.get(), u.get(), v.get());
  EXPECT_EQ(events, (std::vector<Event>{{'f', 16}, {'a', 72}}));
}

TEST_F(IntegerProduct, LargeEnoughDestinationCausesNoHeapTraffic) {
  ref::Operands gen(9);
  SCOPED_TRACE(gen.trace());
  Z w, u, v;
  // The largest product here has at most 1499 + 1499 = 2998 limbs, so w has no reason to grow in
  // any round.
  assign_with_room(w, Signed{}, 3000);
  for (size_t n : {1, 2, 3, 10, 40, 200, 1000, 1499}) {
    Signed a = make_signed(gen.uniform(n), false), b = make_signed(gen.uniform(1 + gen.below(n)), true);
    u.assign(a);
    v.assign(b);
    // The count is taken after u and v are assigned, because those assignments may resize their
    // own blocks.
    size_t before = heap_calls();
    __oxkz_mul(w.get(), u.get(), v.get());
    EXPECT_EQ(heap_calls(), before) << n << " limbs";
    ASSERT_EQ(w.value(), product(a, b));
    // w is a source: that source is copied to stack scratch.
    before = heap_calls();
    // Assigning to w adds no heap call to the count: its 3000 limbs hold either operand, so assign
    // skips the resize.
    w.assign(a);
    __oxkz_mul(w.get(), w.get(), v.get());
    ASSERT_EQ(w.value(), product(a, b));
    w.assign(b);
    __oxkz_mul(w.get(), u.get(), w.get());
    ASSERT_EQ(w.value(), product(a, b));
    w.assign(a);
    __oxkz_mul(w.get(), w.get(), w.get());
    ASSERT_EQ(w.value(), product(a, a));
    EXPECT_EQ(heap_calls(), before) << n << " limbs, aliased";
  }
}

TEST_F(IntegerProduct, AliasedCopyAboveTheStackLimitUsesAHeapChunk) {
  ref::Operands gen(10);
  Signed a = make_signed(gen.uniform(17000), false), b = make_signed(gen.uniform(5), true);
  Z w, v(b);
  // 17100 limbs hold the product of at most 17005, so w keeps its block and the copy of the
  // aliased source is what has to come from the heap.
  assign_with_room(w, a, 17100);
  {
    LoggingHooks log;
    __oxkz_mul(w.get(), w.get(), v.get());
    ASSERT_FALSE(events.empty());
    // The copy of u, in a chunk with its header, then freed with that size.
    const size_t chunk = 17000 * 4 + sizeof(void *) + sizeof(size_t);
    // Only the first and last events are pinned down, which leaves the multiplication free to use
    // heap scratch of its own in between.
    EXPECT_EQ(events.front(), (Event{'a', chunk}));
    EXPECT_EQ(events.back(), (Event{'f', chunk}));
  }
  EXPECT_TRUE(holds("copy on the heap", w, product(a, b)));
}

TEST_F(IntegerProduct, ProductBeyondTheRecordLimitAborts) {
  // Records that claim 2^26 limbs each: the limit check comes before any
  // limb is read, so one real limb is enough.
  xk_limb_t limb = 1;
  // 2^26 + 2^26 = 2^27 limbs is one more than a record can hold. These records point at a local
  // limb and own no heap block, so they must not be cleared or grown.
  xkz_rec big{1, 1 << 26, &limb};
  Z w;
  EXPECT_DEATH(__oxkz_mul(w.get(), &big, &big), "oxk: overflow in xkz type");
  // Here the sizes add up to 2^27 + 1. The short operand comes first and has a negative size, so
  // the check has to work on absolute sizes and in either operand order.
  xkz_rec longer{1, (1 << 27) - 2, &limb}, two{1, -3, &limb};
  EXPECT_DEATH(__oxkz_mul(w.get(), &two, &longer), "oxk: overflow in xkz type");
}

TEST_F(IntegerProduct, HundredThousandLimbsReachTheFastProducts) {
  ref::Operands gen(11);
  const xk_size_t n = 100000, m = 70001;
  Limbs a = gen.uniform(n), b = gen.uniform(m);
  // Setting the low bit of the top limb keeps it non-zero, so normalising cannot shorten the
  // operands and the sizes stay n and m.
  a.back() |= 1;
  b.back() |= 1;
  Limbs want(n + m);
  // The low-level product supplies the expected limbs, which ties the record function to it. An
  // error common to both would pass this comparison, hence the separate check by digit sums.
  __oxkn_mul(want.data(), a.data(), n, b.data(), m);
  Z w, u(make_signed(a, true)), v(make_signed(b, false));
  __oxkz_mul(w.get(), u.get(), v.get());
  ASSERT_TRUE(sound(w.rec()));
  EXPECT_EQ(w.rec()._xk_size, -static_cast<int>(ref::normalised(want).size()));
  EXPECT_TRUE(std::equal(want.begin(), want.begin() + (-w.rec()._xk_size), w.rec()._xk_d));
  // Independently of the dispatch: the digit sums agree modulo B - 1.
  auto mod_b1 = [](const xk_limb_t *p, size_t k) {
    // With B = 2^32, B is 1 modulo B - 1, so a number is congruent to the sum of its limbs. The
    // running remainder plus a limb stays below 2^33, and the product of two remainders fits in 64
    // bits.
    uint64_t s = 0;
    for (size_t i = 0; i < k; ++i) s = (s + p[i]) % 0xFFFFFFFFu;
    return s;
  };
  EXPECT_EQ(mod_b1(w.rec()._xk_d, n + m), mod_b1(a.data(), n) * mod_b1(b.data(), m) % 0xFFFFFFFFu);

  Limbs sq(2 * n);
  __oxkn_sqr(sq.data(), a.data(), n);
  // Squaring u in place goes from a negative value to a positive one, so the size can be used
  // directly as a length below.
  __oxkz_mul(u.get(), u.get(), u.get());
  ASSERT_TRUE(sound(u.rec()));
  EXPECT_TRUE(std::equal(sq.begin(), sq.begin() + u.rec()._xk_size, u.rec()._xk_d));
}

// ---- Products by words and powers of two ----

using IntegerWordProduct = CountedTest;

TEST_F(IntegerWordProduct, ByUnsignedAndSignedWords) {
  ref::Operands gen(12);
  SCOPED_TRACE(gen.trace());
  std::vector<xk_ulong_t> words = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  for (int iter = 0; iter < 800; ++iter) {
    Signed a = random_signed(gen, 12);
    // The first 200 rounds cycle through the listed extremes, and the rest draw words from the
    // generator. The same 32 bits serve both functions: 0xFFFFFFFF is 2^32 - 1 for mul_ui and -1
    // for mul_si.
    xk_ulong_t v = iter < 200 ? words[iter % words.size()] : gen.edgy_limb();
    auto sv = static_cast<xk_slong_t>(v);
    Signed want_u = product(a, from_word(v)), want_s = product(a, from_slong(sv));
    Z w, u(a);
    __oxkz_mul_ui(w.get(), u.get(), v);
    ASSERT_TRUE(holds("mul_ui", w, want_u)) << show(a) << " * " << v;
    __oxkz_mul_si(w.get(), u.get(), sv);
    ASSERT_TRUE(holds("mul_si", w, want_s)) << show(a) << " * " << sv;
    __oxkz_mul_ui(u.get(), u.get(), v);
    ASSERT_TRUE(holds("mul_ui in place", u, want_u)) << show(a) << " * " << v;
    // The in-place mul_ui has overwritten u, so it is reset before the signed form runs.
    u.assign(a);
    __oxkz_mul_si(u.get(), u.get(), sv);
    ASSERT_TRUE(holds("mul_si in place", u, want_s)) << show(a) << " * " << sv;
  }
  // The most negative word multiplies by 2^31 and flips the sign.
  Z w, u(make_signed({3}, false));
  // 3 * 2^31 = 0x180000000, which is the limbs {0x80000000, 1}. INT32_MIN has no positive
  // counterpart in a signed word, so its magnitude must be formed in unsigned arithmetic.
  __oxkz_mul_si(w.get(), u.get(), INT32_MIN);
  EXPECT_EQ(w.value(), make_signed({0x80000000, 1}, true));
}

TEST_F(IntegerWordProduct, ByPowersOfTwo) {
  ref::Operands gen(13);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 1500; ++iter) {
    Signed a = random_signed(gen, 10);
    auto cnt = static_cast<xk_bitcount_t>(gen.below(200));
    // Builds 2^cnt as a reference value. For cnt = 70 that is 70 / 32 + 1 = 3 limbs, with 1 << 6
    // in the top one.
    Limbs pow(cnt / 32 + 1, 0);
    pow.back() = xk_limb_t{1} << (cnt % 32);
    Signed want = product(a, make_signed(pow, false));
    Z w, u(a);
    __oxkz_mul_2exp(w.get(), u.get(), cnt);
    ASSERT_TRUE(holds("mul_2exp", w, want)) << show(a) << " << " << cnt;
    __oxkz_mul_2exp(u.get(), u.get(), cnt);
    ASSERT_TRUE(holds("mul_2exp in place", u, want)) << show(a) << " << " << cnt;
  }
  // The cases are a shift by nothing, a shift by whole limbs only, a single bit carried into a new
  // limb, and a zero that must stay at size 0 however large the count is.
  const struct {
    Signed a;
    xk_bitcount_t cnt;
    Signed want;
  } cases[] = {{make_signed({5, 6}, true), 0, make_signed({5, 6}, true)},
               {from_word(1), 64, make_signed({0, 0, 1}, false)},
               {from_word(0x80000000), 1, make_signed({0, 1}, false)},
               {Signed{}, 1000, Signed{}}};
  for (const auto &c : cases) {
    Z w, u(c.a);
    __oxkz_mul_2exp(w.get(), u.get(), c.cnt);
    EXPECT_TRUE(holds("edge", w, c.want)) << show(c.a) << " << " << c.cnt;
  }
}

// ---- Fused multiply-add ----

using FusedMultiplyAdd = CountedTest;

// w0 drawn so that every case meets: w zero, shorter or longer than the
// product, equal to it up to sign (cancellation), and of either sign.
Signed random_accumulator(ref::Operands &gen, const Signed &a, const Signed &b) {
  switch (gen.below(6)) {
    case 0: return Signed{};
    // The product's magnitude with a random sign makes either addmul or submul cancel to exactly
    // zero, while the other doubles it.
    case 1: return make_signed(product(a, b).mag, gen.below(2) != 0);
    case 2: {  // the product plus or minus a little
      Signed p = product(a, b);
      // d lies between -2 and 2, so the result ends up next to zero on either side. With a product
      // of 10 and d = -1, w0 is 9 and subtracting the product gives -1, a change of sign.
      Signed d = make_signed({static_cast<xk_limb_t>(gen.below(3))}, gen.below(2) != 0);
      return make_signed(sum(p, d).mag, gen.below(2) != 0);
    }
    // Up to two limbs longer than the product can be, so the accumulator may be the longer or the
    // shorter operand.
    default: return random_signed(gen, a.mag.size() + b.mag.size() + 2);
  }
}

TEST_F(FusedMultiplyAdd, RecordsAgainstMultiplyThenAdd) {
  ref::Operands gen(14);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 1500; ++iter) {
    size_t limit = iter % 20 == 0 ? 120 : 8;
    Signed a = random_signed(gen, limit), b = random_signed(gen, gen.below(2) ? limit : 2);
    Signed w0 = random_accumulator(gen, a, b);
    ASSERT_TRUE(all_forms("addmul", __oxkz_addmul, w0, a, b, want_addmul));
    ASSERT_TRUE(all_forms("submul", __oxkz_submul, w0, a, b, want_submul));
  }
}

TEST_F(FusedMultiplyAdd, WordsAgainstMultiplyThenAdd) {
  ref::Operands gen(15);
  SCOPED_TRACE(gen.trace());
  for (int iter = 0; iter < 6000; ++iter) {
    Signed a = random_signed(gen, 6);
    xk_ulong_t v = gen.edgy_limb();
    if (gen.below(8) == 0) v = 0;
    Signed w0 = random_accumulator(gen, a, from_word(v));
    Signed p = product(a, from_word(v));
    const struct {
      const char *name;
      void (*fn)(xkz_rec *, const xkz_rec *, xk_ulong_t);
      Signed want;
    } ops[] = {{"addmul_ui", __oxkz_addmul_ui, sum(w0, p)}, {"submul_ui", __oxkz_submul_ui, itest::difference(w0, p)}};
    for (const auto &op : ops) {
      Z w(w0), u(a);
      op.fn(w.get(), u.get(), v);
      ASSERT_TRUE(holds(op.name, w, op.want)) << show(w0) << " +- " << show(a) << " * " << v;
      ASSERT_EQ(u.value(), a);
    }
    // w = u: w +- w * v.
    Z w(a);
    // w starts at a and is also the factor, so the expected value is a + a * v. The function must
    // not read limbs it has already updated as if they were still the source.
    __oxkz_addmul_ui(w.get(), w.get(), v);
    ASSERT_TRUE(holds("addmul_ui w = u", w, sum(a, p))) << show(a) << " * " << v;
    w.assign(a);
    __oxkz_submul_ui(w.get(), w.get(), v);
    ASSERT_TRUE(holds("submul_ui w = u", w, itest::difference(a, p))) << show(a) << " * " << v;
    // The sign of sub alone selects.
    for (xk_size_t sub : {0, 5, INT32_MAX, -1, -5, INT32_MIN}) {
      // Zero counts as non-negative and selects addition. INT32_MIN is included because it cannot
      // be negated in a signed word, so only its sign is usable.
      Z x(w0), y(a);
      __oxkz_aorsmul_1(x.get(), y.get(), v, sub);
      ASSERT_TRUE(holds("aorsmul_1", x, sub >= 0 ? sum(w0, p) : itest::difference(w0, p))) << sub;
    }
  }
}

TEST_F(FusedMultiplyAdd, EdgeCases) {
  Z w, u, v;
  // w = -u * v gives size 0.
  u.assign(make_signed({7, 9}, false));
  v.assign(make_signed({3, 4}, true));
  w.assign(product(u.value(), v.value()));
  // The product of u and v is negative. Dropping its sign leaves w = -(u * v), and the addition
  // must then clear every limb and end with size 0.
  w.assign(make_signed(w.value().mag, false));
  __oxkz_addmul(w.get(), u.get(), v.get());
  EXPECT_TRUE(holds("addmul to zero", w, Signed{}));
  // submul(w, w, 1) gives 0.
  w.assign(make_signed({5, 6, 7}, true));
  v.assign(from_word(1));
  __oxkz_submul(w.get(), w.get(), v.get());
  EXPECT_TRUE(holds("submul(w, w, 1)", w, Signed{}));
  // 5 - 3 * 2 = -1: the borrow path of the same-length subtraction.
  w.assign(from_word(5));
  u.assign(from_word(3));
  __oxkz_submul_ui(w.get(), u.get(), 2);
  EXPECT_TRUE(holds("5 - 3 * 2", w, from_word(1, true)));
  // 1 - 2^32 * 1: the product is longer than w and the decrement is pending.
  w.assign(from_word(1));
  u.assign(make_signed({0, 1}, false));
  __oxkz_submul_ui(w.get(), u.get(), 1);
  EXPECT_TRUE(holds("1 - 2^32", w, from_word(0xFFFFFFFF, true)));
  // 2^64 - (2^32 + 1) * (2^32 - 1) = 1 after a borrow through a zero limb.
  w.assign(make_signed({0, 0, 1}, false));
  u.assign(make_signed({1, 1}, false));
  // (2^32 + 1) * (2^32 - 1) = 2^64 - 1, so the two upper limbs of w vanish and the size falls from
  // 3 to 1.
  __oxkz_submul_ui(w.get(), u.get(), 0xFFFFFFFF);
  EXPECT_TRUE(holds("2^64 - (2^64 - 1)", w, from_word(1)));
  // addmul_ui(w, w, 3) quadruples w.
  w.assign(make_signed({0x40000000, 0xFFFFFFFF}, true));
  // 0x40000000 * 4 = 2^32 leaves a low limb of 0 and carries 1. 0xFFFFFFFF * 4 + 1 = 0x3FFFFFFFD
  // then gives 0xFFFFFFFD and a new top limb of 3.
  __oxkz_addmul_ui(w.get(), w.get(), 3);
  EXPECT_TRUE(holds("addmul_ui(w, w, 3)", w, make_signed({0, 0xFFFFFFFD, 3}, true)));
}

TEST_F(FusedMultiplyAdd, WordFormsRunWithoutScratchOrHeap) {
  ref::Operands gen(16);
  Z w, u;
  // 40 limbs are enough for every step. w and a have at most 30 limbs and a * v at most 31, so the
  // first call leaves at most 32 limbs and the second at most 33. The third subtracts w from
  // itself.
  assign_with_room(w, Signed{}, 40);
  for (int iter = 0; iter < 300; ++iter) {
    Signed a = make_signed(gen.any(1 + gen.below(30)), gen.below(2) != 0);
    u.assign(a);
    w.assign(random_signed(gen, 30));
    // Counted after both assignments, since u may have to grow to take a.
    size_t before = heap_calls();
    __oxkz_addmul_ui(w.get(), u.get(), gen.edgy_limb());
    __oxkz_submul_ui(w.get(), u.get(), gen.edgy_limb());
    __oxkz_submul_ui(w.get(), w.get(), 1);
    ASSERT_EQ(heap_calls(), before);
    ASSERT_TRUE(sound(w.rec()));
  }
}

}  // namespace
