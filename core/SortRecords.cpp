/*
 * Sorts three record layouts in place by giving MergeSortRaw a record size and a key comparison. A
 * null array or fewer than two records is left untouched. Keys are assembled byte by byte, so
 * records need no alignment and host byte order has no effect.
 */
#include "core/SortRecords.h"

namespace {

uint32_t U32At(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint64_t MacKey(const unsigned char* e) {
  uint64_t k = 0;
  // Starts at byte 9 so that it ends up on top: bytes 4 to 9 of 01 00 00 00 00 02 give
  // 0x020000000001.
  for (int b = 9; b >= 4; --b) k = (k << 8) | e[b];
  return k;
}

}  // namespace

void SortRecords8(void* records, uint32_t count) {
  sortrecords_detail::MergeSortRaw(static_cast<unsigned char*>(records), count, 8,
                                   [](const unsigned char* a, const unsigned char* b) { return U32At(a) < U32At(b); });
}

void SortRecords12(void* records, uint32_t count) {
  sortrecords_detail::MergeSortRaw(static_cast<unsigned char*>(records), count, 12,
                                   [](const unsigned char* a, const unsigned char* b) {
                                     const uint32_t ka = U32At(a + 4);
                                     const uint32_t kb = U32At(b + 4);
                                     if (ka != kb) return ka < kb;
                                     return a[8] < b[8];
                                   });
}

void SortDiscoveredDrives(void* entries, uint32_t count) {
  sortrecords_detail::MergeSortRaw(static_cast<unsigned char*>(entries), count, kDriveListEntrySize,
                                   [](const unsigned char* a, const unsigned char* b) { return MacKey(a) < MacKey(b); });
}
