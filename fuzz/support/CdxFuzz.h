// The body both container fuzz targets share. The first input byte picks the
// form of the rest: even, the rest is a container file as stored; odd, the
// rest is a container in clear, which is enciphered here with a key of the
// fuzz targets only and sealed with the XOR word first, so that inputs reach
// the tests behind the deciphering.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "flash/Aes128.h"
#include "flash/Cdx.h"

namespace cdxfuzz {

inline const uint8_t kTestKey[16] = {'f', 'u', 'z', 'z', '-', 'c', 'o', 'n', 't', 'a', 'i', 'n', 'e', 'r', '-', '1'};

// `parse(file, size, key, image)` is the reader; `headerFits(header)` what it
// must have checked in the deciphered header of an accepted file.
template <class Image, class Parse, class HeaderFits>
int Run(const uint8_t* data, size_t size, Parse parse, HeaderFits headerFits) {
  using Record = typename decltype(Image::Records)::value_type;
  constexpr std::size_t kRecord = sizeof(Record);
  if (size == 0) return 0;
  const bool plain = data[0] & 1;
  std::vector<uint8_t> file(data + 1, data + size);
  std::vector<uint32_t> addresses;
  if (plain && file.size() >= kCdxHeaderSize) {
    const std::size_t n = (file.size() - kCdxHeaderSize) / kRecord;
    uint8_t schedule[kAesScheduleSize];
    AesKeyExpand(schedule, kTestKey);
    CdxEncipherHeader(file.data(), schedule);
    for (std::size_t i = 0; i < n; ++i) addresses.push_back(byteorder::Le32(file.data() + kCdxHeaderSize + i * kRecord));
    std::vector<uint32_t> sealed = addresses;
    CdxEncipherAddresses(sealed, file.data(), schedule);
    for (std::size_t i = 0; i < n; ++i) byteorder::PutLe32(file.data() + kCdxHeaderSize + i * kRecord, sealed[i]);
    byteorder::PutLe16(file.data(), 0);
    byteorder::PutLe16(file.data(), CdxXorWords(file.data(), file.size()));
  }
  Image image;
  const CdxResult r = parse(file.data(), file.size(), kTestKey, image);
  if (r != CDX_OK) {
    if (r != CDX_CHECKSUM && r != CDX_CORRUPT) abort();
    if (!image.Records.empty()) abort();
    return 0;
  }
  const std::size_t n = image.Records.size();
  if (n == 0 || n > kCdxMaxRecords || n != (file.size() - kCdxHeaderSize) / kRecord) abort();
  if (byteorder::Le32(image.Header + 20) != n || !headerFits(image.Header)) abort();
  if (CdxXorWords(file.data(), file.size()) != 0) abort();
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* stored = file.data() + kCdxHeaderSize + i * kRecord + 4;
    if (std::memcmp(image.Records[i].Data, stored, sizeof(image.Records[i].Data)) != 0) abort();
    if (plain && image.Records[i].Address != addresses[i]) abort();
  }
  if (plain && std::memcmp(image.Header + 16, data + 1 + 16, kCdxHeaderSize - 16) != 0) abort();
  return 0;
}

}  // namespace cdxfuzz
