// Fuzz target: the .cdx container reader of the VC2/AFE line.
//
// The first input byte picks the form of the rest: even, the rest is a
// container file as stored; odd, the rest is a container in clear, which
// the target enciphers with its own test key and seals with the XOR word
// first, so that inputs reach the tests behind the deciphering.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flash/Aes128.h"
#include "flash/DevFlashFile.h"
#include "links/Comxline.h"

namespace {
// A key of this fuzz target only.
const uint8_t kTestKey[16] = {'f', 'u', 'z', 'z', '-', 'c', 'o', 'n', 't', 'a', 'i', 'n', 'e', 'r', '-', '1'};
constexpr std::size_t kRecord = sizeof(FlashRecord);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool plain = data[0] & 1;
  std::vector<uint8_t> file(data + 1, data + size);
  std::vector<uint32_t> addresses;
  if (plain && file.size() >= kCdxHeaderSize) {
    const std::size_t n = (file.size() - kCdxHeaderSize) / kRecord;
    uint8_t schedule[kAesScheduleSize];
    AesKeyExpand(schedule, kTestKey);
    CdxEncipherHeader(file.data(), schedule);
    for (std::size_t i = 0; i < n; ++i) addresses.push_back(comx::Le32(file.data() + kCdxHeaderSize + i * kRecord));
    std::vector<uint32_t> sealed = addresses;
    CdxEncipherAddresses(sealed, file.data(), schedule);
    for (std::size_t i = 0; i < n; ++i) comx::PutLe32(file.data() + kCdxHeaderSize + i * kRecord, sealed[i]);
    comx::PutLe16(file.data(), 0);
    comx::PutLe16(file.data(), CdxXorWords(file.data(), file.size()));
  }
  CdxImage image;
  const CdxResult r = ParseCdxImage(file.data(), file.size(), kTestKey, image);
  if (r != CDX_OK) {
    if (r != CDX_CHECKSUM && r != CDX_CORRUPT) abort();
    if (!image.Records.empty()) abort();
    return 0;
  }
  const std::size_t n = image.Records.size();
  if (n == 0 || n > kCdxMaxRecords || n != (file.size() - kCdxHeaderSize) / kRecord) abort();
  if (comx::Le32(image.Header + 20) != n || image.Header[130] != 1) abort();
  if (!CdxDeviceCodeKnown(comx::Le32(image.Header + 188))) abort();
  if (CdxXorWords(file.data(), file.size()) != 0) abort();
  for (std::size_t i = 0; i < n; ++i) {
    if (std::memcmp(image.Records[i].Data, file.data() + kCdxHeaderSize + i * kRecord + 4, 256) != 0) abort();
    if (plain && image.Records[i].Address != addresses[i]) abort();
  }
  if (plain && std::memcmp(image.Header + 16, data + 1 + 16, kCdxHeaderSize - 16) != 0) abort();
  return 0;
}
