// The trial-division tables, generated at compile time from their definitions
// in trialdiv_tab.hpp.
#include "kernel/trialdiv_tab.hpp"

namespace {

constexpr auto ptab = oxk::make_trialdiv_rows();

// The row layout the residue bound gives: eight primes in row 0, and runs that
// end exactly after the 100th, 500th and 1000th prime in rows 27, 210 and 460.
static_assert(ptab[0].product == 3u * 5 * 7 * 11 * 13 * 17 * 19 * 23 && ptab[0].product == 0x06A61043u);
static_assert(oxk::row_first(ptab[28]) == 100 && oxk::row_first(ptab[211]) == 500 &&
              oxk::row_first(ptab[461]) == 1000);
static_assert(oxk::row_first(ptab[462]) + oxk::row_count(ptab[462]) == oxk::TRIALDIV_PRIMES);

}  // namespace

namespace oxk {

constinit const std::array<TrialdivPrime, TRIALDIV_PRIMES> oxk_primes_dtab = make_trialdiv_primes();
constinit const std::array<TrialdivRow, TRIALDIV_ROWS> oxk_primes_ptab = ptab;

}  // namespace oxk
