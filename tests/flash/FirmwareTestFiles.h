// Firmware files the tests write: random keys, the key file that names
// them (readable by its owner only), and a container of numbered 256-byte
// records from 0xFFF80000 for a device and hardware version. The flash
// fixtures and the program walk's line windows both write them.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Utx.h"
#include "core/Settings.h"
#include "flash/DevFlashFile.h"
#include "flash/FirmwareKeys.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "tests/support/HexText.h"

namespace flashtest {

inline void RandomKey(uint8_t (&key)[16]) {
  std::random_device rd;
  for (auto& b : key) b = static_cast<uint8_t>(rd());
}

// The program's key file holding the container and firmware keys.
inline void WriteFirmwareKeyFile(const uint8_t (&container)[16], const uint8_t (&firmware)[16],
                                 unsigned mode = 0600) {
  const std::string text = "# firmware keys\n" + BytesToHex(container, 16) + "\n" + BytesToHex(firmware, 16) + "\n";
  ASSERT_TRUE(WriteWholeFile(FirmwareKeyFilePath(), text.data(), text.size()));
  ::chmod(WideToUtf8(FirmwareKeyFilePath()).c_str(), mode);
}

// A container of `n` records (record i filled with the byte i) for
// `device` and hardware version `hw`, sealed with `container`.
inline std::vector<uint8_t> NumberedContainer(uint32_t n, uint32_t device, uint16_t hw,
                                              const uint8_t (&container)[16]) {
  std::vector<FlashRecord> recs(n);
  for (uint32_t i = 0; i < n; ++i) {
    recs[i].Address = 0xFFF80000u + 256 * i;
    std::memset(recs[i].Data, static_cast<int>(i), 256);
  }
  uint8_t header[128] = {};
  header[FWH_KIND] = 1;
  byteorder::PutLe32(header + FWH_DEVICE, device);
  byteorder::PutLe16(header + FWH_HW_VERSION, hw);
  return BuildCdxBytes(recs.data(), n, header, container);
}

}  // namespace flashtest
