// The PROFIdrive fault buffer as the drive answers its object read: any
// bytes, any length. Only a block of exactly 260 bytes decodes; any other
// leaves the record as it was. Checks: a decoded record holds the block's
// words at their places; every cell text of the grid is what the page
// may draw (fixed columns 1..8, a code of four upper-case hex digits and
// "h", a number in decimal, the sub-index 0..63); nothing is read past
// the block (the replay runs under AddressSanitizer).
#include <cstring>
#include <cwctype>
#include <span>
#include <vector>

#include "core/ByteOrder.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc2/main/logic/PrfDrvRecords.h"

namespace {

bool Decimal(const std::wstring& t, unsigned long maximum) {
  if (t.empty() || t.size() > 5) return false;
  for (wchar_t c : t)
    if (c < L'0' || c > L'9') return false;
  return std::stoul(t) <= maximum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so that a read past the input is one past the block.
  std::vector<uint8_t> block(data, data + size);
  PrfFaultBuffer record;
  record.Counter = 0xBEEF;
  const bool decoded = DecodePrfFaultBuffer(std::span<const uint8_t>(block.data(), block.size()), record);
  FUZZ_CHECK(decoded == (size == kPrfFaultBufferBytes));
  if (!decoded) {
    FUZZ_CHECK(record.Counter == 0xBEEF);
    for (int i = 0; i < kPrfFaultEntries; ++i) FUZZ_CHECK(record.Code[i] == 0 && record.Number[i] == 0);
  } else {
    FUZZ_CHECK(record.Counter == byteorder::Le16(block.data()));
    for (int i = 0; i < kPrfFaultEntries; ++i) {
      FUZZ_CHECK(record.Code[i] == byteorder::Le16(block.data() + kPrfFaultCodesAt + 2 * i));
      FUZZ_CHECK(record.Number[i] == byteorder::Le16(block.data() + kPrfFaultNumbersAt + 2 * i));
    }
  }
  for (int row = 0; row <= kPrfFaultEntries + 1; ++row) {
    for (int column = -1; column <= kPrfFaultColumns; ++column) {
      const PrfFaultBuffer* shown = decoded ? &record : nullptr;
      for (const PrfFaultBuffer* b : {shown, static_cast<const PrfFaultBuffer*>(nullptr)}) {
        const std::wstring t = PrfFaultCellText(b, column, row);
        const bool inside = row >= 1 && row <= kPrfFaultEntries && column >= 0 && column < kPrfFaultColumns;
        if (!inside) {
          FUZZ_CHECK(t.empty());
          continue;
        }
        const int entry = row - 1;
        switch (column) {
          case 0:
          case 1: FUZZ_CHECK(Decimal(t, 8) && std::stoul(t) >= 1); break;
          case 2: FUZZ_CHECK(b ? Decimal(t, 65535) && std::stoul(t) == b->Number[entry] : t == L"---"); break;
          case 3:
            if (!b) {
              FUZZ_CHECK(t == L"---");
              break;
            }
            FUZZ_CHECK(t.size() == 5 && t[4] == L'h');
            for (int k = 0; k < 4; ++k) FUZZ_CHECK(std::iswxdigit(t[k]) && !std::iswlower(t[k]));
            FUZZ_CHECK(std::stoul(t.substr(0, 4), nullptr, 16) == b->Code[entry]);
            break;
          default: FUZZ_CHECK(Decimal(t, 63) && std::stoul(t) == static_cast<unsigned long>(entry)); break;
        }
      }
    }
  }
  return 0;
}
