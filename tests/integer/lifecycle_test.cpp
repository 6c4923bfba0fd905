// Integer records: initialisation and release, assignment, reading words
// and limbs back, and the range predicates.
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "integer_support.hpp"
#include "support/operands.hpp"

namespace {

using itest::from_slong;
using itest::from_word;
using itest::make_signed;
using itest::Signed;
using itest::sound;
using itest::value_of;
using itest::Z;
using ref::CountedTest;
using ref::CountingAllocator;
using ref::Limbs;

// The cases below rely on a 32-bit signed word: the minimum has magnitude 2^31, which fills one
// limb and has no positive counterpart in the type.
constexpr xk_slong_t SLONG_MIN = std::numeric_limits<xk_slong_t>::min();
constexpr xk_slong_t SLONG_MAX = std::numeric_limits<xk_slong_t>::max();

// A record with the given signed size and limbs, built by hand.
struct Hand {
  // Owns the storage that z points into. Nothing here comes from the allocation hooks, so a Hand
  // suits only calls that neither resize nor clear the record, and a copied Hand would still point
  // at the first one's limbs.
  std::vector<xk_limb_t> limbs;
  xkz_rec z;
  // The size is taken as given and not checked against the list, so a case can keep extra limbs
  // above the magnitude: size -3 with four limbs gives alloc 4 and leaves limb 3 outside the
  // value.
  Hand(xk_size_t size, std::vector<xk_limb_t> l) : limbs(std::move(l)) {
    // An empty list still needs one limb, since a record has alloc of at least 1 and a readable
    // block. The size stays 0. This has to come before data() is taken, because push_back may move
    // the buffer.
    if (limbs.empty()) limbs.push_back(0);
    z = {static_cast<int>(limbs.size()), size, limbs.data()};
  }
};

// ---- Initialisation and release ----

using RecordLifecycle = CountedTest;

TEST_F(RecordLifecycle, InitGivesZeroInOneLimb) {
  xkz_rec z;
  __oxkz_init(&z);
  EXPECT_EQ(z._xk_alloc, 1);
  EXPECT_EQ(z._xk_size, 0);
  EXPECT_TRUE(sound(z));
  EXPECT_EQ(__oxkz_get_si(&z), 0);
  EXPECT_EQ(__oxkz_size(&z), 0u);
  __oxkz_clear(&z);
}

// The expected count is the bits divided by 32 and rounded up, but at least one: 33 bits give 2
// limbs, 1000 give 32, and 0 still gives 1.
TEST_F(RecordLifecycle, Init2AllocatesTheLimbsOfItsBitCapacity) {
  const struct {
    xk_bitcount_t bits;
    int limbs;
  } cases[] = {{0, 1}, {1, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 3}, {1000, 32}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bits);
    xkz_rec z;
    __oxkz_init2(&z, c.bits);
    EXPECT_EQ(z._xk_alloc, c.limbs);
    EXPECT_EQ(z._xk_size, 0);
    EXPECT_TRUE(sound(z));
    __oxkz_clear(&z);
  }
}

TEST_F(RecordLifecycle, InitsAndClearsWalkTheirListsInOrder) {
  xkz_rec a, b, c;
  // The list has no count; a null record pointer ends it, and the cast gives that marker the same
  // type as the other arguments.
  __oxkz_inits(&a, &b, &c, static_cast<xkz_rec *>(nullptr));
  EXPECT_EQ(CountingAllocator::live_blocks(), 3u);
  for (const xkz_rec *z : {&a, &b, &c}) EXPECT_TRUE(sound(*z));
  __oxkz_realloc(&b, 5);  // clears frees each record with its own size
  __oxkz_clears(&a, &b, &c, static_cast<xkz_rec *>(nullptr));
  // One free per record: the resize of b in between must not show up as a free of its own.
  EXPECT_EQ(CountingAllocator::counts().frees, 3u);
}

TEST_F(RecordLifecycle, ClearedRecordCanBeInitialisedAgain) {
  xkz_rec z;
  __oxkz_init2(&z, 200);
  __oxkz_clear(&z);
  __oxkz_init(&z);
  EXPECT_EQ(z._xk_alloc, 1);
  __oxkz_clear(&z);
}

// A hook that records the size it is asked for and hands out a small block,
// so that the largest legal request can be checked without 512 MiB.
size_t requested_bytes = 0;
// Aligned so that it can serve as limbs. It has room for 16 of them, so it suits only calls that
// reserve a huge block without filling it.
alignas(8) unsigned char stand_in[64];
void *recording_allocate(size_t bytes) {
  requested_bytes = bytes;
  return stand_in;
}
void ignoring_free(void *, size_t) {}

