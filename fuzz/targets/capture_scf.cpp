// Fuzz target: the oscilloscope configuration file (.scf) check. Byte 0:
// bit 0 seals the CRC of the rest first, bits 1-3 choose the current
// model code (0..7). Only a 208-byte file of version 1 with a right CRC
// gets past the check, and the answer follows the model codes.
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Crc16.h"
#include "fuzz/support/FuzzSupport.h"
#include "scope/files/CaptureFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> f(data + 1, data + size);
  if ((data[0] & 1) && f.size() >= 2) byteorder::PutLe16(f.data(), Crc16Modbus(f.data() + 2, f.size() - 2));
  const uint8_t current = (data[0] >> 1) & 7;
  OscChannelConfig config{};
  OscFftConfig fft{};
  uint8_t code = 0;
  const ScfCheck r = CheckScfBytes(f.data(), f.size(), current, config, fft, code);
  if (r == ScfCheck::Corrupt) return 0;
  FUZZ_CHECK(f.size() == kScfFileSize && f[2] == 1 && f[3] == 0);
  FUZZ_CHECK(code == f[4]);
  FUZZ_CHECK(std::memcmp(&config, &f[32], sizeof config) == 0);
  FUZZ_CHECK((r == ScfCheck::Apply) == (code == current));
  FUZZ_CHECK(r != ScfCheck::AskOtherModel || (code >= 4 && code <= 7));
  (void)ScfModelName(code);
  return 0;
}
