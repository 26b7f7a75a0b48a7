// The PROFIdrive sensor-format record (parameter 979) as the drive or a
// file gives it: any bytes, any length. Only a block of exactly 84 bytes
// decodes; any other leaves the record as it was. Checks: the header's
// four fields are its nibbles and hold together again as its low 16 bits;
// each sensor's elements are the little-endian words at 4 + 40 s + 4 k;
// the type bits the page shows are those of the type word; nothing is read
// past the block (the replay runs under AddressSanitizer).
#include <span>
#include <vector>

#include "core/ByteOrder.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc2/main/logic/PrfDrvRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> block(data, data + size);
  PrfSensorFormat f;
  f.Header = 0xA5A5A5A5u;
  const bool decoded = DecodePrfSensorFormat(std::span<const uint8_t>(block.data(), block.size()), f);
  FUZZ_CHECK(decoded == (size == kPrfSensorFormatBytes));
  if (!decoded) {
    FUZZ_CHECK(f.Header == 0xA5A5A5A5u && f.Sensors == 0 && f.Sensor[1].Revolutions == 0);
    return 0;
  }
  FUZZ_CHECK(f.Header == byteorder::Le32(block.data()));
  FUZZ_CHECK(f.VersionLeast < 16 && f.VersionMost < 16 && f.Sensors < 16 && f.Indices < 16);
  FUZZ_CHECK(static_cast<uint32_t>(f.VersionLeast | f.VersionMost << 4 | f.Sensors << 8 | f.Indices << 12) ==
             (f.Header & 0xFFFFu));
  for (int s = 0; s < 2; ++s) {
    const uint8_t* e = block.data() + 4 + 4 * kPrfSensorElements * s;
    const PrfSensorDescription& d = f.Sensor[s];
    FUZZ_CHECK(d.Type == byteorder::Le32(e));
    FUZZ_CHECK(d.Resolution == byteorder::Le32(e + 4));
    FUZZ_CHECK(d.ShiftXist1 == byteorder::Le32(e + 8));
    FUZZ_CHECK(d.ShiftXist2 == byteorder::Le32(e + 12));
    FUZZ_CHECK(d.Revolutions == byteorder::Le32(e + 16));
    for (unsigned bit : kPrfSensorTypeBits)
      FUZZ_CHECK(PrfSensorTypeBit(d.Type, bit) == (((e[bit / 8] >> (bit % 8)) & 1) != 0));
  }
  FUZZ_CHECK(!PrfSensorTypeBit(0xFFFFFFFFu, 32));
  return 0;
}