TEST(RecordLimit, Init2PassesTheLargestLegalCapacityToTheHook) {
  __oxk_set_memory_functions(recording_allocate, nullptr, ignoring_free);
  xkz_rec z;
  // The product is 4294967264, or 2^32 - 32, so it still fits a 32-bit unsigned word without
  // wrapping.
  __oxkz_init2(&z, 134217727u * 32);  // exactly 2^27 - 1 limbs
  EXPECT_EQ(requested_bytes, 134217727u * 4);
  EXPECT_EQ(z._xk_alloc, 134217727);
  // Must run while ignoring_free is installed: the block is a static array, and no real free
  // function may receive it.
  __oxkz_clear(&z);
  __oxk_set_memory_functions(nullptr, nullptr, nullptr);
}

TEST(RecordLimitDeathTest, Init2BeyondTheRecordLimitAborts) {
  // Left uninitialised and never cleared, because each call runs and dies in the child process of
  // the death test.
  xkz_rec z;
  // 0xFFFFFFFF bits would need 2^27 limbs, whose bit count wraps to 0.
  EXPECT_DEATH(__oxkz_init2(&z, 0xFFFFFFFFu), "^oxk: overflow in xkz type\n$");
  // One bit above the largest capacity, 4294967265, rounds up to 2^27 limbs, one more than a
  // record may hold.
  EXPECT_DEATH(__oxkz_init2(&z, 134217727u * 32 + 1), "^oxk: overflow in xkz type\n$");
}

TEST(RecordLimitDeathTest, InitSetOfAnOversizedRecordAborts) {
  // A hand-built source claiming 2^27 limbs: the check comes before any
  // limb is read.
  xk_limb_t limb = 1;
  // Both signs are tried because the limit applies to the magnitude of the size; a negative size
  // must not slip under it.
  for (int size : {134217728, -134217728}) {
    xkz_rec big = {1, size, &limb};
    xkz_rec w;
    EXPECT_DEATH(__oxkz_init_set(&w, &big), "^oxk: overflow in xkz type\n$");
  }
}

// ---- Arrays sharing one block ----

using RecordArray = CountedTest;

// Frees an array's block exactly as its caller must: once, through the free
// hook, with count * (nlimbs + 1) * 4 bytes.
void release_array(xkz_rec *arr, xk_size_t count, xk_size_t nlimbs) {
  (*__oxk_free_func)(arr[0]._xk_d, static_cast<size_t>(count) * (nlimbs + 1) * 4);
}

TEST_F(RecordArray, EachElementOwnsNlimbsPlusOneLimbs) {
  const struct {
    // Negative bit counts behave like 0: -100 gives no value limbs, not -3, and each element keeps
    // just its spare limb.
    xk_size_t nbits, nlimbs;
  } cases[] = {{0, 0}, {1, 1}, {32, 1}, {33, 2}, {70, 3}, {-5, 0}, {-100, 0}};
  constexpr xk_size_t count = 5;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.nbits);
    xkz_rec arr[count];
    size_t allocations = CountingAllocator::counts().allocations;
    __oxkz_array_init(arr, count, c.nbits);
    EXPECT_EQ(CountingAllocator::counts().allocations, allocations + 1);  // one block for all
    // For 70 bits the block is 5 * (3 + 1) * 4 = 80 bytes, and the elements start 4 limbs apart.
    EXPECT_EQ(CountingAllocator::size_of(arr[0]._xk_d), static_cast<size_t>(count) * (c.nlimbs + 1) * 4);
    for (xk_size_t i = 0; i < count; ++i) {
      EXPECT_EQ(arr[i]._xk_alloc, c.nlimbs + 1);
      EXPECT_EQ(arr[i]._xk_size, 0);
      EXPECT_EQ(arr[i]._xk_d, arr[0]._xk_d + i * (c.nlimbs + 1));
      // The ownership check is switched off because an element's pointer lies inside the shared
      // block, whose size is not that of a single element.
      EXPECT_TRUE(sound(arr[i], false));
    }
    // The elements are not cleared one by one: only the first pointer is the start of a block the
    // hook handed out.
    release_array(arr, count, c.nlimbs);
  }
}

TEST_F(RecordArray, EmptyArrayAllocatesNothing) {
  xkz_rec arr[1];
  __oxkz_array_init(arr, 0, 64);
  __oxkz_array_init(arr, -3, 64);
  EXPECT_EQ(heap_calls(), 0u);
}

