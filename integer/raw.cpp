// Integers to and from C streams in a portable sign-and-magnitude format: a
// 4-byte big-endian byte count b (two's complement -b for a negative value,
// 0 for zero), then the b magnitude bytes, most significant first. The format
// does not depend on the limb size or byte order of the host.
#include <cstdio>

#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"

namespace oxk {
namespace {

void store_be32(unsigned char *p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

uint32_t load_be32(const unsigned char *p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The magnitude is read in pieces of at most this many bytes, so that the
// scratch held never runs more than one piece ahead of the bytes that arrived.
constexpr size_t RAW_PIECE_BYTES = 65536;

// A piece of the magnitude as read: a header, then `len` bytes.
struct RawPiece {
  RawPiece *next;
  size_t len;
  unsigned char *bytes() { return reinterpret_cast<unsigned char *>(this + 1); }
};

}  // namespace
}  // namespace oxk

extern "C" {

size_t __oxkz_out_raw(FILE *stream, const xkz_rec *z) {
  using namespace oxk;
  if (stream == nullptr) stream = stdout;
  const xk_size_t n = abs_size(z->_xk_size);
  const xk_limb_t *up = z->_xk_d;

  // The block ends with the limbs back to front, each most significant byte
  // first; the header goes just before the first non-zero byte.
  const size_t block_bytes = 4 * static_cast<size_t>(n) + 4;
  auto *block = static_cast<unsigned char *>((*__oxk_allocate_func)(block_bytes));
  for (xk_size_t i = 0; i < n; ++i) store_be32(block + 4 + 4 * static_cast<size_t>(i), up[n - 1 - i]);
  const size_t lead = n == 0 ? 0 : static_cast<size_t>(count_leading_zeros(up[n - 1]) / 8);
  const uint32_t b = static_cast<uint32_t>(4 * static_cast<size_t>(n) - lead);  // < 2^29
  store_be32(block + lead, z->_xk_size < 0 ? 0u - b : b);

  const size_t items = std::fwrite(block + lead, b + 4, 1, stream);
  (*__oxk_free_func)(block, block_bytes);
  return items == 1 ? static_cast<size_t>(b) + 4 : 0;
}

// The header is trusted only as far as the record limit: a count that no
// record can hold ends the process before anything is read, and the magnitude
// goes into scratch pieces allocated as its bytes arrive, so a header that
// claims more bytes than follow costs at most one piece beyond those that
// came. The record is written only once the whole magnitude is in hand; a
// short read returns 0 and leaves it exactly as it was, value, limbs and
// allocation.
size_t __oxkz_inp_raw(xkz_rec *z, FILE *stream) {
  using namespace oxk;
  if (stream == nullptr) stream = stdin;
  unsigned char header[4];
  if (std::fread(header, 1, 4, stream) != 4) return 0;
  // b is the magnitude of the signed count taken as unsigned, so 80 00 00 00
  // means 2^31 bytes, not a negative size.
  const uint32_t field = load_be32(header);
  const bool negative = (field & 0x80000000u) != 0;
  const uint32_t b = negative ? 0u - field : field;
  const uint64_t limbs = (static_cast<uint64_t>(b) + 3) / 4;
  if (limbs == 0) {
    z->_xk_size = 0;
    return 4;
  }
  check_record_limbs(limbs);

  // Every piece but the last holds RAW_PIECE_BYTES and so comes from the heap;
  // only a short last piece can be carved from this frame.
  TmpMarker marker;
  RawPiece *first = nullptr;
  RawPiece **link = &first;
  for (uint32_t left = b; left > 0;) {
    const size_t len = left < RAW_PIECE_BYTES ? left : RAW_PIECE_BYTES;
    const size_t piece_bytes = sizeof(RawPiece) + len;
    auto *piece = static_cast<RawPiece *>(OXK_TMP_ALLOC(marker, piece_bytes));
    piece->next = nullptr;
    piece->len = len;
    *link = piece;
    link = &piece->next;
    if (std::fread(piece->bytes(), 1, len, stream) != len) return 0;
    left -= static_cast<uint32_t>(len);
  }

  // Byte k of the magnitude (from the front) has weight 256^(b-1-k): gather
  // bytes most significant first and store a limb each time the weight
  // reaches a multiple of 4. The top limb's missing high bytes stay zero.
  const xk_size_t n = static_cast<xk_size_t>(limbs);
  xk_limb_t *rp = grow(z, n);
  xk_limb_t acc = 0;
  uint32_t weight = b;  // bytes not yet gathered: the next has weight 256^(weight-1)
  for (RawPiece *piece = first; piece != nullptr; piece = piece->next) {
    const unsigned char *p = piece->bytes();
    size_t i = 0;
    while (i < piece->len) {
      // On a limb boundary, whole limbs go in four bytes at a time.
      if (weight % 4 == 0)
        for (; i + 4 <= piece->len; i += 4, weight -= 4) rp[weight / 4 - 1] = load_be32(p + i);
      if (i == piece->len) break;
      acc = (acc << 8) | p[i++];
      if (--weight % 4 == 0) {
        rp[weight / 4] = acc;
        acc = 0;
      }
    }
  }
  const xk_size_t size = normalised_size(rp, n);
  z->_xk_size = negative ? -size : size;
  return static_cast<size_t>(b) + 4;
}

}  // extern "C"
