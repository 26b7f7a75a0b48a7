// Fuzz target: the five capture-file (.dmg) readers. Byte 0 chooses how
// the rest is fed: even, as it stands; odd, with its check sealed first
// (the CRC of versions 1-3, the ones-complement word of the old layouts),
// so that inputs reach the readers behind the checks. The previous
// records given to the reader hold out-of-range values that an accepted
// file must not carry over. An accepted capture holds at most the chart's
// records, a checked configuration, texts that end inside their fields
// and a positive period.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Crc16.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/OscFuzz.h"
#include "scope/core/OscSignals.h"
#include "scope/files/CaptureFiles.h"

namespace {

void Seal(std::vector<uint8_t>& f) {
  if (f.size() < 18) return;
  const DmgLayout l = DmgRecogniseLayout(f.data(), f.size());
  if (l == DmgLayout::Kvn || l == DmgLayout::ModelTag) {
    byteorder::PutLe16(f.data(), 0);
    uint32_t s = 0;
    for (std::size_t i = 0; i < f.size(); i += 2) {
      s += f[i] | (i + 1 < f.size() ? f[i + 1] << 8 : 0);
      s = (s & 0xFFFF) + (s >> 16);
    }
    byteorder::PutLe16(f.data(), static_cast<uint16_t>(~s));
  } else {
    byteorder::PutLe16(f.data(), Crc16Modbus(f.data() + 2, f.size() - 2));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OscFuzzReady();
  if (size < 1) return 0;
  std::vector<uint8_t> f(data + 1, data + size);
  if (data[0] & 1) Seal(f);

  DmgCapture cap;
  std::memset(&cap.Config, 0xEE, sizeof cap.Config);  // the viewer's previous records, out of range
  std::memset(&cap.Fft, 0xEE, sizeof cap.Fft);
  const DmgReadStatus st = ReadDmgBytes(f.data(), f.size(), cap);
  if (st != DmgReadStatus::Accepted) return 0;

  FUZZ_CHECK(cap.Samples.size() <= kDmgMaxRecords);
  FUZZ_CHECK(cap.Samples.size() <= cap.Announced);
  FUZZ_CHECK(OscValidateChannelConfig(cap.Config, CaptureCheckTables(cap)));
  if (cap.Layout == DmgLayout::Version3) FUZZ_CHECK(OscValidateFftConfig(cap.Fft));
  if (cap.Layout == DmgLayout::Kvn)
    for (const auto& ch : cap.Config.Channel) FUZZ_CHECK(ch.SignalIndex < kKvnSignalCount);
  for (const auto& ch : cap.Names.Name)
    for (const auto& name : ch) FUZZ_CHECK(name[49] == 0);
  for (const auto& ch : cap.Names.Unit)
    for (const auto& unit : ch) FUZZ_CHECK(unit[9] == 0);
  FUZZ_CHECK(cap.TimeBase.Value[9] == 0 && cap.TimeBase.Unit[5] == 0);
  FUZZ_CHECK(std::isfinite(cap.TimeBase.Period) && cap.TimeBase.Period > 0);
  return 0;
}