TEST_F(RecordArray, FullWidthSumsStayInsideTheirElement) {
  // Sums reserve one limb above the longer operand. With 70-bit elements
  // that is limb 3, the spare limb: it must not be the next element's limb 0,
  // and it must exist for the last element.
  constexpr xk_size_t count = 4, nbits = 70, nlimbs = 3;
  xkz_rec arr[count];
  __oxkz_array_init(arr, count, nbits);
  Z big(make_signed({0xFFFFFFFF, 0xFFFFFFFF, 0x1F}, false));  // 2^69 - 1
  // Taken after big is built, so that the count at the end covers only the sums and differences.
  size_t calls = heap_calls();
  // Last element first, so that a limb written past an element's own share
  // lands on a neighbour that already holds its value.
  for (xk_size_t i = count; i-- > 0;) __oxkz_add(&arr[i], big.get(), big.get());  // 2^70 - 2
  for (xk_size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(value_of(arr[i]), make_signed({0xFFFFFFFE, 0xFFFFFFFF, 0x3F}, false));
    EXPECT_TRUE(sound(arr[i], false));
  }
  // In place, (2^70 - 2) - (2^69 - 1) gives 2^69 - 1 again, which is the value of big.
  for (xk_size_t i = count; i-- > 0;) __oxkz_sub(&arr[i], &arr[i], big.get());
  for (xk_size_t i = 0; i < count; ++i) EXPECT_EQ(value_of(arr[i]), big.value());
  EXPECT_EQ(heap_calls(), calls);  // no element was ever grown
  release_array(arr, count, nlimbs);
}

// ---- Assignment ----

using Assignment = CountedTest;

TEST_F(Assignment, WordsKeepTheirSignAndNeverReallocate) {
  const xk_slong_t values[] = {0, 1, -1, 0x7FFF, -0x8000, SLONG_MAX, SLONG_MIN, SLONG_MIN + 1};
  Z z;
  // One limb holds any word, so the limb that init provides is enough for every value below.
  size_t calls = heap_calls();
  for (xk_slong_t v : values) {
    SCOPED_TRACE(v);
    __oxkz_set_si(z.get(), v);
    EXPECT_TRUE(sound(z.rec()));
    EXPECT_EQ(z.value(), from_slong(v));
    EXPECT_EQ(__oxkz_get_si(z.get()), v);
    EXPECT_EQ(__oxkz_cmp_si(z.get(), v), 0);
  }
  for (xk_ulong_t v : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(v);
    __oxkz_set_ui(z.get(), v);
    EXPECT_TRUE(sound(z.rec()));
    EXPECT_EQ(z.value(), from_word(v));
    EXPECT_EQ(__oxkz_get_ui(z.get()), v);
  }
  EXPECT_EQ(heap_calls(), calls);
}

TEST_F(Assignment, MostNegativeLongIsOneLimbOfTwoToThe31) {
  Z z;
  __oxkz_set_si(z.get(), SLONG_MIN);
  EXPECT_EQ(z.rec()._xk_size, -1);
  EXPECT_EQ(z.rec()._xk_d[0], 0x80000000u);
  EXPECT_EQ(__oxkz_get_si(z.get()), SLONG_MIN);
  xkz_rec w;
  __oxkz_init_set_si(&w, SLONG_MIN);
  EXPECT_EQ(w._xk_alloc, 1);
  EXPECT_EQ(value_of(w), z.value());
  __oxkz_clear(&w);
}

TEST_F(Assignment, SetCopiesAnyValueAndGrowsOnlyWhenNeeded) {
  ref::Operands gen(11);
  SCOPED_TRACE(gen.trace());
  for (size_t n : {0, 1, 2, 3, 17, 40}) {
    Signed a = make_signed(gen.any(n), gen.below(2) != 0);
    // A random operand may normalise to zero. For n > 0 it is replaced by n limbs of 7, so that
    // each length above 0 tests a nonzero value.
    if (a.mag.empty() && n > 0) a = make_signed(Limbs(n, 7), true);
    Z u(a), w;
    __oxkz_set(w.get(), u.get());
    EXPECT_TRUE(sound(w.rec()));
    EXPECT_EQ(w.value(), a);
    // w starts with one limb, so its final alloc shows exact growth: 17 limbs for a 17-limb value,
    // and still 1 for zero.
    EXPECT_EQ(w.rec()._xk_alloc, std::max<int>(1, static_cast<int>(a.mag.size())));
    // A large record keeps its allocation when it takes a small value.
    Z big(make_signed(Limbs(50, 9), false));
    size_t calls = heap_calls();
    __oxkz_set(big.get(), u.get());
    // The longest sample has 40 limbs, so the 50 already there suffice and no hook may be called.
    EXPECT_EQ(heap_calls(), calls);
    EXPECT_EQ(big.rec()._xk_alloc, 50);
    EXPECT_EQ(big.value(), a);
    // Aliased: nothing changes.
    __oxkz_set(u.get(), u.get());
    EXPECT_EQ(u.value(), a);
    EXPECT_TRUE(sound(u.rec()));
  }
}

