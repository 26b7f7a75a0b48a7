// The .cdx firmware container, common to both product families: a 256-byte
// header and N records (32-bit address, then the data block). Word 0 makes
// the XOR of all 16-bit words of the file zero; header bytes 16..255 are
// enciphered with the ContainerKey, 16-byte block by block; the record
// addresses are enciphered in blocks of four (records 0-3, 4-7, ...). The
// words of the last block beyond N are the surplus words, kept enciphered
// at header offsets 4, 8, 12 (their number at offset 2). The data blocks
// are enciphered with the FirmwareKey for the drive's boot loader and are
// never deciphered here.
//
// Deciphered header: u32 record count at 20; bytes 128..255 the
// FirmwareHeader of the image (VC2/AFE containers: kind byte at 130,
// device code at 188, hardware version at 194).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "flash/Aes128.h"
#include "platform/sys/Str.h"

constexpr std::size_t kCdxHeaderSize = 256;
// The image holds 2400 records; a container carries at most 2399.
constexpr uint32_t kCdxMaxRecords = 2399;
// The largest container of records of that size: a record's worth less one
// byte beyond the last record still counts kCdxMaxRecords records.
constexpr std::size_t CdxMaxFileSize(std::size_t recordSize) {
  return kCdxHeaderSize + (std::size_t{kCdxMaxRecords} + 1) * recordSize - 1;
}

enum CdxResult : int { CDX_OK = 0, CDX_CHECKSUM = 1, CDX_CORRUPT = 2 };

// XOR of the file's 16-bit little-endian words; an odd final byte is left out.
uint16_t CdxXorWords(const uint8_t* data, std::size_t n);
// Header bytes 16..255 in place, with a schedule built from the ContainerKey.
void CdxEncipherHeader(uint8_t header[kCdxHeaderSize], const uint8_t* schedule);
void CdxDecipherHeader(uint8_t header[kCdxHeaderSize], const uint8_t* schedule);
// Record addresses in blocks of four. The encipherer zeroes the surplus
// words, stores them enciphered at header offsets 4, 8, 12 and their number
// at offset 2; the decipherer takes them from there.
void CdxEncipherAddresses(std::vector<uint32_t>& addresses, uint8_t header[kCdxHeaderSize], const uint8_t* schedule);
void CdxDecipherAddresses(std::vector<uint32_t>& addresses, const uint8_t header[kCdxHeaderSize],
                          const uint8_t* schedule);

// "Checksum error" / "Corrupted Data or Invalid File !" in the UI language.
UnicodeString CdxMessage(CdxResult r);
// Shows it with the caption "Attention" and a warning icon.
void CdxShowMessage(CdxResult r);

// The records of a container of either family (`Record` holds Address and
// the Data block). The deciphered header lands in `header`; `headerFits`
// judges it (count already checked against N) and refuses the file as
// corrupted. The schedule is wiped on every path.
template <class Record, class HeaderFits>
CdxResult CdxParseRecords(const uint8_t* data, std::size_t size, const uint8_t containerKey[16],
                          uint8_t header[kCdxHeaderSize], std::vector<Record>& records, HeaderFits headerFits) {
  records.clear();
  if (CdxXorWords(data, size) != 0) return CDX_CHECKSUM;
  if (size < kCdxHeaderSize + sizeof(Record)) return CDX_CORRUPT;
  const std::size_t n = (size - kCdxHeaderSize) / sizeof(Record);
  if (n > kCdxMaxRecords) return CDX_CORRUPT;
  std::memcpy(header, data, kCdxHeaderSize);
  AesKeyExpand(AesKeySchedule, containerKey);
  CdxDecipherHeader(header, AesKeySchedule);
  if (byteorder::Le32(header + 20) != n || !headerFits(static_cast<const uint8_t*>(header))) {
    AesWipe(AesKeySchedule, kAesScheduleSize);
    return CDX_CORRUPT;
  }
  records.resize(n);
  std::vector<uint32_t> addresses(n);
  const uint8_t* p = data + kCdxHeaderSize;
  for (std::size_t i = 0; i < n; ++i, p += sizeof(Record)) {
    addresses[i] = byteorder::Le32(p);
    std::memcpy(records[i].Data, p + 4, sizeof(records[i].Data));
  }
  CdxDecipherAddresses(addresses, header, AesKeySchedule);
  AesWipe(AesKeySchedule, kAesScheduleSize);
  for (std::size_t i = 0; i < n; ++i) records[i].Address = addresses[i];
  return CDX_OK;
}

// The container bytes of `count` records (header and addresses enciphered,
// firmware header at 128..255 as given).
template <class Record>
std::vector<uint8_t> CdxBuildBytes(const Record* records, uint32_t count, const uint8_t firmwareHeader[128],
                                   const uint8_t containerKey[16]) {
  std::vector<uint8_t> bytes(kCdxHeaderSize + std::size_t{count} * sizeof(Record), 0);
  uint8_t* header = bytes.data();
  std::memcpy(header + 128, firmwareHeader, 128);
  byteorder::PutLe32(header + 20, count);
  AesKeyExpand(AesKeySchedule, containerKey);
  CdxEncipherHeader(header, AesKeySchedule);
  std::vector<uint32_t> addresses(count);
  for (uint32_t i = 0; i < count; ++i) addresses[i] = records[i].Address;
  CdxEncipherAddresses(addresses, header, AesKeySchedule);
  AesWipe(AesKeySchedule, kAesScheduleSize);
  uint8_t* p = header + kCdxHeaderSize;
  for (uint32_t i = 0; i < count; ++i, p += sizeof(Record)) {
    byteorder::PutLe32(p, addresses[i]);
    std::memcpy(p + 4, records[i].Data, sizeof(records[i].Data));
  }
  byteorder::PutLe16(header, CdxXorWords(header + 2, bytes.size() - 2));
  return bytes;
}