TEST_F(Assignment, InitSetAllocatesExactlyTheSourceLimbs) {
  for (const Signed &a : {Signed{}, from_word(5, true), make_signed({1, 2, 3}, true), make_signed(Limbs(9, 1), false)}) {
    SCOPED_TRACE(itest::show(a));
    Z u(a);
    u.reserve(30);  // the copy takes the value's size, not the source's allocation
    xkz_rec w;
    __oxkz_init_set(&w, u.get());
    EXPECT_EQ(w._xk_alloc, std::max<int>(1, static_cast<int>(a.mag.size())));
    EXPECT_TRUE(sound(w));
    EXPECT_EQ(value_of(w), a);
    __oxkz_clear(&w);
  }
  xkz_rec w;
  __oxkz_init_set_ui(&w, 0xFFFFFFFFu);
  EXPECT_EQ(w._xk_alloc, 1);
  EXPECT_EQ(value_of(w), from_word(0xFFFFFFFFu));
  __oxkz_clear(&w);
  // Reusing w is allowed because it was just cleared. Zero also gets a limb of its own, which the
  // soundness check confirms.
  __oxkz_init_set_ui(&w, 0);
  EXPECT_TRUE(sound(w));
  EXPECT_EQ(w._xk_size, 0);
  __oxkz_clear(&w);
}

TEST_F(Assignment, SwapExchangesRecordsWithoutMovingLimbs) {
  Z a(make_signed({1, 2, 3}, true)), b(from_word(9));
  const xk_limb_t *ad = a.rec()._xk_d, *bd = b.rec()._xk_d;
  size_t calls = heap_calls();
  __oxkz_swap(a.get(), b.get());
  EXPECT_EQ(heap_calls(), calls);
  EXPECT_EQ(a.rec()._xk_d, bd);
  EXPECT_EQ(b.rec()._xk_d, ad);
  // The allocation counts travel with the pointers; otherwise a later clear would free each block
  // with the wrong size.
  EXPECT_EQ(a.rec()._xk_alloc, 1);
  EXPECT_EQ(b.rec()._xk_alloc, 3);
  EXPECT_EQ(a.value(), from_word(9));
  EXPECT_EQ(b.value(), make_signed({1, 2, 3}, true));
  __oxkz_swap(a.get(), a.get());
  EXPECT_EQ(a.value(), from_word(9));
}

TEST_F(Assignment, NegAndAbsDistinctAndInPlace) {
  // The value with two zero low limbs shows that the sign and the zero test depend on the size,
  // not on limb 0.
  const Signed values[] = {Signed{}, from_word(1), from_word(1, true), make_signed({0, 0, 5}, true),
                           make_signed(Limbs(12, 0xFFFFFFFF), false)};
  for (const Signed &a : values) {
    SCOPED_TRACE(itest::show(a));
    Signed minus = itest::negated(a), absolute = make_signed(a.mag, false);
    Z u(a), w;
    __oxkz_neg(w.get(), u.get());
    EXPECT_TRUE(sound(w.rec()));
    EXPECT_EQ(w.value(), minus);
    __oxkz_abs(w.get(), u.get());
    EXPECT_TRUE(sound(w.rec()));
    EXPECT_EQ(w.value(), absolute);
    // Neither call with a separate destination may alter its source.
    EXPECT_EQ(u.value(), a);
    // In place only the size changes: same block, no hook call.
    const xk_limb_t *d = u.rec()._xk_d;
    size_t calls = heap_calls();
    __oxkz_neg(u.get(), u.get());
    EXPECT_EQ(u.value(), minus);
    EXPECT_TRUE(sound(u.rec()));
    __oxkz_abs(u.get(), u.get());
    EXPECT_EQ(u.value(), absolute);
    EXPECT_EQ(u.rec()._xk_d, d);
    EXPECT_EQ(heap_calls(), calls);
  }
}

// ---- Reading back ----

TEST(ReadingBack, GetSiReducesToTheLow31BitsWithTheSign) {
  // Non-negative values keep the low 31 bits of limb 0. Negative ones give -1 - ((limb 0 - 1) mod
  // 2^31), so that -2^31 survives: 0x80000001 yields -1, and a zero low limb yields the minimum.
  // The unsigned result is limb 0 whatever the sign.
  const struct {
    xk_size_t size;
    std::vector<xk_limb_t> limbs;
    xk_slong_t si;
    xk_ulong_t ui;
  } cases[] = {
      {0, {}, 0, 0},
      {1, {7}, 7, 7},
      {-1, {7}, -7, 7},
      {1, {0x7FFFFFFF}, SLONG_MAX, 0x7FFFFFFF},
      {1, {0x80000000}, 0, 0x80000000},             // 2^31 is outside the range
      {-1, {0x80000000}, SLONG_MIN, 0x80000000},    // -2^31 is inside
      {-1, {0x80000001}, -1, 0x80000001},
      {1, {0xFFFFFFFF}, SLONG_MAX, 0xFFFFFFFF},
      {-1, {0xFFFFFFFF}, SLONG_MIN + 1, 0xFFFFFFFF},
      {-2, {5, 1}, -5, 5},                          // -(2^32 + 5)
      {2, {0, 1}, 0, 0},
      {-2, {0, 1}, SLONG_MIN, 0},
      {-3, {0x80000000, 4, 4}, SLONG_MIN, 0x80000000},
  };
  for (const auto &c : cases) {
    Hand h(c.size, c.limbs);
    SCOPED_TRACE(c.size);
    SCOPED_TRACE(c.limbs.empty() ? 0u : c.limbs[0]);
    EXPECT_EQ(__oxkz_get_si(&h.z), c.si);
    EXPECT_EQ(__oxkz_get_ui(&h.z), c.ui);
    EXPECT_EQ(__oxkz_size(&h.z), static_cast<size_t>(c.size < 0 ? -c.size : c.size));
  }
}

TEST(ReadingBack, GetlimbnIsZeroOutsideTheMagnitude) {
  Hand h(-3, {10, 20, 30, 99});  // limb 3 is beyond the size
  EXPECT_EQ(__oxkz_getlimbn(&h.z, 0), 10u);
  EXPECT_EQ(__oxkz_getlimbn(&h.z, 2), 30u);
  EXPECT_EQ(__oxkz_getlimbn(&h.z, 3), 0u);
  // Negative indexes, down to the smallest one, count as outside and must not reach memory before
  // the block.
  EXPECT_EQ(__oxkz_getlimbn(&h.z, -1), 0u);
  EXPECT_EQ(__oxkz_getlimbn(&h.z, std::numeric_limits<xk_size_t>::min()), 0u);
  // Limb 0 holds a leftover 42 while the size is 0, so the answer must come from the size and not
  // from the stored limb.
  Hand zero(0, {42});
  EXPECT_EQ(__oxkz_getlimbn(&zero.z, 0), 0u);
}

TEST(RangePredicates, FollowSizeAndLimbZero) {
  const struct {
    xk_size_t size;
    xk_limb_t low;
    int ulong_p, ushort_p, slong_p, sshort_p;
  } cases[] = {
      {0, 0, 1, 1, 1, 1},
      {1, 0xFFFF, 1, 1, 1, 0},
      {1, 0x10000, 1, 0, 1, 0},
      {1, 0x7FFF, 1, 1, 1, 1},
      {1, 0x8000, 1, 1, 1, 0},
      {-1, 0x8000, 0, 0, 1, 1},
      {-1, 0x8001, 0, 0, 1, 0},
      {-1, 1, 0, 0, 1, 1},               // -1 fits no unsigned type
      {1, 0x7FFFFFFF, 1, 0, 1, 0},
      {1, 0x80000000, 1, 0, 0, 0},       // 2^31
      {-1, 0x80000000, 0, 0, 1, 0},      // -2^31
      {-1, 0x80000001, 0, 0, 0, 0},
      {1, 0xFFFFFFFF, 1, 0, 0, 0},
      {2, 1, 0, 0, 0, 0},
      {-2, 1, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    // The second limb is always 1. With size 1 or -1 it lies beyond the magnitude and must be
    // ignored; with size 2 the value is 2^32 + 1, which fits none of the types.
    Hand h(c.size, {c.low, 1});
    SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.low));
    EXPECT_EQ(__oxkz_fits_ulong_p(&h.z), c.ulong_p);
    // The int predicates share the columns of the long ones because both widths are 32 bits here.
    EXPECT_EQ(__oxkz_fits_uint_p(&h.z), c.ulong_p);
    EXPECT_EQ(__oxkz_fits_ushort_p(&h.z), c.ushort_p);
    EXPECT_EQ(__oxkz_fits_slong_p(&h.z), c.slong_p);
    EXPECT_EQ(__oxkz_fits_sint_p(&h.z), c.slong_p);
    EXPECT_EQ(__oxkz_fits_sshort_p(&h.z), c.sshort_p);
  }
}

}  // namespace
